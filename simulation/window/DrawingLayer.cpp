#include "DrawingLayer.h"

#include "ObjectFrame.h"
#include "ObjectLayer.h"
#include "SheetView.h"
#include "OrgChartView.h"

#include <QLineEdit>
#include <QShortcut>
#include <memory>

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
    int orgBox = -1; // a 组织结构图's selected box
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
        // A crop handle on its way: the picture shows what it will keep.
        const QMargins cut = (*m_frame)->liveCut() * 100 / std::max(1, zoom);
        upright.cropLeft += cut.left();
        upright.cropTop += cut.top();
        upright.cropRight += cut.right();
        upright.cropBottom += cut.bottom();
        const QSize size = (*m_frame)->objectGeometry().size();
        if (placeholder) {
            p.fillRect(QRect(QPoint(0, 0), size), QColor(0xc0, 0xc0, 0xc0));
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
            return;
        }
        if (upright.kind == QLatin1String("orgchart") && !upright.flipH && !upright.flipV)
            orgchartview::paint(p, upright, QRectF(0, 0, size.width(), size.height()), zoom, (*m_frame)->isSelected() ? orgBox : -1);
        else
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
        connect(frame, &ObjectFrame::cropped, this, [this, index](const QRect &r, const QMargins &cut) {
            // The sides cut off (or given back) become the picture's 裁剪; what is cut no longer takes room.
            const DrawingObject &o = m_objects[size_t(index)];
            const int left = std::max(0, o.cropLeft + cut.left() * 100 / m_zoom);
            const int top = std::max(0, o.cropTop + cut.top() * 100 / m_zoom);
            const int right = std::max(0, o.cropRight + cut.right() * 100 / m_zoom);
            const int bottom = std::max(0, o.cropBottom + cut.bottom() * 100 / m_zoom);
            const int width = std::max(1, o.width - (left - o.cropLeft) - (right - o.cropRight));
            const int height = std::max(1, o.height - (top - o.cropTop) - (bottom - o.cropBottom));
            const QPoint by = (r.topLeft() - objectRect(index).topLeft()) * 100 / m_zoom;
            emit stepWanted(QStringLiteral("object %1 crop=%2,%3,%4,%5 size=%6x%7 move=%8,%9")
                                .arg(index + 1)
                                .arg(left)
                                .arg(top)
                                .arg(right)
                                .arg(bottom)
                                .arg(width)
                                .arg(height)
                                .arg(by.x())
                                .arg(by.y()));
        });
        connect(frame, &ObjectFrame::picked, this, [this, index](const QPointF &at) {
            const DrawingObject &o = m_objects[size_t(index)];
            const auto *view = static_cast<DrawingView *>(m_frames[size_t(index)]->content());
            const QColor colour = objectlayer::pictureColourAt(o, view->picture, at * 100.0 / m_zoom);
            setPicking(-1);
            if (colour.isValid())
                emit stepWanted(QStringLiteral("object %1 transparent=%2").arg(index + 1).arg(colour.name()));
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
            // Delete on a 组织结构图's selected box takes the box, not the chart.
            if (m_selected.size() == 1 && m_orgBox >= 0 && m_objects[size_t(m_selected.front())].kind == QLatin1String("orgchart")) {
                const int box = m_orgBox;
                setOrgBox(-1);
                emit stepWanted(QStringLiteral("org %1 delete %2").arg(m_selected.front() + 1).arg(box + 1));
                return;
            }
            const QString list = selectedList();
            m_selected.clear();
            emit selectionChanged();
            emit stepWanted(QStringLiteral("object %1 delete").arg(list));
        });
        connect(frame, &ObjectFrame::activated, this, [this, index] {
            // A double-click on a 组织结构图's box edits its text; elsewhere it is the 格式 dialog.
            const DrawingObject &o = m_objects[size_t(index)];
            if (o.kind == QLatin1String("orgchart") && m_orgBox >= 0)
                return editOrgBox(index, m_orgBox, o.boxes[size_t(m_orgBox)].text);
            formatAfterRelease(index);
        });
        connect(frame, &ObjectFrame::typed, this, [this, index](const QString &text) {
            if (m_orgBox >= 0)
                editOrgBox(index, m_orgBox, text);
        });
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
        f->setTakesText(view->object.kind == QLatin1String("orgchart"));
        view->placeholder = objectLook(book.options(), view->object.kind) == ObjectLook::Placeholder;
        f->setRotation(m_objects[size_t(k)].rotation);
        f->setSelected(std::binary_search(m_selected.begin(), m_selected.end(), k));
        f->setAttribute(Qt::WA_TransparentForMouseEvents, !m_view->drawingKind().isEmpty());
        f->show();
        f->raise(); // in stacking order, over the charts
        view->update();
    }
    applyCropping();
    place();
}

