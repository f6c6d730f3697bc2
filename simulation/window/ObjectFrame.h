#pragma once
// A floating object on the sheet (a chart, a picture, a shape): its content
// widget inside a frame that, once selected, shows the eight sizing handles.
// A press selects it; dragging the content moves it, dragging a handle resizes
// it (Shift keeps the proportions at a corner); Delete, a double-click and the
// right button are handed to the owner. The frame only moves itself while the
// mouse is down: on release it reports the new place, and the owner turns that
// into a step and places the frame again from the workbook.
#include <QPointer>
#include <QWidget>

class ObjectFrame : public QWidget {
    Q_OBJECT
public:
    // Which handle a point is on; None inside the object or outside it.
    enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    // `content` becomes the frame's child and fills it.
    explicit ObjectFrame(QWidget *content, QWidget *parent);

    QWidget *content() const { return m_content; }

    // The object's own rectangle in the parent's coordinates (the frame reaches
    // a few pixels further for the handles).
    void setObjectGeometry(const QRect &rect);
    QRect objectGeometry() const;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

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
    void deleteRequested();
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
    bool press(const QPoint &framePos, const QPoint &globalPos, Qt::MouseButton button);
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
};
