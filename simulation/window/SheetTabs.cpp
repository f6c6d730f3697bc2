#include "SheetTabs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kHeight = 18;
constexpr int kPadding = 9;  // beside the name, inside the slants
constexpr int kMinimumWidth = 40;
const QColor kFace(0xd4, 0xd0, 0xc8);
const QColor kInactive(0xec, 0xe9, 0xd8);
const QColor kEdge(0x80, 0x80, 0x80);

QFont tabFont(bool bold)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

bool isDark(const QColor &c)
{
    // By how bright it looks: white names on red and blue, black on yellow.
    return c.isValid() && 299 * c.red() + 587 * c.green() + 114 * c.blue() < 150000;
}

} // namespace

SheetTabs::SheetTabs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetTabs"));
    setAccessibleName(QStringLiteral("工作表标签"));
    setFont(tabFont(false));
    setFocusPolicy(Qt::NoFocus); // the sheet keeps the keyboard, as in Excel
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(false);
}

QSize SheetTabs::sizeHint() const
{
    return QSize(kButtonsWidth + 200, kHeight);
}

QSize SheetTabs::minimumSizeHint() const
{
    return QSize(kButtonsWidth, kHeight);
}

void SheetTabs::setTabs(const QList<Tab> &tabs, int current)
{
    // The selection outlives a refresh by its names; the active tab is always in it.
    QSet<QString> names;
    for (const Tab &t : tabs)
        names.insert(t.name);
    const QString active = current >= 0 && current < tabs.size() ? tabs[current].name : QString();
    QSet<QString> kept;
    for (const QString &n : std::as_const(m_selected)) {
        if (names.contains(n))
            kept.insert(n);
    }
    if (!kept.contains(active))
        kept = {active};
    m_selected = kept;
    m_tabs = tabs;
    m_current = active.isEmpty() ? -1 : current;
    if (m_editing >= count())
        closeEditor();
    m_first = std::clamp(m_first, 0, std::max(0, count() - 1));
    showCurrent();
    if (m_editor && m_editing >= 0)
        m_editor->setGeometry(tabRect(m_editing).adjusted(kSlant, 1, -kSlant, -1));
    update();
}

QString SheetTabs::tabText(int tab) const
{
    return tab >= 0 && tab < count() ? m_tabs[tab].name : QString();
}

int SheetTabs::tabWidth(int tab) const
{
    // Measured in bold for every tab, so that none moves when another becomes active.
    const QFontMetrics metrics(tabFont(true));
    return std::max(kMinimumWidth, metrics.horizontalAdvance(m_tabs[tab].name) + 2 * (kPadding + kSlant));
}

QRect SheetTabs::tabRect(int tab) const
{
    if (tab < m_first || tab >= count())
        return {};
    int x = kButtonsWidth + 2;
    for (int i = m_first; i < tab; ++i)
        x += tabWidth(i) - kSlant;
    return QRect(x, 0, tabWidth(tab), kHeight);
}

int SheetTabs::tabAt(const QPoint &at) const
{
    if (at.y() < 0 || at.y() >= height() || at.x() < kButtonsWidth)
        return -1;
    // The active tab lies over its neighbours' slants.
    const QRect active = tabRect(m_current);
    if (active.isValid() && at.x() >= active.left() + kSlant / 2 && at.x() < active.right() - kSlant / 2)
        return m_current;
    for (int i = m_first; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (r.left() >= width())
            break;
        if (at.x() >= r.left() + kSlant / 2 && at.x() < r.right() + 1 - kSlant / 2)
            return i;
    }
    return -1;
}

void SheetTabs::setSelectedTabs(const QList<int> &tabs)
{
    QSet<QString> names;
    for (int tab : tabs) {
        if (tab >= 0 && tab < count())
            names.insert(m_tabs[tab].name);
    }
    if (m_current >= 0)
        names.insert(m_tabs[m_current].name);
    if (names != m_selected) {
        m_selected = names;
        update();
    }
}

QList<int> SheetTabs::selectedTabs() const
{
    QList<int> tabs;
    for (int i = 0; i < count(); ++i) {
        if (isSelected(i))
            tabs << i;
    }
    return tabs;
}

bool SheetTabs::isSelected(int tab) const
{
    return tab >= 0 && tab < count() && m_selected.contains(m_tabs[tab].name);
}

