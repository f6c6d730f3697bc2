#include "ObjectFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr int kHandleSide = 7;

constexpr std::array kHandles{ObjectFrame::Handle::TopLeft,     ObjectFrame::Handle::Top,    ObjectFrame::Handle::TopRight,
                              ObjectFrame::Handle::Right,       ObjectFrame::Handle::BottomRight,
                              ObjectFrame::Handle::Bottom,      ObjectFrame::Handle::BottomLeft,
                              ObjectFrame::Handle::Left};

// The small black squares on the corners and edges of a selected object.
class Handles : public QWidget {
public:
    explicit Handles(ObjectFrame *frame) : QWidget(frame), m_frame(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_frame->isSelected())
            return;
        QPainter p(this);
        for (const auto handle : kHandles) {
            const QRect r = m_frame->handleRect(handle);
            p.fillRect(r, Qt::black);
            p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
        }
    }

private:
    ObjectFrame *m_frame;
};

} // namespace

ObjectFrame::ObjectFrame(QWidget *content, QWidget *parent)
    : QWidget(parent), m_content(content), m_handles(new Handles(this))
{
    setObjectName(QStringLiteral("objectFrame"));
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    content->setParent(this);
    content->installEventFilter(this);
    content->setMouseTracking(true);
    content->show();
    m_handles->raise();
}

