#pragma once
// 数据透视表: what a report is made of (its list, its fields on the 页, 行,
// 列 and 数据 areas, where it stands) and how it is laid out in cells. The
// report's cells are ordinary entries of its sheet, written when it is made
// or refreshed: a change to the list shows only after 刷新数据.
#include "Sheet.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace velmora::formula {

// A field of the 数据 area: a column of the list and its 汇总方式.
struct PivotDataField {
    int column = 0;
    QString func = QStringLiteral("sum"); // sum count average max min product
    bool operator==(const PivotDataField &) const = default;
};

// 公式→计算字段: a field of the report worked out from the others' sums.
struct PivotCalcField {
    QString name;
    QString formula; // "=销售额*0.1", the list's field names as names
    bool operator==(const PivotCalcField &) const = default;
};

struct PivotTable {
    QString source;         // the list's sheet, by name (follows a rename)
    CellRef first, last;    // the list, its header row included
    std::vector<int> pages; // columns of the list, in area order
    std::vector<int> rows;
    std::vector<int> columns;
    std::vector<PivotDataField> data;
    CellRef at;      // the report's top-left cell (page fields first)
    CellRef end{-1, -1}; // its bottom-right cell as last laid out
    // 数据透视表选项 and the toolbar's settings.
    QString name;             // 名称 as set; empty: 数据透视表N by the report's order
    bool rowTotals = true;    // 行总计: the 总计 column at the right
    bool columnTotals = true; // 列总计: the 总计 line at the foot
    QString style;            // 设置报告格式: 报表1 … 表10, 无; empty: the plain look it is made with
    bool includeHidden = false; // 包含隐藏项 (toolbar toggle)
    bool alwaysShow = true;     // 始终显示项目 (toolbar toggle)
    // 隐藏明细数据: items of an outer field shown without their inner fields' items, by the field's column.
    std::map<int, std::set<QString>> collapsed;
    std::vector<PivotCalcField> calcs; // columns last.column + 1 … of the report
    bool operator==(const PivotTable &) const = default;

    // The fact: source=Sheet1!A1:D9;page=B;row=A,C;col=D;data=E:sum,F:average;at=A3
    // (areas left empty are not written), then only the settings away from their
    // defaults: name=…;rowtotals=0;coltotals=0;format=报表1;includehidden=1;alwaysshow=0;
    // collapsed=A:北京|上海;calc=提成:=销售额*0.1 (a calculated field on 数据 by its name).
    QString toText() const;
    // A list column, or a calculated field past the list's last.
    bool isCalc(int column) const { return column > last.column; }
    const PivotCalcField *calc(int column) const
    {
        const int i = column - last.column - 1;
        return i >= 0 && i < int(calcs.size()) ? &calcs[size_t(i)] : nullptr;
    }
    bool contains(CellRef ref) const
    {
        return ref.row >= at.row && ref.row <= end.row && ref.column >= at.column && ref.column <= end.column;
    }
};

// The 汇总方式 by step name, in the dialog's order, with their captions.
const QStringList &pivotFunctions();         // sum count average max min product
QString pivotFunctionName(const QString &func); // 求和 计数 平均值 最大值 最小值 乘积
// "求和项:销售额" for the field headed `header`.
QString pivotCaption(const QString &func, const QString &header);

// The report's cells (entries as typed, keyed by their place on the sheet)
// from the list on `source`, as 数据透视表 lays it out from `p.at`: the page
// fields with (全部), a blank row, then the data caption, the field names,
// the items in ascending order with 汇总 rows for outer fields, and 总计.
struct PivotLayout {
    std::map<CellRef, QString> cells;
    CellRef end; // bottom-right
    // The item cells of the row and column fields: the field's column and the item as shown.
    std::map<CellRef, std::pair<int, QString>> items;
    // What each line and column of the table is, for 设置报告格式's looks:
    // from the table's top row / left column on.
    enum Part { Head, Item, Subtotal, Grand };
    int top = 0, left = 0, labelColumns = 1, headerRows = 1;
    std::vector<Part> lines, columns;
};
PivotLayout layoutPivot(const PivotTable &p, const Sheet &source);

// The list's header texts, by column of the list ("" for an empty header).
QString pivotHeader(const Sheet &source, int headerRow, int column);
// A field's name in the report: its header, or a calculated field's name.
QString pivotFieldName(const PivotTable &p, const Sheet &source, int column);
// Why a calculated field's formula cannot stand over the list's fields; empty when it can.
QString pivotCalcError(const PivotTable &p, const Sheet &source, const QString &formula);

// The report's name as 选项 shows it: its own, else 数据透视表N (N its place among the book's reports).
QString pivotName(const PivotTable &p, int number);

// 设置报告格式's gallery: 报表1 … 报表10, 表1 … 表10, 无 in its order.
const QStringList &pivotStyles();
// The look a style gives a part of the table: fill, font colour, bold, a line above.
struct PivotLook {
    QString fill, color;
    bool bold = false, lineAbove = false;
};
PivotLook pivotLook(const QString &style, PivotLayout::Part line, PivotLayout::Part column, bool label);

// 选定: the report's parts as 标志 (labels), 数据, 标志与数据 and 整张表格 select them.
enum class PivotPart { Labels, Data, LabelsAndData, Whole };
std::vector<std::pair<CellRef, CellRef>> pivotSelection(const PivotTable &p, PivotPart part);

// A report's areas as the sheet shows them, where a field dragged onto the
// report goes: 页 above the table, 列 along its top right of the corner, 行
// down its left, 数据 the rest. A report without data fields still takes
// A3:C20's room, so its empty areas can be dropped on.
enum class PivotArea { None = -1, Page, Row, Column, Data };
struct PivotBlock {
    CellRef first{-1, -1}, last{-1, -1};
    bool isValid() const { return first.row >= 0; }
    bool contains(CellRef ref) const
    {
        return isValid() && ref.row >= first.row && ref.row <= last.row && ref.column >= first.column && ref.column <= last.column;
    }
};
struct PivotZones {
    PivotBlock page; // invalid when there is no row above the table for it
    PivotBlock row, column, data;
    PivotArea at(CellRef ref) const;
};
PivotZones pivotZones(const PivotTable &p);
// The hint an empty area shows on the sheet ("将行字段拖至此处").
QString pivotDropHint(PivotArea area);

// The field buttons on the sheet: the names heading the page, row and column
// fields and the data field's caption, each with its area and list column.
struct PivotButton {
    CellRef cell;
    PivotArea area;
    int column;
};
std::vector<PivotButton> pivotButtons(const PivotTable &p);

} // namespace velmora::formula
