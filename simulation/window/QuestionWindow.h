#pragma once
// The question's window: the task on top, then a small Excel 2003 workbook
// window (menus, the standard and formatting toolbars, name box and formula
// bar, the sheet, sheet tabs, status bar), laid out inside the part of the
// window the host shows. Every change is a step of the workbook's editor.
#include "FunctionEntry.h"
#include "SheetView.h"
#include "Workbook.h"

#include <QWidget>

#include <QHash>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class ChartLayer;
class DrawingLayer;
class ChartView;
class PrintPreview;
class Commands;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QModelIndex;
class QToolBar;
class QBoxLayout;
namespace dialogs {
class CustomizeDialog;
}
class SheetModel;
class PivotTools;
class SheetTabs;
class ToolBox;
class QToolButton;
class SheetView;
class TaskPane;

class QuestionWindow : public QWidget {
    Q_OBJECT
public:
    ~QuestionWindow() override;
    // An empty window of the right size: enough for its native window to be
    // made and handed to the shell; build() adds what it shows.
    explicit QuestionWindow(velmora::formula::Editor &editor, QWidget *parent = nullptr);
    void build();
    // Hides the window and gives its native window back at once: the shell
    // takes a closed window as a handled close, and need not wait for the
    // whole program to end.
    void release();

    SheetModel *model() const { return m_model; }
    // The 任务窗格: a feature adds its page with addPage() once the window is built.
    TaskPane *taskPane() const { return m_taskPane; }
    void setTaskText(const QString &text);
    // Something is wrong with the question (file, bank): shown above the sheet.
    void setProblem(const QString &text);
    QString problem() const;
    // The practice mode's sign that the answer is right.
    void setDone(bool done);
    // How much of the window the host shows (practice 800x598, exam 800x601).
    void setVisibleArea(QSize size);
    void setCurrentCell(velmora::formula::CellRef ref);
    // Makes an entry in a cell as the candidate would.
    void enter(velmora::formula::CellRef ref, const QString &input);
    // Runs a step as a menu or button would; false (told in the status bar) when it cannot be done.
    bool runStep(const QString &step);
    // The selected range ("B2:D9"), or the current cell.
    QString selectedRange() const;
    // Every selected area ("A1:B2,D4:E5" after Ctrl+click), else selectedRange().
    QString selectedAreas() const;
    velmora::formula::CellRef activeCell() const;
    // Shows the workbook again after it changed (also after a reset).
    void refresh();
    // The book's name as titles show it: Book1 until it is saved, then its file's.
    QString bookName() const;
    // 新建 and 打开: another book in a window of its own (Book2 …, or the
    // file's name), sharing the question's disk; the question's window stays
    // the one that is judged.
    QuestionWindow *openBook(const velmora::formula::Workbook &book, const QString &name);
    // The windows of the program's open books, the question's first.
    static QList<QuestionWindow *> openWindows();

signals:
    void closing();
    // The workbook changed (a step, undo or redo).
    void changed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What each command does (QuestionCommands.cpp).
    void bindCommands();
    void bindButtonCommands();
    // 工具: 保护, 选项 … (QuestionTools.cpp); showToolState() the entries that read as the state is.
    void bindToolCommands();
    void bindOutlineCommands(); // QuestionOutline.cpp
    void showToolState();
    // 重新计算 (F9), 公式审核 with its toolbar, 错误检查 and its smart tag, 拼写检查
    // (QuestionAudit.cpp); showAuditState() the status bar's 计算 and the smart tag.
    void bindAuditCommands();
    // 公式求值 and 监视窗口 (QuestionEvaluate.cpp).
    void bindEvaluateCommands();
    void showAuditState();
    void placeSmartTag();
    QToolBar *m_auditing = nullptr;
    // 数据透视表's toolbar, field list and drop areas (QuestionPivot.cpp).
    void buildPivotTools();
    PivotTools *m_pivot = nullptr;
    QToolButton *m_smartTag = nullptr;
    QLabel *m_calcNote = nullptr;
    // Typing into a cell the protected sheet keeps: refused, or its edit range's password asked.
    void protectedCellEdited(int row, int column);
    // 超链接, 批注's boxes, 符号 and drawing objects (QuestionObjects.cpp).
    void bindObjectCommands();
    // A click on a linked cell: the place in the workbook selected, or what would open said.
    void followLink(velmora::formula::CellRef at);
    // 设置自选图形格式 for the index-th object (at its `tab`); the 自选图形 palettes' menu.
    void formatObject(int index, int tab = 0);
    // QuestionPictures.cpp: 来自文件, 背景 and the 图片 toolbar.
    void bindPictureCommands();
    void buildPictureToolbar();
    // QuestionClipArt.cpp: the 任务窗格's 剪贴画 page.
    void buildClipArtPage();
    int selectedPicture() const;
    // QuestionOrgChart.cpp: 组织结构图 (插入, 图示库, its toolbar) and 设置自选图形的默认效果.
    void bindOrgChartCommands();
    int selectedOrgChart() const;
    void showAutoShapes();
    // DrawingToolbar.cpp: the 绘图 toolbar above the status bar, its 绘图 menu and drop-downs.
    void buildDrawingToolbar();
    void paintDrawingIcons();
    void bindDrawingArrange();
    void bindDrawingLooks(QToolBar *bar);
    // A step on the selected drawing objects ("object 1,2 " + what); false, with a word in the status bar, when none is.
    bool stepOnObjects(const QString &what);
    // 插入函数 (with `function` chosen already: straight to its 函数参数) for the active cell.
    void insertFunction(const QString &function = {}, const QStringList &arguments = {});
    void insertFunctionWhileTyping();
    // 自动求和 (or its drop-down's 平均值, 计数 …) with `function`.
    void autoSum(const QString &function);
    void attachAutoSumMenu();
    void wireSheetPopups();
    // The right-click menus of the sheet, the toolbars and the menu bar.
    void wireContextMenus(QMenuBar *bar);
    void showSheetMenu(SheetView::Area area, const QPoint &globalPos);
    void currentChanged(const QModelIndex &current);
    // The workbook keeps what the window shows, so a task can ask about it.
    void selectionMoved();
    QStringList listChoices() const;
    void showListButton();
    void showSum();
    void barToggled(const QString &name, bool shown);
    void showBars();
    void commitFormulaBar();
    // An entry typed in the cell or the formula bar and not yet finished.
    bool entryOpen() const;
    // Greys the commands that must wait for the open entry (and brings them back).
    void holdForEntry();
    void goToNamedCell();
    void status(const QString &text);
    void refuseEntry(const QString &message);
    // Why a sheet's new name is refused, in the words of the box.
    QString sheetNameRefusal(const QString &name) const;
    void applyLayout();
    void placeChart();
    // Charts (ChartCommands.cpp): the 图表 menu's commands, a part's 格式 dialog,
    // and the 图表 menu in the 数据 menu's place while a chart is selected.
    void bindChartCommands();
    void formatChartPart(int chart, const QString &part);
    void chartSelectionChanged();
    // The selected chart (1-based), else the sheet's newest; 0 when it has none.
    int chartInUse() const;
    // Cells dragged by their border onto chart `chart` (0-based): 添加数据 without its dialog.
    void dropOnChart(int chart, const QRect &cells);
    void showTabMenu(const QPoint &at);
    void dropSheet(int tab, int before, bool copy);
    // A tab pressed (or Ctrl+Page Up/Down): that sheet shown, or pointed at from a formula being typed.
    void showSheetTab(int tab);
    // 自动填充选项: the last fill done again as `way` (copy, series, formats, values), in its place.
    void refill(const QString &way);
    void toggleFormat(const char *key);
    void stepDecimals(int by);
    // The whole rows or columns under the selection ("3:5", "B:C").
    QString selectedRows() const;
    QString selectedColumns() const;
    QString currentRegion() const;
    QString selectionOrRegion() const;
    QString sheetName() const;
    void undo();
    void redo();
    // The toolbars' boxes and drop-downs (QuestionToolbars.cpp).
    void buildToolbarBoxes();
    void wireToolbarDropDowns();
    // The boxes show the active cell's face and size, and the sheet's zoom.
    void showToolbarState();
    void chooseColour(bool fill, const QString &hex);
    // False when the box refused the text (its message is up).
    bool zoomTo(const QString &text);
    void stepIndent(int by);
    QToolButton *toolButton(const QString &id) const;
    // 视图→工具栏 and 工具→自定义 (QuestionCustomize.cpp): every bar by its name, the
    // small floating ones, the candidate's own, and the buttons added or dragged off.
    void buildToolbarList();
    QToolBar *floatingBar(const QString &name);
    void placeFloatingBar(QWidget *frame);
    QToolBar *namedBar(const QString &name) const;
    QString barName(const QToolBar *bar) const;
    QWidget *barFrame(QToolBar *bar) const;
    void showToolbars();
    void syncPaneEntries();
    void showBarButtons(const QString &name, QToolBar *bar);
    QToolBar *barAt(const QPoint &globalPos) const;
    void dropCommand(const QString &command, const QPoint &globalPos);
    bool barButtonEvent(QToolButton *button, QEvent *event);
    void customize();
    void showCustomizeState();
    QHash<QString, QToolBar *> m_bars;
    QBoxLayout *m_toolbarRows = nullptr;
    QObject *m_barButtons = nullptr;
    QPointer<dialogs::CustomizeDialog> m_customizeDialog;
    QPoint m_barDragFrom;
    // The 任务窗格 and its pages (QuestionTaskPane.cpp).
    struct ClipItem {
        QString sheet, range, text;
        bool operator==(const ClipItem &) const = default;
    };
    void buildTaskPane();
    void toggleTaskPane();
    void showTaskPane();
    // 复制 and 剪切 collect their blocks on the 剪贴板 page, newest first.
    void collectCopy(const QString &range);
    void showClipboardItems();
    bool pasteClipItem(const ClipItem &item, velmora::formula::CellRef at);
    // 工具→宏 (QuestionMacros.cpp): while recording, the steps taken are kept for the macro.
    void bindMacroCommands();
    void stopRecording();
    void showStopRecording(bool shown);
    bool m_recording = false;
    velmora::formula::Macro m_recordingMacro;
    QWidget *m_stopBar = nullptr;
    TaskPane *m_taskPane = nullptr;
    QList<ClipItem> m_officeClipboard;
    // 编辑's fills, 序列, 选择性粘贴, 查找, 工作组 and the view entries (QuestionEditing.cpp).
    void bindEditingCommands();
    // The sheet tabs selected together become the book's 工作组, and back.
    void groupFromTabs();
    void showGroup();
    QString m_clipboardSheet; // the sheet 复制 took m_clipboard from
    // 拆分 and 全屏显示 as the book has them.
    void showViewModes();
    QWidget *m_fullScreenBar = nullptr;
    // 页面设置, 打印 and 打印预览 (QuestionPages.cpp).
    void bindPageCommands();
    void wirePageMenus();
    // Whether the active cell is just below or right of a manual page break.
    bool besideBreak() const;
    void openPageSetup(int tab);
    void openPrint();
    void openPreview();
    void closePreview();