void SheetTabs::selectRange(int from, int to)
{
    m_selected.clear();
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        m_selected.insert(m_tabs[i].name);
}

QRect SheetTabs::buttonRect(int button) const
{
    return QRect(1 + button * kButtonWidth, 1, kButtonWidth, kHeight - 2);
}

int SheetTabs::lastFirst() const
{
    const int room = width() - kButtonsWidth - 2;
    int first = count() - 1;
    int used = first >= 0 ? tabWidth(first) : 0;
    while (first > 0 && used + tabWidth(first - 1) - kSlant <= room) {
        --first;
        used += tabWidth(first) - kSlant;
    }
    return std::max(0, first);
}

void SheetTabs::scrollTo(int first)
{
    first = std::clamp(first, 0, lastFirst());
    if (first == m_first)
        return;
    m_first = first;
    if (m_editing >= 0)
        closeEditor();
    update();
}

void SheetTabs::showCurrent()
{
    if (m_current < 0)
        return;
    if (m_current < m_first) {
        m_first = m_current;
        return;
    }
    while (m_first < m_current && tabRect(m_current).right() >= width())
        ++m_first;
}

void SheetTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_first = std::min(m_first, lastFirst());
    showCurrent();
}

int SheetTabs::gapX(int gap) const
{
    if (gap < count()) {
        const QRect r = tabRect(gap);
        return r.isValid() ? r.left() + kSlant / 2 : kButtonsWidth + 2;
    }
    const QRect last = tabRect(count() - 1);
    return last.isValid() ? last.right() + 1 - kSlant / 2 : kButtonsWidth + 2;
}

int SheetTabs::gapAt(int x) const
{
    if (x < kButtonsWidth + kSlant)
        return m_first;
    for (int i = m_first; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (r.left() >= width())
            return i;
        if (x < r.center().x())
            return i;
    }
    return count();
}

// ---------------------------------------------------------------- mouse

void SheetTabs::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_editing >= 0 && !(m_editor && m_editor->geometry().contains(at)))
        commitName();
    if (event->button() == Qt::LeftButton && at.x() < kButtonsWidth) {
        for (int b = First; b <= Last; ++b) {
            if (!buttonRect(b).contains(at))
                continue;
            switch (b) {
            case First: scrollTo(0); break;
            case Previous: scrollTo(m_first - 1); break;
            case Next: scrollTo(m_first + 1); break;
            case Last: scrollTo(lastFirst()); break;
            }
        }
        return;
    }
    const int tab = tabAt(at);
    if (tab < 0)
        return;
    if (event->button() == Qt::RightButton) {
        // The menu is for the tab under the pointer: it becomes the active one
        // unless it is one of those selected together.
        if (!isSelected(tab)) {
            m_selected = {m_tabs[tab].name};
            update();
            emit selectionChanged();
        }
        if (tab != m_current)
            emit activateWanted(tab);
        emit contextMenuWanted(tab, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier) {
        selectRange(m_current < 0 ? tab : m_current, tab);
    } else if (mods & Qt::ControlModifier) {
        // Ctrl takes a tab in or out of the selection; the active one stays.
        if (isSelected(tab) && tab != m_current) {
            m_selected.remove(m_tabs[tab].name);
            update();
            emit selectionChanged();
            return;
        }
        m_selected.insert(m_tabs[tab].name);
        // A Ctrl press may also start a copy by dragging.
        m_pressed = tab;
        m_pressAt = at;
    } else {
        // A tab outside the selection ends it; one inside keeps it.
        if (!isSelected(tab))
            m_selected = {m_tabs[tab].name};
        m_pressed = tab;
        m_pressAt = at;
    }
    update();
    // The group first: the sheet then activated is one of it.
    emit selectionChanged();
    if (tab != m_current)
        emit activateWanted(tab);
}

void SheetTabs::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (!m_dragging) {
        if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        grabKeyboard(); // Esc ends the drag
    }
    m_gap = gapAt(at.x());
    updateDragCursor(event->modifiers() & Qt::ControlModifier);
    update();
}

void SheetTabs::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool dropped = m_dragging;
    const int from = m_pressed;
    const int gap = m_gap;
    const bool copy = event->modifiers() & Qt::ControlModifier;
    endDrag();
    if (!dropped || from < 0 || from >= count() || gap < 0)
        return;
    // A move onto its own place changes nothing; a copy goes wherever it is dropped.
    if (copy || (gap != from && gap != from + 1))
        emit moveWanted(from, gap, copy);
}

