#pragma once
// A workbook as the question program keeps it: sheets with their entries,
// formats and layout, charts and page setup. It changes only through named
// steps ("format A1:D1 bold=1"), the same ones the menus, toolbars and
// dialogs send and a task's model solution lists, so any route to a state
// is the same state. Its facts (one line per thing that differs from an
// empty workbook) are what a task's expected state is written in.
#include "Auditing.h"
#include "CellDisplay.h"
#include "FileStore.h"
#include "Options.h"
#include "Protection.h"
#include "Objects.h"
#include "Chart.h"
#include "Pivot.h"
#include "Macros.h"
#include "Sheet.h"
#include "Toolbars.h"

#include <QMap>
#include <functional>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace velmora::formula {

namespace steps {
struct StepContext;
}

struct Range {
    CellRef first;
    CellRef last;
    bool contains(CellRef ref) const
    {
        return ref.row >= first.row && ref.row <= last.row && ref.column >= first.column && ref.column <= last.column;
    }
    int rows() const { return last.row - first.row + 1; }
    int columns() const { return last.column - first.column + 1; }
    auto operator<=>(const Range &) const = default;
};

// A formula's text with every cell reference passed through `move` (which
// gets and gives 0-based row and column and whether each is absolute; nullopt
// makes the reference #REF!). Text in quotes and function names are left
// alone, and so are references to other sheets ("Sheet2!B3") when `ownSheetOnly`.
QString rewriteReferences(const QString &formula,
                          const std::function<std::optional<CellRef>(CellRef at, bool absRow, bool absColumn)> &move,
                          bool ownSheetOnly = false);

// The same for the references to one sheet: `sheet` names it as formulas on
// other sheets do ("一月!B2:B7", "'一 月'!A1", any case); with an empty
// `sheet`, the formula's own unqualified references. Others are left alone.
QString rewriteSheetReferences(const QString &formula, const QString &sheet,
                               const std::function<std::optional<CellRef>(CellRef at)> &move);

// The same with a range's corners moved together ("B2:D9" as one Range, a
// single cell as a range of one): nullopt makes the whole range #REF!.
QString rewriteSheetRanges(const QString &formula, const QString &sheet,
                           const std::function<std::optional<Range>(Range range)> &move);

// Every reference `formula` makes to sheet `sheet` (a deleted one) becomes #REF!, its sheet name too.
QString dropSheetReferences(const QString &formula, const QString &sheet);

// "B2", "B2:D9" (corners in any order, '$' allowed); nullopt otherwise.
std::optional<Range> parseRange(QStringView text);
QString rangeName(const Range &range);

// A value as a cell shows it in a number format ("0.00", "0%", "#,##0",
// "¥#,##0.00", "#,##0;[红色]-#,##0" …); `colour` as formatWithCode gives it,
// [颜色N] resolved in the workbook's palette.
QString displayValue(const Value &value, const QString &numberFormat, QString *colour = nullptr);

