#include "DialogKit.h"

#include "Palette.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

namespace {

const char kDialogStyle[] = "QDialog { background: #ece9d8; } QWidget { font-family: \"宋体\"; font-size: 12px; }";

} // namespace

QDialog *makeDialog(QWidget *parent, const QString &title, const char *name)
{
    auto *d = new QDialog(parent);
    d->setObjectName(QLatin1String(name));
    d->setWindowTitle(title);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setStyleSheet(QLatin1String(kDialogStyle));
    return d;
}

QDialogButtonBox *okCancel(QDialog *d)
{
    auto *box = new QDialogButtonBox(d);
    auto *ok = box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

void pageKeys(QTabWidget *tabs)
{
    auto turn = [tabs](int by) {
        const int count = tabs->count();
        tabs->setCurrentIndex((tabs->currentIndex() + by + count) % count);
        QWidget *page = tabs->currentWidget();
        for (QWidget *w = page->nextInFocusChain(); w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    };
    QWidget *dialog = tabs->window();
    for (const auto &[keys, by] : {std::pair{"Ctrl+Tab", 1}, {"Ctrl+PgDown", 1}, {"Ctrl+Shift+Tab", -1}, {"Ctrl+PgUp", -1}})
        QObject::connect(new QShortcut(QKeySequence(QLatin1String(keys)), dialog), &QShortcut::activated, tabs, [turn, by = by] { turn(by); });
}

const Colour kColours[10] = {
    {"无", ""},         {"黑色", "#000000"}, {"红色", "#ff0000"}, {"黄色", "#ffff00"}, {"鲜绿", "#00ff00"},
    {"蓝色", "#0000ff"}, {"浅橙色", "#ff9900"}, {"浅绿", "#ccffcc"}, {"浅青绿", "#ccffff"}, {"灰色-25%", "#c0c0c0"},
};

QComboBox *colourBox(QWidget *parent, const QString &current, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const Colour &c : kColours) {
        QPixmap swatch(14, 10);
        swatch.fill(*c.hex ? QColor(QLatin1String(c.hex)) : QColor(Qt::white));
        box->addItem(QIcon(swatch), QString::fromUtf8(c.name), QString::fromLatin1(c.hex));
    }
    box->setCurrentIndex(std::max(0, box->findData(current)));
    return box;
}

ColourDropDown::ColourDropDown(ColourGrid::Top top, const QString &current, const char *name, QWidget *parent)
    : QPushButton(parent), m_top(top), m_colour(current)
{
    setObjectName(QLatin1String(name));
    setMinimumSize(120, 22);
    setAccessibleName(top == ColourGrid::Top::NoFill ? QStringLiteral("无颜色") : QStringLiteral("自动"));
    connect(this, &QPushButton::clicked, this, &ColourDropDown::open);
}

void ColourDropDown::setColour(const QString &hex)
{
    m_colour = hex;
    const QString name = velmora::formula::colourName(hex);
    setAccessibleName(hex.isEmpty() ? (m_top == ColourGrid::Top::NoFill ? QStringLiteral("无颜色") : QStringLiteral("自动"))
                                    : name.isEmpty() ? hex : name);
    update();
}

void ColourDropDown::open()
{
    // Built when first opened: a dialog shown and closed unopened pays nothing for it.
    if (!m_popup) {
        m_popup = new ColourPopup(m_top, false, this);
        connect(m_popup, &ColourPopup::chosen, this, [this](const QString &hex) {
            setColour(hex);
            emit picked(hex);
            setFocus();
        });
    }
    m_popup->grid()->setCurrent(m_colour);
    m_popup->showBelow(this);
}

void ColourDropDown::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))
        return open();
    QPushButton::keyPressEvent(e);
}

void ColourDropDown::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    QPainter p(this);
    const QRect r = rect().adjusted(5, 5, -20, -5);
    if (m_colour.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, m_top == ColourGrid::Top::NoFill ? QStringLiteral("无颜色") : QStringLiteral("自动"));
    } else {
        p.fillRect(r, QColor(m_colour));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The drop-down arrow.
    const QPoint c(width() - 11, height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPoint arrow[] = {c + QPoint(-4, -2), c + QPoint(4, -2), c + QPoint(0, 2)};
    p.drawPolygon(arrow, 3);
}

std::vector<QPushButton *> buttonColumn(QDialog *d, QVBoxLayout *column,
                                        std::initializer_list<std::pair<QString, const char *>> buttons)
{
    std::vector<QPushButton *> out;
    for (const auto &[text, name] : buttons) {
        auto *b = new QPushButton(text, d);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        column->addWidget(b);
        out.push_back(b);
    }
    column->addStretch();
    return out;
}

QString columnLabel(const Worksheet &sheet, int row, int column)
{
    const QString header = sheet.cells.value(CellRef{row, column}).display();
    return header.isEmpty() ? QStringLiteral("列 %1").arg(columnName(column)) : header;
}

} // namespace dialogs
