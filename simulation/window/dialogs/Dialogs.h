#pragma once
// The Excel 2003 dialogs of the question program. Each one asks, and gives
// back the step that does what was chosen (empty when cancelled); the
// workbook itself changes only through the window's steps.
#include "Workbook.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace dialogs {

// `active` is the value the 数字 page's 示例 shows; `merged` whether the
// range is merged now (合并单元格 shows it checked, and clearing it unmerges).
QString formatCells(QWidget *parent, const QString &range, const velmora::formula::CellFormat &current, int tab = 0,
                    const velmora::formula::Value &active = {}, bool merged = false);
// A number asked for (行高, 列宽, 显示比例 …); 0 when cancelled.
int askNumber(QWidget *parent, const QString &title, const QString &label, int value, int minimum, int maximum);
// A text asked for (重命名, 批注, 定位 …); null when cancelled.
QString askText(QWidget *parent, const QString &title, const QString &label, const QString &value);
QString moveOrCopySheet(QWidget *parent, const velmora::formula::Workbook &book);
// "#rrggbb", "none", or empty when cancelled.
QString pickColour(QWidget *parent, const QString &title);
QString unhideSheet(QWidget *parent, const velmora::formula::Workbook &book);
QString sort(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &range);
// The column chosen at first: `column` (0-based), or the filter's first when -1.
QString customFilter(QWidget *parent, const velmora::formula::Worksheet &sheet, int column = -1);
QString pageSetup(QWidget *parent, const velmora::formula::PageSetup &page, int tab = 0);
QString chartWizard(QWidget *parent, const QString &range);
QString findReplace(QWidget *parent);
QString subtotal(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &range);
QString conditionalFormat(QWidget *parent, const QString &range);
// A chart's type from the list of the wizard's first step; empty when cancelled.
QString chartType(QWidget *parent, const QString &current);
QString fillSeries(QWidget *parent, const QString &range);
// "values", "formats", "transpose", "all" or empty.
QString pasteSpecial(QWidget *parent);
// 插入→名称→定义: the steps that add, change or delete names (kept also
// when closed with 关闭, as 添加 and 删除 take effect at once).
QStringList defineName(QWidget *parent, const velmora::formula::Workbook &book, const QString &refersTo);
// "=Sheet1!$B$2:$B$7" for cells of a sheet.
QString referenceText(const QString &sheet, const velmora::formula::Range &range);
// 数据→有效性 for `range`, showing `current` (the rule over the active cell, if any):
// a validate step, or empty when cancelled.
QString dataValidation(QWidget *parent, const QString &range, const velmora::formula::Validation *current);
// 数据→筛选→高级筛选 over `list`: an advancedfilter step, or empty when cancelled.
QString advancedFilter(QWidget *parent, const QString &list);
// 格式→自动套用格式 for `range`: an autoformat step, or empty when cancelled.
QString autoFormat(QWidget *parent, const QString &range);
// 数据→数据透视表和数据透视图 over `range`: a pivot step, or empty when cancelled.
QString pivotTable(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &range);
// 插入… on cells: "right", "down", "row" or "column"; empty when cancelled.
QString insertCells(QWidget *parent);
// 删除… on cells: "left", "up", "row" or "column"; empty when cancelled.
QString deleteCells(QWidget *parent);
// 插入超链接 / 编辑超链接 for cell `at` of the active sheet: a link step ("link A1" alone
// for 删除链接), or empty when cancelled.
QString hyperlink(QWidget *parent, const velmora::formula::Workbook &book, velmora::formula::CellRef at);
// 插入→符号 (`faces` for its 字体 list) and 插入→特殊符号: the symbol chosen, or empty when cancelled.
QString insertSymbol(QWidget *parent, const QStringList &faces);
QString specialSymbol(QWidget *parent);
// 设置批注格式 for the comment on `cell` (its 字体, 对齐, 颜色与线条, 大小 pages from `tab`):
// a commentformat step, or empty when cancelled.
QString commentFormat(QWidget *parent, const QString &cell, const velmora::formula::CommentLook &look,
                      const QStringList &faces, int tab = 0);
// 艺术字库: the style chosen (1-30), 0 when cancelled.
int wordArtGallery(QWidget *parent);
// 编辑"艺术字"文字 for `object` (its text, font, size, bold, italic changed in it); empty when cancelled.
QString wordArtText(QWidget *parent, const QStringList &faces, velmora::formula::DrawingObject &object);
// 设置自选图形格式 (图片, 艺术字, 文本框) for the `index`-th (0-based) object: an object step, or empty.
QString objectFormat(QWidget *parent, int index, const velmora::formula::DrawingObject &object, int tab = 0);
// 剪贴画: the name of the picture chosen from our gallery, or empty.
QString clipArt(QWidget *parent);
void printPreview(QWidget *parent, const velmora::formula::Worksheet &sheet);

} // namespace dialogs
