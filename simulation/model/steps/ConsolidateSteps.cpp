// 合并计算 as a step: the sources read, the result written at the active cell.
#include "Consolidate.h"
#include "Outline.h"
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

// A sheet's name as a formula names it: quoted unless plain.
QString sheetPrefix(const QString &name)
{
    for (QChar ch : name) {
        if (!(ch.isLetterOrNumber() || ch == u'_' || ch.unicode() > 0x2e80))
            return QStringLiteral("'%1'!").arg(QString(name).replace(u'\'', QStringLiteral("''")));
    }
    return name + u'!';
}

} // namespace

bool consolidateStep(StepContext &ctx)
{
    // consolidate DEST func=sum top=1 left=1 links=1 [book=NAME] REF [REF…]: REF is
    // "B2:D6" on the active sheet or "一月!B2:D6"; the result's top left corner at DEST.
    // With links the result is an outline: above each result row one hidden row per
    // source linking its cells (book NAME beside them), the row itself summing those.
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    if (!ctx.needs(2)) return false;
    const auto dest = parseCellRef(w[1]);
    if (!dest) return ctx.badRange(1);
    QString function;
    bool top = false, left = false, links = false;
    QString book = QStringLiteral("Book1");
    std::vector<ConsolidateSource> sources;
    // Sheets of other workbooks, numbered on after the book's own.
    std::vector<const Worksheet *> external;
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = eq > 0 ? w[i].left(eq) : QString();
        const QString v = w[i].mid(eq + 1);
        auto flag = [&](bool *to) {
            *to = v == QLatin1String("1");
            return v == QLatin1String("0") || v == QLatin1String("1");
        };
        if (k == QLatin1String("func")) {
            function = v;
            if (consolidateSheetFunction(v).isEmpty())
                return fail(error, QStringLiteral("函数“%1”有误").arg(v));
        } else if (k == QLatin1String("top") || k == QLatin1String("left") || k == QLatin1String("links")) {
            if (!flag(k == QLatin1String("top") ? &top : k == QLatin1String("left") ? &left : &links))
                return fail(error, QStringLiteral("合并计算设置“%1”有误").arg(w[i]));
        } else if (k == QLatin1String("book")) {
            book = v;
        } else {
            const qsizetype bang = w[i].lastIndexOf(u'!');
            int sheet = ctx.active();
            if (bang > 0) {
                QString name = w[i].left(bang);
                if (name.size() > 1 && name.startsWith(u'\'') && name.endsWith(u'\''))
                    name = name.mid(1, name.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
                const qsizetype open = name.indexOf(u'['), close = name.indexOf(u']');
                if (open >= 0 && close > open) {
                    // 'D:\成绩\[一月.xls]Sheet1'!B2:D6: a sheet of a workbook on the question's disk, as saved.
                    const QString path = name.left(open) + name.mid(open + 1, close - open - 1);
                    const StoredFile *file = ctx.book.disk().find(path);
                    if (!file || file->kind != StoredFile::Kind::Workbook || !file->book)
                        return fail(error, QStringLiteral("找不到“%1”。").arg(path));
                    const int there = file->book->indexOf(name.mid(close + 1));
                    if (there < 0)
                        return fail(error, QStringLiteral("引用无效：“%1”").arg(w[i]));
                    external.push_back(&file->book->sheet(there));
                    sheet = int(ctx.sheets().size() + external.size()) - 1;
                } else {
                    sheet = ctx.book.indexOf(name);
                }
            }
            const auto range = parseRange(QStringView(w[i]).mid(bang + 1));
            if (sheet < 0 || !range)
                return fail(error, QStringLiteral("引用无效：“%1”").arg(w[i]));
            sources.push_back(ConsolidateSource{sheet, *range});
        }
    }
    if (function.isEmpty())
        function = QStringLiteral("sum");
    if (sources.empty())
        return fail(error, QStringLiteral("请添加引用位置"));
    if (links && !external.empty())
        return fail(error, QStringLiteral("创建连至源数据的链接只能用于本工作簿中的引用位置"));
    const int own = int(ctx.sheets().size());
    const Consolidation result = consolidate(sources, function, top, left, [&](int sheet, CellRef at) {
        return sheet < own ? ctx.sheets()[size_t(sheet)].cells.value(at) : external[size_t(sheet - own)]->cells.value(at);
    });
    const int rows = int(result.cells.size());
    const int columns = rows ? int(result.cells.front().size()) : 0;
    if (rows == 0 || columns == 0)
        return fail(error, QStringLiteral("引用位置中没有可以合并计算的数据"));
    Worksheet &ws = ctx.sheet();
    const int labelColumns = (left ? 1 : 0) + (links ? 1 : 0);
    int height = (top ? 1 : 0) + rows;
    if (links) {
        for (const auto &row : result.cells) {
            std::set<int> from;
            for (const auto &cell : row)
                for (const auto &[source, at] : cell.from)
                    from.insert(source);
            height += int(from.size());
        }
    }
    const Range area{*dest, CellRef{dest->row + height - 1, dest->column + labelColumns + columns - 1}};
    if (area.last.row >= ws.cells.rowCount() || area.last.column >= ws.cells.columnCount())
        return fail(error, QStringLiteral("合并计算的结果超出了工作表"));
    for (const ConsolidateSource &s : sources) {
        const Range &r = s.range;
        if (s.sheet == ctx.active() && r.first.row <= area.last.row && area.first.row <= r.last.row
            && r.first.column <= area.last.column && area.first.column <= r.last.column)
            return fail(error, QStringLiteral("源引用和目标引用区域重叠。"));
    }
    auto put = [&](int row, int column, const QString &input) { ws.cells.setInput(CellRef{row, column}, input); };
    auto valueInput = [](const Value &v) {
        if (v.isNumber())
            return formatNumber(v.toDouble(), 15);
        return v.display();
    };
    int row = dest->row;
    const int dataColumn = dest->column + labelColumns;
    if (top) {
        for (int c = 0; c < columns; ++c)
            put(row, dataColumn + c, result.columnLabels.value(c));
        ++row;
    }
    for (int r = 0; r < rows; ++r) {
        const auto &line = result.cells[size_t(r)];
        if (links) {
            // The sources' rows, each linking its cells, hidden under the summary row.
            std::set<int> from;
            for (const auto &cell : line)
                for (const auto &[source, at] : cell.from)
                    from.insert(source);
            const int firstDetail = row;
            for (int source : from) {
                put(row, dest->column + (left ? 1 : 0), book);
                const ConsolidateSource &s = sources[size_t(source)];
                const QString prefix = s.sheet == ctx.active() ? QString() : sheetPrefix(ctx.sheets()[size_t(s.sheet)].name);
                for (int c = 0; c < columns; ++c) {
                    for (const auto &[src, at] : line[size_t(c)].from) {
                        if (src == source)
                            put(row, dataColumn + c, QStringLiteral("=%1$%2$%3").arg(prefix, columnName(at.column)).arg(at.row + 1));
                    }
                }
                ws.rowLevels[row] = 1;
                ws.hiddenRows.insert(row);
                ++row;
            }
            if (left)
                put(row, dest->column, result.rowLabels.value(r));
            for (int c = 0; c < columns; ++c) {
                if (row > firstDetail)
                    put(row, dataColumn + c, QStringLiteral("=%1(%2:%3)").arg(consolidateSheetFunction(function),
                                                                            cellName(CellRef{firstDetail, dataColumn + c}),
                                                                            cellName(CellRef{row - 1, dataColumn + c})));
            }
            ws.rowLevels.erase(row);
            ++row;
            continue;
        }
        if (left)
            put(row, dest->column, result.rowLabels.value(r));
        for (int c = 0; c < columns; ++c) {
            const Value &v = line[size_t(c)].value;
            put(row, dataColumn + c, v.isEmpty() ? QString() : valueInput(v));
        }
        ++row;
    }
    if (links)
        ws.summaryBelow = true;
    return true;
}

} // namespace velmora::formula::steps
