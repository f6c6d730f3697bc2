#pragma once
// 数据→模拟运算表: the two input cells, each with its range picker.
#include <QString>

class QWidget;
class SheetView;

namespace dialogs {

// The datatable step over `range` ("D1:G5"), or empty when cancelled. While
// the dialog is open a collapsed box takes a cell picked on the sheet.
QString dataTable(QWidget *parent, SheetView *view, const QString &range);

} // namespace dialogs