    velmora::formula::Editor &m_editor;
    // A book opened in a window of its own keeps its editor here.
    std::unique_ptr<velmora::formula::Editor> m_ownedEditor;
    QString m_unsavedName = QStringLiteral("Book1");
    // 文件→打开 / 新建 (QuestionFiles.cpp).
    void openFile();
    void newBook();
    // After a save, every open book sees the disk as it is now.
    void shareDisk();
    // 文件→关闭: 是否保存对“…”的更改？ when the book changed since it was saved.
    void closeBook();
    bool m_unsaved = false;
    static QList<QuestionWindow *> &registry();
    // 窗口 (QuestionWindows.cpp): 新建窗口, 重排窗口, 并排比较, 隐藏 / 取消隐藏,
    // the numbered list of windows, and the recently used files at 文件's foot.
    void bindWindowCommands();
    void wireWindowMenus();
    void showSiblings();
    void newWindow();
    void arrangeWindows(const QString &kind, bool activeOnly);
    void hideWindow();
    void unhideWindow(QuestionWindow *window);
    void compareWith(QuestionWindow *other);
    void closeCompare();
    void fillWindowMenu(QMenu *menu);
    void fillRecentFiles(QMenu *menu);
    void showBookHidden();
    // 移动或复制工作表, also into another open book or a new one.
    void moveOrCopySheet();
    // 工具→共享工作簿: shared or not, the book saved as the box asks.
    void shareBook();
    void openPath(const QString &path);
    static QString passwordWrongText();
    // 文件→保存: 另存为 for a book never saved; a read-only book says so first.
    void saveBook();
    // The windows over this window's book, in the order they were opened.
    QList<QuestionWindow *> siblings() const;
    // This window's number among its book's (1-based).
    int windowNumber() const;
    // "Book1", "Book1:2", "期末.xls [只读]" … as title bars and the window list show it.
    QString windowCaption() const;
    void showTitle();
    // Taken in by the shell: the window cannot be moved, and hiding it leaves the frame.
    bool embedded() const;
    bool windowHidden() const;
    // The active sheet, selections and zooms a window keeps while another window on its book is used.
    struct OwnView {
        int active = 0;
        std::vector<velmora::formula::Range> selections;
        std::vector<int> zooms;
    };
    void takeView();
    std::optional<OwnView> m_ownView;
    QString m_questionTitle;       // the title the program gave the question's window
    bool m_extraWindow = false;    // 新建窗口's window on a book another window shows
    bool m_bookHidden = false;     // the question's window hidden: its frame stays, the book does not
    QWidget *m_hiddenArea = nullptr;
    QPointer<QWidget> m_compareBar; // 并排比较's toolbar
    QPointer<QuestionWindow> m_comparedWith;
    SheetModel *m_model;
    SheetView *m_view;
    QWidget *m_frame = nullptr; // none before build()
    QLabel *m_task;
    QLabel *m_problem;
    QLabel *m_done;
    QLabel *m_status;
    QLabel *m_sum = nullptr;
    QLineEdit *m_nameBox;
    QLineEdit *m_formulaBar;
    QWidget *m_formulaRow;
    QToolBar *m_standard;
    QToolBar *m_formatting;
    SheetTabs *m_tabs;
    QStringList m_consolidateReferences; // 合并计算's 所有引用位置, kept for its next use
    ChartLayer *m_charts;
    DrawingLayer *m_drawings;
    Commands *m_commands = nullptr;
    QSize m_visible{800, 598};
    int m_barRow = -1;
    int m_barColumn = -1;
    // The copied or cut range and how, for 粘贴 and 选择性粘贴.
    QString m_clipboard;
    QString m_pointHome;
    QString m_stepError; // why the last step was refused
    class InputNote *m_inputNote = nullptr; // 有效性's 输入信息 beside the selected cell
    void showInputNote();
    // An entry that breaks its cell's 有效性: the 出错警告 box decides; false when it went straight on.
    bool askAboutEntry(velmora::formula::CellRef at, const QString &input);
    // 数据→分列 and 导入外部数据→导入数据 (QuestionTextData.cpp).
    void splitTextColumns();
    void importTextData();
    // The last fill the handle made, for 自动填充选项 ("" mode: as the handle fills).
    struct Fill {
        QRect source, target;
        QString mode;
    } m_lastFill; // the sheet of a formula being typed while another sheet is pointed at
    bool m_cut = false;
    QString m_painter; // format painter's source
    bool m_refreshing = false;
    int m_shownZoom = 100;
    // 常用函数: this run's, every window its own.
    velmora::formula::RecentFunctions m_recentFunctions;
    ToolBox *m_fontBox = nullptr;
    ToolBox *m_sizeBox = nullptr;
    ToolBox *m_zoomBox = nullptr;
    // What 填充颜色 and 字体颜色 apply by themselves: the last choice ("" none / automatic).
    QString m_fillColour = QStringLiteral("#ffff00");
    QString m_fontColour = QStringLiteral("#ff0000");
    // The titles of the steps undo and redo take back, newest last.
    QStringList m_undoTitles;
    QStringList m_redoTitles;
    // 打印预览 in place of the menus, bars and sheet while it is open; the
    // widgets it hid, to show again.
    PrintPreview *m_preview = nullptr;
    QList<QWidget *> m_hiddenForPreview;
};
