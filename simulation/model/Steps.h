#pragma once
// The steps a workbook runs, found by name in one table (StepRegistry.cpp).
// A step is a handler in the file of its family (steps/CellSteps.cpp,
// steps/FormatSteps.cpp …) that reads its own arguments from a StepContext
// and changes the workbook through it. A handler that fails says why and
// returns false; Workbook::run then puts the workbook back as it was, so a
// handler may give up half way.
#include "Workbook.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::formula {

// 移动或复制工作表 into another open book: a copy of `sheet` placed before
// sheet `position` (0-based; the count: at the end) and made active; a name
// the book has gets " (2)". No step: the sheet comes from another book.
bool placeSheet(Workbook &book, const Worksheet &sheet, int position, QString *error);
// (新工作簿): a book of that one sheet.
Workbook bookOfSheet(const Worksheet &sheet);

} // namespace velmora::formula

namespace velmora::formula::steps {

// What a handler gets: the workbook and the step's words (words[0] is the
// step's name), with the checks every step needs on its arguments.
struct StepContext {
    Workbook &book;
    const QString &line;      // the whole step, trimmed (enter keeps its text as typed)
    const QStringList &words; // the step split into words (splitStep)
    QString *error;           // may be null

    Worksheet &sheet() { return book.current(); }
    std::vector<Worksheet> &sheets() { return book.m_sheets; }
    int &active() { return book.m_active; }
    std::map<QString, DefinedName> &names() { return book.m_names; }
    Toolbars &toolbars() { return book.m_hiddenBars; }
    BookExtras &extras() { return book.m_extras; }
    bool &allComments() { return book.m_allComments; }
    std::map<QString, DefinedName>::const_iterator findName(const QString &name) const { return book.findName(name); }

