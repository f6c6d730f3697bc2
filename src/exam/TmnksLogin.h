#pragma once
// The exam login: seat number and ID card number, as in the examination client.
#include <QPointer>
#include <QWidget>

namespace Ui { class TmnksLogin; }
class Tmnks2;

class TmnksLogin : public QWidget {
    Q_OBJECT
public:
    explicit TmnksLogin(int paper, QWidget *parent = nullptr);
    ~TmnksLogin() override;

    int paper() const { return m_paper; }

signals:
    // The exam this login started is over (the transfer screen closed).
    void examFinished();

public slots:
    void Image2Click(); // 登录: the login check
    void Image3Click(); // 退出

protected:
    void showEvent(QShowEvent *event) override;

private:
    void transferFinished();

    Ui::TmnksLogin *ui;
    int m_paper;
    QPointer<Tmnks2> m_transfer;
};

extern QPointer<TmnksLogin> mnksLogin;
