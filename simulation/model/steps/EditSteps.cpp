// 编辑's fills, 序列, 选择性粘贴, 清除→批注 and 工作组: what the 编辑 menu
// sends beside plain copying and typing.
#include "Find.h"
#include "Input.h"
#include "Steps.h"

#include <QDate>
#include <cmath>
#include <set>

namespace velmora::formula::steps {

namespace {

QString numberInput(double v)
{
    return QString::number(v, 'g', 15);
}

// A cell's entry as it goes `byRows`, `byColumns` away: relative references move along.
QString movedInput(const Worksheet &ws, CellRef src, int byRows, int byColumns)
{
    const QString input = ws.cells.input(src);
    if (!ws.cells.isFormula(src))
        return input;
    return rewriteReferences(input, [=](CellRef at, bool absRow, bool absColumn) -> std::optional<CellRef> {
        return CellRef{absRow ? at.row : at.row + byRows, absColumn ? at.column : at.column + byColumns};
    });
}

void setFormat(Worksheet &ws, CellRef at, const CellFormat &format)
{
    // Kept as the cell's own where its row or column would show another.
    ws.setFormat(at, format);
}

// "key=value" words from `first` on; false with why for a word without '='.
bool keyValues(StepContext &ctx, int first, std::map<QString, QString> *out)
{
    for (int i = first; i < ctx.words.size(); ++i) {
        const qsizetype eq = ctx.words[i].indexOf(u'=');
        if (eq <= 0)
            return fail(ctx.error, QStringLiteral("“%1”应写作 名称=值").arg(ctx.words[i]));
        (*out)[ctx.words[i].left(eq)] = ctx.words[i].mid(eq + 1);
    }
    return true;
}

// "Sheet2!B2:C4", "'一 月'!B2" or a range of the active sheet; the sheet's index through `sheet`.
std::optional<Range> sheetRange(StepContext &ctx, const QString &text, int *sheet)
{
    *sheet = ctx.active();
    QString cells = text;
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang > 0) {
        QString name = text.left(bang);
        if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        *sheet = ctx.book.indexOf(name);
        if (*sheet < 0)
            return std::nullopt;
        cells = text.mid(bang + 1);
    }
    const auto r = parseRange(cells);
    if (!r || !ctx.sheets()[size_t(*sheet)].cells.contains(r->last))
        return std::nullopt;
    return r;
}

// The date of a serial as an entry the sheet reads back as that date.
QString dateInput(double serial)
{
    int y = 0, m = 0, d = 0;
    serialToDate(qint64(std::floor(serial)), &y, &m, &d);
    return QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d);
}

// One step of a date series from `serial` in `unit`.
double nextDate(double serial, const QString &unit, double step, int index, double first)
{
    if (unit == QLatin1String("weekday")) {
        // Whole working days: Saturdays and Sundays are passed over.
        double s = serial;
        for (int moved = 0; moved < int(std::abs(step));) {
            s += step > 0 ? 1 : -1;
            const int weekday = int(std::fmod(std::fmod(s, 7) + 7, 7)); // 1 Sunday … 0 Saturday
            if (weekday != 0 && weekday != 1)
                ++moved;
        }
        return s;
    }
    if (unit == QLatin1String("month") || unit == QLatin1String("year")) {
        // Counted from the first date, so 1-31 goes 2-28, 3-31.
        int y = 0, m = 0, d = 0;
        serialToDate(qint64(first), &y, &m, &d);
        const int months = int(step) * index * (unit == QLatin1String("year") ? 12 : 1);
        const QDate date = QDate(y, m, 1).addMonths(months);
        const int day = std::min(d, date.daysInMonth());
        return dateSerial(date.year(), date.month(), day);
    }
    return serial + step;
}

// Least squares through (0, ys[0]), (1, ys[1]) …: the line's value at x.
double linearFit(const std::vector<double> &ys, double x)
{
    const double n = double(ys.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        sx += double(i);
        sy += ys[i];
        sxx += double(i) * double(i);
        sxy += double(i) * ys[i];
    }
    const double d = n * sxx - sx * sx;
    const double slope = d == 0 ? 0 : (n * sxy - sx * sy) / d;
    return (sy - slope * sx) / n + slope * x;
}

