#pragma once
// 合并计算 and the 组及分级显示 dialogs.
#include <QString>

#include <functional>

class QWidget;
class SheetView;
namespace velmora::formula {
class FileStore;
}

namespace dialogs {

// 组合 / 取消组合 of a selection that is not whole rows or columns: "rows",
// "cols", or empty when cancelled.
QString groupLinesChoice(QWidget *parent, bool ungroup);
// 设置: "outlinesettings below=1 right=0", "autooutline" (创建), or empty.
QString outlineSettings(QWidget *parent, bool below, bool right);

// 合并计算: the consolidate step for cell `dest`, or empty. While it is open
// ranges are picked on the sheet (its tabs switch sheets); `sheetName` gives
// the sheet shown at the moment. 浏览 picks a workbook on `disk` (none: 浏览 disabled).
QString consolidate(QWidget *parent, SheetView *view, const std::function<QString()> &sheetName, const QString &dest,
                    QStringList *remembered, const velmora::formula::FileStore *disk = nullptr);

} // namespace dialogs
