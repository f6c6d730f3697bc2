#include "exam/Tmnksksxx.h"

#include "exam/logic/SampleCandidate.h"
#include "ui/WindowChrome.h"
#include "ui_Tmnksksxx.h"

#include <QFontMetrics>

QPointer<Tmnksksxx> mnksksxx;

namespace {
constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint;
// Where the card's writing lines end, in the dialog.
constexpr int kCardTextRight = 11 + 288;
constexpr int kLargestPx = 12;
constexpr int kSmallestPx = 8;

// The number whole on its line: the card's size, smaller when it would run
// past the line's end (an 18-digit ID in a wide font does).
void fitOnCard(QLabel *label)
{
    const int width = kCardTextRight - label->x();
    int px = kLargestPx;
    for (; px > kSmallestPx; --px) {
        QFont font = label->font();
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= width)
            break;
    }
    label->setStyleSheet(QStringLiteral("font: %1px; background: transparent;").arg(px));
    label->resize(width, label->height());
}
} // namespace

Tmnksksxx::Tmnksksxx(QWidget *parent)
    : QWidget(parent, kFlags), ui(new Ui::Tmnksksxx)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(322, 239);
    velmora::ui::makeDragArea(ui->Label3);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tmnksksxx::BitBtn1Click);
    ui->Label1->setText(velmora::exam::sampleFileNumber());
    fitOnCard(ui->Label1);
    fitOnCard(ui->Label2);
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