void ObjectFrame::setObjectGeometry(const QRect &rect)
{
    setGeometry(rect.adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

QRect ObjectFrame::objectGeometry() const
{
    return geometry().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void ObjectFrame::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_handles->update();
}

void ObjectFrame::resizeEvent(QResizeEvent *)
{
    if (m_content)
        m_content->setGeometry(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    m_handles->setGeometry(rect());
    m_handles->raise();
}

QRect ObjectFrame::handleRect(Handle handle) const
{
    const QRect o = rect().adjusted(kMargin, kMargin, -kMargin - 1, -kMargin - 1);
    QPoint c;
    switch (handle) {
    case Handle::TopLeft: c = o.topLeft(); break;
    case Handle::Top: c = QPoint(o.center().x(), o.top()); break;
    case Handle::TopRight: c = o.topRight(); break;
    case Handle::Right: c = QPoint(o.right(), o.center().y()); break;
    case Handle::BottomRight: c = o.bottomRight(); break;
    case Handle::Bottom: c = QPoint(o.center().x(), o.bottom()); break;
    case Handle::BottomLeft: c = o.bottomLeft(); break;
    case Handle::Left: c = QPoint(o.left(), o.center().y()); break;
    case Handle::None: return {};
    }
    return QRect(c.x() - kHandleSide / 2, c.y() - kHandleSide / 2, kHandleSide, kHandleSide);
}

ObjectFrame::Handle ObjectFrame::handleAt(const QPoint &framePos) const
{
    if (!m_selected)
        return Handle::None;
    for (const auto handle : kHandles) {
        if (handleRect(handle).adjusted(-1, -1, 1, 1).contains(framePos))
            return handle;
    }
    return Handle::None;
}

void ObjectFrame::updateCursor(const QPoint &framePos)
{
    switch (handleAt(framePos)) {
    case Handle::TopLeft:
    case Handle::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case Handle::TopRight:
    case Handle::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case Handle::Top:
    case Handle::Bottom: setCursor(Qt::SizeVerCursor); break;
    case Handle::Left:
    case Handle::Right: setCursor(Qt::SizeHorCursor); break;
    case Handle::None: unsetCursor(); break;
    }
    if (m_content)
        m_content->setCursor(cursor());
}

bool ObjectFrame::press(const QPoint &framePos, const QPoint &globalPos, Qt::MouseButton button)
{
    const Handle handle = button == Qt::LeftButton ? handleAt(framePos) : Handle::None;
    const bool onObject = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin).contains(framePos);
    if (handle == Handle::None && !onObject)
        return false; // the margin outside a handle is the sheet's
    setFocus(Qt::MouseFocusReason);
    raise();
    setSelected(true);
    m_grab = handle;
    m_moving = handle == Handle::None && button == Qt::LeftButton;
    m_dragged = false;
    m_pressGlobal = globalPos;
    m_pressRect = objectGeometry();
    emit pressed(framePos - QPoint(kMargin, kMargin));
    if (button == Qt::RightButton)
        emit contextMenuWanted(framePos - QPoint(kMargin, kMargin), globalPos);
    return true;
}

void ObjectFrame::drag(const QPoint &globalPos, Qt::KeyboardModifiers modifiers)
{
    const QPoint by = globalPos - m_pressGlobal;
    if (m_moving) {
        if (!m_dragged && by.manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragged = true;
        setObjectGeometry(m_pressRect.translated(by));
        return;
    }
    if (m_grab == Handle::None)
        return;
    m_dragged = true;
    int left = m_pressRect.left(), top = m_pressRect.top();
    int right = m_pressRect.left() + m_pressRect.width(), bottom = m_pressRect.top() + m_pressRect.height();
    const bool west = m_grab == Handle::TopLeft || m_grab == Handle::Left || m_grab == Handle::BottomLeft;
    const bool east = m_grab == Handle::TopRight || m_grab == Handle::Right || m_grab == Handle::BottomRight;
    const bool north = m_grab == Handle::TopLeft || m_grab == Handle::Top || m_grab == Handle::TopRight;
    const bool south = m_grab == Handle::BottomLeft || m_grab == Handle::Bottom || m_grab == Handle::BottomRight;
    if (west) left = std::min(left + by.x(), right - kMinimumSize);
    if (east) right = std::max(right + by.x(), left + kMinimumSize);
    if (north) top = std::min(top + by.y(), bottom - kMinimumSize);
    if (south) bottom = std::max(bottom + by.y(), top + kMinimumSize);
    // Shift at a corner keeps the proportions: the height follows the width.
    if ((modifiers & Qt::ShiftModifier) && (west || east) && (north || south) && m_pressRect.width() > 0) {
        const int height = std::max(kMinimumSize, (right - left) * m_pressRect.height() / m_pressRect.width());
        if (north) top = bottom - height;
        else bottom = top + height;
    }
    setObjectGeometry(QRect(left, top, right - left, bottom - top));
}

bool ObjectFrame::release()
{
    const bool was = m_moving || m_grab != Handle::None;
    const bool dragged = m_dragged;
    m_moving = false;
    m_grab = Handle::None;
    m_dragged = false;
    if (dragged && objectGeometry() != m_pressRect)
        emit placed(objectGeometry());
    return was;
}

bool ObjectFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_content)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint at = m_content->mapTo(this, e->position().toPoint());
        return press(at, e->globalPosition().toPoint(), e->button());
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() & Qt::LeftButton)
            drag(e->globalPosition().toPoint(), e->modifiers());
        else
            updateCursor(m_content->mapTo(this, e->position().toPoint()));
        return e->buttons() != Qt::NoButton;
    }
    case QEvent::MouseButtonRelease:
        return release();
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton)
            emit activated(e->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}

void ObjectFrame::mousePressEvent(QMouseEvent *event)
{
    if (!press(event->position().toPoint(), event->globalPosition().toPoint(), event->button()))
        event->ignore();
}

void ObjectFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        drag(event->globalPosition().toPoint(), event->modifiers());
    else
        updateCursor(event->position().toPoint());
}

void ObjectFrame::mouseReleaseEvent(QMouseEvent *)
{
    release();
}

void ObjectFrame::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && handleAt(event->position().toPoint()) == Handle::None)
        emit activated(event->position().toPoint() - QPoint(kMargin, kMargin));
}

void ObjectFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && m_selected) {
        emit deleteRequested();
        return;
    }
    if (event->key() == Qt::Key_Escape && m_selected) {
        setSelected(false);
        clearFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}
