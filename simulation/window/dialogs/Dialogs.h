#pragma once
// The Excel 2003 dialogs of the question program. Each one asks, and gives
// back the step that does what was chosen (empty when cancelled); the
// workbook itself changes only through the window's steps.
#include "Workbook.h"

#include <QSize>
#include <QString>
#include <functional>
#include <QStringList>

#include <functional>
#include <utility>

class QIcon;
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
// 移动或复制工作表: the open books by name (`self` the one whose sheet it is),
// and what was chosen: a book (-1 (新工作簿)), the sheet to go before (the
// count: 移至最后) and 建立副本.
struct OpenBook {
    QString name;
    const velmora::formula::Workbook *book;
};
struct MoveCopyChoice {
    bool chosen = false;
    int book = 0;
    int position = 0;
    bool copy = false;
};
MoveCopyChoice moveOrCopySheet(QWidget *parent, const QList<OpenBook> &books, int self);
// The step that moves or copies the active sheet inside its own book before sheet `position`.
QString moveOrCopyStep(const velmora::formula::Workbook &book, int position, bool copy);
// "#rrggbb", "none", or empty when cancelled.
QString pickColour(QWidget *parent, const QString &title);
QString unhideSheet(QWidget *parent, const velmora::formula::Workbook &book);
// `lists`: the 自定义排序次序 offered (工具→选项's custom lists).
QString sort(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &range, const std::vector<QStringList> &lists);
// The column chosen at first: `column` (0-based), or the filter's first when -1.
QString customFilter(QWidget *parent, const velmora::formula::Worksheet &sheet, int column = -1);
// 数据→记录单 over `list`: each change runs on the sheet at once through `run`;
// `sheet` reads the sheet as it is now.
void dataForm(QWidget *parent, const std::function<const velmora::formula::Worksheet &()> &sheet, const QString &list,
              const std::function<bool(const QString &)> &run);
// The drop-down's (前 10 个...) on `column`: a filter step, or empty when cancelled.
QString topTenFilter(QWidget *parent, int column);
// 查找和替换 reaches the window while it is open: the book, the active sheet
// and cell, going to a cell found, running a 替换's step.
struct FindHooks {
    std::function<const velmora::formula::Workbook &()> book;
    std::function<std::pair<int, velmora::formula::CellRef>()> active;
    std::function<void(int sheet, velmora::formula::CellRef at)> goTo;
    std::function<bool(const QString &step)> run;
};
// 编辑→查找 (tab 0, Ctrl+F) and 替换 (tab 1, Ctrl+H), open until 关闭.
void findReplace(QWidget *parent, int tab, const FindHooks &hooks);
// What 查找 says when nothing matches.
QString notFoundMessage();
QString subtotal(QWidget *parent, const velmora::formula::Worksheet &sheet, const QString &range);
QString conditionalFormat(QWidget *parent, const QString &range);
// 编辑→填充→序列 over `range`: a series step, or empty when cancelled.
QString fillSeries(QWidget *parent, const QString &range, bool startsWithDate = false);
// 填充→至同组工作表: "all", "contents" or "formats"; empty when cancelled.
QString fillAcrossSheets(QWidget *parent);
// The pastespecial step's options ("paste=values op=multiply skipblanks=1",
// "link=1" for 粘贴链接), or empty when cancelled.
QString pasteSpecial(QWidget *parent);
// 插入→名称→定义: the steps that add, change or delete names (kept also
// when closed with 关闭, as 添加 and 删除 take effect at once).
QStringList defineName(QWidget *parent, const velmora::formula::Workbook &book, const QString &refersTo);
// "=Sheet1!$B$2:$B$7" for cells of a sheet.
QString referenceText(const QString &sheet, const velmora::formula::Range &range);
// 数据→有效性 for `range`, showing `current` (the rule over the active cell, if any):
// a validate step, or empty when cancelled.
// 数据→有效性 over `range`; `current` is the rule of the active cell (its
// range is where 对有同样设置的所有其他单元格应用这些更改 puts the rule).
QString dataValidation(QWidget *parent, const velmora::formula::Workbook &book, const QString &range,
                       const velmora::formula::Validation *current);
// The 出错警告 style's icon (stop, warning, information), in the dialog and the box.
QIcon validationStyleIcon(const QString &style);
// 数据→筛选→高级筛选 over `list`: an advancedfilter step, or empty when cancelled.
QString advancedFilter(QWidget *parent, const QString &list);
// 格式→自动套用格式 for `range`: an autoformat step, or empty when cancelled.
QString autoFormat(QWidget *parent, const QString &range);
// 数据透视表's dialogs: PivotDialogs.h.
// 工具→宏→录制新宏: the name, Ctrl+ key and 说明 (`description` proposed); false when cancelled.
struct MacroSettings {
    QString name;
    QString key;
    QString description;
};
bool recordMacro(QWidget *parent, const QStringList &taken, const QString &description, MacroSettings *out);
// 工具→宏→宏: a runmacro step (from `activeCell`), deletemacro or macrooption; empty when cancelled.
QString macroList(QWidget *parent, const std::vector<velmora::formula::Macro> &macros, const QString &activeCell);
// 插入… on cells: "right", "down", "row" or "column"; empty when cancelled.
QString insertCells(QWidget *parent);
// 删除… on cells: "left", "up", "row" or "column"; empty when cancelled.
QString deleteCells(QWidget *parent);
// 格式→样式 for `range` (`active`: the active cell's format, a new style's
// example): definestyle / deletestyle steps of 添加, 修改, 删除, then the style
// step of 确定; only the former when cancelled.
QStringList styles(QWidget *parent, const velmora::formula::Workbook &book, const QString &range,
                   const velmora::formula::CellFormat &active);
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
// 设置自选图形格式 (图片, 艺术字, 文本框) for the `index`-th (0-based) object: an object step, or empty;
// 压缩 on the 图片 tab puts its compress step first, on a line of its own.
// `original`: a picture's own size in pixels (its file's), for 大小's 比例 and 原始尺寸.
QString objectFormat(QWidget *parent, int index, const velmora::formula::DrawingObject &object, int tab = 0,
                     QSize original = {});
// 图示库 (绘图 toolbar's 插入组织结构图或其他图示): true when 组织结构图 was chosen.
bool diagramGallery(QWidget *parent);
// The 图片 toolbar's 压缩图片 for the pictures `selected` ("2" or "2,3"; empty: none is): the compress step, empty when cancelled.
QString compressPictures(QWidget *parent, const QString &selected);

} // namespace dialogs