const QStringList &groupSteps()
{
    // What a 工作组 does to each of its sheets: entries, formats, rows and columns.
    static const QStringList names{
        QStringLiteral("enter"),      QStringLiteral("clear"),      QStringLiteral("clearformats"), QStringLiteral("clearall"),
        QStringLiteral("format"),     QStringLiteral("borders"),    QStringLiteral("merge"),        QStringLiteral("unmerge"),
        QStringLiteral("rowheight"),  QStringLiteral("colwidth"),   QStringLiteral("hiderows"),     QStringLiteral("unhiderows"),
        QStringLiteral("hidecols"),   QStringLiteral("unhidecols"), QStringLiteral("insertrows"),   QStringLiteral("deleterows"),
        QStringLiteral("insertcols"), QStringLiteral("deletecols"), QStringLiteral("insertcells"),  QStringLiteral("deletecells"),
        QStringLiteral("fill"),       QStringLiteral("fillin"),     QStringLiteral("series"),       QStringLiteral("style"),
        QStringLiteral("clearcomments"), QStringLiteral("autofitcols"), QStringLiteral("autofitrows"), QStringLiteral("stdwidth")};
    return names;
}

} // namespace

bool fillInStep(StepContext &ctx)
{
    // fillin R down|up|right|left: 编辑→填充 向下 (Ctrl+D), 向上, 向右 (Ctrl+R), 向左:
    // the block's first row (column) copied over the rest; a single row
    // (column) takes the one beyond it.
    if (!ctx.needs(2)) return false;
    auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    const QString &way = ctx.words[2];
    const bool down = way == QLatin1String("down"), up = way == QLatin1String("up");
    const bool right = way == QLatin1String("right"), left = way == QLatin1String("left");
    if (!down && !up && !right && !left)
        return fail(ctx.error, QStringLiteral("填充方向只能是 down、up、right 或 left"));
    Worksheet &ws = ctx.sheet();
    const bool vertical = down || up;
    Range target = *r;
    int sourceLine = 0;
    if (vertical) {
        if (r->rows() == 1) {
            sourceLine = down ? r->first.row - 1 : r->first.row + 1;
        } else {
            sourceLine = down ? r->first.row : r->last.row;
            (down ? target.first.row : target.last.row) += down ? 1 : -1;
        }
        if (sourceLine < 0 || sourceLine >= ws.cells.rowCount())
            return fail(ctx.error, QStringLiteral("没有可填充的单元格"));
    } else {
        if (r->columns() == 1) {
            sourceLine = right ? r->first.column - 1 : r->first.column + 1;
        } else {
            sourceLine = right ? r->first.column : r->last.column;
            (right ? target.first.column : target.last.column) += right ? 1 : -1;
        }
        if (sourceLine < 0 || sourceLine >= ws.cells.columnCount())
            return fail(ctx.error, QStringLiteral("没有可填充的单元格"));
    }
    for (int row = target.first.row; row <= target.last.row; ++row) {
        for (int col = target.first.column; col <= target.last.column; ++col) {
            const CellRef src = vertical ? CellRef{sourceLine, col} : CellRef{row, sourceLine};
            const CellRef dst{row, col};
            ws.cells.setInput(dst, movedInput(ws, src, dst.row - src.row, dst.column - src.column));
            setFormat(ws, dst, ws.format(src));
        }
    }
    return true;
}

bool fillSheetsStep(StepContext &ctx)
{
    // fillsheets R all|contents|formats: 填充→至同组工作表, the active sheet's
    // cells of R copied to the same cells of every other sheet of the group.
    if (!ctx.needs(2)) return false;
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    const QString &how = ctx.words[2];
    if (how != QLatin1String("all") && how != QLatin1String("contents") && how != QLatin1String("formats"))
        return fail(ctx.error, QStringLiteral("填充方式只能是 all、contents 或 formats"));
    const int home = ctx.active();
    bool any = false;
    for (int i = 0; i < int(ctx.sheets().size()); ++i) {
        Worksheet &other = ctx.sheets()[size_t(i)];
        if (i == home || !other.grouped || other.chartSheet)
            continue;
        any = true;
        const Worksheet &ws = ctx.sheets()[size_t(home)];
        for (int row = r->first.row; row <= r->last.row; ++row) {
            for (int col = r->first.column; col <= r->last.column; ++col) {
                const CellRef at{row, col};
                if (how != QLatin1String("formats"))
                    other.cells.setInput(at, ws.cells.input(at));
                if (how != QLatin1String("contents"))
                    setFormat(other, at, ws.format(at));
            }
        }
    }
    if (!any)
        return fail(ctx.error, QStringLiteral("请先选定多个工作表组成工作组"));
    return true;
}

