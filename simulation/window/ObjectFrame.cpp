#include "ObjectFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kHandleSide = 7;
// A turnable object's frame reaches this far round it: the rotation handle and its turned corners.
constexpr int kTurnMargin = 24;
// The rotation handle stands this far above the object's top edge.
constexpr int kTurnReach = 16;
// 裁剪's bars: how long an arm is and how thick.
constexpr double kCropArm = 9;
constexpr double kCropThick = 3;

constexpr std::array kHandles{ObjectFrame::Handle::TopLeft,     ObjectFrame::Handle::Top,    ObjectFrame::Handle::TopRight,
                              ObjectFrame::Handle::Right,       ObjectFrame::Handle::BottomRight,
                              ObjectFrame::Handle::Bottom,      ObjectFrame::Handle::BottomLeft,
                              ObjectFrame::Handle::Left,        ObjectFrame::Handle::Rotate};

// A handle's centre in object coordinates.
QPointF handleCentre(ObjectFrame::Handle handle, const QSize &size)
{
    const QRect o(QPoint(0, 0), size);
    const double cx = o.left() + (o.width() - 1) / 2.0, cy = o.top() + (o.height() - 1) / 2.0;
    switch (handle) {
    case ObjectFrame::Handle::TopLeft: return o.topLeft();
    case ObjectFrame::Handle::Top: return QPointF(cx, o.top());
    case ObjectFrame::Handle::TopRight: return o.topRight();
    case ObjectFrame::Handle::Right: return QPointF(o.right(), cy);
    case ObjectFrame::Handle::BottomRight: return o.bottomRight();
    case ObjectFrame::Handle::Bottom: return QPointF(cx, o.bottom());
    case ObjectFrame::Handle::BottomLeft: return o.bottomLeft();
    case ObjectFrame::Handle::Left: return QPointF(o.left(), cy);
    case ObjectFrame::Handle::Rotate: return QPointF(cx, o.top() - kTurnReach);
    case ObjectFrame::Handle::None: break;
    }
    return {};
}

// The small squares on the corners and edges of a selected chart; round white
// ones and the green rotation handle on a drawing object, turned with it.
class Handles : public QWidget {
public:
    explicit Handles(ObjectFrame *frame) : QWidget(frame), m_frame(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    bool round = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_frame->isSelected())
            return;
        QPainter p(this);
        if (m_frame->isCropping()) {
            paintCropBars(p);
            return;
        }
        if (!round) {
            for (const auto handle : kHandles) {
                if (handle == ObjectFrame::Handle::Rotate)
                    continue;
                const QRect r = m_frame->handleRect(handle);
                p.fillRect(r, Qt::black);
                p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
            }
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(m_frame->objectTransform());
        const QSize size = m_frame->objectGeometry().size();
        p.setPen(QColor(0x00, 0x80, 0x00));
        p.drawLine(handleCentre(ObjectFrame::Handle::Top, size), handleCentre(ObjectFrame::Handle::Rotate, size));
        for (const auto handle : kHandles) {
            p.setPen(handle == ObjectFrame::Handle::Rotate ? QColor(0x00, 0x60, 0x00) : QColor(Qt::black));
            p.setBrush(handle == ObjectFrame::Handle::Rotate ? QColor(0x00, 0xd0, 0x00) : QColor(Qt::white));
            p.drawEllipse(handleCentre(handle, size), 3.5, 3.5);
        }
    }

private:
    // 裁剪's handles: a black corner bracket at each corner and a short bar at each side's middle.
    void paintCropBars(QPainter &p)
    {
        p.setTransform(m_frame->objectTransform());
        const QSize size = m_frame->objectGeometry().size();
        const double w = size.width() - 1, h = size.height() - 1;
        const double arm = std::min({kCropArm, w / 3, h / 3});
        QPainterPath bars;
        auto bar = [&](double x, double y, double bw, double bh) { bars.addRect(QRectF(x, y, bw, bh)); };
        // Corners: two arms each, lying along the object's edges just inside them.
        const double t = kCropThick;
        bar(0, 0, arm, t), bar(0, 0, t, arm);
        bar(w - arm + 1, 0, arm, t), bar(w - t + 1, 0, t, arm);
        bar(0, h - t + 1, arm, t), bar(0, h - arm + 1, t, arm);
        bar(w - arm + 1, h - t + 1, arm, t), bar(w - t + 1, h - arm + 1, t, arm);
        // Sides: one bar across the middle of each.
        bar((w - arm) / 2, 0, arm, t), bar((w - arm) / 2, h - t + 1, arm, t);
        bar(0, (h - arm) / 2, t, arm), bar(w - t + 1, (h - arm) / 2, t, arm);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::black);
        p.drawPath(bars.simplified());
    }

    ObjectFrame *m_frame;
};

