#include "exam/Tmnksksxx.h"

#include "exam/logic/SampleCandidate.h"
#include "ui/WindowChrome.h"
#include "ui_Tmnksksxx.h"

QPointer<Tmnksksxx> mnksksxx;

namespace {
constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint;
}

Tmnksksxx::Tmnksksxx(QWidget *parent)
    : QWidget(parent, kFlags), ui(new Ui::Tmnksksxx)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(322, 239);
    velmora::ui::makeDragArea(ui->Label3);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tmnksksxx::BitBtn1Click);
    ui->Label1->setText(velmora::exam::sampleFileNumber());
}

Tmnksksxx::~Tmnksksxx()
{
    delete ui;
}

void Tmnksksxx::showOver(QWidget *examWindow, const QPoint &topLeft)
{
    // A window outside the modal exam window would not take a click.
    if (parentWidget() != examWindow)
        setParent(examWindow, kFlags);
    move(topLeft);
    show();
    raise();
    activateWindow();
}

void Tmnksksxx::release()
{
    hide();
    setParent(nullptr, kFlags);
}

void Tmnksksxx::BitBtn1Click()
{
    hide();
}
