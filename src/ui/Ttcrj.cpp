#include "ui/Ttcrj.h"

#include "ui/WindowChrome.h"
#include "ui/logic/Placement.h"
#include "ui_Ttcrj.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

QPointer<Ttcrj> tcrj;

namespace {
QPointer<QWidget> &mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void Ttcrj::setMainWindow(QWidget *window)
{
    mainWindow() = window;
}

Ttcrj::Ttcrj(QWidget *parent)
    : QDialog(parent), ui(new Ui::Ttcrj)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(477, 303);
    setModal(true);
    // Its question is part of the picture: said here for assistive tools.
    setAccessibleName(QStringLiteral("退出提示"));
    setAccessibleDescription(QStringLiteral("您确定要退出学习软件吗？您的学习记录已随时保存。"));
    velmora::ui::makeDragArea(ui->Label2);
    connect(ui->Image2, &PictureButton::clicked, this, &Ttcrj::Image2Click);
    connect(ui->Image3, &PictureButton::clicked, this, &Ttcrj::Image3Click);
}

Ttcrj::~Ttcrj()
{
    delete ui;
}

void Ttcrj::placeOverMainWindow()
{
    QRect anchor;
    if (mainWindow())
        anchor = mainWindow()->geometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        anchor = screen->availableGeometry();
    QPoint topLeft(anchor.center().x() - width() / 2, anchor.center().y() - height() / 2);
    const QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Kept on the desktop on every side, so both buttons stay reachable.
    if (screen)
        topLeft = velmora::ui::placeWithin(QRect(topLeft, size()), screen->virtualGeometry());
    move(topLeft);
}

void Ttcrj::setVisible(bool visible)
{
    const bool hiding = !visible && isVisible();
    if (visible && !isVisible())
        placeOverMainWindow();
    QDialog::setVisible(visible);
    // Cancelled: the keyboard goes back to the window it came from.
    if (hiding && parentWidget() && parentWidget()->isVisible())
        parentWidget()->activateWindow();
}

void Ttcrj::Image2Click()
{
    // Every change is already in the bank; nothing to save.
    QCoreApplication::exit(0);
    close();
}

void Ttcrj::Image3Click()
{
    reject();
}

void Ttcrj::keyPressEvent(QKeyEvent *event)
{
    // Escape is 取消; Enter is 确定 unless a button with the focus takes it.
    switch (event->key()) {
    case Qt::Key_Escape:
        Image3Click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Image2Click();
        break;
    default:
        break;
    }
    event->accept();
}