void SheetTabs::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A scrolling button pressed twice quickly scrolls twice.
    if (event->position().x() < kButtonsWidth) {
        mousePressEvent(event);
        return;
    }
    const int tab = tabAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || tab < 0 || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    endDrag();
    editName(tab);
}

void SheetTabs::keyPressEvent(QKeyEvent *event)
{
    if (m_dragging && event->key() == Qt::Key_Escape) {
        endDrag();
        return;
    }
    if (m_dragging && event->key() == Qt::Key_Control)
        updateDragCursor(true);
    QWidget::keyPressEvent(event);
}

void SheetTabs::keyReleaseEvent(QKeyEvent *event)
{
    if (m_dragging && event->key() == Qt::Key_Control)
        updateDragCursor(false);
    QWidget::keyReleaseEvent(event);
}

void SheetTabs::updateDragCursor(bool copy)
{
    if (copy == m_copying && testAttribute(Qt::WA_SetCursor))
        return;
    m_copying = copy;
    // The arrow with a small sheet, a plus on it for a copy.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QPolygon arrow{{0, 0}, {0, 12}, {3, 9}, {5, 14}, {7, 13}, {5, 8}, {9, 8}};
    p.setPen(Qt::white);
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(8, 12, 10, 8);
    p.drawLine(10, 15, 16, 15);
    p.drawLine(10, 17, 16, 17);
    if (copy) {
        p.fillRect(15, 9, 9, 9, Qt::white);
        p.drawRect(15, 9, 8, 8);
        p.drawLine(17, 13, 21, 13);
        p.drawLine(19, 11, 19, 15);
    }
    p.end();
    setCursor(QCursor(pixmap, 0, 0));
}

void SheetTabs::endDrag()
{
    if (m_dragging) {
        releaseKeyboard();
        unsetCursor();
    }
    m_dragging = false;
    m_copying = false;
    m_pressed = -1;
    m_gap = -1;
    update();
}

// ---------------------------------------------------------------- name in place

void SheetTabs::editName(int tab)
{
    if (tab < 0 || tab >= count())
        return;
    if (tab < m_first || tabRect(tab).right() >= width()) {
        m_first = tab;
        m_first = std::min(m_first, lastFirst());
        update();
    }
    if (!m_editor) {
        m_editor = new QLineEdit(this);
        m_editor->setObjectName(QStringLiteral("tabNameEditor"));
        m_editor->setAccessibleName(QStringLiteral("工作表名称"));
        m_editor->setFrame(false);
        m_editor->setFont(tabFont(true));
        m_editor->setAlignment(Qt::AlignCenter);
        m_editor->setMaxLength(31); // the longest name a sheet may have
        m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; border: none; padding: 0; "
                                               "selection-background-color: #0a246a; selection-color: white; }"));
        m_editor->installEventFilter(this);
    }
    if (!isEditing())
        m_returnFocus = QApplication::focusWidget();
    m_editing = tab;
    m_editor->setText(m_tabs[tab].name);
    m_editor->setGeometry(tabRect(tab).adjusted(kSlant, 1, -kSlant, -1));
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus(Qt::MouseFocusReason);
}

bool SheetTabs::isEditing() const
{
    return m_editing >= 0 && m_editor && m_editor->isVisible();
}

void SheetTabs::commitName()
{
    if (m_editing < 0 || !m_editor || m_committing)
        return;
    const int tab = m_editing;
    const QString name = m_editor->text();
    if (name == m_tabs[tab].name || !m_renamer) {
        closeEditor();
        return;
    }
    m_committing = true;
    const QString why = m_renamer(tab, name);
    m_committing = false;
    if (why.isEmpty()) {
        closeEditor();
        return;
    }
    // The name stays open for correction, the reason beside it.
    if (m_editing >= 0) {
        m_editor->selectAll();
        m_editor->setFocus(Qt::OtherFocusReason);
        QToolTip::showText(m_editor->mapToGlobal(QPoint(0, -m_editor->height() - 26)), why, m_editor);
    }
}