// The pointer of 裁剪 over a crop handle: two crossed brackets, as the button's picture.
QCursor cropCursor()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), 4}, std::pair{QColor(Qt::black), 2}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(7, 2, 7, 17);
        p.drawLine(7, 17, 22, 17);
        p.drawLine(2, 7, 17, 7);
        p.drawLine(17, 7, 17, 22);
    }
    return QCursor(pm, 12, 12);
}

// 设置透明色's pointer: a pen whose tip is the point picked.
QCursor pickCursor()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{1, 22}, {3, 15}, {17, 1}, {22, 6}, {8, 20}});
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF{{1, 22}, {3, 15}, {8, 20}});
    return QCursor(pm, 1, 22);
}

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

int ObjectFrame::margin() const
{
    return m_rotatable ? kTurnMargin : kMargin;
}

void ObjectFrame::setObjectGeometry(const QRect &rect)
{
    m_rect = rect;
    place();
}

QRect ObjectFrame::objectGeometry() const
{
    return m_rect;
}

void ObjectFrame::place()
{
    QRect box = m_rect;
    if (m_rotation) {
        const QPointF c = QRectF(m_rect).center();
        box = QTransform().translate(c.x(), c.y()).rotate(m_rotation).translate(-c.x(), -c.y()).mapRect(QRectF(m_rect)).toAlignedRect();
    }
    const int m = margin();
    setGeometry(box.adjusted(-m, -m, m, m));
    m_handles->update();
    if (m_content)
        m_content->update();
}

void ObjectFrame::setRotatable(bool rotatable)
{
    m_rotatable = rotatable;
    static_cast<Handles *>(m_handles)->round = rotatable;
    place();
}

void ObjectFrame::setRotation(int degrees)
{
    m_rotation = ((degrees % 360) + 360) % 360;
    place();
}

QTransform ObjectFrame::objectTransform() const
{
    const QPointF c = QRectF(m_rect).center() - QPointF(geometry().topLeft());
    return QTransform().translate(c.x(), c.y()).rotate(m_rotation).translate(-m_rect.width() / 2.0, -m_rect.height() / 2.0);
}

void ObjectFrame::setCropping(bool cropping, const QMargins &room)
{
    m_cropping = cropping;
    m_room = room;
    m_handles->update();
}

