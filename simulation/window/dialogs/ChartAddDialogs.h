#pragma once
// 添加数据 with its 选择性粘贴 box, and 添加趋势线 (类型 and 选项 tabs).
// Each gives the step that does what was chosen, empty when cancelled.
#include "RangePicker.h"
#include "Workbook.h"

#include <optional>

namespace velmora::formula {
struct ChartAddition;
}

namespace dialogs {

// 添加数据 for chart `index` (1-based): 选定区域 picked on the sheet; when the
// cells' shape leaves it open, the 选择性粘贴 box asks how to read them.
QString chartAddData(QWidget *parent, int index, const velmora::formula::Chart &chart, const velmora::formula::Sheet &cells,
                     const PickSheet &pick = {});
// The 选择性粘贴 box of charts, offering `offered`; nullopt when cancelled.
std::optional<velmora::formula::ChartAddition> chartPasteSpecial(QWidget *parent, const velmora::formula::ChartAddition &offered);
// 添加趋势线 on chart `index`, series `series` chosen first (1-based; 0: the first).
QString chartTrendline(QWidget *parent, int index, const velmora::formula::Chart &chart, const velmora::formula::ChartData &data,
                       int series = 0);

} // namespace dialogs
