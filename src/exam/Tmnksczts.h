#pragma once
// Operation tips: six numbered tips in one picture, centred on the screen.
#include <QDialog>
#include <QPointer>

namespace Ui { class Tmnksczts; }

class Tmnksczts : public QDialog {
    Q_OBJECT
public:
    explicit Tmnksczts(QWidget *parent = nullptr);
    ~Tmnksczts() override;

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::Tmnksczts *ui;
};

extern QPointer<Tmnksczts> mnksczts;