struct CellFormat {
    bool bold = false;
    bool italic = false;
    QString underline;     // "", "single", "double", "single-accounting", "double-accounting"
    QString numberFormat;  // "" general, "0.00", "0%", "0.0%", "#,##0", "#,##0.00", "¥#,##0.00"
    // "", "left", "center", "right", "fill", "justify", "center-across", "distributed"
    QString align;
    QString fill;          // "#rrggbb" or ""
    QString color;         // font colour "#rrggbb" or ""
    double size = 0;       // points, whole or half (10.5); 0 is the default 12
    QString font;          // the face as set (宋体, 楷体_GB2312, Arial ...); "" is the default 宋体
    bool strike = false;   // 删除线
    QString script;        // "", "super", "sub"
    int indent = 0;        // 缩进, in characters
    QString valign;        // "" (bottom), "top", "center", "justify", "distributed"
    int rotation = 0;      // degrees, -90..90
    bool vertical = false; // text stacked one character under the other
    bool shrink = false;   // 缩小字体填充
    QString border;        // "", "all", "outline"
    // One edge each ("border-left=medium:#ff0000"); drawn over `border`.
    BorderLine borderLeft;
    BorderLine borderRight;
    BorderLine borderTop;
    BorderLine borderBottom;
    BorderLine diagonalDown; // from the top left corner to the bottom right
    BorderLine diagonalUp;
    bool wrap = false;     // 自动换行
    QString pattern;       // 图案: "" none, or a pattern name (see patternNames())
    QString patternColor;  // "#rrggbb"; "" is automatic (black)
    bool locked = true;    // 保护: they count once the sheet is protected
    bool hidden = false;
    QString style;         // 格式→样式 applied: its name; "" for 常规
    bool operator==(const CellFormat &) const = default;
    bool isDefault() const { return *this == CellFormat{}; }
    // "bold=1;fill=#ffff00", keys sorted; empty for the default.
    QString toText() const;
    // Applies "key=value" settings; false (with why) for an unknown key or value.
    bool set(const QString &key, const QString &value, QString *error);
};

// The 图案 drop-down's patterns by their key names, in the drop-down's order
// after solid: "solid", "gray75", "gray50", "gray25", "gray125", "gray0625",
// "horizontal", "vertical", "reverse-diagonal", "diagonal", "diagonal-crosshatch",
// "thick-diagonal-crosshatch", "thin-horizontal", "thin-vertical",
// "thin-reverse-diagonal", "thin-diagonal", "thin-horizontal-crosshatch",
// "thin-diagonal-crosshatch".
QStringList patternNames();

// 格式→自动套用格式: the styles by their step names, and the format one of
// them gives the cell at (row, column) of a rows x columns table whose first
// row is its header (numbers only matter to the styles that format them).
QStringList autoFormatStyles();
std::optional<CellFormat> autoFormatCell(const QString &style, int row, int column, int rows, int columns, bool number);

// 条件格式: cells of `range` whose value meets `op value` show `format` on top of their own.
struct Condition {
    Range range;
    QString op;    // ">", ">=", "<", "<=", "=", "<>"
    QString value;
    CellFormat format;
    bool operator==(const Condition &) const = default;
};

// 数据→有效性: what may be typed into the cells of `range` (Validation.h checks it).
struct Validation {
    Range range;
    QString type;   // any, whole, decimal, list, date, time, length, custom
    QString op = QStringLiteral("between"); // whole … length: between, notbetween, =, <>, >, <, >=, <=
    QString min;    // the bound a comparison uses, the lower one of between
    QString max;    // between, notbetween
    QString source; // list: "销售部,财务部", or "=$E$2:$E$5" / "=部门"; custom: the formula
    bool blank = true;    // 忽略空值
    bool dropdown = true; // 提供下拉箭头
    bool inputShow = true; // 输入信息: shown beside the selected cell when there is a text
    QString inputTitle;
    QString inputText;
    bool errorShow = true; // 出错警告 when an invalid value is typed
    QString errorStyle = QStringLiteral("stop"); // stop, warning, information
    QString errorTitle;
    QString errorText;
    bool operator==(const Validation &) const = default;
    // "type=whole;op=between;min=0;max=100", "type=list;source=男,女", then
    // the settings that differ from the defaults ("error-style=warning" …).
    QString toText() const;
    // Whether a typed constant may go into the cells, as far as the rule
    // alone tells (lists from cells and formulas need the sheet: Validation.h).
    bool allows(const Value &typed) const;
};

struct Chart {
    QString type = QStringLiteral("column"); // column, bar, line, pie, area, scatter
    QString subtype; // column, bar: "" clustered, "stacked", "percent" (百分比堆积)
    QString range;
    QString series = QStringLiteral("cols"); // rows or cols
    QString title;
    bool legend = true;
    bool asSheet = false;
    QString source; // a chart sheet's: the sheet its range is on
    // 图表选项, 位置 and the like (Chart.h's keys), only those away from their default.
    std::map<QString, QString> options;
    // The 格式 dialogs' settings per part (area, plot, yaxis, series2 …).
    std::map<QString, std::map<QString, QString>> formats;
    // An option's value, its default when not set.
    QString option(const QString &key) const;
    bool operator==(const Chart &) const = default;
};