void ObjectFrame::setPicking(bool picking)
{
    m_picking = picking;
    if (picking)
        setCursor(pickCursor());
    else
        unsetCursor();
    if (m_content)
        m_content->setCursor(cursor());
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
        m_content->setGeometry(m_rotatable ? rect() : rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    m_handles->setGeometry(rect());
    m_handles->raise();
}

QRect ObjectFrame::handleRect(Handle handle) const
{
    if (handle == Handle::None || (handle == Handle::Rotate && (!m_rotatable || m_cropping)))
        return {};
    const QPoint c = objectTransform().map(handleCentre(handle, m_rect.size())).toPoint();
    return QRect(c.x() - kHandleSide / 2, c.y() - kHandleSide / 2, kHandleSide, kHandleSide);
}

ObjectFrame::Handle ObjectFrame::handleAt(const QPoint &framePos) const
{
    if (!m_selected)
        return Handle::None;
    const int reach = m_cropping ? 3 : 1; // a crop bar is longer than a handle
    for (const auto handle : kHandles) {
        if (handleRect(handle).adjusted(-reach, -reach, reach, reach).contains(framePos))
            return handle;
    }
    return Handle::None;
}

bool ObjectFrame::onObject(const QPoint &framePos) const
{
    if (!m_rotatable)
        return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin).contains(framePos);
    // A thin line is still easy to catch.
    const QPointF local = objectTransform().inverted().map(QPointF(framePos));
    return QRectF(0, 0, m_rect.width(), m_rect.height()).adjusted(-3, -3, 3, 3).contains(local);
}

void ObjectFrame::updateCursor(const QPoint &framePos)
{
    if (m_picking)
        return; // the pen stays while it picks
    if (m_cropping && handleAt(framePos) != Handle::None) {
        setCursor(cropCursor());
        if (m_content)
            m_content->setCursor(cursor());
        return;
    }
    switch (handleAt(framePos)) {
    case Handle::TopLeft:
    case Handle::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case Handle::TopRight:
    case Handle::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case Handle::Top:
    case Handle::Bottom: setCursor(Qt::SizeVerCursor); break;
    case Handle::Left:
    case Handle::Right: setCursor(Qt::SizeHorCursor); break;
    case Handle::Rotate: setCursor(Qt::PointingHandCursor); break;
    case Handle::None:
        if (m_rotatable && onObject(framePos))
            setCursor(Qt::SizeAllCursor);
        else
            unsetCursor();
        break;
    }
    if (m_content)
        m_content->setCursor(cursor());
}

