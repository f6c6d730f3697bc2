#include "RangePicker.h"

#include "Dialogs.h"
#include "SheetView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using velmora::formula::CellRef;
using velmora::formula::columnName;
using velmora::formula::Range;

namespace dialogs {

namespace {

// The button's picture: a small window with a red arrow into it.
QIcon collapseIcon()
{
    QPixmap pm(16, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(1, 1, 14, 12), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRect(1, 1, 13, 11));
    p.fillRect(QRect(1, 1, 14, 3), QColor(0, 0, 128));
    p.setPen(Qt::red);
    p.drawLine(5, 10, 11, 6);
    p.drawLine(11, 6, 8, 6);
    p.drawLine(11, 6, 11, 9);
    p.end();
    return QIcon(pm);
}

// The layout under `layout` holding `w`, and where in it.
QLayout *findHome(QLayout *layout, QWidget *w, int *index)
{
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout *found = findHome(item->layout(), w, index)) return found;
    }
    return nullptr;
}

} // namespace

RangePicker::RangePicker(const QString &text, Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_edit = new QLineEdit(text, this);
    m_button = new QToolButton(this);
    m_button->setFixedSize(22, 20);
    m_button->setIcon(collapseIcon());
    m_button->setAccessibleName(QStringLiteral("折叠对话框"));
    m_button->setToolTip(QStringLiteral("折叠对话框"));
    m_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, [this] { m_collapsed ? expand() : collapse(); });
    connect(m_edit, &QLineEdit::textEdited, this, &RangePicker::edited);
}

QString RangePicker::text() const
{
    return m_edit->text().trimmed();
}

void RangePicker::setText(const QString &text)
{
    m_edit->setText(text);
}

RangePicker *RangePicker::collapsedIn(QWidget *dialog)
{
    for (RangePicker *p : dialog->findChildren<RangePicker *>()) {
        if (p->isCollapsed()) return p;
    }
    return nullptr;
}

void RangePicker::collapse()
{
    QWidget *dialog = window();
    if (m_collapsed || dialog == this) return;
    m_collapsed = true;
    m_home = parentWidget();
    m_homeIndex = -1;
    QLayout *home = findHome(m_home ? m_home->layout() : nullptr, this, &m_homeIndex);
    m_homeLayout = home;
    m_gridRow = -1;
    if (auto *box = qobject_cast<QBoxLayout *>(home)) {
        m_homeStretch = box->stretch(m_homeIndex);
    } else if (auto *grid = qobject_cast<QGridLayout *>(home)) {
        grid->getItemPosition(m_homeIndex, &m_gridRow, &m_gridColumn, &m_gridRowSpan, &m_gridColumnSpan);
    }
    m_dialogGeometry = dialog->geometry();
    m_minimum = dialog->minimumSize();
    m_maximum = dialog->maximumSize();
    // Everything of the dialog goes but this box, which fills it.
    m_hidden.clear();
    for (QWidget *w : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisibleTo(dialog) && !w->isWindow()) {
            m_hidden << w;
            w->hide();
        }
    }
    setParent(dialog);
    const int margin = 6;
    const int height = sizeHint().height();
    dialog->setMinimumSize(0, 0);
    dialog->setFixedHeight(height + 2 * margin);
    setGeometry(margin, margin, dialog->width() - 2 * margin, height);
    show();
    m_button->setAccessibleName(QStringLiteral("展开对话框"));
    m_button->setToolTip(QStringLiteral("展开对话框"));
    m_edit->setFocus();
}

void RangePicker::expand()
{
    if (!m_collapsed) return;
    m_collapsed = false;
    QWidget *dialog = window();
    if (m_home) {
        setParent(m_home);
        auto *home = static_cast<QLayout *>(m_homeLayout);
        if (auto *box = qobject_cast<QBoxLayout *>(home))
            box->insertWidget(m_homeIndex, this, m_homeStretch);
        else if (auto *grid = qobject_cast<QGridLayout *>(home); grid && m_gridRow >= 0)
            grid->addWidget(this, m_gridRow, m_gridColumn, m_gridRowSpan, m_gridColumnSpan);
        else if (home)
            home->addWidget(this);
        show();
    }
    for (const QPointer<QWidget> &w : std::as_const(m_hidden)) {
        if (w) w->show();
    }
    m_hidden.clear();
    dialog->setMinimumSize(m_minimum);
    dialog->setMaximumSize(m_maximum);
    dialog->setGeometry(m_dialogGeometry);
    m_button->setAccessibleName(QStringLiteral("折叠对话框"));
    m_button->setToolTip(QStringLiteral("折叠对话框"));
    dialog->activateWindow();
    m_edit->setFocus();
}

