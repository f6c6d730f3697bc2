#pragma once
// A floating object on the sheet (a chart, a picture, a shape): its content
// widget inside a frame that, once selected, shows the eight sizing handles.
// A press selects it; dragging the content moves it, dragging a handle resizes
// it (Shift keeps the proportions at a corner); a drawing object also has the
// green handle that turns it, and its handles turn with it; Delete, the arrow
// keys, a double-click and the right button are handed to the owner. The frame only moves itself while the
// mouse is down: on release it reports the new place, and the owner turns that
// into a step and places the frame again from the workbook.
#include <QMargins>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class ObjectFrame : public QWidget {
    Q_OBJECT
public:
    // Which handle a point is on; None inside the object or outside it.
    enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Rotate };

    // `content` becomes the frame's child and fills it.
    explicit ObjectFrame(QWidget *content, QWidget *parent);

    QWidget *content() const { return m_content; }

    // The object's own rectangle in the parent's coordinates (the frame reaches
    // a few pixels further for the handles).
    void setObjectGeometry(const QRect &rect);
    QRect objectGeometry() const;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // A drawing object: the green rotation handle, turned by `degrees`
    // clockwise (the content then fills the whole frame and draws the object
    // through objectTransform()). Charts are neither.
    void setRotatable(bool rotatable);
    void setRotation(int degrees);
    int rotation() const { return m_rotation; }
    // Object coordinates (0,0 .. width,height) to the frame's.
    QTransform objectTransform() const;
    // 裁剪: the handles become short black bars, and a handle dragged cuts that
    // side off instead of sizing the picture. `room` is how far each side may go
    // back out (what is cropped already, in frame pixels).
    void setCropping(bool cropping, const QMargins &room = {});
    bool isCropping() const { return m_cropping; }
    // While a crop handle is dragged: what is cut off each side so far (frame pixels, may be negative).
    QMargins liveCut() const { return m_cropping && m_grab != Handle::None ? m_cut : QMargins(); }
    // 设置透明色: the next press on the object picks the point instead of selecting or dragging.
    void setPicking(bool picking);
    bool isPicking() const { return m_picking; }
    // Where the last press was, in object coordinates (unturned, 0,0 .. width,height).
    QPointF pressPoint() const { return m_pressPoint; }
    // Typed characters go to the owner (typed()) instead of the sheet: a 组织结构图's boxes take text.
    void setTakesText(bool takes) { m_takesText = takes; }
    // The modifiers held at the last press (Shift+click adds to the selection).
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

    // A handle's square in the frame's coordinates (for tests pressing it).
    QRect handleRect(Handle handle) const;
    Handle handleAt(const QPoint &framePos) const;

    // How far the frame reaches past the object on each side.
    static constexpr int kMargin = 4;
    static constexpr int kMinimumSize = 12;

signals:
    // Left or right press on the object: it is selected (content coordinates).
    void pressed(const QPoint &contentPos);
    // A drag or a resize ended here (object rectangle, parent coordinates).
    void placed(const QRect &objectRect);
    // While dragged: how far it has moved from where the press found it.
    void moving(const QPoint &by);
    // The rotation handle dragged (live), and let go at `degrees`.
    void rotating(int degrees);
    void rotated(int degrees);
    // A crop handle let go: the object's new rectangle and what was cut off each side (frame pixels).
    void cropped(const QRect &objectRect, const QMargins &cut);
    // 设置透明色's press, in object coordinates (unturned, 0,0 .. width,height).
    void picked(const QPointF &objectPos);
    // An arrow key on the selected object: nudged by this many pixels.
    void nudged(const QPoint &by);
    void deleteRequested();
    // A character typed on the selected object (setTakesText).
    void typed(const QString &text);
    void activated(const QPoint &contentPos);
    void contextMenuWanted(const QPoint &contentPos, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool press(const QPoint &framePos, const QPoint &globalPos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void place();
    bool onObject(const QPoint &framePos) const;
    int margin() const;
    void drag(const QPoint &globalPos, Qt::KeyboardModifiers modifiers);
    bool release();
    void updateCursor(const QPoint &framePos);

    QPointer<QWidget> m_content;
    QWidget *m_handles; // drawn above the content
    bool m_selected = false;
    Handle m_grab = Handle::None;
    bool m_moving = false;   // the press was on the object itself
    bool m_dragged = false;  // and the mouse went far enough to move it
    QPoint m_pressGlobal;
    QRect m_pressRect; // the object rectangle when the button went down
    QRect m_rect;      // the object rectangle (unturned), parent coordinates
    bool m_rotatable = false;
    int m_rotation = 0;
    int m_pressRotation = 0;
    Qt::KeyboardModifiers m_pressModifiers;
    bool m_cropping = false;
    QMargins m_room; // how far each side may go back out while cropping
    QMargins m_cut;  // the crop drag's cut so far
    bool m_picking = false;
    bool m_takesText = false;
    QPointF m_pressPoint;
};
