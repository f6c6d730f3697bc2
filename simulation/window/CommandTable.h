#pragma once
// The window's commands and the menus, toolbars and context menus made of
// them. Every menu item, toolbar button, shortcut and context-menu entry
// names one command of this table, so every way to an operation sends the
// same steps. Plain data without widgets: the menus can be checked alone.
#include <QString>
#include <QStringList>

#include <vector>

namespace commands {

struct Command {
    const char *id;
    // As menus show it, with its &accelerator.
    const char *text;
    // A toolbar button's tip; empty for a command only menus show.
    const char *tip = "";
    const char *shortcut = "";
    // ToolIcons' picture; empty for none.
    const char *icon = "";
    bool checkable = false;
    // Its feature comes later: shown as Excel shows it, but disabled.
    bool later = false;
    // A box a toolbar shows (字体, 字号, 显示比例) rather than a button.
    bool box = false;
};

const std::vector<Command> &table();
// Null for an id the table does not have.
const Command *find(const QString &id);

// One entry of a menu: a command, a separator or a submenu.
struct Entry {
    QString id;                // a command; "-" for a separator; empty for a submenu
    QString text = {};         // a submenu's title, or the command's text in this menu
    std::vector<Entry> items = {}; // a submenu's entries
    QString name = {};         // a submenu's object name
};
using Menu = std::vector<Entry>;

// The menu bar: one submenu entry per menu.
const Menu &menuBar();
QStringList standardToolbar(); // "-" for a separator
QStringList formattingToolbar();
QStringList auditingToolbar(); // 公式审核, floating over the sheet
QStringList pivotToolbar();    // 数据透视表, after its 数据透视表 ▾ menu
QStringList pivotMenu();       // that menu
// The entries of the 数据透视表 menu's submenus (选定, 分组和显示明细数据, 公式); empty for the rest.
QStringList pivotSubmenu(const QString &id);

// The 边框 button's twelve choices, as its drop-down shows them (three rows of four).
struct BorderChoice {
    const char *kind; // the `borders` step's word
    const char *name; // its tooltip
};
const std::vector<BorderChoice> &borderChoices();

// The 字体 box's faces, as a Chinese system of that time lists them.
QStringList fontFaces();
// The 字号 box's list.
QStringList fontSizes();
// A typed 字号: the points ("10.5"), or empty with the box's message.
QString fontSize(const QString &typed, QString *message);
// The 显示比例 box's list, "选定区域" last.
QStringList zoomChoices();
// A typed or chosen 显示比例 ("75%", "75"): 10-400, or 0 with the box's message.
int zoomPercent(const QString &typed, QString *message);
// What the 撤销 / 恢复 lists call a step ("键入", "字体颜色").
QString stepTitle(const QString &step);

// The right-click menus.
Menu cellMenu(bool hasComment);
// With the comment shown (隐藏批注 offered) and a link on the cell (编辑/打开/取消超链接).
Menu cellMenu(bool hasComment, bool commentShown, bool hasLink);
Menu rowHeaderMenu();
Menu columnHeaderMenu();
Menu cornerMenu();
// `grouped`: several sheets are selected together (取消组合工作表 is offered).
Menu sheetTabMenu(bool grouped = false);
Menu toolbarMenu();
// 自动求和's drop-down.
Menu autoSumMenu();
Menu chartMenu();
// A selected series' context menu.
Menu chartSeriesMenu();
// A drawing object's right-click menu, the 绘图 toolbar's 绘图 menu and its buttons.
Menu objectMenu();
Menu drawingMenu();
QStringList drawingToolbar();

// The letter after '&' in `text`, upper case; a null QChar when none.
QChar accelerator(const QString &text);
// The text an entry shows: its own, else its command's.
QString entryText(const Entry &entry);

} // namespace commands
