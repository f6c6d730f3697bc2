#include "FunctionArguments.h"
#include "DialogKit.h"

#include "FunctionEntry.h"
#include "SheetView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

constexpr int kRowHeight = 22;
constexpr int kShownRows = 5;

// The small button at a box's right end: a sheet with a red arrow into it
// (collapse), or out of it (expand).
QIcon pickIcon(bool expand)
{
    QPixmap pixmap(16, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::white);
    p.drawRect(QRect(4, 1, 11, 10));
    p.setPen(QColor(0xc0, 0xc0, 0xc0));
    for (int y = 4; y < 11; y += 3)
        p.drawLine(5, y, 14, y);
    p.drawLine(9, 2, 9, 10);
    p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    if (expand) {
        p.drawLine(3, 12, 8, 7);
        p.drawLine(3, 12, 3, 9);
        p.drawLine(3, 12, 6, 12);
    } else {
        p.drawLine(2, 12, 7, 7);
        p.drawLine(7, 7, 7, 10);
        p.drawLine(7, 7, 4, 7);
    }
    return QIcon(pixmap);
}

QToolButton *pickButton(QWidget *parent, bool expand)
{
    auto *button = new QToolButton(parent);
    button->setIcon(pickIcon(expand));
    button->setIconSize(QSize(16, 14));
    button->setFixedSize(20, 18);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(expand ? QStringLiteral("展开对话框") : QStringLiteral("折叠对话框"));
    button->setToolTip(button->accessibleName());
    return button;
}

QLabel *helpLink(QWidget *parent)
{
    // There is no help in practice: shown as the dialog has it, not pressable.
    auto *help = new QLabel(QStringLiteral("<u>有关该函数的帮助(H)</u>"), parent);
    help->setObjectName(QStringLiteral("help"));
    help->setStyleSheet(QStringLiteral("color: #8080a0;"));
    help->setEnabled(false);
    return help;
}

} // namespace

FunctionArguments::FunctionArguments(QWidget *parent, SheetView *sheet, const Sheet &cells, CellRef at, const FunctionInfo &function,
                                     const QStringList &arguments)
    : QDialog(parent), m_sheet(sheet), m_cells(cells), m_at(at), m_function(function)
{
    setObjectName(QStringLiteral("functionArgumentsDialog"));
    setWindowTitle(QStringLiteral("函数参数"));
    setStyleSheet(QStringLiteral("QDialog { background: #ece9d8; } QWidget { font-family: \"宋体\"; font-size: 12px; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    m_full = new QWidget(this);
    auto *layout = new QVBoxLayout(m_full);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(QLatin1String(function.name), m_full);
    group->setObjectName(QStringLiteral("function"));
    group->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox QWidget { font-weight: normal; }"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 4, 6, 4);
    m_scroll = new QScrollArea(group);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(kShownRows * kRowHeight + 4);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #ece9d8; }"));
    auto *rows = new QWidget(m_scroll);
    m_boxes = new QVBoxLayout(rows);
    m_boxes->setContentsMargins(0, 0, 0, 0);
    m_boxes->setSpacing(0);
    m_boxes->addStretch(1);
    m_scroll->setWidget(rows);
    groupLayout->addWidget(m_scroll);
    m_total = new QLabel(group);
    m_total->setObjectName(QStringLiteral("total"));
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(m_total);
    totalRow->addSpacing(4);
    m_total->setFixedWidth(170);
    groupLayout->addLayout(totalRow);
    layout->addWidget(group);

    auto *description = new QLabel(QString::fromUtf8(function.description), m_full);
    description->setWordWrap(true);
    layout->addWidget(description);
    m_about = new QLabel(m_full);
    m_about->setObjectName(QStringLiteral("argumentAbout"));
    m_about->setWordWrap(true);
    m_about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_about->setMinimumHeight(44);
    m_about->setContentsMargins(24, 4, 0, 0);
    layout->addWidget(m_about);
    m_result = new QLabel(m_full);
    m_result->setObjectName(QStringLiteral("result"));
    layout->addWidget(m_result);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(helpLink(m_full));
    bottom->addStretch(1);
    auto *buttons = okCancel(this);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    outer->addWidget(m_full);

    // The dialog shrunk to one box while a range is picked.
    m_collapsedRow = new QWidget(this);
    auto *collapsedLayout = new QHBoxLayout(m_collapsedRow);
    collapsedLayout->setContentsMargins(0, 0, 0, 0);
    m_collapsedEdit = new QLineEdit(m_collapsedRow);
    m_collapsedEdit->setObjectName(QStringLiteral("collapsedBox"));
    collapsedLayout->addWidget(m_collapsedEdit);
    auto *expandButton = pickButton(m_collapsedRow, true);
    expandButton->setObjectName(QStringLiteral("expand"));
    collapsedLayout->addWidget(expandButton);
    m_collapsedRow->hide();
    outer->addWidget(m_collapsedRow);
    connect(expandButton, &QToolButton::clicked, this, &FunctionArguments::expand);
    connect(m_collapsedEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_active < m_edits.size()) {
            m_edits[m_active]->setText(text);
            boxEdited();
        }
    });

    for (const QString &label : argumentLabels(function, int(arguments.size())))
        addBox(label);
    for (int i = 0; i < arguments.size(); ++i) {
        if (i >= m_edits.size())
            addBox(argumentLabels(function, i + 1).value(i));
        if (i < m_edits.size())
            m_edits[i]->setText(arguments[i]);
    }
    boxEdited();
    setFixedSize(460, sizeHint().height());
    m_fullSize = size();
    focusBox(0);
    qApp->installEventFilter(this);
}

