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
    // The main window it is centred over (the form set names it); without
    // one, the desktop.
    static void setMainWindow(QWidget *window);
    // Placed before it is mapped, so that a window manager maps it where it
    // belongs instead of placing it itself and the dialog jumping.
    void setVisible(bool visible) override;

public slots:
    void Image2Click(); // confirm: the application ends
    void Image3Click(); // cancel

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Ui::Ttcrj *ui;
};

extern QPointer<Ttcrj> tcrj;