bool seriesDialogStep(StepContext &ctx)
{
    // series R START STEP: numbers from START through the range (the older form).
    if (ctx.words.size() > 2 && parseNumber(ctx.words[2]))
        return seriesStep(ctx);
    // series R [rows|cols] type=linear|growth|date|auto step=N stop=N unit=day|weekday|month|year trend=1:
    // 编辑→填充→序列 over the selection. Each row (column) goes on from the
    // entries at its start; with 终止值 it ends there, the cells after it untouched.
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    int first = 2;
    bool byRows = r->columns() > r->rows();
    if (ctx.words.size() > 2 && (ctx.words[2] == QLatin1String("rows") || ctx.words[2] == QLatin1String("cols"))) {
        byRows = ctx.words[2] == QLatin1String("rows");
        first = 3;
    }
    std::map<QString, QString> opts;
    if (!keyValues(ctx, first, &opts)) return false;
    for (const auto &[key, value] : opts) {
        if (!QStringList{QStringLiteral("type"), QStringLiteral("step"), QStringLiteral("stop"), QStringLiteral("unit"), QStringLiteral("trend")}
                 .contains(key))
            return fail(ctx.error, QStringLiteral("序列没有“%1”这一项").arg(key));
    }
    const QString type = opts.count(QStringLiteral("type")) ? opts[QStringLiteral("type")] : QStringLiteral("linear");
    const QString unit = opts.count(QStringLiteral("unit")) ? opts[QStringLiteral("unit")] : QStringLiteral("day");
    const bool trend = opts[QStringLiteral("trend")] == QLatin1String("1");
    if (!QStringList{QStringLiteral("linear"), QStringLiteral("growth"), QStringLiteral("date"), QStringLiteral("auto")}.contains(type))
        return fail(ctx.error, QStringLiteral("序列类型只能是 linear、growth、date 或 auto"));
    if (!QStringList{QStringLiteral("day"), QStringLiteral("weekday"), QStringLiteral("month"), QStringLiteral("year")}.contains(unit))
        return fail(ctx.error, QStringLiteral("日期单位只能是 day、weekday、month 或 year"));
    const QString stepText = opts.count(QStringLiteral("step")) ? opts[QStringLiteral("step")] : QStringLiteral("1");
    const auto step = parseNumber(stepText);
    if (!step) return fail(ctx.error, QStringLiteral("步长值“%1”不是数字").arg(stepText));
    std::optional<double> stop;
    if (opts.count(QStringLiteral("stop")) && !opts[QStringLiteral("stop")].isEmpty()) {
        // 终止值 of a date series may be typed as a date.
        const QString &s = opts[QStringLiteral("stop")];
        stop = parseNumber(s);
        if (!stop) {
            if (const auto typed = readTypedNumber(s))
                stop = typed->value;
        }
        if (!stop) return fail(ctx.error, QStringLiteral("终止值“%1”不是数字").arg(s));
    }
    Worksheet &ws = ctx.sheet();
    const int lines = byRows ? r->rows() : r->columns();
    const int length = byRows ? r->columns() : r->rows();
    auto cellAt = [&](int line, int k) {
        return byRows ? CellRef{r->first.row + line, r->first.column + k} : CellRef{r->first.row + k, r->first.column + line};
    };
    if (type == QLatin1String("auto")) {
        // As the fill handle continues the entries at each line's start.
        for (int line = 0; line < lines; ++line) {
            int filled = 0;
            while (filled < length && !ws.cells.input(cellAt(line, filled)).isEmpty())
                ++filled;
            if (filled == 0 || filled == length)
                continue;
            const QStringList words{QStringLiteral("fill"), rangeName(Range{cellAt(line, 0), cellAt(line, filled - 1)}),
                                    rangeName(Range{cellAt(line, 0), cellAt(line, length - 1)}), QStringLiteral("series")};
            StepContext fill{ctx.book, ctx.line, words, ctx.error};
            if (!fillStep(fill))
                return false;
        }
        return true;
    }
    for (int line = 0; line < lines; ++line) {
        const CellRef start = cellAt(line, 0);
        const Value v = ws.cells.value(start);
        if (!v.isNumber())
            continue; // nothing to go on from
        // 预测趋势 fits the line's leading numbers and replaces them too.
        std::vector<double> known;
        if (trend) {
            for (int k = 0; k < length && ws.cells.value(cellAt(line, k)).isNumber(); ++k)
                known.push_back(ws.cells.value(cellAt(line, k)).toDouble());
        }
        const CellFormat format = ws.format(start);
        const double first = v.toDouble();
        double value = first;
        for (int k = trend ? 0 : 1; k < length; ++k) {
            if (trend && type == QLatin1String("linear")) {
                value = linearFit(known, k);
            } else if (trend && type == QLatin1String("growth")) {
                std::vector<double> logs;
                for (double y : known) {
                    if (y <= 0)
                        return fail(ctx.error, QStringLiteral("等比序列的预测趋势需要正数"));
                    logs.push_back(std::log(y));
                }
                value = std::exp(linearFit(logs, k));
            } else if (type == QLatin1String("growth")) {
                value = value * *step;
            } else if (type == QLatin1String("date")) {
                value = nextDate(value, unit, *step, k, first);
            } else {
                value = value + *step;
            }
            if (stop && ((*step >= 0 || trend) ? value > *stop + 1e-9 : value < *stop - 1e-9))
                break;
            const CellRef at = cellAt(line, k);
            const bool date = type == QLatin1String("date") || readTypedNumber(ws.cells.input(start)).value_or(TypedNumber{}).entry.contains(u'-');
            ws.cells.setInput(at, date && !trend ? dateInput(value) : numberInput(value));
            if (k > 0)
                setFormat(ws, at, format);
        }
    }
    return true;
}