    // False with "缺少参数" when the step has fewer than `n` arguments.
    bool needs(int n);
    // Argument `i` as a range inside the active sheet; nullopt when it is none.
    std::optional<Range> range(int i) const;
    // False with "区域…有误" naming argument `i`.
    bool badRange(int i);
    // The index of the sheet argument `i` names, -1 when none does.
    int sheetArg(int i) const;
    bool noSheet(int i);
    // Whether `name` may name a sheet (sheet `except` may already have it).
    bool validName(const QString &name, int except);
};

using StepHandler = bool (*)(StepContext &);

// How a step is undone: the editor keeps a snapshot of the workbook before
// it, or the step is not undone at all (it changes only what the window shows).
enum class StepUndo { Snapshot, NotUndone };

// Where a step works: on the active sheet's cells (refused on a chart
// sheet, which has none), or on any sheet.
enum class StepSheet { Cells, Any };

struct StepKind {
    const char *name;
    StepHandler handler;
    StepUndo undo;
    StepSheet sheet = StepSheet::Cells;
};

// Every step, in the order of the table.
const std::vector<StepKind> &registeredSteps();
// The step called `name`; null when there is none.
const StepKind *findStep(QStringView name);

// Shared by the handlers.
bool fail(QString *error, const QString &why);
std::optional<int> columnIndex(QStringView text);
// "3", "3:5" (1-based rows) or "B", "B:D" (columns) -> 0-based inclusive span.
std::optional<std::pair<int, int>> parseSpan(const QString &text, bool columns);
bool isColour(const QString &text);
// Ascending order of two cell values: numbers, then text, then the rest; empty last.
int compareForSort(const Value &a, const Value &b);
// Rows (or columns) of the active sheet inserted (`by` > 0 before `from`) or
// deleted (-`by` from `from` on), and everything that refers to them moved along.
void shiftLines(StepContext &ctx, bool rows, int from, int by);

// The handlers, by family.
// Cells (steps/CellSteps.cpp)
bool enterStep(StepContext &ctx);
bool validateStep(StepContext &ctx);
bool textColumnsStep(StepContext &ctx);
bool importTextStep(StepContext &ctx);
bool clearStep(StepContext &ctx);
bool copyStep(StepContext &ctx);
bool fillStep(StepContext &ctx);
bool seriesStep(StepContext &ctx);
bool replaceStep(StepContext &ctx);
bool commentStep(StepContext &ctx);
// Formats (steps/FormatSteps.cpp)
bool formatStep(StepContext &ctx);
bool bordersStep(StepContext &ctx);
bool condFormatStep(StepContext &ctx);
bool autoFormatStep(StepContext &ctx);
bool clearConditionsStep(StepContext &ctx);
bool mergeStep(StepContext &ctx);
// Rows and columns (steps/RowColumnSteps.cpp)
bool sizeStep(StepContext &ctx);
bool hideLinesStep(StepContext &ctx);
bool insertDeleteStep(StepContext &ctx);
bool shiftCellsStep(StepContext &ctx);
bool insertMoveStep(StepContext &ctx);
// Sheets (steps/SheetSteps.cpp)
bool insertSheetStep(StepContext &ctx);
bool deleteSheetStep(StepContext &ctx);
bool renameSheetStep(StepContext &ctx);
bool moveSheetStep(StepContext &ctx);
bool tabColorStep(StepContext &ctx);
bool hideSheetStep(StepContext &ctx);
bool activateStep(StepContext &ctx);
// Names (steps/NameSteps.cpp)
bool nameStep(StepContext &ctx);
// Charts (steps/ChartSteps.cpp)
bool chartStep(StepContext &ctx);
bool chartChangeStep(StepContext &ctx);
bool chartSetStep(StepContext &ctx);
bool chartFormatStep(StepContext &ctx);
bool chartDeleteStep(StepContext &ctx);
// 添加数据 and 添加趋势线 (steps/ChartDataSteps.cpp)
bool chartAddStep(StepContext &ctx);
bool trendlineStep(StepContext &ctx);
// Data tools (steps/DataSteps.cpp)
bool sortStep(StepContext &ctx);
bool autoFilterStep(StepContext &ctx);
bool filterStep(StepContext &ctx);
bool advancedFilterStep(StepContext &ctx);
// 数据透视表 (steps/PivotSteps.cpp)
bool pivotStep(StepContext &ctx);
bool pivotRefreshStep(StepContext &ctx);
bool pivotFieldStep(StepContext &ctx);
bool pivotOptionsStep(StepContext &ctx);
bool pivotFormatStep(StepContext &ctx);
bool pivotDetailStep(StepContext &ctx);
bool pivotChartStep(StepContext &ctx);
bool pivotCalcStep(StepContext &ctx);
bool pivotLayoutStep(StepContext &ctx);
// Subtotals and the outline (steps/OutlineSteps.cpp)
bool subtotalStep(StepContext &ctx);
bool outlineLevelStep(StepContext &ctx);
bool detailStep(StepContext &ctx);
bool outlineGroupStep(StepContext &ctx);
bool clearOutlineStep(StepContext &ctx);
bool outlineSettingsStep(StepContext &ctx);
bool autoOutlineStep(StepContext &ctx);
bool consolidateStep(StepContext &ctx);
// 宏 (steps/MacroSteps.cpp)
bool macroStep(StepContext &ctx);
bool runMacroStep(StepContext &ctx);
bool macroOptionStep(StepContext &ctx);
bool deleteMacroStep(StepContext &ctx);
// Page (steps/PageSteps.cpp)
bool pageStep(StepContext &ctx);
bool pageBreakStep(StepContext &ctx);
bool resetBreaksStep(StepContext &ctx);
bool moveBreakStep(StepContext &ctx);
bool printStep(StepContext &ctx);
// View (steps/ViewSteps.cpp)
bool freezeStep(StepContext &ctx);
bool unfreezeStep(StepContext &ctx);
bool selectStep(StepContext &ctx);
bool barStep(StepContext &ctx);
bool toolbarStep(StepContext &ctx);
bool zoomStep(StepContext &ctx);
// Files (steps/FileSteps.cpp)
bool folderStep(StepContext &ctx);
bool fileStep(StepContext &ctx);
bool inFileStep(StepContext &ctx);
bool saveAsStep(StepContext &ctx);
bool saveStep(StepContext &ctx);
bool propertyStep(StepContext &ctx);
bool shareStep(StepContext &ctx);
bool securityStep(StepContext &ctx);
// 窗口 and the recently used files (steps/WindowSteps.cpp)
bool newWindowStep(StepContext &ctx);
bool closeWindowStep(StepContext &ctx);
bool hideWindowStep(StepContext &ctx);
bool arrangeStep(StepContext &ctx);
bool compareStep(StepContext &ctx);
bool recentStep(StepContext &ctx);
// Protection and options (steps/ProtectionSteps.cpp)
bool protectStep(StepContext &ctx);
bool unprotectStep(StepContext &ctx);
bool protectBookStep(StepContext &ctx);
bool unprotectBookStep(StepContext &ctx);
bool editRangeStep(StepContext &ctx);
bool unlockRangeStep(StepContext &ctx);
bool optionStep(StepContext &ctx);
// 任务窗格, 全屏显示, 拆分 (steps/PaneSteps.cpp)
const QStringList &taskPanePages();
bool taskPaneStep(StepContext &ctx);
bool fullScreenStep(StepContext &ctx);
bool splitStep(StepContext &ctx);
bool watchStep(StepContext &ctx);
bool evaluateStep(StepContext &ctx);
bool resetIgnoredStep(StepContext &ctx);
// Fills, 序列, 选择性粘贴, 清除→批注, 工作组 (steps/EditSteps.cpp)
bool fillInStep(StepContext &ctx);
bool fillSheetsStep(StepContext &ctx);
bool seriesDialogStep(StepContext &ctx);
bool pasteSpecialStep(StepContext &ctx);
bool clearCommentsStep(StepContext &ctx);
bool replaceAllStep(StepContext &ctx);
bool groupStep(StepContext &ctx);
// 样式 and fitting sizes (steps/StyleSteps.cpp)
bool styleStep(StepContext &ctx);
bool defineStyleStep(StepContext &ctx);
bool deleteStyleStep(StepContext &ctx);
bool autoFitStep(StepContext &ctx);
bool standardWidthStep(StepContext &ctx);
// The styles 格式→样式 lists: the built-in ones, then the book's own.
QStringList styleNames(const Workbook &book);
// What style `name` sets (the built-in number styles: their number format).
CellFormat styleOf(const Workbook &book, const QString &name);
// A step done on the active sheet of a 工作组, done on the group's other sheets
// too when it is an entry, a format or a change of rows and columns.
bool spreadToGroup(StepContext &ctx, const StepKind &kind);
// Links, comment boxes and drawing objects (steps/ObjectSteps.cpp)
bool linkStep(StepContext &ctx);
bool commentShowStep(StepContext &ctx);
bool commentFormatStep(StepContext &ctx);
bool showCommentsStep(StepContext &ctx);
bool objectStep(StepContext &ctx);
bool objectGroupStep(StepContext &ctx);
bool backgroundStep(StepContext &ctx);
bool objectAlignStep(StepContext &ctx);
// 压缩图片, 组织结构图, 设置自选图形的默认效果 (steps/PictureSteps.cpp)
bool compressStep(StepContext &ctx);
bool orgStep(StepContext &ctx);
bool shapeDefaultStep(StepContext &ctx);
// 重新计算, 公式审核, 错误检查 (steps/AuditSteps.cpp)
bool recalcStep(StepContext &ctx);
bool auditStep(StepContext &ctx);
bool errorCellStep(StepContext &ctx);
bool dataTableStep(StepContext &ctx);

} // namespace velmora::formula::steps