void DrawingLayer::setOrgBox(int box)
{
    m_orgBox = box;
    for (ObjectFrame *f : m_frames) {
        static_cast<DrawingView *>(f->content())->orgBox = box;
        f->content()->update();
    }
    emit selectionChanged();
}

void DrawingLayer::editOrgBox(int object, int box, const QString &start)
{
    ObjectFrame *f = frame(object);
    if (!f || box < 0 || box >= int(m_objects[size_t(object)].boxes.size()))
        return;
    delete m_orgEditor;
    // Over the box, in the sheet's viewport; Enter or leaving it keeps the text, Esc drops it.
    auto *edit = new QLineEdit(start, m_view->viewport());
    m_orgEditor = edit;
    edit->setObjectName(QStringLiteral("orgBoxEditor"));
    edit->setAlignment(Qt::AlignCenter);
    edit->setFrame(false);
    const QRectF r = orgchartview::boxRect(m_objects[size_t(object)], QSizeF(f->objectGeometry().size()), box);
    const QRect on = f->objectTransform().mapRect(r).toAlignedRect().translated(f->pos()).adjusted(1, 1, -1, -1);
    edit->setGeometry(QRect(on.left(), on.center().y() - 10, on.width(), 20));
    auto done = std::make_shared<bool>(false);
    auto commit = [this, edit, object, box, done](bool keep) {
        if (*done)
            return;
        *done = true;
        const QString text = edit->text();
        edit->deleteLater();
        if (m_orgEditor == edit)
            m_orgEditor = nullptr;
        if (keep && text != m_objects[size_t(object)].boxes[size_t(box)].text)
            emit stepWanted(QStringLiteral("org %1 text %2 %3").arg(object + 1).arg(box + 1).arg(quoteWord(text)));
    };
    connect(edit, &QLineEdit::returnPressed, this, [commit] { commit(true); });
    connect(edit, &QLineEdit::editingFinished, this, [commit] { commit(true); });
    // Esc: the text as it was.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), edit, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [commit] { commit(false); });
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    edit->deselect();
    edit->end(false);
}

void DrawingLayer::setCropping(int object)
{
    const int was = m_cropping;
    m_cropping = object >= 0 && object < count() && m_objects[size_t(object)].kind == QLatin1String("picture") ? object : -1;
    if (m_cropping >= 0)
        setPicking(-1);
    applyCropping();
    if (was != m_cropping)
        emit modeChanged();
}

void DrawingLayer::applyCropping()
{
    // Cropping lasts while its picture is selected alone.
    if (m_cropping >= 0 && (m_cropping >= count() || m_selected != std::vector<int>{m_cropping}
                            || m_objects[size_t(m_cropping)].kind != QLatin1String("picture"))) {
        m_cropping = -1;
        emit modeChanged();
    }
    for (int k = 0; k < count(); ++k) {
        const DrawingObject &o = m_objects[size_t(k)];
        const QMargins room = QMargins(o.cropLeft, o.cropTop, o.cropRight, o.cropBottom) * m_zoom / 100;
        m_frames[size_t(k)]->setCropping(k == m_cropping, room);
    }
}

void DrawingLayer::setPicking(int object)
{
    const int was = m_picking;
    m_picking = object >= 0 && object < count() && m_objects[size_t(object)].kind == QLatin1String("picture") ? object : -1;
    if (m_picking >= 0 && m_cropping >= 0) {
        m_cropping = -1;
        applyCropping();
    }
    for (int k = 0; k < count(); ++k)
        m_frames[size_t(k)]->setPicking(k == m_picking);
    if (was != m_picking)
        emit modeChanged();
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
    // A press on a 组织结构图 picks the box under it (or none, on the chart between boxes).
    if (f && m_objects[size_t(object)].kind == QLatin1String("orgchart")) {
        const int box = orgchartview::boxAt(m_objects[size_t(object)], QSizeF(f->objectGeometry().size()), f->pressPoint());
        if (m_selected.size() == 1 && m_selected.front() == object) {
            setOrgBox(box);
            return;
        }
        select(object);
        setOrgBox(box);
        return;
    }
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
    if (m_selected != std::vector<int>{object}) {
        m_orgBox = -1;
        for (ObjectFrame *f : m_frames)
            static_cast<DrawingView *>(f->content())->orgBox = -1;
    }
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
    applyCropping();
    if (m_picking >= 0 && m_selected != std::vector<int>{m_picking})
        setPicking(-1);
    emit selectionChanged();
}

void DrawingLayer::deselect()
{
    if (m_selected.empty())
        return;
    m_selected.clear();
    m_orgBox = -1;
    for (ObjectFrame *f : m_frames) {
        static_cast<DrawingView *>(f->content())->orgBox = -1;
        f->setSelected(false);
    }
    applyCropping();
    setPicking(-1);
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
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        setPicking(-1);
        deselect();
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