void RangePicker::pick(const QRect &block)
{
    if (block.isEmpty()) return;
    const Range range{CellRef{block.top(), block.left()}, CellRef{block.bottom(), block.right()}};
    QRect outline = block;
    QString text;
    switch (m_kind) {
    case Kind::Reference:
        text = referenceText(m_sheet.sheetName ? m_sheet.sheetName() : QString(), range);
        break;
    case Kind::Cells:
        text = referenceText(QStringLiteral("x"), range).section(u'!', 1);
        break;
    case Kind::SheetCells:
        text = referenceText(m_sheet.sheetName ? m_sheet.sheetName() : QString(), range).mid(1);
        break;
    case Kind::Rows:
        text = QStringLiteral("$%1:$%2").arg(block.top() + 1).arg(block.bottom() + 1);
        outline = QRect(0, block.top(), 256, block.height());
        break;
    case Kind::Columns:
        text = QStringLiteral("$%1:$%2").arg(columnName(block.left()), columnName(block.right()));
        outline = QRect(block.left(), 0, block.width(), 65536);
        break;
    }
    m_edit->setText(text);
    emit edited();
    if (m_sheet.view)
        m_sheet.view->setMarquee(outline);
}

namespace {

// Keeps the rest of the program still while the dialog is up, and turns a
// drag on the sheet into a pick while a picker is collapsed.
class PickSession : public QObject {
public:
    PickSession(QDialog *dialog, const PickSheet &sheet) : m_dialog(dialog), m_sheet(sheet)
    {
        for (RangePicker *p : dialog->findChildren<RangePicker *>()) {
            if (!p->sheet().view) p->setSheet(sheet);
            m_pickers << p;
        }
        qApp->installEventFilter(this);
    }
    ~PickSession() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // A modal box or dialog opened from this one blocks the rest itself.
        if (!widget || QApplication::activeModalWidget()) return false;
        bool outside = widget->window()->windowType() != Qt::ToolTip && widget->window()->windowType() != Qt::Popup;
        for (QWidget *w = widget->window(); w && outside; w = w->parentWidget())
            outside = w != m_dialog;
        RangePicker *picker = nullptr;
        for (const QPointer<RangePicker> &p : std::as_const(m_pickers)) {
            if (p && p->isCollapsed()) picker = p;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            if (!outside) return false;
            if (!picker) return true;
            for (QWidget *w = widget; w; w = w->parentWidget()) {
                if (w->inherits("SheetTabs")) return false; // picking from another sheet
            }
            if (m_sheet.view && watched == m_sheet.view->viewport()) mouse(picker, static_cast<QMouseEvent *>(event));
            return true;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (event->type() == QEvent::KeyPress && picker && enter && (outside || watched == picker->edit())) {
                picker->expand();
                return true;
            }
            if (!outside) return false;
            if (event->type() == QEvent::KeyPress && key == Qt::Key_Escape) m_dialog->reject();
            event->accept();
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return outside;
        default:
            return false;
        }
    }

private:
    void mouse(RangePicker *picker, QMouseEvent *mouse)
    {
        const QModelIndex index = m_sheet.view->indexAt(mouse->position().toPoint());
        const QPoint cell = index.isValid() ? QPoint(index.column(), index.row()) : QPoint(-1, -1);
        if (mouse->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && cell.x() >= 0) {
            m_anchor = cell;
            picker->pick(QRect(cell, QSize(1, 1)));
        } else if (mouse->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_anchor.x() >= 0
                   && cell.x() >= 0) {
            // Both corners as cells: QRect(a, b).normalized() loses a column or row when b is one left of or above a.
            picker->pick(QRect(QPoint(std::min(m_anchor.x(), cell.x()), std::min(m_anchor.y(), cell.y())),
                               QPoint(std::max(m_anchor.x(), cell.x()), std::max(m_anchor.y(), cell.y()))));
        } else if (mouse->type() == QEvent::MouseButtonRelease && m_anchor.x() >= 0) {
            m_anchor = QPoint(-1, -1);
            m_dialog->activateWindow();
            picker->edit()->setFocus();
        }
    }

    QDialog *m_dialog;
    PickSheet m_sheet;
    QList<QPointer<RangePicker>> m_pickers;
    QPoint m_anchor{-1, -1};
};

} // namespace

int runWithPickers(QDialog *dialog, const PickSheet &sheet)
{
    if (!sheet.view) {
        // Nothing to pick on (a chart sheet's data, 打印预览's 设置): the boxes are typed in.
        for (RangePicker *p : dialog->findChildren<RangePicker *>()) p->button()->setEnabled(false);
        return dialog->exec();
    }
    const QRect copied = sheet.view->marquee(); // a copy's outline comes back afterwards
    PickSession session(dialog, sheet);
    dialog->show();
    dialog->activateWindow();
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (auto *picker = RangePicker::collapsedIn(dialog)) picker->expand();
    sheet.view->setMarquee(copied);
    return dialog->result();
}

} // namespace dialogs
