#include "Workbook.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::formula {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::optional<int> columnIndex(QStringView text)
{
    const auto ref = parseCellRef(QString(text.toString() + QLatin1Char('1')));
    if (!ref)
        return std::nullopt;
    return ref->column;
}

// "3", "3:5" (1-based rows) or "B", "B:D" (columns) -> 0-based inclusive span.
std::optional<std::pair<int, int>> parseSpan(const QString &text, bool columns)
{
    const QStringList parts = text.split(u':');
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    std::vector<int> at;
    for (QString p : parts) {
        p.remove(u'$');
        if (columns) {
            const auto c = columnIndex(p);
            if (!c)
                return std::nullopt;
            at.push_back(*c);
        } else {
            bool ok = false;
            const int r = p.toInt(&ok);
            if (!ok || r < 1)
                return std::nullopt;
            at.push_back(r - 1);
        }
    }
    const int a = at.front();
    const int b = at.back();
    return std::make_pair(std::min(a, b), std::max(a, b));
}

const QStringList kChartTypes{QStringLiteral("column"), QStringLiteral("bar"), QStringLiteral("line"),
                              QStringLiteral("pie"), QStringLiteral("area"), QStringLiteral("scatter")};
const QStringList kPapers{QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("Letter")};

bool isColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-f]{6}$"));
    return pattern.match(text).hasMatch();
}

// Whether a cell's value passes an auto filter criterion.
bool passes(const Value &value, const QString &criterion)
{
    static const QRegularExpression compare(QStringLiteral("^(>=|<=|<>|>|<|=)(.*)$"));
    const auto m = compare.match(criterion);
    const QString op = m.hasMatch() ? m.captured(1) : QStringLiteral("=");
    const QString operand = m.hasMatch() ? m.captured(2) : criterion;
    const auto number = parseNumber(operand);
    if (number && value.isNumber()) {
        const double v = value.toDouble();
        const double n = *number;
        if (op == QLatin1String(">=")) return v >= n;
        if (op == QLatin1String("<=")) return v <= n;
        if (op == QLatin1String(">")) return v > n;
        if (op == QLatin1String("<")) return v < n;
        if (op == QLatin1String("<>")) return v != n;
        return v == n;
    }
    const QString text = value.display();
    if (op == QLatin1String("<>"))
        return text != operand;
    if (op == QLatin1String("="))
        return text == operand;
    return false;
}

// Ascending order of two cell values: numbers, then text, then the rest; empty last.
int compareForSort(const Value &a, const Value &b)
{
    auto rank = [](const Value &v) { return v.isEmpty() ? 3 : v.isNumber() ? 0 : v.isText() ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.isNumber())
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    return a.display().compare(b.display());
}

QString rowKey(int row)
{
    return QString::number(row + 1);
}

// A formula's "OLD!A1" and "'OLD'!A1" written with the sheet's new name.
QString renameSheetIn(const QString &formula, const QString &oldName, const QString &newName)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]*$"));
    const QString written = plain.match(newName).hasMatch()
                                ? newName
                                : QLatin1Char('\'') + QString(newName).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
    QString out;
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula[i];
        if (c == u'"') {
            const qsizetype end = formula.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? formula.size() : end + 1;
            out += formula.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'\'') {
            QString name;
            qsizetype j = i + 1;
            while (j < formula.size()) {
                if (formula[j] == u'\'') {
                    if (j + 1 < formula.size() && formula[j + 1] == u'\'') {
                        name += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += formula[j++];
            }
            const bool renamed = j + 1 < formula.size() && formula[j + 1] == u'!' && name.compare(oldName, Qt::CaseInsensitive) == 0;
            out += renamed ? written : formula.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < formula.size() && (formula[j].isLetterOrNumber() || formula[j] == u'_' || formula[j] == u'.' || formula[j] == u'$'))
                ++j;
            const QString word = formula.mid(i, j - i);
            const bool renamed = j < formula.size() && formula[j] == u'!' && word.compare(oldName, Qt::CaseInsensitive) == 0;
            out += renamed ? written : word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The lists the fill handle continues (工具→选项→自定义序列 of a Chinese
// installation): 星期一 gives 星期二, 十二月 gives 一月.
const std::vector<QStringList> &fillLists()
{
    static const std::vector<QStringList> lists = {
        QStringLiteral("星期日 星期一 星期二 星期三 星期四 星期五 星期六").split(u' '),
        QStringLiteral("一月 二月 三月 四月 五月 六月 七月 八月 九月 十月 十一月 十二月").split(u' '),
        QStringLiteral("第一季 第二季 第三季 第四季").split(u' '),
        QStringLiteral("甲 乙 丙 丁 戊 己 庚 辛 壬 癸").split(u' '),
        QStringLiteral("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥").split(u' '),
    };
    return lists;
}

// Text holding a whole number ("第1组", "A-07"): its last number, with the
// text around it. A number alone is no such text.
struct NumberedText {
    QString before;
    qint64 number = 0;
    QString after;
    int width = 0; // "07" keeps two digits
    QString with(qint64 n) const
    {
        return before + QStringLiteral("%1").arg(std::max<qint64>(0, n), width, 10, QLatin1Char('0')) + after;
    }
};

std::optional<NumberedText> numberedText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*?)(\\d{1,15})(\\D*)$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()) || parseNumber(text))
        return std::nullopt;
    const QString digits = m.captured(2);
    return NumberedText{m.captured(1), digits.toLongLong(), m.captured(3), digits.startsWith(u'0') ? int(digits.size()) : 0};
}

// The straight line through (0, ys[0]) … (n-1, ys[n-1]) taken on to x:
// 1, 3 goes on 5, 7; 1, 2, 4 as Excel's trend does, 5.33….
double trend(const std::vector<double> &ys, int x)
{
    const int n = int(ys.size());
    double meanX = (n - 1) / 2.0, meanY = 0;
    for (double y : ys)
        meanY += y / n;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < n; ++i) {
        sxy += (i - meanX) * (ys[size_t(i)] - meanY);
        sxx += (i - meanX) * (i - meanX);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return meanY + slope * (x - meanX);
}

QString numberText(double value)
{
    // Sums of steps such as 0.1 leave noise in the last digits.
    return QString::number(value, 'g', 12);
}

// What the fill handle writes at place `m` (0-based, the source taking places
// 0 … n-1) of a line whose source entries, in the direction of the fill, are
// `inputs`; nullopt where the source's entry is copied (as a copy would, with
// its formula moved).
std::optional<QString> filledEntry(const QStringList &inputs, const std::vector<bool> &formulas, int m, bool series)
{
    const int n = int(inputs.size());
    bool numbers = true;
    for (int i = 0; i < n; ++i)
        numbers = numbers && !formulas[size_t(i)] && parseNumber(inputs[i]).has_value();
    if (numbers && (n >= 2 || series)) {
        std::vector<double> ys;
        for (const QString &t : inputs)
            ys.push_back(*parseNumber(t));
        if (n == 1)
            return numberText(ys[0] + m);
        return numberText(trend(ys, m));
    }
    if (n >= 2) {
        // 第1组, 第3组 go on 第5组.
        std::vector<double> ys;
        std::optional<NumberedText> first;
        for (int i = 0; i < n && int(ys.size()) == i; ++i) {
            const auto t = formulas[size_t(i)] ? std::nullopt : numberedText(inputs[i]);
            if (t && (i == 0 || (t->before == first->before && t->after == first->after))) {
                if (i == 0)
                    first = t;
                ys.push_back(double(t->number));
            }
        }
        if (int(ys.size()) == n)
            return first->with(qint64(std::llround(trend(ys, m))));
    }
    for (const QStringList &list : fillLists()) {
        std::vector<int> at;
        for (int i = 0; i < n && !formulas[size_t(i)]; ++i) {
            const int k = int(list.indexOf(inputs[i]));
            if (k < 0)
                break;
            at.push_back(k);
        }
        if (int(at.size()) != n)
            continue;
        const int size = int(list.size());
        const int step = n == 1 ? 1 : ((at[1] - at[0]) % size + size) % size;
        bool even = true;
        for (int i = 1; i < n; ++i)
            even = even && ((at[size_t(i)] - at[size_t(i) - 1]) % size + size) % size == step;
        if (!even)
            break;
        return list[int((qint64(at[0]) + qint64(step) * m) % size)];
    }
    const int source = m % n;
    if (formulas[size_t(source)])
        return std::nullopt;
    // Other text with a number counts up once a round: 第1名 gives 第2名.
    if (const auto t = numberedText(inputs[source]))
        return t->with(t->number + m / n);
    return inputs[source];
}

