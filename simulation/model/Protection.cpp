#include "Protection.h"

#include "Steps.h"
#include "Workbook.h"

#include <QSet>

namespace velmora::formula {

const std::vector<AllowItem> &allowItems()
{
    static const std::vector<AllowItem> items{
        {"select-locked", "选定锁定单元格", true},
        {"select-unlocked", "选定未锁定的单元格", true},
        {"format-cells", "设置单元格格式", false},
        {"format-columns", "设置列格式", false},
        {"format-rows", "设置行格式", false},
        {"insert-columns", "插入列", false},
        {"insert-rows", "插入行", false},
        {"insert-hyperlinks", "插入超链接", false},
        {"delete-columns", "删除列", false},
        {"delete-rows", "删除行", false},
        {"sort", "排序", false},
        {"autofilter", "使用自动筛选", false},
        {"pivot", "使用数据透视表", false},
        {"objects", "编辑对象", false},
        {"scenarios", "编辑方案", false},
    };
    return items;
}

SheetProtection::SheetProtection()
{
    for (const AllowItem &item : allowItems()) {
        if (item.byDefault)
            allowed << QLatin1String(item.key);
    }
}

QString SheetProtection::toText() const
{
    QStringList parts;
    if (allowed != SheetProtection().allowed)
        parts << QStringLiteral("allow=") + allowed.join(u',');
    if (!contents)
        parts << QStringLiteral("contents=0");
    if (!password.isEmpty())
        parts << QStringLiteral("password=") + password;
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(u';');
}

QString EditRange::toText() const
{
    return QStringLiteral("range=") + range + (password.isEmpty() ? QString() : QStringLiteral(";password=") + password);
}

QString BookProtection::toText() const
{
    QStringList parts;
    if (!password.isEmpty())
        parts << QStringLiteral("password=") + password;
    if (structure)
        parts << QStringLiteral("structure=1");
    if (windows)
        parts << QStringLiteral("windows=1");
    return parts.join(u';');
}

QString lockedCellMessage()
{
    return QStringLiteral("正在试图更改被保护的只读单元格或图表。\n\n"
                          "若要修改受保护单元格或图表，请先使用“撤销工作表保护”命令（在“工具”菜单的“保护”子菜单中）来取消保护。"
                          "可能会提示输入密码。");
}

QString wrongPasswordMessage()
{
    return QStringLiteral("您提供的密码不正确。请确认 CAPS LOCK 键是否处于关闭状态，并确保使用了正确的大小写。");
}

QString passwordMismatchMessage()
{
    return QStringLiteral("确认密码不符。");
}

QString structureProtectedMessage()
{
    return QStringLiteral("工作簿已被保护，不能更改其结构。");
}

namespace {

const EditRange *editRangeAt(const Worksheet &sheet, CellRef ref)
{
    for (const EditRange &r : sheet.editRanges) {
        const auto range = parseRange(r.range);
        if (range && range->contains(ref))
            return &r;
    }
    return nullptr;
}

} // namespace

bool cellLocked(const Worksheet &sheet, CellRef ref)
{
    if (!sheet.protection.on || !sheet.protection.contents || !sheet.format(ref).locked)
        return false;
    const EditRange *open = editRangeAt(sheet, ref);
    return !open || (!open->password.isEmpty() && !sheet.unlockedRanges.count(open->title));
}

QString closedEditRange(const Worksheet &sheet, CellRef ref)
{
    if (!sheet.protection.on || !sheet.format(ref).locked)
        return {};
    const EditRange *range = editRangeAt(sheet, ref);
    if (!range || range->password.isEmpty() || sheet.unlockedRanges.count(range->title))
        return {};
    return range->title;
}

bool formulaHidden(const Worksheet &sheet, CellRef ref)
{
    return sheet.protection.on && sheet.protection.contents && sheet.format(ref).hidden;
}

namespace {

bool sameOrder(const Workbook &a, const Workbook &b)
{
    if (a.sheetCount() != b.sheetCount())
        return false;
    for (int i = 0; i < a.sheetCount(); ++i) {
        const Worksheet &x = a.sheet(i);
        const Worksheet &y = b.sheet(i);
        if (x.name != y.name || x.hidden != y.hidden || x.tabColor != y.tabColor)
            return false;
    }
    return true;
}

// Why the change of one protected sheet is refused; empty when it may stand.
QString sheetRefusal(const Worksheet &was, const Worksheet &is, const QStringList &words)
{
    const QString verb = words.value(0);
    const SheetProtection &p = was.protection;
    const QString refused = lockedCellMessage();
    auto needs = [&](const char *key) { return p.allows(QLatin1String(key)) ? QString() : refused; };
    if (verb == QLatin1String("insertrows"))
        return needs("insert-rows");
    if (verb == QLatin1String("insertcols"))
        return needs("insert-columns");
    if (verb == QLatin1String("deleterows") || verb == QLatin1String("deletecols")) {
        const bool rows = verb == QLatin1String("deleterows");
        if (!p.allows(QLatin1String(rows ? "delete-rows" : "delete-columns")))
            return refused;
        // Lines with locked entries in them stay.
        const auto span = steps::parseSpan(words.value(1), !rows);
        if (!span)
            return {};
        for (CellRef r : was.cells.usedCells()) {
            const int line = rows ? r.row : r.column;
            if (line >= span->first && line <= span->second && cellLocked(was, r))
                return refused;
        }
        return {};
    }
    if (verb == QLatin1String("insertcells") || verb == QLatin1String("deletecells") || verb == QLatin1String("moveinsert")
        || verb == QLatin1String("autofilter") || verb == QLatin1String("advancedfilter"))
        return refused;
    if (verb == QLatin1String("sort") && !p.allows(QStringLiteral("sort")))
        return refused;
    if (verb == QLatin1String("filter") && !p.allows(QStringLiteral("autofilter")))
        return refused;
    // A report made from this sheet's list but placed elsewhere only reads it.
    if (verb == QLatin1String("pivot") && was.pivots != is.pivots && !p.allows(QStringLiteral("pivot")))
        return refused;

    // Entries: only unlocked cells (or open edit ranges) take them.
    std::set<CellRef> touched;
    for (CellRef r : was.cells.usedCells())
        touched.insert(r);
    for (CellRef r : is.cells.usedCells())
        touched.insert(r);
    std::set<CellRef> entered;
    for (CellRef r : touched) {
        if (was.cells.input(r) != is.cells.input(r)) {
            if (cellLocked(was, r))
                return refused;
            entered.insert(r);
        }
    }
    // Formats: where 设置单元格格式 is allowed, or what an entry brings along
    // in an unlocked cell (15% makes it a percentage).
    std::set<CellRef> formatted;
    for (const auto &[r, f] : was.formats)
        formatted.insert(r);
    for (const auto &[r, f] : is.formats)
        formatted.insert(r);
    for (CellRef r : formatted) {
        if (was.format(r) != is.format(r) && !entered.count(r) && !p.allows(QStringLiteral("format-cells")))
            return refused;
    }
    if (was.merges != is.merges && !p.allows(QStringLiteral("format-cells")))
        return refused;
    if ((was.rowHeights != is.rowHeights || was.hiddenRows != is.hiddenRows || was.rowLevels != is.rowLevels)
        && !p.allows(QStringLiteral("format-rows")))
        return refused;
    if ((was.columnWidths != is.columnWidths || was.hiddenColumns != is.hiddenColumns || was.columnLevels != is.columnLevels) && !p.allows(QStringLiteral("format-columns")))
        return refused;
    if ((was.comments != is.comments || was.charts != is.charts) && !p.allows(QStringLiteral("objects")))
        return refused;
    if (was.conditions != is.conditions || was.validations != is.validations || was.editRanges != is.editRanges)
        return refused;
    if ((was.filterRange != is.filterRange || was.advancedList != is.advancedList || was.advancedCriteria != is.advancedCriteria))
        return refused;
    return {};
}

} // namespace

QString protectionRefusal(const Workbook &before, const Workbook &after, const QStringList &words)
{
    const QString verb = words.value(0);
    // Protection itself, and what only the window shows.
    static const QSet<QString> free{
        QStringLiteral("protect"), QStringLiteral("unprotect"), QStringLiteral("protectbook"), QStringLiteral("unprotectbook"),
        QStringLiteral("unlockrange"), QStringLiteral("select"), QStringLiteral("bar"), QStringLiteral("zoom"),
        QStringLiteral("freeze"), QStringLiteral("unfreeze"), QStringLiteral("activate"), QStringLiteral("option"),
        QStringLiteral("page"), QStringLiteral("pagebreak"), QStringLiteral("removebreak"), QStringLiteral("name")};
    if (free.contains(verb))
        return {};
    if (before.bookProtection().structure && !sameOrder(before, after))
        return structureProtectedMessage();
    // Sheets renamed, moved or deleted rewrite formulas that name them: not
    // the candidate changing cells.
    static const QSet<QString> sheetSteps{
        QStringLiteral("insertsheet"), QStringLiteral("deletesheet"), QStringLiteral("renamesheet"), QStringLiteral("movesheet"),
        QStringLiteral("copysheet"), QStringLiteral("tabcolor"), QStringLiteral("hidesheet"), QStringLiteral("unhidesheet")};
    if (sheetSteps.contains(verb))
        return {};
    // The sheets' own cells: each protected sheet against itself after the
    // step (a new sheet a step adds is not protected).
    for (int i = 0; i < before.sheetCount(); ++i) {
        const Worksheet &was = before.sheet(i);
        if (!was.protection.on)
            continue;
        const int at = after.indexOf(was.name);
        if (at < 0)
            continue;
        // A report on the protected sheet: its layout changes only where 使用数据透视表 is
        // allowed, and 刷新数据 not at all.
        static const QSet<QString> reportSteps{QStringLiteral("pivotrefresh"), QStringLiteral("pivotfield"),
                                               QStringLiteral("pivotoptions"), QStringLiteral("pivotformat"),
                                               QStringLiteral("pivotdetail"), QStringLiteral("pivotcalc"),
                                               QStringLiteral("pivotlayout")};
        if (i == before.active() && reportSteps.contains(verb)) {
            if (verb == QLatin1String("pivotrefresh") || !was.protection.allows(QStringLiteral("pivot")))
                return lockedCellMessage();
            continue;
        }
        const QString why = sheetRefusal(was, after.sheet(at), words);
        if (!why.isEmpty())
            return why;
    }
    return {};
}

} // namespace velmora::formula
