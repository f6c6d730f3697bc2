#pragma once
// 工具→保护: a protected sheet keeps its locked cells (and, unless the
// candidate allowed them, its formats, rows and columns) as they are; a
// protected workbook keeps its sheets. The refusal is decided once, where
// steps run, by comparing the workbook before and after the step, so every
// step that changes cells gets it without knowing about protection.
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora::formula {

class Workbook;
struct Worksheet;
struct CellRef;

// One entry of 保护工作表's list 允许此工作表的所有用户进行.
struct AllowItem {
    const char *key;  // as facts and steps write it
    const char *text; // as the list shows it
    bool byDefault;
};
// The list in its order: 选定锁定单元格 … 编辑方案.
const std::vector<AllowItem> &allowItems();

struct SheetProtection {
    bool on = false;
    QString password;
    bool contents = true;  // 保护工作表及锁定的单元格内容
    QStringList allowed;   // keys of allowItems(), in the list's order
    SheetProtection();
    bool allows(const QString &key) const { return allowed.contains(key); }
    // The fact: "1" when all is as 保护工作表 opens, else only what differs:
    // "allow=select-locked,select-unlocked,format-cells;password=abc".
    QString toText() const;
    bool operator==(const SheetProtection &) const = default;
};

// 允许用户编辑区域: cells that stay editable on the protected sheet (with a
// password, once it was given).
struct EditRange {
    QString title;
    QString range; // "B2:D9"
    QString password;
    QString toText() const; // "range=B2:D9;password=abc"
    bool operator==(const EditRange &) const = default;
};

struct BookProtection {
    bool structure = false;
    bool windows = false;
    QString password;
    bool on() const { return structure || windows; }
    QString toText() const; // "password=abc;structure=1;windows=1"
    bool operator==(const BookProtection &) const = default;
};

// The messages, as the spreadsheet words them.
QString lockedCellMessage();
QString wrongPasswordMessage();
QString passwordMismatchMessage();
QString structureProtectedMessage();

// Whether typing into the cell is refused (protected sheet, locked cell,
// not in an edit range that is open).
bool cellLocked(const Worksheet &sheet, CellRef ref);
// The edit range with a password the cell lies in, "" when none keeps it closed.
QString closedEditRange(const Worksheet &sheet, CellRef ref);
// Whether the formula bar keeps the cell's formula to itself (隐藏 on a protected sheet).
bool formulaHidden(const Worksheet &sheet, CellRef ref);

// Why step `words` that turned `before` into `after` is refused by a
// protection; empty when it may stand.
QString protectionRefusal(const Workbook &before, const Workbook &after, const QStringList &words);

} // namespace velmora::formula