// What a chart draws: categories along the axis and one row of values per series.
struct ChartData {
    QStringList categories;
    QStringList names;
    std::vector<std::vector<double>> values; // [series][category]
};
// The first row and column of the range name the categories and series when they hold text.
ChartData chartData(const Sheet &cells, const Chart &chart);

struct PageSetup {
    QString orientation = QStringLiteral("portrait");
    int scale = 100;
    QString paper = QStringLiteral("A4");
    QString margins; // "top,bottom,left,right" in cm, empty for the default
    QString header;
    QString footer;
    QString printArea;
    QString titleRows;
    std::set<int> breaks; // manual page breaks above these rows (0-based)
    // 调整为 N 页宽 N 页高: 0 for 缩放比例; a side left empty in the dialog is 0 too.
    int fitWide = 0;
    int fitTall = 0;
    int quality = 600;   // 打印质量, dpi
    int firstPage = 0;   // 起始页码: 0 is 自动
    QString hfMargins;   // "header,footer" in cm, empty for 1.3,1.3
    bool centerH = false; // 居中方式
    bool centerV = false;
    QString headerLeft, headerRight; // header and footer above are the centre sections
    QString footerLeft, footerRight;
    QString titleColumns; // "$A:$B"
    bool gridlines = false;
    bool mono = false;     // 单色打印
    bool draft = false;    // 按草稿方式
    bool headings = false; // 行号列标
    QString comments;      // 批注: empty for 无, "end", "asshown"
    QString errors;        // 错误单元格打印为: empty for 显示值, "blank", "dashes", "na"
    bool overThenDown = false; // 打印顺序 先行后列; 先列后行 is the default
    std::set<int> columnBreaks; // manual page breaks left of these columns (0-based)
    bool operator==(const PageSetup &) const = default;
    bool fits() const { return fitWide > 0 || fitTall > 0; }
};

struct Worksheet {
    QString name;
    bool chartSheet = false; // 作为新工作表插入: a tab holding one chart and no cells
    QString tabColor;
    bool hidden = false;
    Sheet cells;
    std::map<CellRef, CellFormat> formats;
    // Formats of whole columns and rows (the whole sheet is every column): what
    // a cell without a format of its own shows, its row's before its column's.
    std::map<int, CellFormat> columnFormats;
    std::map<int, CellFormat> rowFormats;
    std::map<CellRef, QString> comments;
    std::map<CellRef, CommentLook> commentLooks; // only for comments shown or formatted
    std::map<CellRef, Hyperlink> links;
    std::vector<DrawingObject> objects; // in stacking order, the back one first
    QString background; // 格式→工作表→背景: the picture's path on the question's disk
    std::map<int, int> rowHeights;   // points; absent = default
    std::map<int, int> columnWidths; // characters; absent = default
    std::set<int> hiddenRows;
    // The outline (分类汇总): a row's level, absent for 0; the level buttons
    // show one more than the deepest level.
    std::map<int, int> rowLevels;
    std::map<int, int> columnLevels; // the same for columns (组合 of columns)
    // 分级显示→设置: summary rows below their details, summary columns right of them.
    bool summaryBelow = true;
    bool summaryRight = true;
    std::set<int> hiddenColumns;
    std::vector<Range> merges;
    std::vector<Condition> conditions;
    std::vector<Validation> validations;
    QString advancedList;     // 高级筛选 in place: the list whose rows not meeting
    QString advancedCriteria; // the criteria range are hidden (none: every row meets it)
    bool advancedUnique = false; // 选择不重复的记录: a row like one shown above it is hidden
    QString filterRange;                 // auto filter on, over this range
    std::map<int, QString> filters;      // column -> criterion (">=60", "销售部")
    std::vector<Chart> charts;
    std::vector<PivotTable> pivots; // 数据透视表 reports on this sheet
    PageSetup page;
    QString printed; // what the 打印 dialog last printed of it (the print step)
    // View: compared only when a task asks about it.
    CellRef freeze{0, 0};
    // 窗口→拆分: the split bars stand above and left of this cell ({0,0}: none).
    CellRef split{0, 0};
    // 工作组: the sheet is one of several selected together with the active one.
    bool grouped = false;
    // 格式→列→标准列宽, in characters; 0 is the default.
    int standardWidth = 0;
    int zoom = 100;
    Range selection{CellRef{0, 0}, CellRef{0, 0}};
    // 工具→保护 (Protection.h); unlockedRanges: edit ranges whose password
    // was given in this run, not a fact.
    SheetProtection protection;
    std::vector<EditRange> editRanges;
    std::set<QString> unlockedRanges;
    // 公式审核's arrows and circles, 错误检查's ignored cells (Auditing.h).
    SheetAudit audit;

