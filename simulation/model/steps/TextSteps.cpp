// 数据→分列 and 数据→导入外部数据→导入数据 of a text file: the text cut into
// columns (TextColumns.h) and written into cells as if typed.
#include "Steps.h"

#include "FileStore.h"
#include "Input.h"
#include "TextColumns.h"

namespace velmora::formula::steps {

namespace {

// The rows from `to` on, each field in its own cell as typed; an empty
// field empties its cell.
void writeRows(Worksheet &ws, CellRef to, const std::vector<QStringList> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const CellRef at{to.row + int(r), to.column + int(c)};
            if (!ws.cells.contains(at))
                continue;
            QString entry = rows[r].at(c);
            QString numberFormat;
            if (const auto typed = readTypedNumber(entry, entryYear())) {
                entry = typed->entry;
                numberFormat = typed->numberFormat;
            }
            ws.cells.setInput(at, entry);
            if (!numberFormat.isEmpty() && ws.format(at).numberFormat.isEmpty())
                ws.formats[at].numberFormat = numberFormat;
        }
    }
}

// The split settings among the step's words from `from` on; the others are
// left in `rest` for the step to read.
bool readSplit(StepContext &ctx, int from, TextSplit &split, QMap<QString, QString> &rest, const QStringList &own)
{
    for (qsizetype i = from; i < ctx.words.size(); ++i) {
        const QString &w = ctx.words[i];
        const qsizetype eq = w.indexOf(u'=');
        if (eq < 0)
            return fail(ctx.error, QStringLiteral("分列项目“%1”缺少“=”").arg(w));
        const QString key = w.left(eq);
        if (own.contains(key))
            rest.insert(key, w.mid(eq + 1));
        else if (!split.set(key, w.mid(eq + 1), ctx.error))
            return false;
    }
    if (!split.fixed && split.separators.isEmpty())
        return fail(ctx.error, QStringLiteral("请至少选择一种分隔符号"));
    return true;
}

} // namespace

bool textColumnsStep(StepContext &ctx)
{
    // textcolumns R [dest=CELL] type=… sep=… …: the cells of one column cut into columns.
    Worksheet &ws = ctx.sheet();
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (r->columns() != 1)
        return fail(ctx.error, QStringLiteral("一次只能转换一列数据。选定区域可以有多行，但只能有一列。"));
    TextSplit split;
    QMap<QString, QString> rest;
    if (!readSplit(ctx, 2, split, rest, {QStringLiteral("dest")}))
        return false;
    CellRef to = r->first;
    if (rest.contains(QStringLiteral("dest"))) {
        const auto dest = parseRange(rest.value(QStringLiteral("dest")).remove(u'='));
        if (!dest)
            return fail(ctx.error, QStringLiteral("目标区域“%1”有误").arg(rest.value(QStringLiteral("dest"))));
        to = dest->first;
    }
    QStringList lines;
    for (int row = r->first.row; row <= r->last.row; ++row) {
        const CellRef at{row, r->first.column};
        // What the cell shows is what is cut: a formula's result, a number's digits.
        lines << velmora::formula::cellText(ws.cells.value(at));
    }
    std::vector<QStringList> rows = splitLines(lines, split);
    // A row with nothing in it gives no fields: its cells stay as they are.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (lines.at(qsizetype(i)).isEmpty())
            rows[i].clear();
    }
    writeRows(ws, to, rows);
    return true;
}

bool importTextStep(StepContext &ctx)
{
    // importtext PATH [dest=CELL|new] [start=N] [origin=…] type=… sep=… …
    if (!ctx.needs(1)) return false;
    const StoredFile *file = ctx.book.disk().find(ctx.words[1]);
    if (!file || file->kind != StoredFile::Kind::Text)
        return fail(ctx.error, QStringLiteral("找不到文本文件“%1”").arg(ctx.words[1]));
    TextSplit split;
    QMap<QString, QString> rest;
    if (!readSplit(ctx, 2, split, rest, {QStringLiteral("dest"), QStringLiteral("start"), QStringLiteral("origin")}))
        return false;
    bool ok = true;
    const int start = rest.value(QStringLiteral("start"), QStringLiteral("1")).toInt(&ok);
    if (!ok || start < 1)
        return fail(ctx.error, QStringLiteral("导入起始行须为不小于 1 的整数"));
    QString text = file->text;
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines = lines.mid(start - 1);
    const QString dest = rest.value(QStringLiteral("dest"), QStringLiteral("A1"));
    CellRef to{0, 0};
    if (dest == QLatin1String("new")) {
        // 新建工作表: before the active one, named as 插入→工作表 names it.
        int n = ctx.book.sheetCount() + 1;
        while (ctx.book.indexOf(QStringLiteral("Sheet%1").arg(n)) >= 0)
            ++n;
        Worksheet sheet;
        sheet.name = QStringLiteral("Sheet%1").arg(n);
        ctx.sheets().insert(ctx.sheets().begin() + ctx.active(), sheet);
    } else {
        const auto at = parseRange(QString(dest).remove(u'='));
        if (!at)
            return fail(ctx.error, QStringLiteral("数据的放置位置“%1”有误").arg(dest));
        to = at->first;
    }
    writeRows(ctx.sheet(), to, splitLines(lines, split));
    return true;
}

} // namespace velmora::formula::steps
