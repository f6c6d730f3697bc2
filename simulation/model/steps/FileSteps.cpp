// 文件: the question's folders and files (declared by a task's start), and
// the book saved into them (另存为, 保存) with its 属性.
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

// "a\nb\tc" in a step: \n a line break, \t a tab, \\ a backslash.
QString unescape(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u't' || next == u'\\') {
                out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<QString> pathArg(StepContext &ctx, int i)
{
    const auto p = FileStore::normalise(ctx.words.value(i));
    if (!p || FileStore::nameOf(*p).isEmpty()) {
        fail(ctx.error, QStringLiteral("文件名“%1”无效").arg(ctx.words.value(i)));
        return std::nullopt;
    }
    return p;
}

// The active sheet's cells as text, one line a row: tabs or commas between
// the values as they are shown (文本文件(制表符分隔), CSV).
QString sheetText(const Worksheet &ws, bool csv)
{
    int lastRow = -1;
    int lastColumn = -1;
    for (CellRef r : ws.cells.usedCells()) {
        lastRow = std::max(lastRow, r.row);
        lastColumn = std::max(lastColumn, r.column);
    }
    QStringList lines;
    for (int row = 0; row <= lastRow; ++row) {
        QStringList fields;
        for (int column = 0; column <= lastColumn; ++column) {
            const CellRef at{row, column};
            QString shown = displayValue(ws.cells.value(at), ws.format(at).numberFormat);
            if (csv && (shown.contains(u',') || shown.contains(u'"') || shown.contains(u'\n')))
                shown = u'"' + QString(shown).replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
            fields << shown;
        }
        lines << fields.join(csv ? u',' : u'\t');
    }
    return lines.join(u'\n');
}

// Writes the book to `path` as `options` say; the book then carries that name.
bool saveBook(StepContext &ctx, const QString &path, const SaveOptions &options)
{
    Workbook &book = ctx.book;
    StoredFile file;
    file.path = path;
    file.options = options;
    if (options.type == QLatin1String("txt") || options.type == QLatin1String("csv")) {
        file.kind = StoredFile::Kind::Text;
        file.text = sheetText(book.current(), options.type == QLatin1String("csv"));
    } else {
        auto saved = std::make_shared<Workbook>(book);
        // The copy on the disk is the book alone, not the disk it lies on.
        saved->disk() = FileStore();
        BookFile savedFile = book.file();
        savedFile.path = path;
        savedFile.options = options;
        saved->setFile(savedFile);
        file.book = std::move(saved);
    }
    // 生成备份文件: the version on the disk becomes "备份属于 NAME.xlk" beside it.
    const StoredFile *before = book.disk().find(path);
    std::optional<StoredFile> backup;
    if (options.backup && before && before->kind == StoredFile::Kind::Workbook) {
        backup = *before;
        backup->path = FileStore::folderOf(before->path) + u'\\' + backupName(FileStore::nameOf(before->path));
        backup->options.type = QStringLiteral("xlk");
    }
    if (!book.disk().write(std::move(file), ctx.error))
        return false;
    if (backup)
        book.disk().write(std::move(*backup), nullptr);
    BookFile now = book.file();
    now.path = book.disk().find(path)->path;
    now.options = options;
    now.readOnly = false;
    book.setFile(now);
    book.disk().addRecent(now.path);
    return true;
}

} // namespace

bool folderStep(StepContext &ctx)
{
    // folder D:\成绩
    if (!ctx.needs(1)) return false;
    return ctx.book.disk().addFolder(ctx.words[1], ctx.error);
}

bool fileStep(StepContext &ctx)
{
    // file PATH workbook [password=…] [modify=…] [readonly=1] [type=…]
    // file PATH text "…"      file PATH picture #rrggbb 64x48
    const QStringList &w = ctx.words;
    if (!ctx.needs(2)) return false;
    const auto path = pathArg(ctx, 1);
    if (!path) return false;
    StoredFile file;
    file.path = *path;
    if (w[2] == QLatin1String("workbook")) {
        for (int i = 3; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            if (eq <= 0 || !file.options.set(w[i].left(eq), w[i].mid(eq + 1), ctx.error))
                return eq <= 0 ? fail(ctx.error, QStringLiteral("“%1”应为 键=值").arg(w[i])) : false;
        }
        if (file.options.type == QLatin1String("txt") || file.options.type == QLatin1String("csv"))
            return fail(ctx.error, QStringLiteral("文本文件用 file … text 声明"));
        auto book = std::make_shared<Workbook>();
        BookFile own;
        own.path = *path;
        own.options = file.options;
        book->setFile(own);
        file.book = std::move(book);
    } else if (w[2] == QLatin1String("text")) {
        file.kind = StoredFile::Kind::Text;
        file.options.type = QStringLiteral("text");
        file.text = unescape(w.mid(3).join(u' '));
    } else if (w[2] == QLatin1String("picture")) {
        if (!ctx.needs(4)) return false;
        file.kind = StoredFile::Kind::Picture;
        const QStringList size = w[4].split(u'x');
        bool okW = false;
        bool okH = false;
        file.width = size.value(0).toInt(&okW);
        file.height = size.size() == 2 ? size[1].toInt(&okH) : 0;
        if (!isColour(w[3].toLower()))
            return fail(ctx.error, QStringLiteral("颜色“%1”有误").arg(w[3]));
        if (!okW || !okH || file.width < 1 || file.height < 1 || file.width > 4000 || file.height > 4000)
            return fail(ctx.error, QStringLiteral("图片大小“%1”有误").arg(w[4]));
        file.colour = w[3].toLower();
    } else {
        return fail(ctx.error, QStringLiteral("文件只能是 workbook、text 或 picture"));
    }
    return ctx.book.disk().write(std::move(file), ctx.error);
}

