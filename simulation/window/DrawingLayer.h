#pragma once
// The drawing objects of the shown sheet (自选图形, 文本框, 艺术字, pictures,
// 剪贴画) as objects over its cells: one turnable ObjectFrame each, placed
// from the object's cell and offset and following the sheet as it scrolls.
// A click selects an object (with its whole 组合), Shift+click adds one to the
// selection or takes it out; dragging, the handles, the green rotation handle,
// the arrow keys and Delete become `object` steps for the window.
#include "Workbook.h"

#include <QObject>

#include <vector>

class ObjectFrame;
class SheetView;

class DrawingLayer : public QObject {
    Q_OBJECT
public:
    explicit DrawingLayer(SheetView *view);

    // The active sheet's objects, drawn as the workbook has them.
    void show(const velmora::formula::Workbook &book);
    void place();

    int count() const { return int(m_frames.size()); }
    ObjectFrame *frame(int object) const;
    // The selected objects (0-based, stacking order); empty when the cells have the selection.
    const std::vector<int> &selected() const { return m_selected; }
    // "2,3": the selected objects as the object step lists them (1-based).
    QString selectedList() const;
    // Selects `object` (and its group); with `add`, keeps what was selected.
    void select(int object, bool add = false);
    void deselect();
    // While a new object is drawn on the cells, presses go through the others.
    void setDrawing(bool drawing);
    // 裁剪 on `object` (a picture): its handles crop it until the selection changes; -1 ends it.
    void setCropping(int object);
    int cropping() const { return m_cropping; }
    // 设置透明色 on `object`: its next click makes the colour under it transparent; -1 ends it.
    void setPicking(int object);
    int picking() const { return m_picking; }
    // The box of the selected 组织结构图 last clicked (0-based), -1 for none.
    int orgBox() const { return m_orgBox; }
    void setOrgBox(int box);
    // Box `box` of chart `object` takes typed text: `start` is what the editor begins with.
    void editOrgBox(int object, int box, const QString &start);
    // What 取消组合 last took apart, for 重新组合 (0-based).
    std::vector<int> ungrouped;

signals:
    void stepWanted(const QString &step);
    // A double-click: the object's 格式 dialog.
    void formatWanted(int object);
    void menuWanted(const QPoint &globalPos);
    void selectionChanged();
    // 裁剪 or 设置透明色 began or ended.
    void modeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect objectRect(int object) const;
    // A double-click's 格式 dialog, opened once its last release has come.
    void formatAfterRelease(int object);
    void openPendingFormat();
    int m_pendingFormat = -1;
    void pressed(int object);

    SheetView *m_view;
    std::vector<ObjectFrame *> m_frames;
    std::vector<velmora::formula::DrawingObject> m_objects;
    std::vector<int> m_selected;
    int m_zoom = 100;
    int m_cropping = -1;
    int m_picking = -1;
    int m_orgBox = -1;
    class QLineEdit *m_orgEditor = nullptr;
    void applyCropping();
    int m_sheet = -1;
};