    CellFormat format(CellRef ref) const;
    // What a cell without a format of its own shows: its row's or its column's.
    CellFormat lineFormat(CellRef ref) const;
    // Keeps `f` as the cell's own format, none when its row or column gives the same.
    void setFormat(CellRef ref, const CellFormat &f);
    // The format the cell shows: its own with any condition it meets laid over.
    CellFormat shownFormat(CellRef ref) const;
    // Rows the auto filter or an advanced filter in place hides.
    bool filteredOut(int row) const;
    // Whether a row of `list` meets `criteria` (高级筛选: a header row naming
    // columns of the list, then rows of conditions; one row's conditions all
    // hold, any row will do).
    bool meetsCriteria(const Range &list, const Range &criteria, int row) const;
    // Whether rows `a` and `b` of `list` hold the same record (text ignoring case).
    bool sameRecord(const Range &list, int a, int b) const;
};

// Kept for the whole book beside its sheets: the window's 任务窗格 page
// ("" closed) and 全屏显示, and the styles 格式→样式 added or changed.
struct BookExtras {
    QString taskPane;
    bool fullScreen = false;
    std::map<QString, CellFormat> styles;
    std::vector<Macro> macros; // 工具→宏, kept in 当前工作簿
    // 监视窗口's watches ("Sheet1!B2", in the order added) and the last
    // formula 公式求值 worked out to its value ("Sheet1!D2").
    QStringList watches;
    QString evaluated;
    // 绘图→设置自选图形的默认效果: the look new shapes take (what is unset: their kind's own).
    DrawingObject shapeDefault;
};

// A defined name (插入→名称→定义, the name box): cells of one sheet.
struct DefinedName {
    QString sheet; // the sheet's name, kept when sheets move and renamed with it
    Range range;
    bool operator==(const DefinedName &) const = default;
};

// Whether `name` can be a defined name: it starts with a letter or '_', has
// no spaces or operators, and reads neither as a cell nor as TRUE/FALSE.
bool isValidDefinedName(const QString &name);

class Workbook : public SheetLinks {
public:
    Workbook();
    // Copies keep their sheets' formulas looking up in the copy, not the original.
    Workbook(const Workbook &other);
    Workbook(Workbook &&other) noexcept;
    Workbook &operator=(const Workbook &other);
    Workbook &operator=(Workbook &&other) noexcept;
    ~Workbook() override = default;

    const Sheet *sheetNamed(const QString &name) const override;
    const Sheet *definedName(const QString &name, CellRef *first, CellRef *last) const override;
    RowHidden rowHidden(const Sheet *sheet, int row) const override;
    // Defined names by name as typed (looked up ignoring case).
    const std::map<QString, DefinedName> &names() const { return m_names; }

