#pragma once
// The chart's dialogs: 图表向导's four steps, and after it 图表类型, 源数据,
// 图表选项, 位置, 设置三维视图视角 and the parts' 格式 dialogs. Each gives the
// step that does what was chosen, empty when cancelled or nothing changed.
#include "RangePicker.h"
#include "Workbook.h"

#include <QString>
#include <QWidget>

namespace dialogs {

// 图表向导 from `range` (several areas "A1:A6,C1:C6" too) on the active sheet of
// `book`: a `chart` step. With `pick`'s sheet its range boxes pick on the sheet.
QString chartWizard(QWidget *parent, const QString &range, const velmora::formula::Workbook &book, const PickSheet &pick = {});
// 图表类型 for chart `index` (1-based) of the active sheet: a `charttype` step.
QString chartTypeDialog(QWidget *parent, int index, const velmora::formula::Chart &chart);
// 源数据: the data range and 系列产生在, and the 系列 tab's series (`chartrange`
// and/or `chartset` steps, ";"-less lines joined by "\n"). `cells` are those of
// the sheet `sheetName`.
QString chartSourceData(QWidget *parent, int index, const velmora::formula::Chart &chart, const velmora::formula::Sheet &cells,
                        const QString &sheetName, const PickSheet &pick = {});
// 图表选项 with its tabs (`tab`: 0 标题 … 5 数据表): a `chartset` step.
QString chartOptionsDialog(QWidget *parent, int index, const velmora::formula::Chart &chart,
                           const velmora::formula::ChartData &data, int tab = 0);
// 位置: 作为新工作表插入 or 作为其中的对象插入 another sheet.
QString chartLocation(QWidget *parent, int index, const velmora::formula::Workbook &book);
// 设置三维视图视角: 上下仰角 and 左右转角.
QString chart3DView(QWidget *parent, int index, const velmora::formula::Chart &chart);
// The 格式 dialog of a part (area, plot, title, xtitle, ytitle, legend, xaxis,
// yaxis, datatable, seriesN): a `chartformat` step (and a `chartset` one for
// 系列次序 and 选项, on the next line).
QString chartFormat(QWidget *parent, int index, const QString &part, const velmora::formula::Chart &chart,
                    const velmora::formula::ChartData &data);

} // namespace dialogs