bool ObjectFrame::press(const QPoint &framePos, const QPoint &globalPos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const Handle handle = button == Qt::LeftButton && !m_picking ? handleAt(framePos) : Handle::None;
    if (handle == Handle::None && !onObject(framePos))
        return false; // the margin outside a handle is the sheet's
    if (m_picking && button == Qt::LeftButton) {
        emit picked(objectTransform().inverted().map(QPointF(framePos)));
        return true;
    }
    setFocus(Qt::MouseFocusReason);
    raise();
    m_pressPoint = objectTransform().inverted().map(QPointF(framePos));
    m_pressModifiers = modifiers;
    setSelected(true);
    m_grab = handle;
    m_moving = handle == Handle::None && button == Qt::LeftButton;
    m_dragged = false;
    m_pressGlobal = globalPos;
    m_pressRect = objectGeometry();
    m_pressRotation = m_rotation;
    emit pressed(framePos - QPoint(margin(), margin()));
    if (button == Qt::RightButton)
        emit contextMenuWanted(framePos - QPoint(margin(), margin()), globalPos);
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
        emit moving(by);
        return;
    }
    if (m_grab == Handle::None)
        return;
    m_dragged = true;
    if (m_grab == Handle::Rotate) {
        // The angle from the object's centre to the pointer, clockwise from straight up; Shift in steps of 15°.
        const QPointF centre = parentWidget() ? QPointF(parentWidget()->mapToGlobal(QPoint(0, 0))) + QRectF(m_pressRect).center()
                                              : QRectF(m_pressRect).center();
        const QPointF d = QPointF(globalPos) - centre;
        double angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
        if (modifiers & Qt::ShiftModifier)
            angle = std::round(angle / 15) * 15;
        const int degrees = ((int(std::lround(angle)) % 360) + 360) % 360;
        if (degrees != m_rotation) {
            setRotation(degrees);
            emit rotating(degrees);
        }
        return;
    }
    // Resized in the object's own (turned) directions.
    const QPointF local = QTransform().rotate(-m_pressRotation).map(QPointF(by));
    const int w = m_pressRect.width(), h = m_pressRect.height();
    double left = 0, top = 0, right = w, bottom = h;
    const bool west = m_grab == Handle::TopLeft || m_grab == Handle::Left || m_grab == Handle::BottomLeft;
    const bool east = m_grab == Handle::TopRight || m_grab == Handle::Right || m_grab == Handle::BottomRight;
    const bool north = m_grab == Handle::TopLeft || m_grab == Handle::Top || m_grab == Handle::TopRight;
    const bool south = m_grab == Handle::BottomLeft || m_grab == Handle::Bottom || m_grab == Handle::BottomRight;
    if (west) left = std::min(local.x(), right - kMinimumSize);
    if (east) right = std::max(right + local.x(), left + kMinimumSize);
    if (north) top = std::min(local.y(), bottom - kMinimumSize);
    if (south) bottom = std::max(bottom + local.y(), top + kMinimumSize);
    if (m_cropping) {
        // A side goes back out no further than what was cropped off it; whole pixels, so the cut adds up.
        left = std::round(std::max(left, double(-m_room.left())));
        top = std::round(std::max(top, double(-m_room.top())));
        right = std::round(std::min(right, double(w + m_room.right())));
        bottom = std::round(std::min(bottom, double(h + m_room.bottom())));
        m_cut = QMargins(int(left), int(top), int(w - right), int(h - bottom));
    } else if ((modifiers & Qt::ShiftModifier) && (west || east) && (north || south) && w > 0) {
        // Shift at a corner keeps the proportions: the height follows the width.
        const double height = std::max<double>(kMinimumSize, (right - left) * h / w);
        if (north) top = bottom - height;
        else bottom = top + height;
    }
    // The unchanged sides stay where they were on the screen, however the object is turned.
    const QPointF shift = QTransform().rotate(m_pressRotation).map(QPointF((left + right - w) / 2, (top + bottom - h) / 2));
    const QPointF centre = QRectF(m_pressRect).center() + shift;
    const QSizeF size(right - left, bottom - top);
    setObjectGeometry(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).toRect());
}

bool ObjectFrame::release()
{
    const bool was = m_moving || m_grab != Handle::None;
    const bool dragged = m_dragged;
    const bool turned = m_grab == Handle::Rotate;
    const bool cut = m_cropping && m_grab != Handle::None && !turned;
    m_moving = false;
    m_grab = Handle::None;
    m_dragged = false;
    if (cut) {
        const QMargins by = m_cut;
        m_cut = QMargins();
        if (dragged && !by.isNull())
            emit cropped(objectGeometry(), by);
        else if (dragged)
            setObjectGeometry(m_pressRect);
    } else if (turned) {
        if (dragged && m_rotation != m_pressRotation)
            emit rotated(m_rotation);
    } else if (dragged && objectGeometry() != m_pressRect) {
        emit placed(objectGeometry());
    }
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
        return press(at, e->globalPosition().toPoint(), e->button(), e->modifiers());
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
        const QPoint at = m_content->mapTo(this, e->position().toPoint());
        if (m_rotatable && !onObject(at))
            return false;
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
    if (!press(event->position().toPoint(), event->globalPosition().toPoint(), event->button(), event->modifiers()))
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
    if (event->button() != Qt::LeftButton || handleAt(event->position().toPoint()) != Handle::None)
        return;
    if (m_rotatable && !onObject(event->position().toPoint())) {
        event->ignore();
        return;
    }
    emit activated(event->position().toPoint() - QPoint(margin(), margin()));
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
    if (m_takesText && m_selected && !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit typed(event->text());
        return;
    }
    if (m_rotatable && m_selected) {
        const std::pair<int, QPoint> arrows[] = {
            {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
        for (const auto &[key, by] : arrows) {
            if (event->key() == key) {
                emit nudged(by);
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}
