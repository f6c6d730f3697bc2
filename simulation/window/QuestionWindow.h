#pragma once
// The question's window: the task on top, then a small Excel 2003 workbook
// window (menus, the standard and formatting toolbars, name box and formula
// bar, the sheet, sheet tabs, status bar), laid out inside the part of the
// window the host shows. Every change is a step of the workbook's editor.
#include "FunctionEntry.h"
#include "SheetView.h"
#include "Workbook.h"

#include <QWidget>

class ChartView;
class Commands;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QModelIndex;
class QToolBar;
class SheetModel;
class SheetTabs;
class ToolBox;
class QToolButton;
class SheetView;

class QuestionWindow : public QWidget {
    Q_OBJECT
public:
    // An empty window of the right size: enough for its native window to be
    // made and handed to the shell; build() adds what it shows.
    explicit QuestionWindow(velmora::formula::Editor &editor, QWidget *parent = nullptr);
    void build();
    // Hides the window and gives its native window back at once: the shell
    // takes a closed window as a handled close, and need not wait for the
    // whole program to end.
    void release();

    SheetModel *model() const { return m_model; }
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
    // Shows the workbook again after it changed (also after a reset).
    void refresh();

signals:
    void closing();
    // The workbook changed (a step, undo or redo).
    void changed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What each command does (QuestionCommands.cpp).
    void bindCommands();
    void bindButtonCommands();
    // 超链接, 批注's boxes, 符号 and drawing objects (QuestionObjects.cpp).
    void bindObjectCommands();
    // A click on a linked cell: the place in the workbook selected, or what would open said.
    void followLink(velmora::formula::CellRef at);
    // 设置自选图形格式 for the index-th object; the 自选图形 palettes' menu.
    void formatObject(int index);
    void showAutoShapes();
    // 插入函数 (with `function` chosen already: straight to its 函数参数) for the active cell.
    void insertFunction(const QString &function = {}, const QStringList &arguments = {});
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
    void goToNamedCell();
    void status(const QString &text);
    void refuseEntry(const QString &message);
    void applyLayout();
    void placeChart();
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

    velmora::formula::Editor &m_editor;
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
    ChartView *m_chart;
    Commands *m_commands = nullptr;
    QSize m_visible{800, 598};
    int m_barRow = -1;
    int m_barColumn = -1;
    // The copied or cut range and how, for 粘贴 and 选择性粘贴.
    QString m_clipboard;
    QString m_pointHome;
    QString m_stepError; // why the last step was refused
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
};