void SheetTabs::closeEditor()
{
    m_editing = -1;
    if (m_editor) {
        const bool hadFocus = m_editor->hasFocus();
        m_editor->hide();
        QToolTip::hideText();
        // The keyboard goes back where it was before the edit: the sheet.
        if (hadFocus && m_returnFocus)
            m_returnFocus->setFocus(Qt::OtherFocusReason);
    }
    update();
}

bool SheetTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && m_editing >= 0) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                closeEditor();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitName();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !m_committing
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Clicking elsewhere takes the name as typed; a name the book
            // refuses is then given up rather than left open behind the click.
            const int tab = m_editing;
            const QString name = m_editor->text();
            if (name != m_tabs[tab].name && m_renamer) {
                m_committing = true;
                m_renamer(tab, name);
                m_committing = false;
            }
            m_editing = -1;
            m_editor->hide();
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- painting

void SheetTabs::paintButton(QPainter &p, int button) const
{
    const QRect r = buttonRect(button);
    const bool enabled = (button == First || button == Previous) ? m_first > 0 : m_first < lastFirst();
    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? Qt::black : kEdge);
    const int cy = r.center().y() + 1;
    const int cx = r.center().x() + 1;
    const bool left = button == First || button == Previous;
    // A small triangle, with a bar at the far side for first and last.
    const int tip = left ? cx - 3 : cx + 3;
    const int base = left ? cx + 1 : cx - 1;
    p.drawPolygon(QPolygon{{tip, cy}, {base, cy - 4}, {base, cy + 4}});
    if (button == First)
        p.drawRect(tip - 2, cy - 4, 1, 9);
    if (button == Last)
        p.drawRect(tip + 1, cy - 4, 1, 9);
}

void SheetTabs::paintTab(QPainter &p, int tab) const
{
    const QRect r = tabRect(tab);
    const bool active = tab == m_current;
    const bool selected = isSelected(tab);
    const Tab &t = m_tabs[tab];
    const int l = r.left(), w = r.width(), h = r.height();
    // Wide at the sheet, narrow at the bottom.
    const QPolygon shape{{l, 0}, {l + kSlant, h - 1}, {l + w - 1 - kSlant, h - 1}, {l + w - 1, 0}};
    QColor fill = selected ? Qt::white : kInactive;
    if (t.colour.isValid() && !selected)
        fill = t.colour;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(shape);
    p.setPen(Qt::black);
    p.drawLine(l, 0, l + kSlant, h - 1);
    p.drawLine(l + kSlant, h - 1, l + w - 1 - kSlant, h - 1);
    p.drawLine(l + w - 1 - kSlant, h - 1, l + w - 1, 0);
    if (!active)
        p.drawLine(l, 0, l + w - 1, 0); // the active tab is open to its sheet
    if (t.colour.isValid() && selected) {
        // A coloured tab that is selected keeps its colour as a bar under the name.
        p.fillRect(QRect(l + kSlant + 1, h - 4, w - 2 * kSlant - 2, 3), t.colour);
    }
    if (m_editing == tab && m_editor && m_editor->isVisible())
        return;
    p.setFont(tabFont(active));
    p.setPen(!selected && isDark(t.colour) ? Qt::white : Qt::black);
    p.drawText(QRect(l + kSlant, 0, w - 2 * kSlant, h - 1), Qt::AlignCenter, t.name);
}

void SheetTabs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kFace);
    // The line the tabs hang from, the sheet's lower edge.
    p.setPen(Qt::black);
    p.drawLine(kButtonsWidth, 0, width(), 0);
    for (int b = First; b <= Last; ++b)
        paintButton(p, b);
    p.setPen(kEdge);
    p.drawLine(kButtonsWidth - 1, 2, kButtonsWidth - 1, height() - 3);

    p.save();
    p.setClipRect(QRect(kButtonsWidth, 0, width() - kButtonsWidth, height()));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Right to left, so that each tab lies over the next one's slant; the active one over all.
    int last = m_first;
    while (last + 1 < count() && tabRect(last + 1).left() < width())
        ++last;
    for (int i = last; i >= m_first && i < count(); --i) {
        if (i != m_current)
            paintTab(p, i);
    }
    if (m_current >= m_first && m_current <= last)
        paintTab(p, m_current);
    p.restore();

    if (m_dragging && m_gap >= 0) {
        // The small black triangle over the place the sheet will land.
        const int x = gapX(m_gap);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon{{x - 5, 0}, {x + 5, 0}, {x, 6}});
    }
}
