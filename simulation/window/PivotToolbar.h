#pragma once
// What a 数据透视表 report brings while the active cell is in it: the
// 数据透视表 toolbar, the field list and, on the sheet, the report's areas
// with the hints of the empty ones ("将行字段拖至此处"). A field dragged from
// the list onto an area, or a field button dragged about the report (off it:
// taken away), is a pivotfield step.
#include "Pivot.h"

#include <QObject>
#include <QPoint>
#include <functional>

namespace velmora::formula {
class Workbook;
struct Worksheet;
}
class Commands;
class PivotFieldList;
class QToolBar;
class QWidget;
class SheetView;

class PivotTools : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<const velmora::formula::Workbook &()> book;
        std::function<bool(const QString &)> run; // a step; false when refused
    };
    PivotTools(QWidget *window, SheetView *view, Commands *commands, Hooks hooks);

    // After every change and move of the active cell: shown or hidden, redrawn.
    void follow();
    // The report holding the active cell on the active sheet, null when none.
    const velmora::formula::PivotTable *current() const;

    QToolBar *toolbar() const { return m_toolbar; }
    PivotFieldList *fieldList() const { return m_fields; }
    // Where `area`'s zone of the current report is on the screen (its centre); null when not shown.
    QPoint zoneCentre(velmora::formula::PivotArea area) const;
    // Runs the step that puts `column` of the current report onto the area under `globalPos`.
    void dropAt(int column, velmora::formula::PivotArea from, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The toolbar's and the 数据透视表 menu's entries (PivotCommands.cpp).
    void bindCommands();
    void enableCommands(const velmora::formula::PivotTable *p);
    // The report's corner, where its steps are aimed, and the name 选项 shows.
    QString anchor(const velmora::formula::PivotTable &p) const;
    QString reportName(const velmora::formula::PivotTable &p) const;
    const velmora::formula::Worksheet *listSheet(const velmora::formula::PivotTable &p) const;
    void runAll(const QStringList &steps);
    void selectParts(velmora::formula::PivotPart part);
    void paintZones(QWidget *on);
    QRect blockRect(const velmora::formula::PivotBlock &block) const;
    void place();
    void placeFieldList(const velmora::formula::PivotTable &p);

    QWidget *m_window;
    SheetView *m_view;
    Commands *m_commands;
    Hooks m_hooks;
    QToolBar *m_toolbar = nullptr;
    PivotFieldList *m_fields = nullptr;
    QWidget *m_layer = nullptr;
    bool m_listWanted = true; // 隐藏/显示字段列表
    bool m_toolbarHidden = false; // 数据透视表 ▾ → 隐藏
    bool m_placed = false;
    // A field button pressed on the sheet, and whether it is being carried.
    int m_buttonColumn = -1;
    velmora::formula::PivotArea m_buttonArea = velmora::formula::PivotArea::None;
    QPoint m_pressAt;
    bool m_carrying = false;
};