// The sheet named before the '!' at `bang`: a plain name or one in quotes ('' a quote).
QString sheetBefore(const QString &formula, qsizetype bang)
{
    qsizetype j = bang;
    if (j > 0 && formula[j - 1] == u'\'') {
        --j;
        while (j > 0) {
            --j;
            if (formula[j] == u'\'') {
                if (j > 0 && formula[j - 1] == u'\'') {
                    --j;
                    continue;
                }
                return formula.mid(j + 1, bang - j - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            }
        }
        return QString();
    }
    while (j > 0 && (formula[j - 1].isLetterOrNumber() || formula[j - 1] == u'_' || formula[j - 1] == u'.'))
        --j;
    return formula.mid(j, bang - j);
}

// Every cell reference of `formula` through `move`, with the sheet it names
// ("" when none; the second corner of "一月!B2:B7" names it too). `move`
// returns nullopt to leave a reference as it stands; a result whose inner
// value is nullopt makes it #REF!.
using ReferenceMove = std::function<std::optional<std::optional<CellRef>>(const QString &sheet, CellRef at, bool absRow, bool absColumn)>;

QString rewriteEachReference(const QString &formula, const ReferenceMove &move)
{
    static const QRegularExpression ref(QStringLiteral("(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]+)"));
    QString out;
    qsizetype i = 0;
    bool quoted = false;
    QString lastSheet;
    qsizetype lastEnd = -1;
    while (i < formula.size()) {
        const QChar c = formula[i];
        if (c == u'"') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        const bool startsWord = !quoted && (c.isLetter() || c == u'$')
                                && (i == 0 || !(formula[i - 1].isLetterOrNumber() || formula[i - 1] == u'_' || formula[i - 1] == u'.'));
        if (startsWord) {
            const auto m = ref.match(formula, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            const qsizetype end = m.hasMatch() ? m.capturedEnd() : -1;
            const bool followed = end >= 0 && end < formula.size() && (formula[end].isLetterOrNumber() || formula[end] == u'(' || formula[end] == u'_');
            const auto at = m.hasMatch() && !followed ? parseCellRef(QString(m.captured(2) + m.captured(4))) : std::nullopt;
            if (at) {
                QString sheet;
                if (i > 0 && formula[i - 1] == u'!')
                    sheet = sheetBefore(formula, i - 1);
                else if (i > 0 && formula[i - 1] == u':' && lastEnd == i - 1)
                    sheet = lastSheet;
                lastSheet = sheet;
                lastEnd = end;
                const auto to = move(sheet, *at, !m.captured(3).isEmpty(), !m.captured(1).isEmpty());
                if (!to)
                    out += formula.mid(i, end - i);
                else if (!*to || (*to)->row < 0 || (*to)->column < 0)
                    out += QStringLiteral("#REF!");
                else
                    out += m.captured(1) + columnName((*to)->column) + m.captured(3) + QString::number((*to)->row + 1);
                i = end;
                continue;
            }
            // A name or function: copied whole, so its tail is not read as a reference.
            qsizetype j = i;
            while (j < formula.size() && (formula[j].isLetterOrNumber() || formula[j] == u'_' || formula[j] == u'.' || formula[j] == u'$'))
                ++j;
            out += formula.mid(i, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

QString rewriteReferences(const QString &formula,
                          const std::function<std::optional<CellRef>(CellRef at, bool absRow, bool absColumn)> &move,
                          bool ownSheetOnly)
{
    return rewriteEachReference(formula, [&](const QString &sheet, CellRef at, bool absRow, bool absColumn)
                                -> std::optional<std::optional<CellRef>> {
        if (ownSheetOnly && !sheet.isEmpty())
            return std::nullopt;
        return move(at, absRow, absColumn);
    });
}

QString rewriteSheetReferences(const QString &formula, const QString &sheet,
                               const std::function<std::optional<CellRef>(CellRef at)> &move)
{
    return rewriteEachReference(formula, [&](const QString &named, CellRef at, bool, bool) -> std::optional<std::optional<CellRef>> {
        if (named.compare(sheet, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return move(at);
    });
}

std::optional<Range> parseRange(QStringView text)
{
    QString t = text.toString().trimmed();
    t.remove(u'$');
    const QStringList parts = t.split(u':');
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    const auto a = parseCellRef(parts.front());
    const auto b = parseCellRef(parts.back());
    if (!a || !b)
        return std::nullopt;
    return Range{CellRef{std::min(a->row, b->row), std::min(a->column, b->column)},
                 CellRef{std::max(a->row, b->row), std::max(a->column, b->column)}};
}

QString rangeName(const Range &range)
{
    if (range.first == range.last)
        return cellName(range.first);
    return cellName(range.first) + QLatin1Char(':') + cellName(range.last);
}

QString displayValue(const Value &value, const QString &format)
{
    if (!value.isNumber() || format.isEmpty() || format == QLatin1String("@") || format.startsWith(u'y'))
        return value.display();
    QString f = format;
    QString prefix;
    if (f.startsWith(u'¥')) {
        prefix = QStringLiteral("¥");
        f.remove(0, 1);
    }
    const bool percent = f.endsWith(u'%');
    if (percent)
        f.chop(1);
    const bool thousands = f.startsWith(QLatin1String("#,##"));
    const qsizetype dot = f.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : int(f.size() - dot - 1);
    const double v = value.toDouble() * (percent ? 100 : 1);
    // Halves round away from zero as written in decimal (2.675 -> 2.68),
    // not as the nearest binary number lies.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::abs(v) * scale * (1 + 4 * std::numeric_limits<double>::epsilon())) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    if (thousands) {
        const qsizetype point = text.indexOf(u'.');
        for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > 0; i -= 3)
            text.insert(i, u',');
    }
    const bool negative = v < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative ? QStringLiteral("-") : QString()) + prefix + text + (percent ? QStringLiteral("%") : QString());
}

ChartData chartData(const Sheet &cells, const Chart &chart)
{
    ChartData data;
    const auto range = parseRange(chart.range);
    if (!range)
        return data;
    const bool byRows = chart.series == QLatin1String("rows");
    auto at = [&](int series, int category) {
        return byRows ? CellRef{range->first.row + series, range->first.column + category}
                      : CellRef{range->first.row + category, range->first.column + series};
    };
    const int seriesCount = byRows ? range->rows() : range->columns();
    const int categoryCount = byRows ? range->columns() : range->rows();
    // A text corner, or text down the first line, names rather than counts.
    const bool namesFirst = !cells.value(at(std::min(1, seriesCount - 1), 0)).isNumber();
    const bool categoriesFirst = !cells.value(at(0, std::min(1, categoryCount - 1))).isNumber();
    const int s0 = categoriesFirst ? 1 : 0;
    const int c0 = namesFirst ? 1 : 0;
    for (int c = c0; c < categoryCount; ++c)
        data.categories << (categoriesFirst ? cells.value(at(0, c)).display() : QString::number(c - c0 + 1));
    for (int s = s0; s < seriesCount; ++s) {
        data.names << (namesFirst ? cells.value(at(s, 0)).display() : QStringLiteral("系列%1").arg(s - s0 + 1));
        std::vector<double> line;
        for (int c = c0; c < categoryCount; ++c) {
            const Value v = cells.value(at(s, c));
            line.push_back(v.isNumber() ? v.toDouble() : 0);
        }
        data.values.push_back(line);
    }
    return data;
}

QString CellFormat::toText() const
{
    QStringList out;
    if (!align.isEmpty()) out << QStringLiteral("align=") + align;
    if (bold) out << QStringLiteral("bold=1");
    if (!border.isEmpty()) out << QStringLiteral("border=") + border;
    if (!color.isEmpty()) out << QStringLiteral("color=") + color;
    if (!fill.isEmpty()) out << QStringLiteral("fill=") + fill;
    if (italic) out << QStringLiteral("italic=1");
    if (!numberFormat.isEmpty()) out << QStringLiteral("numfmt=") + numberFormat;
    if (size != 0) out << QStringLiteral("size=") + QString::number(size);
    if (underline) out << QStringLiteral("underline=1");
    return out.join(u';');
}

bool CellFormat::set(const QString &key, const QString &value, QString *error)
{
    auto flag = [&](bool &target) {
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return fail(error, QStringLiteral("%1 只能是0或1").arg(key));
        target = value == QLatin1String("1");
        return true;
    };
    if (key == QLatin1String("bold")) return flag(bold);
    if (key == QLatin1String("italic")) return flag(italic);
    if (key == QLatin1String("underline")) return flag(underline);
    if (key == QLatin1String("numfmt")) {
        static const QStringList known{QString(), QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                       QStringLiteral("0.000"), QStringLiteral("0%"), QStringLiteral("0.0%"),
                                       QStringLiteral("0.00%"), QStringLiteral("#,##0"), QStringLiteral("#,##0.00"),
                                       QStringLiteral("¥#,##0.00"), QStringLiteral("¥#,##0"), QStringLiteral("yyyy-m-d"),
                                       QStringLiteral("@")};
        if (!known.contains(value))
            return fail(error, QStringLiteral("未知的数字格式“%1”").arg(value));
        numberFormat = value;
        return true;
    }
    if (key == QLatin1String("align")) {
        if (!QStringList{QString(), QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}.contains(value))
            return fail(error, QStringLiteral("未知的对齐方式“%1”").arg(value));
        align = value;
        return true;
    }
    if (key == QLatin1String("fill") || key == QLatin1String("color")) {
        const QString v = value.toLower();
        if (!v.isEmpty() && !isColour(v))
            return fail(error, QStringLiteral("颜色“%1”应写成#rrggbb").arg(value));
        (key == QLatin1String("fill") ? fill : color) = v;
        return true;
    }
    if (key == QLatin1String("size")) {
        bool ok = false;
        const int s = value.toInt(&ok);
        if (!ok || s < 0 || s > 409)
            return fail(error, QStringLiteral("字号“%1”有误").arg(value));
        size = s == 12 ? 0 : s;
        return true;
    }
    if (key == QLatin1String("border")) {
        if (!QStringList{QString(), QStringLiteral("all"), QStringLiteral("outline")}.contains(value))
            return fail(error, QStringLiteral("未知的边框“%1”").arg(value));
        border = value;
        return true;
    }
    return fail(error, QStringLiteral("未知的格式项目“%1”").arg(key));
}

CellFormat Worksheet::format(CellRef ref) const
{
    const auto it = formats.find(ref);
    return it == formats.end() ? CellFormat{} : it->second;
}

CellFormat Worksheet::shownFormat(CellRef ref) const
{
    CellFormat f = format(ref);
    for (const Condition &c : conditions) {
        const Value v = cells.value(ref);
        if (!c.range.contains(ref) || v.isEmpty() || !passes(v, c.op + c.value))
            continue;
        const CellFormat &over = c.format;
        f.bold = f.bold || over.bold;
        f.italic = f.italic || over.italic;
        if (!over.color.isEmpty())
            f.color = over.color;
        if (!over.fill.isEmpty())
            f.fill = over.fill;
    }
    return f;
}

bool Worksheet::meetsCriteria(const Range &list, const Range &criteria, int row) const
{
    for (int r = criteria.first.row + 1; r <= criteria.last.row; ++r) {
        bool all = true;
        for (int c = criteria.first.column; c <= criteria.last.column && all; ++c) {
            const QString condition = cells.input(CellRef{r, c}).trimmed();
            if (condition.isEmpty())
                continue;
            const QString header = cells.value(CellRef{criteria.first.row, c}).display();
            int column = -1;
            for (int lc = list.first.column; lc <= list.last.column; ++lc) {
                if (cells.value(CellRef{list.first.row, lc}).display().compare(header, Qt::CaseInsensitive) == 0)
                    column = lc;
            }
            all = column >= 0 && passes(cells.value(CellRef{row, column}), condition);
        }
        if (all)
            return true;
    }
    return false;
}

bool Worksheet::filteredOut(int row) const
{
    if (const auto list = parseRange(advancedList)) {
        const auto criteria = parseRange(advancedCriteria);
        if (criteria && row > list->first.row && row <= list->last.row && !meetsCriteria(*list, *criteria, row))
            return true;
    }
    const auto range = parseRange(filterRange);
    if (!range || row <= range->first.row || row > range->last.row)
        return false;
    for (const auto &[column, criterion] : filters) {
        if (!passes(cells.value(CellRef{row, column}), criterion))
            return true;
    }
    return false;
}

QStringList splitStep(const QString &step)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool have = false;
    for (qsizetype i = 0; i < step.size(); ++i) {
        const QChar c = step[i];
        if (quoted) {
            if (c == u'"' && i + 1 < step.size() && step[i + 1] == u'"') {
                word += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            have = true;
        } else if (c.isSpace()) {
            if (have)
                words << word;
            word.clear();
            have = false;
        } else {
            word += c;
            have = true;
        }
    }
    if (have)
        words << word;
    return words;
}

QString quoteWord(const QString &word)
{
    if (!word.isEmpty() && !word.contains(u' ') && !word.contains(u'"'))
        return word;
    QString w = word;
    w.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + w + QLatin1Char('"');
}

QString Validation::toText() const
{
    if (type == QLatin1String("list"))
        return QStringLiteral("type=list;source=%1").arg(source);
    QString text = QStringLiteral("type=%1;op=%2;min=%3").arg(type, op, min);
    if (op == QLatin1String("between") || op == QLatin1String("notbetween"))
        text += QStringLiteral(";max=") + max;
    return text;
}

bool Validation::allows(const Value &typed) const
{
    if (typed.isEmpty())
        return true;
    if (type == QLatin1String("list")) {
        const QString text = typed.isNumber() ? formatNumber(typed.toDouble()) : typed.display();
        const QStringList items = source.split(u',');
        return std::any_of(items.begin(), items.end(), [&](const QString &item) { return item.trimmed() == text; });
    }
    if (!typed.isNumber())
        return false;
    const double x = typed.toDouble();
    if (type == QLatin1String("whole") && x != std::floor(x))
        return false;
    const double a = min.toDouble();
    const double b = max.toDouble();
    if (op == QLatin1String("between")) return x >= a && x <= b;
    if (op == QLatin1String("notbetween")) return x < a || x > b;
    if (op == QLatin1String("=")) return x == a;
    if (op == QLatin1String("<>")) return x != a;
    if (op == QLatin1String(">")) return x > a;
    if (op == QLatin1String("<")) return x < a;
    if (op == QLatin1String(">=")) return x >= a;
    return x <= a;
}

QStringList autoFormatStyles()
{
    return {QStringLiteral("simple"), QStringLiteral("classic1"), QStringLiteral("accounting1"),
            QStringLiteral("colorful1"), QStringLiteral("list1")};
}

std::optional<CellFormat> autoFormatCell(const QString &style, int row, int column, int rows, int columns, bool number)
{
    Q_UNUSED(columns);
    CellFormat f;
    const bool header = row == 0;
    const bool last = row == rows - 1 && rows > 2;
    if (style == QLatin1String("simple")) {
        f.bold = header || last;
        f.border = header || last ? QStringLiteral("outline") : QString();
    } else if (style == QLatin1String("classic1")) {
        f.italic = header;
        f.bold = header || column == 0;
        f.border = QStringLiteral("outline");
    } else if (style == QLatin1String("accounting1")) {
        f.bold = header;
        f.align = header ? QStringLiteral("center") : QString();
        if (!header && number)
            f.numberFormat = QStringLiteral("#,##0.00");
    } else if (style == QLatin1String("colorful1")) {
        f.bold = header;
        f.fill = header ? QStringLiteral("#000080") : QStringLiteral("#ffffcc");
        f.color = header ? QStringLiteral("#ffffff") : QString();
    } else if (style == QLatin1String("list1")) {
        f.bold = header;
        f.fill = header ? QStringLiteral("#c0c0c0") : row % 2 == 0 ? QStringLiteral("#ccffcc") : QString();
        f.border = QStringLiteral("all");
    } else {
        return std::nullopt;
    }
    return f;
}

Workbook::Workbook()
{
    for (int i = 1; i <= 3; ++i) {
        Worksheet sheet;
        sheet.name = QStringLiteral("Sheet%1").arg(i);
        m_sheets.push_back(sheet);
    }
    relink();
}

Workbook::Workbook(const Workbook &other)
    : m_sheets(other.m_sheets), m_active(other.m_active), m_names(other.m_names), m_hiddenBars(other.m_hiddenBars)
{
    relink();
}

Workbook::Workbook(Workbook &&other) noexcept
    : m_sheets(std::move(other.m_sheets)), m_active(other.m_active), m_names(std::move(other.m_names)),
      m_hiddenBars(std::move(other.m_hiddenBars))
{
    relink();
}

Workbook &Workbook::operator=(const Workbook &other)
{
    if (this != &other) {
        m_sheets = other.m_sheets;
        m_active = other.m_active;
        m_names = other.m_names;
        m_hiddenBars = other.m_hiddenBars;
        relink();
    }
    return *this;
}

Workbook &Workbook::operator=(Workbook &&other) noexcept
{
    if (this != &other) {
        m_sheets = std::move(other.m_sheets);
        m_active = other.m_active;
        m_names = std::move(other.m_names);
        m_hiddenBars = std::move(other.m_hiddenBars);
        relink();
    }
    return *this;
}

void Workbook::relink()
{
    for (Worksheet &ws : m_sheets) {
        ws.cells.setLinks(this);
        ws.cells.forgetValues();
    }
}

const Sheet *Workbook::sheetNamed(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_sheets[size_t(i)].cells;
}

std::map<QString, DefinedName>::const_iterator Workbook::findName(const QString &name) const
{
    for (auto it = m_names.begin(); it != m_names.end(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it;
    }
    return m_names.end();
}

const Sheet *Workbook::definedName(const QString &name, CellRef *first, CellRef *last) const
{
    const auto it = findName(name);
    if (it == m_names.end())
        return nullptr;
    const Sheet *sheet = sheetNamed(it->second.sheet);
    if (sheet) {
        *first = it->second.range.first;
        *last = it->second.range.last;
    }
    return sheet;
}

bool isValidDefinedName(const QString &name)
{
    static const QRegularExpression shape(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]{0,254}$"));
    if (!shape.match(name).hasMatch())
        return false;
    const QString upper = name.toUpper();
    return !parseCellRef(name) && upper != QLatin1String("TRUE") && upper != QLatin1String("FALSE");
}

int Workbook::indexOf(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Workbook::run(const QString &step, QString *error)
{
    const QString trimmed = step.trimmed();
    const QStringList words = splitStep(trimmed);
    if (words.isEmpty())
        return fail(error, QStringLiteral("空的操作"));
    // `enter` keeps its text as it stands, spaces and quotes included.
    QString rest;
    if (words.size() >= 2 && words[0] == QLatin1String("enter")) {
        const qsizetype at = trimmed.indexOf(words[1], words[0].size()) + words[1].size();
        rest = trimmed.mid(at + 1);
    }
    Workbook before = *this;
    if (!apply(words, rest, error)) {
        *this = std::move(before);
        return false;
    }
    // A step may have replaced sheets, and any sheet's change reaches the others.
    relink();
    return true;
}

bool Workbook::apply(const QStringList &w, const QString &rest, QString *error)
{
    const QString verb = w[0];
    Worksheet &ws = current();
    auto needs = [&](int n) {
        if (w.size() < n + 1)
            return fail(error, QStringLiteral("操作“%1”缺少参数").arg(verb));
        return true;
    };
    auto range = [&](int i) -> std::optional<Range> {
        if (i >= w.size())
            return std::nullopt;
        auto r = parseRange(w[i]);
        if (r && (!ws.cells.contains(r->first) || !ws.cells.contains(r->last)))
            return std::nullopt;
        return r;
    };
    auto badRange = [&](int i) {
        return fail(error, QStringLiteral("区域“%1”有误").arg(i < w.size() ? w[i] : QString()));
    };
    auto sheetArg = [&](int i) -> int { return i < w.size() ? indexOf(w[i]) : -1; };
    auto noSheet = [&](int i) { return fail(error, QStringLiteral("没有名为“%1”的工作表").arg(i < w.size() ? w[i] : QString())); };
    auto validName = [&](const QString &name, int except) {
        static const QRegularExpression bad(QStringLiteral("[:\\\\/?*\\[\\]]"));
        if (name.isEmpty() || name.size() > 31 || bad.match(name).hasMatch())
            return fail(error, QStringLiteral("工作表名称“%1”无效").arg(name));
        const int other = indexOf(name);
        if (other >= 0 && other != except)
            return fail(error, QStringLiteral("工作表名称“%1”已被使用").arg(name));
        return true;
    };
    // Every cell-keyed map of the sheet moves with rows or columns: `by`
    // inserted before `from`, or -`by` deleted from `from` on.
    auto gone = [](int at, int from, int by) { return by < 0 && at >= from && at < from - by; };
    auto shift = [&](bool rows, int from, int by) {
        auto moved = [&](CellRef r) -> std::optional<CellRef> {
            int &at = rows ? r.row : r.column;
            if (at < from)
                return r;
            if (gone(at, from, by))
                return std::nullopt;
            at += by;
            if (!ws.cells.contains(r))
                return std::nullopt;
            return r;
        };
        Sheet cells(ws.cells.rowCount(), ws.cells.columnCount());
        for (CellRef r : ws.cells.usedCells()) {
            const auto to = moved(r);
            if (!to)
                continue;
            QString input = ws.cells.input(r);
            // Formulas follow the cells they name; a deleted one becomes #REF!.
            if (ws.cells.isFormula(r)) {
                input = rewriteSheetReferences(input, QString(), moved);
                input = rewriteSheetReferences(input, ws.name, moved);
            }
            cells.setInput(*to, input);
        }
        ws.cells = cells;
        // Other sheets' formulas that name this sheet's cells follow them too.
        for (Worksheet &other : m_sheets) {
            if (&other == &ws)
                continue;
            for (CellRef r : other.cells.usedCells()) {
                if (!other.cells.isFormula(r))
                    continue;
                const QString input = other.cells.input(r);
                const QString rewritten = rewriteSheetReferences(input, ws.name, moved);
                if (rewritten != input)
                    other.cells.setInput(r, rewritten);
            }
        }
        auto moveMap = [&](auto &map) {
            std::remove_reference_t<decltype(map)> out;
            for (const auto &[r, v] : map) {
                if (const auto to = moved(r))
                    out[*to] = v;
            }
            map = out;
        };
        moveMap(ws.formats);
        moveMap(ws.comments);
        auto moveIndex = [&](auto &container) {
            std::remove_reference_t<decltype(container)> out;
            for (const auto &item : container) {
                if constexpr (std::is_same_v<std::decay_t<decltype(item)>, int>) {
                    if (item < from) out.insert(item);
                    else if (!gone(item, from, by)) out.insert(item + by);
                } else {
                    if (item.first < from) out[item.first] = item.second;
                    else if (!gone(item.first, from, by)) out[item.first + by] = item.second;
                }
            }
            container = out;
        };
        if (rows) {
            moveIndex(ws.rowHeights);
            moveIndex(ws.hiddenRows);
            moveIndex(ws.page.breaks);
        } else {
            moveIndex(ws.columnWidths);
            moveIndex(ws.hiddenColumns);
            moveIndex(ws.filters);
        }
        // Blocks grow with what is inserted inside them and shrink with what
        // is deleted there; a block deleted whole is gone.
        const int limit = (rows ? ws.cells.rowCount() : ws.cells.columnCount()) - 1;
        auto movedRange = [&](Range r) -> std::optional<Range> {
            int &a = rows ? r.first.row : r.first.column;
            int &b = rows ? r.last.row : r.last.column;
            if (by > 0) {
                a += a >= from ? by : 0;
                b += b >= from ? by : 0;
            } else {
                const int end = from - by; // one past the deleted ones
                a = a < from ? a : a < end ? from : a + by;
                b = b < from ? b : b < end ? from - 1 : b + by;
            }
            b = std::min(b, limit);
            if (b < a)
                return std::nullopt;
            return r;
        };
        auto movedText = [&](const QString &text) {
            const auto r = parseRange(text);
            const auto to = r ? movedRange(*r) : std::nullopt;
            return to ? rangeName(*to) : QString();
        };
        auto moveRanges = [&](auto &items, auto rangeOf) {
            for (auto it = items.begin(); it != items.end();) {
                if (const auto to = movedRange(rangeOf(*it))) {
                    rangeOf(*it) = *to;
                    ++it;
                } else {
                    it = items.erase(it);
                }
            }
        };
        moveRanges(ws.merges, [](Range &r) -> Range & { return r; });
        moveRanges(ws.conditions, [](Condition &c) -> Range & { return c.range; });
        moveRanges(ws.validations, [](Validation &v) -> Range & { return v.range; });
        ws.selection = movedRange(ws.selection).value_or(Range{CellRef{0, 0}, CellRef{0, 0}});
        if (!ws.filterRange.isEmpty()) {
            ws.filterRange = movedText(ws.filterRange);
            if (ws.filterRange.isEmpty())
                ws.filters.clear();
        }
        if (!ws.advancedList.isEmpty()) {
            ws.advancedList = movedText(ws.advancedList);
            ws.advancedCriteria = movedText(ws.advancedCriteria);
            if (ws.advancedList.isEmpty() || ws.advancedCriteria.isEmpty()) {
                ws.advancedList.clear();
                ws.advancedCriteria.clear();
            }
        }
        if (!ws.page.printArea.isEmpty())
            ws.page.printArea = movedText(ws.page.printArea);
        if (rows && !ws.page.titleRows.isEmpty()) {
            QString t = ws.page.titleRows;
            t.remove(u'$');
            const auto span = parseSpan(t, false);
            const auto to = span ? movedRange(Range{CellRef{span->first, 0}, CellRef{span->second, 0}}) : std::nullopt;
            ws.page.titleRows = to ? QStringLiteral("$%1:$%2").arg(to->first.row + 1).arg(to->last.row + 1) : QString();
        }
        // Charts drawn from this sheet's cells (on it, or on a chart sheet) and names for them.
        for (Worksheet &other : m_sheets) {
            for (auto c = other.charts.begin(); c != other.charts.end();) {
                const bool here = &other == &ws ? c->source.isEmpty() : c->source == ws.name;
                if (here)
                    c->range = movedText(c->range);
                c = here && c->range.isEmpty() ? other.charts.erase(c) : std::next(c);
            }
        }
        for (auto n = m_names.begin(); n != m_names.end();) {
            if (n->second.sheet != ws.name) {
                ++n;
                continue;
            }
            const auto to = movedRange(n->second.range);
            if (to)
                n->second.range = *to;
            n = to ? std::next(n) : m_names.erase(n);
        }
    };

    if (verb == QLatin1String("enter")) {
        if (!needs(1)) return false;
        if (ws.chartSheet) return fail(error, QStringLiteral("图表工作表上不能输入"));
        const auto r = parseCellRef(w[1]);
        // A constant outside the cell's 有效性 is refused, as the candidates know it.
        if (r && !rest.startsWith(u'=')) {
            for (auto v = ws.validations.rbegin(); v != ws.validations.rend(); ++v) {
                if (!v->range.contains(*r))
                    continue;
                if (!v->allows(parseConstant(rest)))
                    return fail(error, QStringLiteral("输入值非法。其他用户已经限定了可以输入该单元格的数值。"));
                break;
            }
        }
        if (!r || !ws.cells.setInput(*r, rest))
            return badRange(1);
        return true;
    }
    if (verb == QLatin1String("validate")) {
        // validate R type=whole|decimal op=… min=… max=… / type=list source=… / validate R off
        const auto r = range(1);
        if (!r) return badRange(1);
        if (!needs(2)) return false;
        if (w[2] == QLatin1String("off")) {
            std::erase_if(ws.validations, [&](const Validation &old) { return r->contains(old.range.first) && r->contains(old.range.last); });
            return true;
        }
        Validation v{*r, QString(), QStringLiteral("between"), QString(), QString(), QString()};
        for (int i = 2; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            const QString k = w[i].left(eq);
            const QString value = w[i].mid(eq + 1).trimmed();
            if (eq < 0) return fail(error, QStringLiteral("有效性项目“%1”缺少“=”").arg(w[i]));
            if (k == QLatin1String("type")) v.type = value;
            else if (k == QLatin1String("op")) v.op = value;
            else if (k == QLatin1String("min")) v.min = value;
            else if (k == QLatin1String("max")) v.max = value;
            else if (k == QLatin1String("source")) v.source = value;
            else return fail(error, QStringLiteral("未知的有效性项目“%1”").arg(k));
        }
        static const QStringList ops{QStringLiteral("between"), QStringLiteral("notbetween"), QStringLiteral("="), QStringLiteral("<>"),
                                     QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")};
        if (v.type == QLatin1String("list")) {
            QStringList items;
            for (const QString &item : v.source.split(u',')) {
                if (!item.trimmed().isEmpty())
                    items << item.trimmed();
            }
            if (items.isEmpty()) return fail(error, QStringLiteral("序列的来源不能为空"));
            v.source = items.join(u',');
            v.op.clear();
        } else if (v.type == QLatin1String("whole") || v.type == QLatin1String("decimal")) {
            if (!ops.contains(v.op)) return fail(error, QStringLiteral("未知的比较方式“%1”").arg(v.op));
            const bool two = v.op == QLatin1String("between") || v.op == QLatin1String("notbetween");
            const auto a = parseNumber(v.min);
            const auto b = two ? parseNumber(v.max) : std::optional<double>(0);
            if (!a || !b) return fail(error, QStringLiteral("最小值和最大值须为数字"));
            if (two && *a > *b) return fail(error, QStringLiteral("最大值必须大于或等于最小值"));
            // Written as numbers, so that 0 and 0.0 are the same rule.
            v.min = formatNumber(*a);
            v.max = two ? formatNumber(*b) : QString();
        } else {
            return fail(error, QStringLiteral("有效性的允许类型“%1”有误").arg(v.type));
        }
        std::erase_if(ws.validations, [&](const Validation &old) { return old.range == *r; });
        ws.validations.push_back(v);
        return true;
    }
    if (verb == QLatin1String("clear") || verb == QLatin1String("clearformats") || verb == QLatin1String("clearall")) {
        const auto r = range(1);
        if (!r) return badRange(1);
        for (int row = r->first.row; row <= r->last.row; ++row) {
            for (int col = r->first.column; col <= r->last.column; ++col) {
                if (verb != QLatin1String("clearformats"))
                    ws.cells.setInput(CellRef{row, col}, QString());
                if (verb != QLatin1String("clear"))
                    ws.formats.erase(CellRef{row, col});
            }
        }
        return true;
    }
    if (verb == QLatin1String("format")) {
        const auto r = range(1);
        if (!r) return badRange(1);
        if (w.size() < 3) return needs(2);
        for (int row = r->first.row; row <= r->last.row; ++row) {
            for (int col = r->first.column; col <= r->last.column; ++col) {
                CellFormat f = ws.format(CellRef{row, col});
                for (int i = 2; i < w.size(); ++i) {
                    const qsizetype eq = w[i].indexOf(u'=');
                    if (eq < 0)
                        return fail(error, QStringLiteral("格式项目“%1”缺少“=”").arg(w[i]));
                    if (!f.set(w[i].left(eq), w[i].mid(eq + 1), error))
                        return false;
                }
                if (f.isDefault())
                    ws.formats.erase(CellRef{row, col});
                else
                    ws.formats[CellRef{row, col}] = f;
            }
        }
        return true;
    }
    if (verb == QLatin1String("condformat")) {
        // condformat RANGE OP VALUE key=value … (one condition per range; a new one replaces it)
        const auto r = range(1);
        if (!r) return badRange(1);
        if (!needs(4)) return false;
        static const QStringList ops{QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
                                     QStringLiteral("<="), QStringLiteral("="), QStringLiteral("<>")};
        if (!ops.contains(w[2]))
            return fail(error, QStringLiteral("未知的比较方式“%1”").arg(w[2]));
        Condition c{*r, w[2], w[3], CellFormat{}};
        for (int i = 4; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            if (eq < 0 || !c.format.set(w[i].left(eq), w[i].mid(eq + 1), error))
                return eq < 0 ? fail(error, QStringLiteral("格式项目“%1”缺少“=”").arg(w[i])) : false;
        }
        std::erase_if(ws.conditions, [&](const Condition &old) { return old.range == *r; });
        ws.conditions.push_back(c);
        return true;
    }
    if (verb == QLatin1String("autoformat")) {
        // autoformat R STYLE: the range's formats replaced by the style's
        const auto r = range(1);
        if (!r) return badRange(1);
        if (!needs(2)) return false;
        if (r->rows() < 2) return fail(error, QStringLiteral("自动套用格式需要至少两行的区域"));
        if (!autoFormatStyles().contains(w[2]))
            return fail(error, QStringLiteral("未知的自动套用格式“%1”").arg(w[2]));
        for (int row = r->first.row; row <= r->last.row; ++row) {
            for (int column = r->first.column; column <= r->last.column; ++column) {
                const CellRef at{row, column};
                const CellFormat f = *autoFormatCell(w[2], row - r->first.row, column - r->first.column, r->rows(), r->columns(),
                                                     ws.cells.value(at).isNumber());
                if (f.isDefault())
                    ws.formats.erase(at);
                else
                    ws.formats[at] = f;
            }
        }
        return true;
    }
    if (verb == QLatin1String("clearconditions")) {
        const auto r = range(1);
        if (!r) return badRange(1);
        std::erase_if(ws.conditions, [&](const Condition &old) { return old.range == *r; });
        return true;
    }
    if (verb == QLatin1String("merge") || verb == QLatin1String("unmerge")) {
        const auto r = range(1);
        if (!r) return badRange(1);
        // Any merge that overlaps goes first.
        std::erase_if(ws.merges, [&](const Range &m) {
            return !(m.last.row < r->first.row || m.first.row > r->last.row || m.last.column < r->first.column
                     || m.first.column > r->last.column);
        });
        if (verb == QLatin1String("merge") && r->first != r->last) {
            ws.merges.push_back(*r);
            std::sort(ws.merges.begin(), ws.merges.end());
            CellFormat f = ws.format(r->first);
            f.align = QStringLiteral("center");
            ws.formats[r->first] = f;
        }
        return true;
    }
    if (verb == QLatin1String("rowheight") || verb == QLatin1String("colwidth")) {
        if (!needs(2)) return false;
        const bool rows = verb == QLatin1String("rowheight");
        const auto span = parseSpan(w[1], !rows);
        bool ok = false;
        const int size = w[2].toInt(&ok);
        if (!span || !ok || size < 1 || size > 409)
            return fail(error, QStringLiteral("行高或列宽有误"));
        for (int i = span->first; i <= span->second; ++i)
            (rows ? ws.rowHeights : ws.columnWidths)[i] = size;
        return true;
    }
    if (verb == QLatin1String("hiderows") || verb == QLatin1String("unhiderows") || verb == QLatin1String("hidecols")
        || verb == QLatin1String("unhidecols")) {
        if (!needs(1)) return false;
        const bool rows = verb.endsWith(QLatin1String("rows"));
        const auto span = parseSpan(w[1], !rows);
        if (!span) return badRange(1);
        auto &set = rows ? ws.hiddenRows : ws.hiddenColumns;
        for (int i = span->first; i <= span->second; ++i) {
            if (verb.startsWith(QLatin1String("hide")))
                set.insert(i);
            else
                set.erase(i);
        }
        return true;
    }
    if (verb == QLatin1String("insertrows") || verb == QLatin1String("deleterows") || verb == QLatin1String("insertcols")
        || verb == QLatin1String("deletecols")) {
        if (!needs(1)) return false;
        const bool rows = verb.endsWith(QLatin1String("rows"));
        const auto span = parseSpan(w[1], !rows);
        if (!span) return badRange(1);
        const int count = span->second - span->first + 1;
        shift(rows, span->first, verb.startsWith(QLatin1String("insert")) ? count : -count);
        return true;
    }
    if (verb == QLatin1String("insertcells") || verb == QLatin1String("deletecells")) {
        // insertcells R down|right: blank cells in R's place, pushing the cells
        // of R's columns (rows) from R on down (right); deletecells R up|left
        // takes R out and pulls those after it in. Formulas follow the cells.
        const auto r = range(1);
        if (!r) return badRange(1);
        if (!needs(2)) return false;
        const bool insert = verb == QLatin1String("insertcells");
        const bool rows = w[2] == (insert ? QLatin1String("down") : QLatin1String("up"));
        if (!rows && w[2] != (insert ? QLatin1String("right") : QLatin1String("left")))
            return fail(error, QStringLiteral("未知的移动方向“%1”").arg(w[2]));
        const int lo = rows ? r->first.column : r->first.row; // the band that moves
        const int hi = rows ? r->last.column : r->last.row;
        const int from = rows ? r->first.row : r->first.column;
        const int by = (rows ? r->rows() : r->columns()) * (insert ? 1 : -1);
        const int size = rows ? ws.cells.rowCount() : ws.cells.columnCount();
        auto inBand = [&](CellRef c) {
            const int across = rows ? c.column : c.row;
            return across >= lo && across <= hi;
        };
        auto moved = [&](CellRef c) -> std::optional<CellRef> {
            int &at = rows ? c.row : c.column;
            if (!inBand(c) || at < from)
                return c;
            if (by < 0 && at < from - by)
                return std::nullopt;
            at += by;
            return at < size ? std::optional<CellRef>(c) : std::nullopt;
        };
        for (CellRef c : ws.cells.usedCells()) {
            if (insert && !moved(c))
                return fail(error, QStringLiteral("不能将非空白单元格移出工作表"));
        }
        // A merged block moves whole or stays whole.
        for (const Range &m : ws.merges) {
            const int mLo = rows ? m.first.column : m.first.row;
            const int mHi = rows ? m.last.column : m.last.row;
            if ((rows ? m.last.row : m.last.column) < from || mHi < lo || mLo > hi)
                continue;
            if (mLo < lo || mHi > hi || moved(m.first).has_value() != moved(m.last).has_value())
                return fail(error, QStringLiteral("不能对合并单元格作部分更改"));
        }
        Sheet cells(ws.cells.rowCount(), ws.cells.columnCount());
        for (CellRef c : ws.cells.usedCells()) {
            const auto to = moved(c);
            if (!to)
                continue;
            QString input = ws.cells.input(c);
            if (ws.cells.isFormula(c)) {
                input = rewriteSheetReferences(input, QString(), moved);
                input = rewriteSheetReferences(input, ws.name, moved);
            }
            cells.setInput(*to, input);
        }
        ws.cells = cells;
        for (Worksheet &other : m_sheets) {
            if (&other == &ws)
                continue;
            for (CellRef c : other.cells.usedCells()) {
                if (other.cells.isFormula(c))
                    other.cells.setInput(c, rewriteSheetReferences(other.cells.input(c), ws.name, moved));
            }
        }
        auto moveMap = [&](auto &map) {
            std::remove_reference_t<decltype(map)> out;
            for (const auto &[c, v] : map) {
                if (const auto to = moved(c))
                    out[*to] = v;
            }
            map = out;
        };
        moveMap(ws.formats);
        moveMap(ws.comments);
        // Blocks inside the band move with their cells; one taken out is gone.
        auto moveRanges = [&](auto &items, auto rangeOf) {
            for (auto it = items.begin(); it != items.end();) {
                Range &at = rangeOf(*it);
                const auto first = moved(at.first);
                const auto last = moved(at.last);
                if (!first && !last) {
                    it = items.erase(it);
                    continue;
                }
                if (first && last && inBand(at.first) && inBand(at.last))
                    at = Range{*first, *last};
                ++it;
            }
        };
        moveRanges(ws.merges, [](Range &m) -> Range & { return m; });
        moveRanges(ws.conditions, [](Condition &c) -> Range & { return c.range; });
        moveRanges(ws.validations, [](Validation &v) -> Range & { return v.range; });
        return true;
    }
    if (verb == QLatin1String("copy") || verb == QLatin1String("move")) {
        // copy SOURCE DEST [all|values|formats|transpose]
        const auto from = range(1);
        if (!from) return badRange(1);
        const auto to = range(2);
        if (!to) return badRange(2);
        const QString how = w.size() > 3 ? w[3] : QStringLiteral("all");
        if (!QStringList{QStringLiteral("all"), QStringLiteral("values"), QStringLiteral("formats"), QStringLiteral("transpose")}.contains(how))
            return fail(error, QStringLiteral("未知的粘贴方式“%1”").arg(how));
        struct Item { CellRef at; QString input; CellFormat format; };
        std::vector<Item> items;
        // A target that holds the source a whole number of times gets it in every place (fill down).
        const bool transpose = how == QLatin1String("transpose");
        const int tileRows = transpose ? from->columns() : from->rows();
        const int tileColumns = transpose ? from->rows() : from->columns();
        const int downs = verb == QLatin1String("copy") && to->rows() % tileRows == 0 ? to->rows() / tileRows : 1;
        const int acrosses = verb == QLatin1String("copy") && to->columns() % tileColumns == 0 ? to->columns() / tileColumns : 1;
        for (int tile = 0; tile < downs * acrosses; ++tile) {
            for (int row = from->first.row; row <= from->last.row; ++row) {
                for (int col = from->first.column; col <= from->last.column; ++col) {
                    const CellRef src{row, col};
                    const int dr = row - from->first.row;
                    const int dc = col - from->first.column;
                    const CellRef origin{to->first.row + tile / acrosses * tileRows, to->first.column + tile % acrosses * tileColumns};
                    const CellRef dst = transpose ? CellRef{origin.row + dc, origin.column + dr} : CellRef{origin.row + dr, origin.column + dc};
                    if (!ws.cells.contains(dst))
                        return fail(error, QStringLiteral("粘贴区域超出工作表"));
                    QString input = ws.cells.input(src);
                    if (ws.cells.isFormula(src) && how != QLatin1String("values") && verb == QLatin1String("copy")) {
                        // A copied formula refers to the cells at the same distance, unless anchored with '$'.
                        const int byRows = dst.row - src.row;
                        const int byColumns = dst.column - src.column;
                        input = rewriteReferences(input, [=](CellRef at, bool absRow, bool absColumn) -> std::optional<CellRef> {
                            return CellRef{absRow ? at.row : at.row + byRows, absColumn ? at.column : at.column + byColumns};
                        });
                    }
                    if (how == QLatin1String("values") && ws.cells.isFormula(src)) {
                        const Value v = ws.cells.value(src);
                        input = v.isNumber() ? QString::number(v.toDouble(), 'g', 15) : v.display();
                    }
                    items.push_back({dst, input, ws.format(src)});
                }
            }
        }
        if (verb == QLatin1String("move")) {
            for (int row = from->first.row; row <= from->last.row; ++row) {
                for (int col = from->first.column; col <= from->last.column; ++col) {
                    ws.cells.setInput(CellRef{row, col}, QString());
                    ws.formats.erase(CellRef{row, col});
                }
            }
        }
        for (const Item &item : items) {
            if (how != QLatin1String("formats"))
                ws.cells.setInput(item.at, item.input);
            if (how == QLatin1String("all") || how == QLatin1String("formats") || how == QLatin1String("transpose")) {
                if (item.format.isDefault())
                    ws.formats.erase(item.at);
                else
                    ws.formats[item.at] = item.format;
            }
        }
        return true;
    }
    if (verb == QLatin1String("fill")) {
        // fill SOURCE TARGET [series]: the fill handle dragged from the
        // source's corner; TARGET holds SOURCE and reaches past it in one
        // direction, or lies inside it (dragged back: what it leaves is cleared).
        const auto from = range(1);
        if (!from) return badRange(1);
        const auto to = range(2);
        if (!to) return badRange(2);
        const bool series = w.size() > 3 && w[3] == QLatin1String("series");
        if (from->contains(to->first) && from->contains(to->last)) {
            if (to->first != from->first || (to->rows() != from->rows() && to->columns() != from->columns()))
                return fail(error, QStringLiteral("填充区域有误"));
            for (int row = from->first.row; row <= from->last.row; ++row)
                for (int col = from->first.column; col <= from->last.column; ++col)
                    if (!to->contains(CellRef{row, col}))
                        ws.cells.setInput(CellRef{row, col}, QString());
            return true;
        }
        const bool sameColumns = to->first.column == from->first.column && to->last.column == from->last.column;
        const bool sameRows = to->first.row == from->first.row && to->last.row == from->last.row;
        const bool down = sameColumns && to->first.row == from->first.row && to->last.row > from->last.row;
        const bool up = sameColumns && to->last.row == from->last.row && to->first.row < from->first.row;
        const bool right = sameRows && to->first.column == from->first.column && to->last.column > from->last.column;
        const bool left = sameRows && to->last.column == from->last.column && to->first.column < from->first.column;
        if (!down && !up && !right && !left)
            return fail(error, QStringLiteral("填充区域有误"));
        const bool vertical = down || up;
        const bool backwards = up || left;
        const int lines = vertical ? from->columns() : from->rows();
        const int n = vertical ? from->rows() : from->columns();
        const int added = vertical ? to->rows() - n : to->columns() - n;
        for (int line = 0; line < lines; ++line) {
            // The line's source cells in the direction of the fill.
            std::vector<CellRef> cells;
            for (int i = 0; i < n; ++i) {
                const int k = backwards ? n - 1 - i : i;
                cells.push_back(vertical ? CellRef{from->first.row + k, from->first.column + line}
                                         : CellRef{from->first.row + line, from->first.column + k});
            }
            QStringList inputs;
            std::vector<bool> formulas;
            for (CellRef c : cells) {
                inputs << ws.cells.input(c);
                formulas.push_back(ws.cells.isFormula(c));
            }
            for (int k = 1; k <= added; ++k) {
                const int m = n - 1 + k;
                const CellRef src = cells[size_t(m % n)];
                const int by = backwards ? -(m - m % n) : m - m % n;
                const CellRef dst = vertical ? CellRef{src.row + by, src.column} : CellRef{src.row, src.column + by};
                QString input;
                if (const auto entry = filledEntry(inputs, formulas, m, series)) {
                    input = *entry;
                } else {
                    input = rewriteReferences(ws.cells.input(src), [=](CellRef at, bool absRow, bool absColumn) -> std::optional<CellRef> {
                        return CellRef{absRow ? at.row : at.row + dst.row - src.row, absColumn ? at.column : at.column + dst.column - src.column};
                    });
                }
                ws.cells.setInput(dst, input);
                const CellFormat format = ws.format(src);
                if (format.isDefault())
                    ws.formats.erase(dst);
                else
                    ws.formats[dst] = format;
            }
        }
        return true;
    }
    if (verb == QLatin1String("series")) {
        // series RANGE START STEP: numbers down (or across) the range.
        const auto r = range(1);
        if (!r) return badRange(1);
        if (!needs(3)) return false;
        const auto start = parseNumber(w[2]);
        const auto step = parseNumber(w[3]);
        if (!start || !step) return fail(error, QStringLiteral("序列的初值或步长有误"));
        int i = 0;
        for (int row = r->first.row; row <= r->last.row; ++row)
            for (int col = r->first.column; col <= r->last.column; ++col)
                ws.cells.setInput(CellRef{row, col}, QString::number(*start + *step * i++, 'g', 15));
        return true;
    }
    if (verb == QLatin1String("replace")) {
        if (!needs(2)) return false;
        if (w[1].isEmpty()) return fail(error, QStringLiteral("查找内容为空"));
        for (CellRef r : ws.cells.usedCells()) {
            QString input = ws.cells.input(r);
            if (input.contains(w[1])) {
                input.replace(w[1], w[2]);
                ws.cells.setInput(r, input);
            }
        }
        return true;
    }
    if (verb == QLatin1String("comment")) {
        if (!needs(1)) return false;
        const auto r = parseCellRef(w[1]);
        if (!r || !ws.cells.contains(*r)) return badRange(1);
        if (w.size() < 3 || w[2].isEmpty())
            ws.comments.erase(*r);
        else
            ws.comments[*r] = w[2];
        return true;
    }
    if (verb == QLatin1String("sort")) {
        // sort RANGE header=0|1 B:asc [C:desc [D:asc]]
        const auto r = range(1);
        if (!r) return badRange(1);
        bool header = true;
        std::vector<std::pair<int, bool>> keys;
        for (int i = 2; i < w.size(); ++i) {
            if (w[i].startsWith(QLatin1String("header="))) {
                header = w[i].endsWith(u'1');
                continue;
            }
            const QStringList kv = w[i].split(u':');
            const auto c = columnIndex(kv[0]);
            if (!c || *c < r->first.column || *c > r->last.column || kv.size() != 2
                || (kv[1] != QLatin1String("asc") && kv[1] != QLatin1String("desc")))
                return fail(error, QStringLiteral("排序关键字“%1”有误").arg(w[i]));
            keys.emplace_back(*c, kv[1] == QLatin1String("desc"));
        }
        if (keys.empty() || keys.size() > 3)
            return fail(error, QStringLiteral("排序需要一到三个关键字"));
        const int top = r->first.row + (header ? 1 : 0);
        std::vector<int> order;
        for (int row = top; row <= r->last.row; ++row)
            order.push_back(row);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const auto &[col, desc] : keys) {
                const Value va = ws.cells.value(CellRef{a, col});
                const Value vb = ws.cells.value(CellRef{b, col});
                // Empty cells stay last either way.
                int c = compareForSort(va, vb);
                if (c != 0 && desc && !va.isEmpty() && !vb.isEmpty())
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        std::vector<std::vector<std::pair<QString, CellFormat>>> rows;
        for (int row : order) {
            std::vector<std::pair<QString, CellFormat>> line;
            for (int col = r->first.column; col <= r->last.column; ++col)
                line.emplace_back(ws.cells.input(CellRef{row, col}), ws.format(CellRef{row, col}));
            rows.push_back(line);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            for (int col = r->first.column; col <= r->last.column; ++col) {
                const CellRef at{top + int(i), col};
                const auto &[input, format] = rows[i][size_t(col - r->first.column)];
                ws.cells.setInput(at, input);
                if (format.isDefault())
                    ws.formats.erase(at);
                else
                    ws.formats[at] = format;
            }
        }
        return true;
    }
    if (verb == QLatin1String("subtotal")) {
        // subtotal RANGE group=A func=sum|average|count|max|min cols=C[,D]: a total under each run
        // of equal values in the group column, and 总计 under all (the range has its header row).
        const auto r = range(1);
        if (!r || r->rows() < 2) return badRange(1);
        int group = -1;
        QString func;
        std::vector<int> columns;
        for (int i = 2; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            const QString k = w[i].left(eq);
            const QString v = w[i].mid(eq + 1);
            if (k == QLatin1String("group")) {
                const auto c = columnIndex(v);
                if (c) group = *c;
            } else if (k == QLatin1String("func")) {
                static const QMap<QString, QString> funcs{{"sum", "SUM"}, {"average", "AVERAGE"}, {"count", "COUNT"}, {"max", "MAX"}, {"min", "MIN"}};
                func = funcs.value(v);
            } else if (k == QLatin1String("cols")) {
                for (const QString &name : v.split(u',')) {
                    const auto c = columnIndex(name);
                    if (!c) return fail(error, QStringLiteral("汇总项“%1”有误").arg(name));
                    columns.push_back(*c);
                }
            } else {
                return fail(error, QStringLiteral("分类汇总设置“%1”有误").arg(w[i]));
            }
        }
        auto inside = [&](int c) { return c >= r->first.column && c <= r->last.column; };
        if (group < 0 || !inside(group) || func.isEmpty() || columns.empty()
            || std::any_of(columns.begin(), columns.end(), [&](int c) { return !inside(c) || c == group; }))
            return fail(error, QStringLiteral("分类汇总需要分类字段、汇总方式和汇总项"));
        // The runs of equal keys.
        std::vector<std::pair<int, int>> runs;
        for (int row = r->first.row + 1; row <= r->last.row; ++row) {
            const QString key = ws.cells.value(CellRef{row, group}).display();
            if (runs.empty() || ws.cells.value(CellRef{runs.back().first, group}).display() != key)
                runs.emplace_back(row, row);
            else
                runs.back().second = row;
        }
        const int added = int(runs.size()) + 1;
        if (r->last.row + added >= ws.cells.rowCount())
            return fail(error, QStringLiteral("工作表的行数不够放汇总行"));
        // Room below the table first, then the table written again with its totals.
        shift(true, r->last.row + 1, added);
        std::vector<std::vector<QString>> rows;
        std::map<int, QStringList> all; // column -> its groups' ranges
        for (const auto &[top, bottom] : runs) {
            for (int row = top; row <= bottom; ++row) {
                std::vector<QString> line;
                for (int c = r->first.column; c <= r->last.column; ++c)
                    line.push_back(ws.cells.input(CellRef{row, c}));
                rows.push_back(line);
            }
            const int firstOut = r->first.row + 1 + int(rows.size()) - (bottom - top + 1);
            const int lastOut = r->first.row + int(rows.size());
            std::vector<QString> total(size_t(r->columns()));
            total[size_t(group - r->first.column)] = ws.cells.value(CellRef{top, group}).display() + QStringLiteral(" 汇总");
            for (int c : columns) {
                const QString span = QStringLiteral("%1:%2").arg(cellName(CellRef{firstOut, c}), cellName(CellRef{lastOut, c}));
                total[size_t(c - r->first.column)] = QStringLiteral("=%1(%2)").arg(func, span);
                all[c] << span;
            }
            rows.push_back(total);
        }
        std::vector<QString> grand(size_t(r->columns()));
        grand[size_t(group - r->first.column)] = QStringLiteral("总计");
        for (int c : columns)
            grand[size_t(c - r->first.column)] = QStringLiteral("=%1(%2)").arg(func, all[c].join(u','));
        rows.push_back(grand);
        for (size_t i = 0; i < rows.size(); ++i) {
            for (int c = r->first.column; c <= r->last.column; ++c)
                ws.cells.setInput(CellRef{r->first.row + 1 + int(i), c}, rows[i][size_t(c - r->first.column)]);
        }
        return true;
    }
    if (verb == QLatin1String("autofilter")) {
        if (!needs(1)) return false;
        if (w[1] == QLatin1String("off")) {
            ws.filterRange.clear();
            ws.filters.clear();
            return true;
        }
        const auto r = range(1);
        if (!r || r->rows() < 2) return badRange(1);
        ws.filterRange = rangeName(*r);
        ws.filters.clear();
        return true;
    }
    if (verb == QLatin1String("advancedfilter")) {
        // advancedfilter LIST CRITERIA [COPYTO] / advancedfilter off (全部显示)
        if (!needs(1)) return false;
        if (w[1] == QLatin1String("off")) {
            ws.advancedList.clear();
            ws.advancedCriteria.clear();
            return true;
        }
        const auto list = range(1);
        if (!list || list->rows() < 2) return badRange(1);
        const auto criteria = range(2);
        if (!criteria) return badRange(2);
        if (criteria->rows() < 2)
            return fail(error, QStringLiteral("条件区域须有标题行和至少一行条件"));
        for (int c = criteria->first.column; c <= criteria->last.column; ++c) {
            const QString header = ws.cells.value(CellRef{criteria->first.row, c}).display();
            bool found = false;
            for (int lc = list->first.column; lc <= list->last.column; ++lc)
                found = found || ws.cells.value(CellRef{list->first.row, lc}).display().compare(header, Qt::CaseInsensitive) == 0;
            if (!found)
                return fail(error, QStringLiteral("条件区域的标题“%1”不在列表区域中").arg(header));
        }
        if (w.size() < 4) {
            ws.advancedList = rangeName(*list);
            ws.advancedCriteria = rangeName(*criteria);
            return true;
        }
        // Copied: the header and the rows that meet the criteria, as values.
        const auto to = parseCellRef(QString(w[3]).remove(u'$'));
        if (!to) return badRange(3);
        std::vector<int> rows{list->first.row};
        for (int r = list->first.row + 1; r <= list->last.row; ++r) {
            if (ws.meetsCriteria(*list, *criteria, r))
                rows.push_back(r);
        }
        const Range target{*to, CellRef{to->row + int(rows.size()) - 1, to->column + list->columns() - 1}};
        if (!ws.cells.contains(target.last))
            return fail(error, QStringLiteral("复制到的区域超出工作表"));
        auto overlaps = [](const Range &a, const Range &b) {
            return a.first.row <= b.last.row && b.first.row <= a.last.row && a.first.column <= b.last.column && b.first.column <= a.last.column;
        };
        if (overlaps(target, *list) || overlaps(target, *criteria))
            return fail(error, QStringLiteral("复制到的区域不能与列表区域或条件区域重叠"));
        std::vector<std::pair<CellRef, QString>> out;
        for (size_t i = 0; i < rows.size(); ++i) {
            for (int c = 0; c < list->columns(); ++c) {
                const CellRef from{rows[i], list->first.column + c};
                QString input = ws.cells.input(from);
                if (ws.cells.isFormula(from)) {
                    const Value v = ws.cells.value(from);
                    input = v.isNumber() ? formatNumber(v.toDouble()) : v.display();
                }
                out.emplace_back(CellRef{to->row + int(i), to->column + c}, input);
            }
        }
        for (const auto &[at, input] : out)
            ws.cells.setInput(at, input);
        return true;
    }
    if (verb == QLatin1String("filter")) {
        // filter COLUMN [CRITERION]: no criterion shows all again.
        if (!needs(1)) return false;
        const auto range = parseRange(ws.filterRange);
        const auto c = columnIndex(w[1]);
        if (!range)
            return fail(error, QStringLiteral("还没有自动筛选"));
        if (!c || *c < range->first.column || *c > range->last.column)
            return fail(error, QStringLiteral("筛选列“%1”不在筛选区域内").arg(w[1]));
        if (w.size() < 3 || w[2].isEmpty())
            ws.filters.erase(*c);
        else
            ws.filters[*c] = w[2];
        return true;
    }
    if (verb == QLatin1String("chart")) {
        // chart RANGE type=column series=cols title=… legend=1 sheet=0
        const auto r = range(1);
        if (!r || (r->rows() < 2 && r->columns() < 2)) return badRange(1);
        Chart chart;
        chart.range = rangeName(*r);
        for (int i = 2; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            const QString k = w[i].left(eq);
            const QString v = w[i].mid(eq + 1);
            if (k == QLatin1String("type") && kChartTypes.contains(v)) chart.type = v;
            else if (k == QLatin1String("subtype") && (v == QLatin1String("clustered") || v == QLatin1String("stacked") || v == QLatin1String("percent")))
                chart.subtype = v == QLatin1String("clustered") ? QString() : v;
            else if (k == QLatin1String("series") && (v == QLatin1String("rows") || v == QLatin1String("cols"))) chart.series = v;
            else if (k == QLatin1String("title")) chart.title = v;
            else if (k == QLatin1String("legend") && (v == QLatin1String("0") || v == QLatin1String("1"))) chart.legend = v == QLatin1String("1");
            else if (k == QLatin1String("sheet") && (v == QLatin1String("0") || v == QLatin1String("1"))) chart.asSheet = v == QLatin1String("1");
            else return fail(error, QStringLiteral("图表设置“%1”有误").arg(w[i]));
        }
        if (!chart.subtype.isEmpty() && chart.type != QLatin1String("column") && chart.type != QLatin1String("bar"))
            return fail(error, QStringLiteral("只有柱形图和条形图有堆积的子图表类型"));
        if (ws.chartSheet)
            return fail(error, QStringLiteral("图表工作表上没有数据"));
        if (chart.asSheet) {
            // A chart sheet of its own, before the data's sheet, named Chart1, Chart2 …
            chart.source = ws.name;
            Worksheet sheet;
            for (int n = 1; sheet.name.isEmpty() || indexOf(sheet.name) >= 0; ++n)
                sheet.name = QStringLiteral("Chart%1").arg(n);
            sheet.chartSheet = true;
            sheet.charts.push_back(chart);
            m_sheets.insert(m_sheets.begin() + m_active, sheet);
            return true; // the new sheet is active: it takes the data sheet's place
        }
        ws.charts.push_back(chart);
        return true;
    }
    if (verb == QLatin1String("charttype") || verb == QLatin1String("chartrange")) {
        // charttype INDEX TYPE / chartrange INDEX RANGE (1-based chart of this sheet)
        if (!needs(2)) return false;
        const int i = w[1].toInt() - 1;
        if (i < 0 || i >= int(ws.charts.size()))
            return fail(error, QStringLiteral("没有第%1个图表").arg(w[1]));
        if (verb == QLatin1String("charttype")) {
            if (!kChartTypes.contains(w[2])) return fail(error, QStringLiteral("未知的图表类型“%1”").arg(w[2]));
            ws.charts[size_t(i)].type = w[2];
            // A stacked look only columns and bars have.
            if (w[2] != QLatin1String("column") && w[2] != QLatin1String("bar"))
                ws.charts[size_t(i)].subtype.clear();
        } else {
            const auto r = range(2);
            if (!r) return badRange(2);
            ws.charts[size_t(i)].range = rangeName(*r);
        }
        return true;
    }
    if (verb == QLatin1String("page")) {
        PageSetup p = ws.page;
        for (int i = 1; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            const QString k = w[i].left(eq);
            const QString v = eq < 0 ? QString() : w[i].mid(eq + 1);
            if (k == QLatin1String("orientation") && (v == QLatin1String("portrait") || v == QLatin1String("landscape"))) {
                p.orientation = v;
            } else if (k == QLatin1String("scale")) {
                bool ok = false;
                const int s = v.toInt(&ok);
                if (!ok || s < 10 || s > 400) return fail(error, QStringLiteral("缩放比例应在10%到400%之间"));
                p.scale = s;
            } else if (k == QLatin1String("paper") && kPapers.contains(v)) {
                p.paper = v;
            } else if (k == QLatin1String("margins")) {
                // top,bottom,left,right in cm, written as numbers; the default is no setting.
                QStringList cm;
                for (const QString &part : v.split(u',', Qt::SkipEmptyParts)) {
                    const auto n = parseNumber(part.trimmed());
                    if (!n || *n < 0 || *n > 50) return fail(error, QStringLiteral("页边距“%1”有误").arg(v));
                    cm << QString::number(*n);
                }
                if (!cm.isEmpty() && cm.size() != 4) return fail(error, QStringLiteral("页边距要有上、下、左、右四个数"));
                p.margins = cm == QStringList{"2.5", "2.5", "1.9", "1.9"} ? QString() : cm.join(u',');
            } else if (k == QLatin1String("header")) {
                p.header = v;
            } else if (k == QLatin1String("footer")) {
                p.footer = v;
            } else if (k == QLatin1String("printarea")) {
                if (!v.isEmpty()) {
                    const auto r = parseRange(v);
                    if (!r) return fail(error, QStringLiteral("打印区域“%1”有误").arg(v));
                    p.printArea = rangeName(*r);
                } else {
                    p.printArea.clear();
                }
            } else if (k == QLatin1String("titlerows")) {
                QString t = v;
                t.remove(u'$');
                if (!t.isEmpty() && !parseSpan(t, false)) return fail(error, QStringLiteral("顶端标题行“%1”有误").arg(v));
                p.titleRows = t.isEmpty() ? QString() : QStringLiteral("$%1:$%2").arg(parseSpan(t, false)->first + 1).arg(parseSpan(t, false)->second + 1);
            } else {
                return fail(error, QStringLiteral("页面设置“%1”有误").arg(w[i]));
            }
        }
        ws.page = p;
        return true;
    }
    if (verb == QLatin1String("pagebreak") || verb == QLatin1String("removebreak")) {
        if (!needs(1)) return false;
        const auto span = parseSpan(w[1], false);
        if (!span || span->first == 0) return badRange(1);
        if (verb == QLatin1String("pagebreak"))
            ws.page.breaks.insert(span->first);
        else
            ws.page.breaks.erase(span->first);
        return true;
    }
    if (verb == QLatin1String("freeze")) {
        if (!needs(1)) return false;
        const auto r = parseCellRef(w[1]);
        if (!r || !ws.cells.contains(*r)) return badRange(1);
        ws.freeze = *r;
        return true;
    }
    if (verb == QLatin1String("unfreeze")) {
        ws.freeze = CellRef{0, 0};
        return true;
    }
    if (verb == QLatin1String("select")) {
        // select R: the block the candidate selected (mouse, name box, 定位).
        const auto r = range(1);
        if (!r) return badRange(1);
        ws.selection = *r;
        return true;
    }
    if (verb == QLatin1String("bar")) {
        // bar NAME on|off: 视图→工具栏 常用/格式, 视图→编辑栏, 视图→状态栏.
        if (!needs(2)) return false;
        if (!barNames().contains(w[1]))
            return fail(error, QStringLiteral("没有“%1”栏").arg(w[1]));
        if (w[2] == QLatin1String("off"))
            m_hiddenBars.insert(w[1]);
        else if (w[2] == QLatin1String("on"))
            m_hiddenBars.erase(w[1]);
        else
            return fail(error, QStringLiteral("栏只能显示（on）或隐藏（off）"));
        return true;
    }
    if (verb == QLatin1String("zoom")) {
        if (!needs(1)) return false;
        bool ok = false;
        const int z = w[1].toInt(&ok);
        if (!ok || z < 10 || z > 400) return fail(error, QStringLiteral("显示比例应在10%到400%之间"));
        ws.zoom = z;
        return true;
    }

    // Workbook steps.
    if (verb == QLatin1String("name")) {
        // name NAME R|SHEET!R defines a name for cells (the active sheet's
        // unless one is named); name NAME alone deletes it.
        if (!needs(1)) return false;
        const auto existing = findName(w[1]);
        if (w.size() == 2) {
            if (existing == m_names.end())
                return fail(error, QStringLiteral("没有名称“%1”").arg(w[1]));
            m_names.erase(existing);
            return true;
        }
        if (!isValidDefinedName(w[1]))
            return fail(error, QStringLiteral("名称“%1”无效").arg(w[1]));
        QString where = w[2];
        if (where.startsWith(u'='))
            where.remove(0, 1);
        QString sheetName = ws.name;
        const qsizetype bang = where.lastIndexOf(u'!');
        if (bang >= 0) {
            sheetName = where.left(bang);
            if (sheetName.size() >= 2 && sheetName.startsWith(u'\'') && sheetName.endsWith(u'\''))
                sheetName = sheetName.mid(1, sheetName.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            where = where.mid(bang + 1);
        }
        const int sheet = indexOf(sheetName);
        if (sheet < 0)
            return fail(error, QStringLiteral("没有名为“%1”的工作表").arg(sheetName));
        const auto r = parseRange(where);
        if (!r || !m_sheets[size_t(sheet)].cells.contains(r->first) || !m_sheets[size_t(sheet)].cells.contains(r->last))
            return fail(error, QStringLiteral("引用位置“%1”有误").arg(w[2]));
        const QString key = existing == m_names.end() ? w[1] : existing->first;
        m_names[key] = DefinedName{m_sheets[size_t(sheet)].name, *r};
        return true;
    }
    if (verb == QLatin1String("pivot")) {
        // pivot LIST row=A data=C func=sum|count: a 数据透视表 on a new sheet before this one,
        // from A3: the data field's caption, the row field with 汇总, a row per item, 总计.
        const auto r = range(1);
        if (!r || r->rows() < 2) return badRange(1);
        int rowField = -1, dataField = -1;
        QString func = QStringLiteral("sum");
        for (int i = 2; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            const QString k = w[i].left(eq);
            const QString v = w[i].mid(eq + 1);
            if (eq > 0 && k == QLatin1String("row") && columnIndex(v)) rowField = *columnIndex(v);
            else if (eq > 0 && k == QLatin1String("data") && columnIndex(v)) dataField = *columnIndex(v);
            else if (eq > 0 && k == QLatin1String("func") && (v == QLatin1String("sum") || v == QLatin1String("count"))) func = v;
            else return fail(error, QStringLiteral("数据透视表设置“%1”有误").arg(w[i]));
        }
        auto inside = [&](int c) { return c >= r->first.column && c <= r->last.column; };
        if (!inside(rowField) || !inside(dataField))
            return fail(error, QStringLiteral("行字段和数据字段须在数据区域内"));
        // Items in ascending order, as the table lists them.
        std::vector<std::pair<Value, std::vector<Value>>> items;
        for (int row = r->first.row + 1; row <= r->last.row; ++row) {
            const Value key = ws.cells.value(CellRef{row, rowField});
            if (key.isEmpty())
                continue;
            auto it = std::find_if(items.begin(), items.end(), [&](const auto &item) { return item.first == key; });
            if (it == items.end())
                it = items.insert(items.end(), {key, {}});
            it->second.push_back(ws.cells.value(CellRef{row, dataField}));
        }
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return compareForSort(a.first, b.first) < 0; });
        auto total = [&](const std::vector<Value> &values) {
            double sum = 0;
            int count = 0;
            for (const Value &v : values) {
                if (func == QLatin1String("count") ? !v.isEmpty() : v.isNumber()) {
                    sum += v.isNumber() ? v.toDouble() : 0;
                    ++count;
                }
            }
            return formatNumber(func == QLatin1String("count") ? double(count) : sum);
        };
        auto text = [](const Value &v) { return v.isNumber() ? formatNumber(v.toDouble()) : v.display(); };
        const QString header = text(ws.cells.value(CellRef{r->first.row, dataField}));
        Worksheet sheet;
        for (int n = 1; sheet.name.isEmpty() || indexOf(sheet.name) >= 0; ++n)
            sheet.name = QStringLiteral("Sheet%1").arg(n);
        if (int(items.size()) + 5 > sheet.cells.rowCount())
            return fail(error, QStringLiteral("数据透视表的项太多"));
        sheet.cells.setInput(CellRef{2, 0}, (func == QLatin1String("count") ? QStringLiteral("计数项:") : QStringLiteral("求和项:")) + header);
        sheet.cells.setInput(CellRef{3, 0}, text(ws.cells.value(CellRef{r->first.row, rowField})));
        sheet.cells.setInput(CellRef{3, 1}, QStringLiteral("汇总"));
        std::vector<Value> all;
        int row = 4;
        for (const auto &[key, values] : items) {
            // Text that reads as a number stays text, as the item was.
            sheet.cells.setInput(CellRef{row, 0}, key.isText() && parseNumber(key.textValue()) ? QLatin1Char('\'') + key.textValue() : text(key));
            sheet.cells.setInput(CellRef{row, 1}, total(values));
            all.insert(all.end(), values.begin(), values.end());
            ++row;
        }
        sheet.cells.setInput(CellRef{row, 0}, QStringLiteral("总计"));
        sheet.cells.setInput(CellRef{row, 1}, total(all));
        m_sheets.insert(m_sheets.begin() + m_active, sheet);
        return true;
    }
    if (verb == QLatin1String("insertsheet")) {
        // insertsheet NAME [POSITION]: before the active sheet unless placed.
        if (!needs(1) || !validName(w[1], -1)) return false;
        int at = m_active;
        if (w.size() > 2) {
            at = w[2].toInt() - 1;
            if (at < 0 || at > sheetCount()) return fail(error, QStringLiteral("位置“%1”有误").arg(w[2]));
        }
        Worksheet sheet;
        sheet.name = w[1];
        m_sheets.insert(m_sheets.begin() + at, sheet);
        m_active = at;
        return true;
    }
    if (verb == QLatin1String("deletesheet")) {
        const int i = sheetArg(1);
        if (i < 0) return noSheet(1);
        int visible = 0;
        for (const Worksheet &s : m_sheets)
            visible += s.hidden ? 0 : 1;
        if (visible <= 1 && !m_sheets[size_t(i)].hidden)
            return fail(error, QStringLiteral("工作簿中至少要有一张可见的工作表"));
        // Names on a deleted sheet go with it.
        for (auto it = m_names.begin(); it != m_names.end();)
            it = it->second.sheet == m_sheets[size_t(i)].name ? m_names.erase(it) : std::next(it);
        m_sheets.erase(m_sheets.begin() + i);
        m_active = std::min(m_active, sheetCount() - 1);
        while (m_sheets[size_t(m_active)].hidden)
            m_active = (m_active + 1) % sheetCount();
        return true;
    }
    if (verb == QLatin1String("renamesheet")) {
        const int i = sheetArg(1);
        if (i < 0) return noSheet(1);
        if (!needs(2) || !validName(w[2], i)) return false;
        const QString old = m_sheets[size_t(i)].name;
        m_sheets[size_t(i)].name = w[2];
        // Formulas and names that reach this sheet follow it to its new name.
        for (Worksheet &other : m_sheets) {
            for (CellRef r : other.cells.usedCells()) {
                if (other.cells.isFormula(r))
                    other.cells.setInput(r, renameSheetIn(other.cells.input(r), old, w[2]));
            }
        }
        for (auto &[name, defined] : m_names) {
            if (defined.sheet == old)
                defined.sheet = w[2];
        }
        for (Worksheet &other : m_sheets) {
            for (Chart &chart : other.charts) {
                if (chart.source == old)
                    chart.source = w[2];
            }
        }
        return true;
    }
    if (verb == QLatin1String("movesheet") || verb == QLatin1String("copysheet")) {
        // movesheet NAME POSITION / copysheet NAME NEWNAME POSITION (1-based, before that sheet)
        const int i = sheetArg(1);
        if (i < 0) return noSheet(1);
        const bool copy = verb == QLatin1String("copysheet");
        if (!needs(copy ? 3 : 2)) return false;
        const int pos = w[copy ? 3 : 2].toInt() - 1;
        if (pos < 0 || pos > sheetCount() - (copy ? 0 : 1))
            return fail(error, QStringLiteral("位置“%1”有误").arg(w[copy ? 3 : 2]));
        Worksheet sheet = m_sheets[size_t(i)];
        if (copy) {
            if (!validName(w[2], -1)) return false;
            sheet.name = w[2];
        } else {
            m_sheets.erase(m_sheets.begin() + i);
        }
        m_sheets.insert(m_sheets.begin() + pos, sheet);
        m_active = pos;
        return true;
    }
    if (verb == QLatin1String("tabcolor")) {
        const int i = sheetArg(1);
        if (i < 0) return noSheet(1);
        if (!needs(2)) return false;
        const QString v = w[2] == QLatin1String("none") ? QString() : w[2].toLower();
        if (!v.isEmpty() && !isColour(v)) return fail(error, QStringLiteral("颜色“%1”应写成#rrggbb").arg(w[2]));
        m_sheets[size_t(i)].tabColor = v;
        return true;
    }
    if (verb == QLatin1String("hidesheet") || verb == QLatin1String("unhidesheet")) {
        const int i = sheetArg(1);
        if (i < 0) return noSheet(1);
        if (verb == QLatin1String("hidesheet")) {
            int visible = 0;
            for (const Worksheet &s : m_sheets)
                visible += s.hidden ? 0 : 1;
            if (visible <= 1 && !m_sheets[size_t(i)].hidden)
                return fail(error, QStringLiteral("工作簿中至少要有一张可见的工作表"));
            m_sheets[size_t(i)].hidden = true;
            if (m_active == i) {
                while (m_sheets[size_t(m_active)].hidden)
                    m_active = (m_active + 1) % sheetCount();
            }
        } else {
            m_sheets[size_t(i)].hidden = false;
        }
        return true;
    }
    if (verb == QLatin1String("activate")) {
        const int i = sheetArg(1);
        if (i < 0) return noSheet(1);
        if (m_sheets[size_t(i)].hidden) return fail(error, QStringLiteral("工作表“%1”已隐藏").arg(w[1]));
        m_active = i;
        return true;
    }
    return fail(error, QStringLiteral("未知的操作“%1”").arg(verb));
}

QMap<QString, QString> Workbook::facts() const
{
    QMap<QString, QString> f;
    f.insert(QStringLiteral("sheets"), QString::number(sheetCount()));
    for (int i = 0; i < sheetCount(); ++i) {
        const Worksheet &ws = m_sheets[size_t(i)];
        const QString n = QString::number(i + 1);
        f.insert(QStringLiteral("sheet %1 name").arg(n), ws.name);
        if (!ws.tabColor.isEmpty())
            f.insert(QStringLiteral("sheet %1 tab").arg(n), ws.tabColor);
        if (ws.hidden)
            f.insert(QStringLiteral("sheet %1 hidden").arg(n), QStringLiteral("1"));
        for (CellRef r : ws.cells.usedCells())
            f.insert(QStringLiteral("cell %1!%2").arg(n, cellName(r)), ws.cells.input(r));
        for (const auto &[r, format] : ws.formats)
            f.insert(QStringLiteral("format %1!%2").arg(n, cellName(r)), format.toText());
        for (const auto &[r, text] : ws.comments)
            f.insert(QStringLiteral("comment %1!%2").arg(n, cellName(r)), text);
        for (const auto &[row, h] : ws.rowHeights)
            f.insert(QStringLiteral("row %1 %2 height").arg(n, rowKey(row)), QString::number(h));
        for (int row : ws.hiddenRows)
            f.insert(QStringLiteral("row %1 %2 hidden").arg(n, rowKey(row)), QStringLiteral("1"));
        for (const auto &[col, wd] : ws.columnWidths)
            f.insert(QStringLiteral("col %1 %2 width").arg(n, columnName(col)), QString::number(wd));
        for (int col : ws.hiddenColumns)
            f.insert(QStringLiteral("col %1 %2 hidden").arg(n, columnName(col)), QStringLiteral("1"));
        for (const Range &m : ws.merges)
            f.insert(QStringLiteral("merge %1!%2").arg(n, rangeName(m)), QStringLiteral("1"));
        for (const Condition &c : ws.conditions)
            f.insert(QStringLiteral("condition %1!%2").arg(n, rangeName(c.range)),
                     QStringLiteral("%1%2|%3").arg(c.op, c.value, c.format.toText()));
        for (const Validation &v : ws.validations)
            f.insert(QStringLiteral("validation %1!%2").arg(n, rangeName(v.range)), v.toText());
        if (!ws.filterRange.isEmpty())
            f.insert(QStringLiteral("filter %1 range").arg(n), ws.filterRange);
        if (!ws.advancedList.isEmpty())
            f.insert(QStringLiteral("advfilter %1").arg(n), QStringLiteral("list=%1;criteria=%2").arg(ws.advancedList, ws.advancedCriteria));
        for (const auto &[col, criterion] : ws.filters)
            f.insert(QStringLiteral("filter %1 %2").arg(n, columnName(col)), criterion);
        for (size_t c = 0; c < ws.charts.size(); ++c) {
            const Chart &ch = ws.charts[c];
            f.insert(QStringLiteral("chart %1 %2").arg(n).arg(c + 1),
                     QStringLiteral("type=%1;range=%2;series=%3;title=%4;legend=%5;sheet=%6")
                             .arg(ch.type, ch.range, ch.series, ch.title)
                             .arg(ch.legend ? 1 : 0)
                             .arg(ch.asSheet ? 1 : 0)
                         // Clustered, the default, is not written, so older facts still read the same.
                         + (ch.subtype.isEmpty() ? QString() : QStringLiteral(";subtype=") + ch.subtype)
                         // A chart sheet's data: the sheet by its place, as cells are named.
                         + (ch.source.isEmpty() ? QString() : QStringLiteral(";source=%1").arg(indexOf(ch.source) + 1)));
        }
        const PageSetup d;
        const PageSetup &p = ws.page;
        auto page = [&](const char *key, const QString &value, const QString &def) {
            if (value != def)
                f.insert(QStringLiteral("page %1 %2").arg(n, QLatin1String(key)), value);
        };
        page("orientation", p.orientation, d.orientation);
        page("scale", QString::number(p.scale), QString::number(d.scale));
        page("paper", p.paper, d.paper);
        page("margins", p.margins, d.margins);
        page("header", p.header, d.header);
        page("footer", p.footer, d.footer);
        page("printarea", p.printArea, d.printArea);
        page("titlerows", p.titleRows, d.titleRows);
        if (!p.breaks.empty()) {
            QStringList rows;
            for (int b : p.breaks)
                rows << rowKey(b);
            f.insert(QStringLiteral("page %1 breaks").arg(n), rows.join(u','));
        }
        if (ws.freeze != CellRef{0, 0})
            f.insert(QStringLiteral("view %1 freeze").arg(n), cellName(ws.freeze));
        if (ws.zoom != 100)
            f.insert(QStringLiteral("view %1 zoom").arg(n), QString::number(ws.zoom));
        if (ws.selection != Range{CellRef{0, 0}, CellRef{0, 0}})
            f.insert(QStringLiteral("view %1 selection").arg(n), rangeName(ws.selection));
    }
    for (const QString &bar : m_hiddenBars)
        f.insert(QStringLiteral("view bar %1").arg(bar), QStringLiteral("hidden"));
    for (const auto &[name, defined] : m_names)
        f.insert(QStringLiteral("name %1").arg(name),
                 QStringLiteral("%1!%2").arg(indexOf(defined.sheet) + 1).arg(rangeName(defined.range)));
    return f;
}

const QStringList &Workbook::barNames()
{
    static const QStringList names{QStringLiteral("常用"), QStringLiteral("格式"), QStringLiteral("编辑栏"), QStringLiteral("状态栏")};
    return names;
}

bool isViewStep(const QString &step)
{
    const QString verb = step.trimmed().section(u' ', 0, 0);
    return verb == QLatin1String("select") || verb == QLatin1String("bar");
}

void Editor::reset(const Workbook &book)
{
    m_book = book;
    m_undo.clear();
    m_redo.clear();
}

bool Editor::run(const QString &step, QString *error)
{
    if (isViewStep(step))
        return m_book.run(step, error);
    Workbook before = m_book;
    if (!m_book.run(step, error))
        return false;
    m_undo.push_back(std::move(before));
    // Undo goes back 16 steps, as the candidates know it.
    if (m_undo.size() > 16)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
    return true;
}

bool Editor::undo()
{
    if (m_undo.empty())
        return false;
    m_redo.push_back(m_book);
    const auto bars = m_book.hiddenBars(); // the window's bars are not the workbook's history
    m_book = std::move(m_undo.back());
    m_book.setHiddenBars(bars);
    m_undo.pop_back();
    return true;
}

bool Editor::redo()
{
    if (m_redo.empty())
        return false;
    m_undo.push_back(m_book);
    const auto bars = m_book.hiddenBars();
    m_book = std::move(m_redo.back());
    m_book.setHiddenBars(bars);
    m_redo.pop_back();
    return true;
}

QMap<QString, QString> diffFacts(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QMap<QString, QString> out;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            out.insert(it.key(), it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            out.insert(it.key(), QString());
    }
    return out;
}

bool matchesExpected(const Workbook &book, const QMap<QString, QString> &startFacts,
                     const QMap<QString, QString> &expected, QString *why)
{
    QMap<QString, QString> want = startFacts;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (it.value().isEmpty())
            want.remove(it.key());
        else
            want.insert(it.key(), it.value());
    }
    QMap<QString, QString> have = book.facts();
    // What the window shows counts only where the task asks about it: a
    // candidate may click about, zoom or hide a bar on the way.
    auto dropView = [&expected](QMap<QString, QString> &m) {
        for (auto it = m.begin(); it != m.end();)
            it = it.key().startsWith(QLatin1String("view ")) && !expected.contains(it.key()) ? m.erase(it) : std::next(it);
    };
    dropView(want);
    dropView(have);
    // The expected workbook's values, to compare formulas by what they give:
    // its sheets and names as the facts have them, so that formulas reaching
    // other sheets or names give what they would in the answer.
    std::optional<Workbook> wanted;
    auto wantValue = [&](int sheet, CellRef ref) {
        if (!wanted) {
            wanted.emplace();
            Workbook &w = *wanted;
            const int count = want.value(QStringLiteral("sheets")).toInt();
            while (w.sheetCount() < count)
                w.run(QStringLiteral("insertsheet %1 %2").arg(quoteWord(QStringLiteral("_%1").arg(w.sheetCount())))
                          .arg(w.sheetCount() + 1), nullptr);
            for (int i = 1; i <= w.sheetCount(); ++i) {
                const QString name = want.value(QStringLiteral("sheet %1 name").arg(i));
                if (!name.isEmpty() && name.compare(w.sheet(i - 1).name, Qt::CaseInsensitive) != 0)
                    w.sheet(i - 1).name = name;
            }
            for (auto f = want.begin(); f != want.end(); ++f) {
                if (f.key().startsWith(QLatin1String("cell "))) {
                    const qsizetype bang = f.key().indexOf(u'!');
                    const int i = f.key().mid(5, bang - 5).toInt();
                    const auto r = parseCellRef(f.key().mid(bang + 1));
                    if (r && i >= 1 && i <= w.sheetCount())
                        w.sheet(i - 1).cells.setInput(*r, f.value());
                } else if (f.key().startsWith(QLatin1String("name "))) {
                    const qsizetype bang = f.value().indexOf(u'!');
                    const int i = f.value().left(bang).toInt();
                    if (i >= 1 && i <= w.sheetCount())
                        w.run(QStringLiteral("name %1 %2!%3").arg(f.key().mid(5), quoteWord(QStringLiteral("'%1'").arg(w.sheet(i - 1).name)),
                                                                  f.value().mid(bang + 1)), nullptr);
                }
            }
        }
        if (sheet < 1 || sheet > wanted->sheetCount())
            return Value::error(ErrorCode::Ref);
        return wanted->sheet(sheet - 1).cells.value(ref);
    };
    auto differs = [why](const QString &key, const QString &wanted, const QString &got) {
        if (why)
            *why = QStringLiteral("%1：应为“%2”，实为“%3”").arg(key, wanted, got);
        return false;
    };
    QSet<QString> keys;
    for (auto it = want.begin(); it != want.end(); ++it)
        keys.insert(it.key());
    for (auto it = have.begin(); it != have.end(); ++it)
        keys.insert(it.key());
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    for (const QString &key : sorted) {
        const QString w = want.value(key);
        const QString h = have.value(key);
        if (w == h)
            continue;
        if (key.startsWith(QLatin1String("cell "))) {
            const qsizetype bang = key.indexOf(u'!');
            const int sheet = key.mid(5, bang - 5).toInt();
            const auto ref = parseCellRef(key.mid(bang + 1));
            if (!ref || sheet < 1 || sheet > book.sheetCount())
                return differs(key, w, h);
            const Sheet &cells = book.sheet(sheet - 1).cells;
            const bool wantFormula = w.startsWith(u'=');
            if (wantFormula != cells.isFormula(*ref))
                return differs(key, w, h);
            const Value expect = wantValue(sheet, *ref);
            const Value got = cells.value(*ref);
            const bool same = expect.isNumber() && got.isNumber() ? std::abs(expect.toDouble() - got.toDouble()) <= 1e-9
                                                                 : expect == got;
            if (!same)
                return differs(key, w, h);
            continue;
        }
        return differs(key, w, h);
    }
    return true;
}

} // namespace velmora::formula