bool pasteSpecialStep(StepContext &ctx)
{
    // pastespecial SOURCE DEST paste=… op=… skipblanks=1 transpose=1 link=1: 选择性粘贴
    // of the copied block (on any sheet) to DEST's first cell.
    if (!ctx.needs(2)) return false;
    int sourceSheet = 0;
    const auto from = sheetRange(ctx, ctx.words[1], &sourceSheet);
    if (!from) return ctx.badRange(1);
    const auto to = ctx.range(2);
    if (!to) return ctx.badRange(2);
    std::map<QString, QString> opts;
    if (!keyValues(ctx, 3, &opts)) return false;
    static const QStringList pastes{QStringLiteral("all"),      QStringLiteral("formulas"),   QStringLiteral("values"),
                                    QStringLiteral("formats"),  QStringLiteral("comments"),   QStringLiteral("validation"),
                                    QStringLiteral("noborders"), QStringLiteral("widths"),    QStringLiteral("formulasnumbers"),
                                    QStringLiteral("valuesnumbers")};
    static const QStringList ops{QStringLiteral("none"), QStringLiteral("add"), QStringLiteral("subtract"), QStringLiteral("multiply"),
                                 QStringLiteral("divide")};
    for (const auto &[key, value] : opts) {
        if (!QStringList{QStringLiteral("paste"), QStringLiteral("op"), QStringLiteral("skipblanks"), QStringLiteral("transpose"),
                         QStringLiteral("link")}
                 .contains(key))
            return fail(ctx.error, QStringLiteral("选择性粘贴没有“%1”这一项").arg(key));
    }
    const QString paste = opts.count(QStringLiteral("paste")) ? opts[QStringLiteral("paste")] : QStringLiteral("all");
    const QString op = opts.count(QStringLiteral("op")) ? opts[QStringLiteral("op")] : QStringLiteral("none");
    if (!pastes.contains(paste)) return fail(ctx.error, QStringLiteral("未知的粘贴方式“%1”").arg(paste));
    if (!ops.contains(op)) return fail(ctx.error, QStringLiteral("未知的运算“%1”").arg(op));
    const bool skipBlanks = opts[QStringLiteral("skipblanks")] == QLatin1String("1");
    const bool transpose = opts[QStringLiteral("transpose")] == QLatin1String("1");
    const bool link = opts[QStringLiteral("link")] == QLatin1String("1");
    const int home = ctx.active();
    Worksheet &ws = ctx.sheet();
    // A copy: the source may be the same cells the paste changes.
    const Worksheet src = ctx.sheets()[size_t(sourceSheet)];
    // A target that holds the block a whole number of times gets it in every place.
    const int tileRows = transpose ? from->columns() : from->rows();
    const int tileColumns = transpose ? from->rows() : from->columns();
    const int downs = to->rows() % tileRows == 0 ? to->rows() / tileRows : 1;
    const int acrosses = to->columns() % tileColumns == 0 ? to->columns() / tileColumns : 1;
    CellRef origin = to->first;
    auto destOf = [&](CellRef s) {
        const int dr = s.row - from->first.row, dc = s.column - from->first.column;
        return transpose ? CellRef{origin.row + dc, origin.column + dr} : CellRef{origin.row + dr, origin.column + dc};
    };
    if (!ws.cells.contains(destOf(from->last)) || !ws.cells.contains(destOf(CellRef{from->last.row, from->first.column}))
        || !ws.cells.contains(destOf(CellRef{from->first.row, from->last.column})))
        return fail(ctx.error, QStringLiteral("粘贴区域超出工作表"));
    if (paste == QLatin1String("widths")) {
        for (int col = from->first.column; col <= from->last.column; ++col) {
            const int dst = destOf(CellRef{from->first.row, col}).column;
            const auto width = src.columnWidths.find(col);
            if (width == src.columnWidths.end())
                ws.columnWidths.erase(dst);
            else
                ws.columnWidths[dst] = width->second;
        }
        return true;
    }
    if (paste == QLatin1String("validation")) {
        // The rules over the copied cells, each over the cells they land on.
        for (const Validation &v : src.validations) {
            const int top = std::max(v.range.first.row, from->first.row), bottom = std::min(v.range.last.row, from->last.row);
            const int leftCol = std::max(v.range.first.column, from->first.column), rightCol = std::min(v.range.last.column, from->last.column);
            if (top > bottom || leftCol > rightCol)
                continue;
            Validation moved = v;
            const CellRef a = destOf(CellRef{top, leftCol}), b = destOf(CellRef{bottom, rightCol});
            moved.range = Range{CellRef{std::min(a.row, b.row), std::min(a.column, b.column)},
                                CellRef{std::max(a.row, b.row), std::max(a.column, b.column)}};
            ws.validations.push_back(moved);
        }
        return true;
    }
    const QString sheetPrefix = sourceSheet == home ? QString()
                                                    : QLatin1Char('\'') + QString(src.name).replace(QStringLiteral("'"), QStringLiteral("''")) + QStringLiteral("'!");
    // Whole columns or rows: their own format goes to the lines they land on,
    // and only the cells that hold something on either side are visited.
    const bool wholeColumns = !transpose && !link && from->first.row == 0 && from->last.row == kMaxRows - 1;
    const bool wholeRows = !transpose && !link && from->first.column == 0 && from->last.column == kMaxColumns - 1;
    const bool lineFormats = paste == QLatin1String("all") || paste == QLatin1String("formats") || paste == QLatin1String("noborders");
    for (int tile = 0; tile < downs * acrosses; ++tile) {
        origin = CellRef{to->first.row + tile / acrosses * tileRows, to->first.column + tile % acrosses * tileColumns};
        std::vector<CellRef> sources;
        if (wholeColumns || wholeRows) {
            std::set<CellRef> held;
            const CellRef last = destOf(from->last);
            const Range target{origin, last};
            for (CellRef at : src.cells.usedCellsIn(from->first, from->last))
                held.insert(at);
            for (const auto &[at, f] : src.formats)
                if (from->contains(at)) held.insert(at);
            const CellRef back{from->first.row - origin.row, from->first.column - origin.column};
            for (CellRef at : ws.cells.usedCellsIn(origin, last))
                held.insert(CellRef{at.row + back.row, at.column + back.column});
            for (const auto &[at, f] : ws.formats)
                if (target.contains(at)) held.insert(CellRef{at.row + back.row, at.column + back.column});
            sources.assign(held.begin(), held.end());
            if (lineFormats) {
                auto carry = [&](const std::map<int, CellFormat> &from_, std::map<int, CellFormat> &to_, int first, int lastLine, int target_) {
                    for (int line = first; line <= lastLine; ++line) {
                        const int dst = target_ + line - first;
                        const auto was = to_.find(dst);
                        const CellFormat old = was == to_.end() ? CellFormat{} : was->second;
                        const auto it = from_.find(line);
                        CellFormat f = it == from_.end() ? CellFormat{} : it->second;
                        if (paste == QLatin1String("noborders")) {
                            f.border = old.border;
                            f.borderLeft = old.borderLeft;
                            f.borderRight = old.borderRight;
                            f.borderTop = old.borderTop;
                            f.borderBottom = old.borderBottom;
                            f.diagonalDown = old.diagonalDown;
                            f.diagonalUp = old.diagonalUp;
                        }
                        if (f.isDefault())
                            to_.erase(dst);
                        else
                            to_[dst] = f;
                    }
                };
                if (wholeColumns)
                    carry(src.columnFormats, ws.columnFormats, from->first.column, from->last.column, origin.column);
                if (wholeRows)
                    carry(src.rowFormats, ws.rowFormats, from->first.row, from->last.row, origin.row);
            }
        } else {
            for (int row = from->first.row; row <= from->last.row; ++row)
                for (int col = from->first.column; col <= from->last.column; ++col)
                    sources.push_back(CellRef{row, col});
        }
        {
            for (const CellRef s : sources) {
                const CellRef d = destOf(s);
                const bool blank = src.cells.input(s).isEmpty();
                if (link) {
                    // 粘贴链接: one cell is anchored, a block's cells each point at theirs.
                    const bool single = from->first == from->last;
                    const QString ref = single ? QStringLiteral("$%1$%2").arg(columnName(s.column)).arg(s.row + 1) : cellName(s);
                    ws.cells.setInput(d, QLatin1Char('=') + sheetPrefix + ref);
                    continue;
                }
                if (skipBlanks && blank)
                    continue;
                const bool contents = paste != QLatin1String("formats") && paste != QLatin1String("comments");
                const bool formats = paste == QLatin1String("all") || paste == QLatin1String("formats") || paste == QLatin1String("noborders");
                const bool numberFormat = paste == QLatin1String("formulasnumbers") || paste == QLatin1String("valuesnumbers");
                const bool asValue = paste == QLatin1String("values") || paste == QLatin1String("valuesnumbers");
                if (contents) {
                    QString input = asValue || sourceSheet != home ? QString() : movedInput(src, s, d.row - s.row, d.column - s.column);
                    if (asValue || sourceSheet != home) {
                        if (src.cells.isFormula(s) && !asValue) {
                            input = src.cells.input(s); // from another sheet: refers to that sheet's cells as written
                        } else {
                            const Value v = src.cells.value(s);
                            input = src.cells.isFormula(s) ? (v.isNumber() ? numberInput(v.toDouble()) : v.display()) : src.cells.input(s);
                        }
                    }
                    if (op != QLatin1String("none")) {
                        // 运算: the copied value worked into what the cell holds (empty counts 0);
                        // text on either side stays as it was.
                        const Value sv = src.cells.value(s);
                        const Value dv = ws.cells.value(d);
                        const QString dInput = ws.cells.input(d);
                        if ((!sv.isNumber() && !sv.isEmpty()) || (!dv.isNumber() && !dv.isEmpty() && !ws.cells.isFormula(d))) {
                            if (dv.isEmpty() && !sv.isEmpty())
                                ws.cells.setInput(d, input);
                            continue;
                        }
                        const double a = dv.isNumber() ? dv.toDouble() : 0, b = sv.isNumber() ? sv.toDouble() : 0;
                        const QChar sign = op == QLatin1String("add") ? u'+' : op == QLatin1String("subtract") ? u'-' : op == QLatin1String("multiply") ? u'*' : u'/';
                        if (ws.cells.isFormula(d)) {
                            input = QStringLiteral("=(%1)%2%3").arg(dInput.mid(1), sign, numberInput(b));
                        } else if (sign == u'/' && b == 0) {
                            input = QStringLiteral("#DIV/0!");
                        } else {
                            const double result = sign == u'+' ? a + b : sign == u'-' ? a - b : sign == u'*' ? a * b : a / b;
                            input = numberInput(result);
                        }
                    }
                    ws.cells.setInput(d, input);
                }
                CellFormat f = ws.format(d);
                if (formats) {
                    f = src.format(s);
                    if (paste == QLatin1String("noborders")) {
                        const CellFormat old = ws.format(d);
                        f.border = old.border;
                        f.borderLeft = old.borderLeft;
                        f.borderRight = old.borderRight;
                        f.borderTop = old.borderTop;
                        f.borderBottom = old.borderBottom;
                        f.diagonalDown = old.diagonalDown;
                        f.diagonalUp = old.diagonalUp;
                    }
                } else if (numberFormat) {
                    f.numberFormat = src.format(s).numberFormat;
                }
                setFormat(ws, d, f);
                if (paste == QLatin1String("all") || paste == QLatin1String("comments") || paste == QLatin1String("noborders")) {
                    const auto note = src.comments.find(s);
                    if (note != src.comments.end())
                        ws.comments[d] = note->second;
                    else if (paste != QLatin1String("comments"))
                        ws.comments.erase(d);
                }
            }
        }
    }
    return true;
}

