#include "DrawingLayer.h"

#include "ObjectFrame.h"
#include "ObjectLayer.h"
#include "SheetView.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace velmora::formula;

namespace {

// One object, drawn through its frame's turn.
class DrawingView : public QWidget {
public:
    explicit DrawingView(ObjectFrame **frame) : m_frame(frame)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    DrawingObject object;
    QColor picture; // a picture file's colour
    int zoom = 100;
    bool placeholder = false; // 选项's 只显示占位符, for pictures

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!*m_frame)
            return;
        QPainter p(this);
        p.setTransform((*m_frame)->objectTransform());
        DrawingObject upright = object;
        upright.rotation = 0; // the frame turns it
        const QSize size = (*m_frame)->objectGeometry().size();
        if (placeholder) {
            p.fillRect(QRect(QPoint(0, 0), size), QColor(0xc0, 0xc0, 0xc0));
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
            return;
        }
        objectlayer::paint(p, upright, QRectF(0, 0, size.width(), size.height()), zoom, picture);
    }

private:
    ObjectFrame **m_frame;
};

} // namespace

DrawingLayer::DrawingLayer(SheetView *view) : QObject(view), m_view(view)
{
    view->viewport()->installEventFilter(this);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &DrawingLayer::place);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DrawingLayer::place);
}

ObjectFrame *DrawingLayer::frame(int object) const
{
    return object >= 0 && object < count() ? m_frames[size_t(object)] : nullptr;
}

QString DrawingLayer::selectedList() const
{
    QStringList list;
    for (const int k : m_selected)
        list << QString::number(k + 1);
    return list.join(u',');
}

void DrawingLayer::show(const Workbook &book)
{
    const Worksheet &ws = book.current();
    const bool sameSheet = m_sheet == book.active() && ws.objects.size() == m_objects.size();
    m_sheet = book.active();
    // 选项's 对象 全部不显示: no frames at all, so nothing there to click either.
    const bool hidden = objectLook(book.options(), QString()) == ObjectLook::Hidden;
    m_objects = ws.chartSheet || hidden ? std::vector<DrawingObject>{} : ws.objects;
    m_zoom = ws.zoom > 0 ? ws.zoom : 100;
    // 工作表背景: the picture at its own size, tiled by the sheet behind the cells.
    QPixmap tile;
    const auto background = ws.background.isEmpty() || ws.chartSheet ? std::nullopt : FileStore::normalise(ws.background);
    if (const StoredFile *file = background ? book.disk().find(*background) : nullptr; file && file->kind == StoredFile::Kind::Picture)
        tile = objectlayer::pictureImage(*file, QSize(file->width, file->height));
    m_view->setBackgroundTile(tile);
    while (count() > int(m_objects.size())) {
        delete m_frames.back();
        m_frames.pop_back();
    }
    while (count() < int(m_objects.size())) {
        const int index = count();
        auto **slot = new ObjectFrame *(nullptr);
        auto *view = new DrawingView(slot);
        auto *frame = new ObjectFrame(view, m_view->viewport());
        *slot = frame;
        connect(frame, &QObject::destroyed, [slot] { delete slot; });
        frame->setObjectName(QStringLiteral("drawingFrame"));
        frame->setProperty("objectIndex", index);
        frame->setRotatable(true);
        m_frames.push_back(frame);
        connect(frame, &ObjectFrame::pressed, this, [this, index] { pressed(index); });
        connect(frame, &ObjectFrame::moving, this, [this, index](const QPoint &by) {
            // The others selected with it go along.
            for (const int k : m_selected) {
                if (k != index)
                    m_frames[size_t(k)]->setObjectGeometry(objectRect(k).translated(by));
            }
        });
        connect(frame, &ObjectFrame::placed, this, [this, index](const QRect &r) {
            const QRect was = objectRect(index);
            const QPoint by = (r.topLeft() - was.topLeft()) * 100 / m_zoom;
            QStringList keys;
            if (!by.isNull())
                keys << QStringLiteral("move=%1,%2").arg(by.x()).arg(by.y());
            if (r.size() != was.size()) {
                keys << QStringLiteral("size=%1x%2").arg(r.width() * 100 / m_zoom).arg(r.height() * 100 / m_zoom);
                emit stepWanted(QStringLiteral("object %1 %2").arg(index + 1).arg(keys.join(u' ')));
            } else if (!keys.isEmpty()) {
                emit stepWanted(QStringLiteral("object %1 %2").arg(selectedList(), keys.join(u' ')));
            } else {
                place();
            }
        });
        connect(frame, &ObjectFrame::rotated, this, [this, index](int degrees) {
            emit stepWanted(QStringLiteral("object %1 rotation=%2").arg(index + 1).arg(degrees));
        });
        connect(frame, &ObjectFrame::nudged, this, [this](const QPoint &by) {
            if (!m_selected.empty())
                emit stepWanted(QStringLiteral("object %1 move=%2,%3").arg(selectedList()).arg(by.x()).arg(by.y()));
        });
        connect(frame, &ObjectFrame::deleteRequested, this, [this] {
            if (m_selected.empty())
                return;
            const QString list = selectedList();
            m_selected.clear();
            emit selectionChanged();
            emit stepWanted(QStringLiteral("object %1 delete").arg(list));
        });
        connect(frame, &ObjectFrame::activated, this, [this, index] { formatAfterRelease(index); });
        connect(frame, &ObjectFrame::contextMenuWanted, this, [this](const QPoint &, const QPoint &global) { emit menuWanted(global); });
    }
    if (!sameSheet && !m_selected.empty()) {
        m_selected.clear();
        emit selectionChanged();
    }
    m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(), [this](int k) { return k >= count(); }), m_selected.end());
    for (int k = 0; k < count(); ++k) {
        ObjectFrame *f = m_frames[size_t(k)];
        auto *view = static_cast<DrawingView *>(f->content());
        view->object = m_objects[size_t(k)];
        view->picture = QColor();
        if (view->object.kind == QLatin1String("picture")) {
            const auto path = FileStore::normalise(view->object.text);
            if (const StoredFile *file = path ? book.disk().find(*path) : nullptr; file && file->kind == StoredFile::Kind::Picture)
                view->picture = QColor(file->colour);
        }
        view->zoom = m_zoom;
        view->placeholder = objectLook(book.options(), view->object.kind) == ObjectLook::Placeholder;
        f->setRotation(m_objects[size_t(k)].rotation);
        f->setSelected(std::binary_search(m_selected.begin(), m_selected.end(), k));
        f->setAttribute(Qt::WA_TransparentForMouseEvents, !m_view->drawingKind().isEmpty());
        f->show();
        f->raise(); // in stacking order, over the charts
        view->update();
    }
    place();
}