FunctionArguments::~FunctionArguments()
{
    qApp->removeEventFilter(this);
    if (m_sheet)
        m_sheet->setMarquee(QRect());
}

void FunctionArguments::addBox(const QString &label)
{
    const int index = int(m_edits.size());
    auto *row = new QWidget(m_scroll->widget());
    row->setFixedHeight(kRowHeight);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 1, 0, 1);
    h->setSpacing(2);
    auto *name = new QLabel(label, row);
    name->setFixedWidth(96);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (index < m_function.minArgs)
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("argument%1").arg(index + 1));
    edit->setAccessibleName(label);
    edit->setFixedWidth(170);
    name->setBuddy(edit);
    auto *collapseButton = pickButton(row, false);
    collapseButton->setObjectName(QStringLiteral("collapse%1").arg(index + 1));
    auto *value = new QLabel(row);
    value->setObjectName(QStringLiteral("value%1").arg(index + 1));
    value->setMinimumWidth(20);
    h->addWidget(name);
    h->addSpacing(4);
    h->addWidget(edit);
    h->addWidget(collapseButton);
    h->addSpacing(4);
    h->addWidget(value, 1);
    m_boxes->insertWidget(index, row);
    m_labels.append(name);
    m_edits.append(edit);
    m_values.append(value);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, &FunctionArguments::boxEdited);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        const QString settled = settledArgument(m_cells, m_at, edit->text());
        if (settled != edit->text().trimmed()) {
            edit->setText(settled);
            boxEdited();
        }
    });
    connect(collapseButton, &QToolButton::clicked, this, [this, index] { collapse(index); });
    // Tab runs from box to box, then to 确定 and 取消.
    if (index > 0)
        setTabOrder(m_edits[index - 1], edit);
}

void FunctionArguments::boxEdited()
{
    int filled = 0;
    for (int i = 0; i < m_edits.size(); ++i) {
        if (!m_edits[i]->text().trimmed().isEmpty())
            filled = i + 1;
    }
    const QStringList labels = argumentLabels(m_function, filled);
    while (m_edits.size() < labels.size())
        addBox(labels.at(m_edits.size()));
    for (int i = 0; i < m_edits.size(); ++i) {
        // An empty box shows the kind of value it takes; a filled one its value.
        QString value = argumentValue(m_cells, m_at, m_edits[i]->text());
        if (m_edits[i]->text().trimmed().isEmpty())
            value = argumentHint(m_function, i);
        m_values[i]->setText(QFontMetrics(m_values[i]->font()).elidedText(value, Qt::ElideRight, 150));
    }
    const QString text = formula();
    const QString result = filled >= m_function.minArgs ? formulaResult(m_cells, m_at, text) : QString();
    m_total->setText(result.isEmpty() ? QString() : QStringLiteral("= ") + result);
    m_result->setText(QStringLiteral("计算结果 =    ") + result);
    emit formulaChanged(text);
}