bool replaceAllStep(StepContext &ctx)
{
    // replaceall WHAT WITH workbook=1 matchcase=1 whole=1 width=1: 查找和替换's 全部替换
    // with its options (* and ? wildcards), in the entries as typed.
    if (!ctx.needs(2)) return false;
    FindOptions o;
    o.what = ctx.words[1];
    if (o.what.isEmpty()) return fail(ctx.error, QStringLiteral("查找内容为空"));
    std::map<QString, QString> opts;
    if (!keyValues(ctx, 3, &opts)) return false;
    for (const auto &[key, value] : opts) {
        const bool on = value == QLatin1String("1");
        if (key == QLatin1String("workbook")) o.workbook = on;
        else if (key == QLatin1String("matchcase")) o.matchCase = on;
        else if (key == QLatin1String("whole")) o.wholeCell = on;
        else if (key == QLatin1String("width")) o.matchWidth = on;
        else return fail(ctx.error, QStringLiteral("替换没有“%1”这一项").arg(key));
    }
    const std::vector<FoundCell> found = findAll(ctx.book, o);
    if (found.empty())
        return fail(ctx.error, QStringLiteral("找不到匹配项"));
    for (const FoundCell &f : found) {
        Sheet &cells = ctx.sheets()[size_t(f.sheet)].cells;
        cells.setInput(f.at, replaceMatches(cells.input(f.at), o, ctx.words[2]));
    }
    return true;
}