QRect DrawingLayer::objectRect(int k) const
{
    const DrawingObject &o = m_objects[size_t(k)];
    const QPointF at = m_view->sheetPoint(o.cell, 0, 0) + QPointF(o.x, o.y) * m_zoom / 100.0;
    return QRect(at.toPoint(), QSize(std::max(1, o.width * m_zoom / 100), std::max(1, o.height * m_zoom / 100)));
}

void DrawingLayer::place()
{
    for (int k = 0; k < count(); ++k)
        m_frames[size_t(k)]->setObjectGeometry(objectRect(k));
}

void DrawingLayer::pressed(int object)
{
    ObjectFrame *f = frame(object);
    const bool add = f && (f->pressModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const bool already = std::binary_search(m_selected.begin(), m_selected.end(), object);
    if (add && already && m_selected.size() > 1) {
        // Shift+click on a selected one takes it (and its group) out.
        const int group = m_objects[size_t(object)].group;
        m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(),
                                        [&](int k) { return k == object || (group && m_objects[size_t(k)].group == group); }),
                         m_selected.end());
        for (int k = 0; k < count(); ++k)
            m_frames[size_t(k)]->setSelected(std::binary_search(m_selected.begin(), m_selected.end(), k));
        emit selectionChanged();
        return;
    }
    if (already && !add)
        return; // pressed to drag what is selected
    select(object, add);
}

void DrawingLayer::select(int object, bool add)
{
    if (!add)
        m_selected.clear();
    if (object >= 0 && object < count()) {
        const int group = m_objects[size_t(object)].group;
        for (int k = 0; k < count(); ++k) {
            if (k == object || (group && m_objects[size_t(k)].group == group))
                m_selected.push_back(k);
        }
    }
    std::sort(m_selected.begin(), m_selected.end());
    m_selected.erase(std::unique(m_selected.begin(), m_selected.end()), m_selected.end());
    for (int k = 0; k < count(); ++k)
        m_frames[size_t(k)]->setSelected(std::binary_search(m_selected.begin(), m_selected.end(), k));
    if (ObjectFrame *f = frame(object); f && !f->hasFocus())
        f->setFocus(Qt::OtherFocusReason);
    emit selectionChanged();
}

void DrawingLayer::deselect()
{
    if (m_selected.empty())
        return;
    m_selected.clear();
    for (ObjectFrame *f : m_frames)
        f->setSelected(false);
    emit selectionChanged();
}

void DrawingLayer::setDrawing(bool drawing)
{
    for (ObjectFrame *f : m_frames)
        f->setAttribute(Qt::WA_TransparentForMouseEvents, drawing);
}

void DrawingLayer::formatAfterRelease(int object)
{
    // The double-click's own release is still to come: a dialog opened before
    // it would leave the object holding the mouse, and the dialog's first
    // click would only end that old press. So the dialog waits for the release.
    m_pendingFormat = object;
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        qApp->installEventFilter(this);
        return;
    }
    QTimer::singleShot(0, this, [this] { openPendingFormat(); });
}

void DrawingLayer::openPendingFormat()
{
    qApp->removeEventFilter(this);
    const int object = m_pendingFormat;
    m_pendingFormat = -1;
    // After the release has been delivered, out of the mouse handler.
    if (object >= 0)
        QTimer::singleShot(0, this, [this, object] { emit formatWanted(object); });
}

bool DrawingLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pendingFormat >= 0 && event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        openPendingFormat();
    // A press on the cells lets the objects go.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress)
        deselect();
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
