#pragma once
// The exit confirmation: the only way out of the home and study screens.
#include <QDialog>
#include <QPointer>

namespace Ui { class Ttcrj; }

class Ttcrj : public QDialog {
    Q_OBJECT
public:
    explicit Ttcrj(QWidget *parent = nullptr);
    ~Ttcrj() override;

    // Centred over the main window, shown or hidden, kept on the desktop.
    void placeOverMainWindow();

public slots:
    void Image2Click(); // confirm: the application ends
    void Image3Click(); // cancel

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Ui::Ttcrj *ui;
};

extern QPointer<Ttcrj> tcrj;