bool clearCommentsStep(StepContext &ctx)
{
    // clearcomments R: 编辑→清除→批注.
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    Worksheet &ws = ctx.sheet();
    for (auto it = ws.comments.begin(); it != ws.comments.end();)
        it = r->contains(it->first) ? ws.comments.erase(it) : std::next(it);
    return true;
}

bool groupStep(StepContext &ctx)
{
    // group 1,3 | group off: the sheets (by place) selected together with the active one.
    if (!ctx.needs(1)) return false;
    auto &sheets = ctx.sheets();
    for (Worksheet &ws : sheets)
        ws.grouped = false;
    if (ctx.words[1] == QLatin1String("off"))
        return true;
    std::set<int> chosen;
    for (const QString &part : ctx.words[1].split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int place = part.toInt(&ok);
        if (!ok || place < 1 || place > int(sheets.size()) || sheets[size_t(place - 1)].hidden)
            return fail(ctx.error, QStringLiteral("没有第“%1”个工作表").arg(part));
        chosen.insert(place - 1);
    }
    if (!chosen.count(ctx.active()))
        return fail(ctx.error, QStringLiteral("工作组必须包括当前工作表"));
    if (chosen.size() < 2)
        return true; // one sheet alone is no group
    for (int i : chosen)
        sheets[size_t(i)].grouped = true;
    return true;
}

bool spreadToGroup(StepContext &ctx, const StepKind &kind)
{
    const int home = ctx.active();
    if (!ctx.sheets()[size_t(home)].grouped || !groupSteps().contains(QLatin1String(kind.name)))
        return true;
    for (int i = 0; i < int(ctx.sheets().size()); ++i) {
        if (i == home || !ctx.sheets()[size_t(i)].grouped || ctx.sheets()[size_t(i)].chartSheet)
            continue;
        ctx.active() = i;
        StepContext other{ctx.book, ctx.line, ctx.words, ctx.error};
        const bool done = kind.handler(other);
        ctx.active() = home;
        if (!done)
            return false;
    }
    return true;
}

} // namespace velmora::formula::steps
