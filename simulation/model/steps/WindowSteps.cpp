// 窗口: the book's windows (新建窗口, 隐藏 / 取消隐藏, 重排窗口, 并排比较) and
// the recently used files the 文件 menu lists. None of it is undone.
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

// The windows live with the book's file, which undo leaves alone: a step
// changes a copy and puts it back.
struct Windows {
    StepContext &ctx;
    BookFile file = ctx.book.file();
    BookWindows &w = file.windows;
    bool done()
    {
        ctx.book.setFile(file);
        return true;
    }
};

// Argument `i` as one of the book's window numbers; nullopt (with why) otherwise.
std::optional<int> windowArg(StepContext &ctx, int i)
{
    bool ok = false;
    const int n = ctx.words.value(i).toInt(&ok);
    if (!ok || n < 1 || n > ctx.book.file().windows.count) {
        fail(ctx.error, QStringLiteral("没有第%1个窗口").arg(ctx.words.value(i)));
        return std::nullopt;
    }
    return n;
}

} // namespace

bool newWindowStep(StepContext &ctx)
{
    // newwindow: another window on the book (Book1:2 …).
    Windows change{ctx};
    if (change.w.count >= 9)
        return fail(ctx.error, QStringLiteral("窗口太多"));
    ++change.w.count;
    return change.done();
}

bool closeWindowStep(StepContext &ctx)
{
    // closewindow N: one of the book's several windows closed; those after it move up.
    if (!ctx.needs(1)) return false;
    const auto n = windowArg(ctx, 1);
    if (!n) return false;
    Windows change{ctx};
    BookWindows &w = change.w;
    if (w.count == 1)
        return fail(ctx.error, QStringLiteral("工作簿只有一个窗口，请用文件→关闭"));
    std::set<int> hidden;
    for (int h : w.hidden) {
        if (h != *n)
            hidden.insert(h > *n ? h - 1 : h);
    }
    w.hidden = hidden;
    --w.count;
    return change.done();
}

bool hideWindowStep(StepContext &ctx)
{
    // hidewindow N / unhidewindow N
    if (!ctx.needs(1)) return false;
    const auto n = windowArg(ctx, 1);
    if (!n) return false;
    Windows change{ctx};
    if (ctx.words[0] == QLatin1String("hidewindow"))
        change.w.hidden.insert(*n);
    else if (!change.w.hidden.erase(*n))
        return fail(ctx.error, QStringLiteral("第%1个窗口没有隐藏").arg(*n));
    return change.done();
}

bool arrangeStep(StepContext &ctx)
{
    // arrange tiled|horizontal|vertical|cascade [active]
    if (!ctx.needs(1)) return false;
    const QStringList &words = ctx.words;
    if (!BookWindows::arrangements().contains(words[1]))
        return fail(ctx.error, QStringLiteral("排列方式只能是 tiled、horizontal、vertical 或 cascade"));
    if (words.size() > 3 || (words.size() == 3 && words[2] != QLatin1String("active")))
        return fail(ctx.error, QStringLiteral("“%1”应为 active").arg(words.value(2)));
    Windows change{ctx};
    change.w.arrange = words[1];
    change.w.activeOnly = words.size() == 3;
    return change.done();
}

bool compareStep(StepContext &ctx)
{
    // compare NAME | compare off: 并排比较 with another open book.
    if (!ctx.needs(1)) return false;
    const QString other = ctx.words.mid(1).join(u' ');
    Windows change{ctx};
    change.w.compare = other == QLatin1String("off") ? QString() : other;
    return change.done();
}

bool recentStep(StepContext &ctx)
{
    // recent PATH: a recently used file (a task's start; the oldest first).
    if (!ctx.needs(1)) return false;
    const auto path = FileStore::normalise(ctx.words[1]);
    if (!path || FileStore::nameOf(*path).isEmpty())
        return fail(ctx.error, QStringLiteral("文件名“%1”无效").arg(ctx.words[1]));
    const StoredFile *file = ctx.book.disk().find(*path);
    ctx.book.disk().addRecent(file ? file->path : *path);
    return true;
}

} // namespace velmora::formula::steps

namespace velmora::formula {

bool placeSheet(Workbook &book, const Worksheet &sheet, int position, QString *error)
{
    if (position < 0 || position > book.sheetCount())
        return steps::fail(error, QStringLiteral("位置“%1”有误").arg(position + 1));
    Worksheet placed = sheet;
    placed.grouped = false;
    placed.hidden = false;
    // A name the book has already gets " (2)", as a copy's does.
    for (int n = 2; book.indexOf(placed.name) >= 0; ++n)
        placed.name = QStringLiteral("%1 (%2)").arg(sheet.name).arg(n);
    QString line;
    QStringList words;
    steps::StepContext ctx{book, line, words, error};
    ctx.sheets().insert(ctx.sheets().begin() + position, std::move(placed));
    ctx.active() = position;
    // The copy's formulas look up in this book from now on.
    Workbook relinked = book;
    book = std::move(relinked);
    return true;
}

Workbook bookOfSheet(const Worksheet &sheet)
{
    Workbook book;
    placeSheet(book, sheet, 0, nullptr);
    // Only the sheet: the new book's own three go.
    QString line;
    QStringList words;
    steps::StepContext ctx{book, line, words, nullptr};
    ctx.sheets().erase(ctx.sheets().begin() + 1, ctx.sheets().end());
    ctx.sheets().front().name = sheet.name;
    ctx.active() = 0;
    Workbook relinked = book;
    return relinked;
}

} // namespace velmora::formula