void FunctionArguments::focusBox(int index)
{
    if (index < 0 || index >= m_edits.size())
        return;
    m_active = index;
    m_about->setText(QStringLiteral("<b>%1:</b>&nbsp;&nbsp;%2")
                         .arg(m_labels[index]->text().toHtmlEscaped(), argumentDescription(m_function, index).toHtmlEscaped()));
    if (!m_edits[index]->hasFocus())
        m_edits[index]->setFocus();
    m_scroll->ensureWidgetVisible(m_edits[index]);
}

QString FunctionArguments::formula() const
{
    QStringList arguments;
    for (const QLineEdit *edit : m_edits)
        arguments.append(settledArgument(m_cells, m_at, edit->text()));
    return joinCall(QLatin1String(m_function.name), arguments);
}

void FunctionArguments::accept()
{
    for (QLineEdit *edit : std::as_const(m_edits))
        edit->setText(settledArgument(m_cells, m_at, edit->text()));
    QDialog::accept();
}

void FunctionArguments::collapse(int index)
{
    focusBox(index);
    if (m_collapsed)
        return;
    m_collapsed = true;
    m_collapsedEdit->setText(m_edits[index]->text());
    m_full->hide();
    m_collapsedRow->show();
    setFixedSize(m_fullSize.width(), m_collapsedRow->sizeHint().height() + 16);
    m_collapsedEdit->setFocus();
    m_collapsedEdit->end(false);
}

void FunctionArguments::expand()
{
    if (!m_collapsed)
        return;
    m_collapsed = false;
    m_collapsedRow->hide();
    m_full->show();
    setFixedSize(m_fullSize);
    activateWindow();
    raise();
    focusBox(m_active);
    m_edits[m_active]->end(false);
}

// A range dragged on the sheet goes into the box that takes picks.
void FunctionArguments::pick(const QRect &block)
{
    if (m_active >= m_edits.size())
        return;
    const QString reference = rangeName(Range{CellRef{block.top(), block.left()}, CellRef{block.bottom(), block.right()}});
    m_edits[m_active]->setText(reference);
    m_collapsedEdit->setText(reference);
    if (m_sheet)
        m_sheet->setMarquee(block);
    boxEdited();
}

bool FunctionArguments::fromOutside(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window() != this && !widget->inherits("QToolTip") && widget->window()->windowType() != Qt::ToolTip;
}

bool FunctionArguments::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        const qsizetype index = m_edits.indexOf(qobject_cast<QLineEdit *>(watched));
        if (index >= 0)
            focusBox(int(index));
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (m_sheet && watched == m_sheet->viewport()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = m_sheet->indexAt(mouse->position().toPoint());
            const QPoint cell = index.isValid() ? QPoint(index.column(), index.row()) : QPoint(-1, -1);
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && cell.x() >= 0) {
                m_pickAnchor = cell;
                pick(QRect(cell, QSize(1, 1)));
            } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_pickAnchor.x() >= 0 && cell.x() >= 0) {
                pick(QRect(m_pickAnchor, cell).normalized());
            } else if (type == QEvent::MouseButtonRelease && m_pickAnchor.x() >= 0) {
                m_pickAnchor = QPoint(-1, -1);
                // The keyboard comes back to the dialog: Enter restores it.
                activateWindow();
                raise();
                (m_collapsed ? m_collapsedEdit : m_edits[m_active])->setFocus();
            }
            return true;
        }
        return fromOutside(watched);
    }
    case QEvent::ShortcutOverride:
        if (fromOutside(watched)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (watched == m_collapsedEdit) {
            // Enter only restores the dialog; 确定 is pressed after.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                expand();
                return true;
            }
            return false;
        }
        if (fromOutside(watched)) {
            // The sheet's window may have the keyboard after a pick.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_collapsed ? expand() : accept();
            else if (key == Qt::Key_Escape)
                reject();
            return true;
        }
        return false;
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return fromOutside(watched) && !(m_sheet && watched == m_sheet->viewport() && type == QEvent::Wheel);
    default:
        return false;
    }
}

bool runFunctionArguments(FunctionArguments &d)
{
    if (QWidget *parent = d.parentWidget()) {
        // Over the lower part of the window, leaving the top of the sheet to pick from.
        const QRect area(parent->window()->mapToGlobal(QPoint(0, 0)), parent->window()->size());
        d.move(area.center().x() - d.width() / 2, std::max(area.top(), area.bottom() - d.height() - 60));
    }
    d.show();
    d.activateWindow();
    QEventLoop loop;
    QObject::connect(&d, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return d.result() == QDialog::Accepted;
}

} // namespace dialogs