bool inFileStep(StepContext &ctx)
{
    // infile PATH <step>: a step run on the workbook a file holds (to fill a placed file).
    const QStringList &w = ctx.words;
    if (!ctx.needs(2)) return false;
    const auto path = pathArg(ctx, 1);
    if (!path) return false;
    const StoredFile *found = ctx.book.disk().find(*path);
    if (!found || found->kind != StoredFile::Kind::Workbook || !found->book)
        return fail(ctx.error, QStringLiteral("找不到工作簿文件“%1”").arg(*path));
    if (w[2] == QLatin1String("infile"))
        return fail(ctx.error, QStringLiteral("文件里的工作簿没有文件"));
    QStringList rest;
    for (int i = 2; i < w.size(); ++i)
        rest << quoteWord(w[i]);
    Workbook book = *found->book;
    if (!book.run(rest.join(u' '), ctx.error))
        return false;
    StoredFile file = *found;
    file.book = std::make_shared<Workbook>(std::move(book));
    return ctx.book.disk().write(std::move(file), ctx.error);
}

bool saveAsStep(StepContext &ctx)
{
    // saveas PATH [type=…] [password=…] [modify=…] [readonly=1] [backup=1]
    //             [sheet=N] [title=…] [replace]
    const QStringList &w = ctx.words;
    if (!ctx.needs(1)) return false;
    auto path = pathArg(ctx, 1);
    if (!path) return false;
    SaveOptions options;
    bool replace = false;
    for (int i = 2; i < w.size(); ++i) {
        if (w[i] == QLatin1String("replace")) {
            replace = true;
            continue;
        }
        const qsizetype eq = w[i].indexOf(u'=');
        if (eq <= 0)
            return fail(ctx.error, QStringLiteral("“%1”应为 键=值").arg(w[i]));
        if (!options.set(w[i].left(eq), w[i].mid(eq + 1), ctx.error))
            return false;
    }
    if (options.sheet > ctx.book.sheetCount())
        return fail(ctx.error, QStringLiteral("没有第%1张工作表").arg(options.sheet));
    // A name without an extension gets the type's, as the dialog gives it.
    if (!FileStore::nameOf(*path).contains(u'.'))
        *path += u'.' + SaveOptions::extension(options.type);
    if (ctx.book.file().readOnly && ctx.book.file().path.compare(*path, Qt::CaseInsensitive) == 0)
        return fail(ctx.error, readOnlySaveMessage(FileStore::nameOf(ctx.book.file().path)));
    if (ctx.book.disk().find(*path) && !replace)
        return fail(ctx.error, QStringLiteral("“%1”已经存在。是否要替换它？").arg(*path));
    return saveBook(ctx, *path, options);
}

bool saveStep(StepContext &ctx)
{
    // save: 保存 to the file the book came from, as it was saved.
    const BookFile file = ctx.book.file();
    if (file.path.isEmpty())
        return fail(ctx.error, QStringLiteral("工作簿还没有保存过，请用另存为"));
    if (file.readOnly)
        return fail(ctx.error, readOnlySaveMessage(FileStore::nameOf(file.path)));
    return saveBook(ctx, file.path, file.options);
}

bool securityStep(StepContext &ctx)
{
    // security [password=…] [modify=…] [readonly=0|1]: 选项→安全性, used by the next save.
    const QStringList &w = ctx.words;
    BookFile file = ctx.book.file();
    for (int i = 1; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString key = w[i].left(eq);
        if (eq <= 0 || (key != QLatin1String("password") && key != QLatin1String("modify") && key != QLatin1String("readonly")))
            return fail(ctx.error, QStringLiteral("“%1”应为 password=、modify= 或 readonly=").arg(w[i]));
        if (!file.options.set(key, w[i].mid(eq + 1), ctx.error))
            return false;
    }
    ctx.book.setFile(file);
    return true;
}

bool shareStep(StepContext &ctx)
{
    // share on|off: 工具→共享工作簿's 允许多用户同时编辑; the book is saved at once.
    if (!ctx.needs(1)) return false;
    const QString &on = ctx.words[1];
    if (on != QLatin1String("on") && on != QLatin1String("off"))
        return fail(ctx.error, QStringLiteral("共享只能打开（on）或关闭（off）"));
    BookFile file = ctx.book.file();
    if (file.path.isEmpty())
        return fail(ctx.error, QStringLiteral("工作簿还没有保存过，请先保存"));
    if (file.readOnly)
        return fail(ctx.error, readOnlySaveMessage(FileStore::nameOf(file.path)));
    file.shared = on == QLatin1String("on");
    ctx.book.setFile(file);
    return saveBook(ctx, file.path, file.options);
}

bool propertyStep(StepContext &ctx)
{
    // property 标题 "…": 文件→属性's 摘要 (an empty text clears it).
    const QStringList &w = ctx.words;
    if (!ctx.needs(1)) return false;
    if (!propertyNames().contains(w[1]))
        return fail(ctx.error, QStringLiteral("属性没有“%1”").arg(w[1]));
    BookFile file = ctx.book.file();
    const QString value = w.mid(2).join(u' ');
    if (value.isEmpty())
        file.properties.erase(w[1]);
    else
        file.properties[w[1]] = value;
    ctx.book.setFile(file);
    return true;
}

} // namespace velmora::formula::steps