    int sheetCount() const { return int(m_sheets.size()); }
    const Worksheet &sheet(int index) const { return m_sheets.at(size_t(index)); }
    Worksheet &sheet(int index) { return m_sheets.at(size_t(index)); }
    int indexOf(const QString &name) const;
    int active() const { return m_active; }
    const Worksheet &current() const { return sheet(m_active); }
    Worksheet &current() { return sheet(m_active); }

    // Runs one step on this workbook; on failure nothing changes and `error` says why.
    bool run(const QString &step, QString *error);

    // Every fact of the workbook: key -> value (see docs/question-tasks.md).
    QMap<QString, QString> facts() const;

    // The bars a candidate can hide (视图→工具栏, 编辑栏, 状态栏) and what
    // 工具→自定义 changed on the toolbars (Toolbars.h).
    static const QStringList &barNames();
    bool barHidden(const QString &name) const { return m_hiddenBars.hidden(name); }
    const Toolbars &hiddenBars() const { return m_hiddenBars; }
    const Toolbars &toolbars() const { return m_hiddenBars; }
    const BookExtras &extras() const { return m_extras; }
    void setHiddenBars(const Toolbars &bars) { m_hiddenBars = bars; }
    // 视图→批注: every comment shown.
    bool allComments() const { return m_allComments; }
    void setAllComments(bool all) { m_allComments = all; }

    // 文件 (FileStore.h): the question's disk, shared by the books it opens
    // and never undone; where this book was saved and how; its 属性 (摘要).
    const FileStore &disk() const { return m_disk; }
    FileStore &disk() { return m_disk; }
    const BookFile &file() const { return m_file; }
    void setFile(const BookFile &file) { m_file = file; }
    // 工具→保护→保护工作簿, and 工具→选项 (the program's, not undone).
    const BookProtection &bookProtection() const { return m_bookProtection; }
    BookProtection &bookProtection() { return m_bookProtection; }
    const Options &options() const { return m_options; }
    Options &options() { return m_options; }
    // 重新计算: sheets hold their values while the book is calculated by
    // hand (after every step, and after undo, which keeps the options);
    // whether an entry changed since (the status bar's 计算).
    void keepCalculation();
    bool needsCalculation() const;

private:
    friend struct steps::StepContext; // the steps change what they need to
    // Points every sheet at this workbook and drops their computed values.
    void relink();
    std::map<QString, DefinedName>::const_iterator findName(const QString &name) const;
    std::vector<Worksheet> m_sheets;
    int m_active = 0;
    std::map<QString, DefinedName> m_names;
    Toolbars m_hiddenBars;
    FileStore m_disk;
    BookFile m_file;
    BookProtection m_bookProtection;
    Options m_options;
    BookExtras m_extras;
    bool m_allComments = false;
};

// The link, comment box and drawing object facts of sheet `ws`, numbered `n` (Objects.cpp).
void objectFacts(QMap<QString, QString> &facts, const Worksheet &ws, const QString &n);

// The 公式审核 and 错误检查 facts of sheet `ws`, numbered `n` (Auditing.cpp).
void auditFacts(QMap<QString, QString> &facts, const Worksheet &ws, const QString &n);

// Steps that only change what the window shows (the selection, the bars):
// not undone, as a spreadsheet does not undo them either (the step table says which).
bool isViewStep(const QString &step);

// The steps of a workbook with undo and redo.
class Editor {
public:
    Workbook &book() { return m_book; }
    const Workbook &book() const { return m_book; }
    void reset(const Workbook &book);
    bool run(const QString &step, QString *error = nullptr);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoDepth() const { return int(m_undo.size()); }
    int redoDepth() const { return int(m_redo.size()); }
    bool undo();
    bool redo();

private:
    Workbook m_book;
    std::vector<Workbook> m_undo;
    std::vector<Workbook> m_redo;
};

// Splits a step into words: spaces separate, "double quotes" keep spaces.
QStringList splitStep(const QString &step);
QString quoteWord(const QString &word);

} // namespace velmora::formula
