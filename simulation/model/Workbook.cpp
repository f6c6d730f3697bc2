#include "Workbook.h"

#include "Areas.h"
#include "AutoFilter.h"
#include "ChartSeries.h"
#include "DataTable.h"
#include "Decimals.h"
#include "Input.h"
#include "NumberFormat.h"
#include "Outline.h"
#include "Palette.h"
#include "Region.h"
#include "Steps.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::formula {

using steps::fail;
using steps::isColour;

namespace {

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

QString rowKey(int row)
{
    return QString::number(row + 1);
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
// The same for a whole range ("B2:D9", its corners as written), when given:
// a range moves as one, and one that goes becomes a single #REF!.
using RangeMove = std::function<std::optional<std::optional<Range>>(const QString &sheet, CellRef first, CellRef last)>;

// The sheet prefix ("Sheet2!", "'一 月'!") written just before position `at`, as characters.
qsizetype sheetPrefixLength(const QString &formula, qsizetype at)
{
    if (at <= 0 || formula[at - 1] != u'!')
        return 0;
    qsizetype j = at - 1;
    if (j > 0 && formula[j - 1] == u'\'') {
        --j;
        while (j > 0) {
            --j;
            if (formula[j] == u'\'') {
                if (j > 0 && formula[j - 1] == u'\'') {
                    --j;
                    continue;
                }
                return at - j;
            }
        }
        return 0;
    }
    while (j > 0 && (formula[j - 1].isLetterOrNumber() || formula[j - 1] == u'_' || formula[j - 1] == u'.'))
        --j;
    return at - j;
}

// A whole-column or whole-row reference starting at `i`, rewritten onto `out`:
// the position after it, or `i` when there is none there.
qsizetype rewriteWholeLines(const QString &formula, qsizetype i, const ReferenceMove &move, const RangeMove &moveRange, bool dropSheet,
                            QString &out)
{
    static const QRegularExpression columns(QStringLiteral("(\\$?)([A-Za-z]{1,3}):(\\$?)([A-Za-z]{1,3})"));
    static const QRegularExpression rows(QStringLiteral("(\\$?)([0-9]{1,5}):(\\$?)([0-9]{1,5})"));
    bool byColumns = true;
    auto m = columns.match(formula, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) {
        byColumns = false;
        m = rows.match(formula, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    }
    if (!m.hasMatch())
        return i;
    const qsizetype end = m.capturedEnd();
    if (end < formula.size() && (formula[end].isLetterOrNumber() || formula[end] == u'(' || formula[end] == u'_' || formula[end] == u'!'))
        return i;
    int a = 0;
    int b = 0;
    if (byColumns) {
        const auto ca = parseCellRef(m.captured(2) + QStringLiteral("1"));
        const auto cb = parseCellRef(m.captured(4) + QStringLiteral("1"));
        if (!ca || !cb)
            return i;
        a = ca->column;
        b = cb->column;
    } else {
        a = m.captured(2).toInt() - 1;
        b = m.captured(4).toInt() - 1;
        if (a < 0 || b < 0 || a >= kMaxRows || b >= kMaxRows)
            return i;
    }
    const QString sheet = i > 0 && formula[i - 1] == u'!' ? sheetBefore(formula, i - 1) : QString();
    const CellRef first = byColumns ? CellRef{0, a} : CellRef{a, 0};
    const CellRef last = byColumns ? CellRef{kMaxRows - 1, b} : CellRef{b, kMaxColumns - 1};
    const bool absA = !m.captured(1).isEmpty();
    const bool absB = !m.captured(3).isEmpty();
    std::optional<std::optional<Range>> to;
    if (moveRange) {
        to = moveRange(sheet, first, last);
    } else {
        // Corner by corner: the lines' own direction is anchored, the other is not theirs to move.
        const auto f = move(sheet, first, byColumns || absA, !byColumns || absA);
        const auto l = move(sheet, last, byColumns || absB, !byColumns || absB);
        // A corner pushed off the sheet (cells shifted along the line) leaves the lines as they are.
        if (f && l && *f && *l)
            to = std::optional<Range>(Range{**f, **l});
    }
    if (!to) {
        out += formula.mid(i, end - i);
        return end;
    }
    const int na = !*to ? -1 : byColumns ? (*to)->first.column : (*to)->first.row;
    const int nb = !*to ? -1 : byColumns ? (*to)->last.column : (*to)->last.row;
    const int limit = byColumns ? kMaxColumns : kMaxRows;
    if (na < 0 || nb < 0 || na >= limit || nb >= limit) {
        if (dropSheet && !sheet.isEmpty())
            out.chop(sheetPrefixLength(formula, i));
        out += QStringLiteral("#REF!");
        return end;
    }
    auto line = [byColumns](int n) { return byColumns ? columnName(n) : QString::number(n + 1); };
    out += m.captured(1) + line(na) + u':' + m.captured(3) + line(nb);
    return end;
}

QString rewriteEachReference(const QString &formula, const ReferenceMove &move, const RangeMove &moveRange = {},
                             bool dropSheet = false)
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
        const bool startsWord = !quoted && (c.isLetter() || c == u'$' || c.isDigit())
                                && (i == 0 || !(formula[i - 1].isLetterOrNumber() || formula[i - 1] == u'_' || formula[i - 1] == u'.'));
        // Whole columns (A:A, $B:$D) and rows (2:5): ranges to the sheet's edges,
        // moved as ranges are; only their columns (rows) are written back.
        if (startsWord) {
            if (const qsizetype end = rewriteWholeLines(formula, i, move, moveRange, dropSheet, out); end > i) {
                lastEnd = -1;
                i = end;
                continue;
            }
        }
        if (startsWord && !c.isDigit()) {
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
                // A range's corners move together.
                if (moveRange && end < formula.size() && formula[end] == u':') {
                    const auto m2 = ref.match(formula, end + 1, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                    const qsizetype end2 = m2.hasMatch() ? m2.capturedEnd() : -1;
                    const bool followed2 = end2 >= 0 && end2 < formula.size()
                                           && (formula[end2].isLetterOrNumber() || formula[end2] == u'(' || formula[end2] == u'_' || formula[end2] == u'!');
                    const auto at2 = m2.hasMatch() && !followed2 ? parseCellRef(QString(m2.captured(2) + m2.captured(4))) : std::nullopt;
                    if (at2) {
                        const auto to = moveRange(sheet, *at, *at2);
                        if (to) {
                            if (!*to) {
                                if (dropSheet && !sheet.isEmpty())
                                    out.chop(sheetPrefixLength(formula, i));
                                out += QStringLiteral("#REF!");
                            } else {
                                out += m.captured(1) + columnName((*to)->first.column) + m.captured(3) + QString::number((*to)->first.row + 1)
                                       + QLatin1Char(':') + m2.captured(1) + columnName((*to)->last.column) + m2.captured(3)
                                       + QString::number((*to)->last.row + 1);
                            }
                        } else {
                            out += formula.mid(i, end2 - i);
                        }
                        lastEnd = end2;
                        i = end2;
                        continue;
                    }
                }
                const auto to = move(sheet, *at, !m.captured(3).isEmpty(), !m.captured(1).isEmpty());
                if (!to) {
                    out += formula.mid(i, end - i);
                } else if (!*to || (*to)->row < 0 || (*to)->column < 0) {
                    if (dropSheet && !sheet.isEmpty())
                        out.chop(sheetPrefixLength(formula, i));
                    out += QStringLiteral("#REF!");
                }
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

QString rewriteSheetRanges(const QString &formula, const QString &sheet,
                           const std::function<std::optional<Range>(Range range)> &move)
{
    return rewriteEachReference(
        formula,
        [&](const QString &named, CellRef at, bool, bool) -> std::optional<std::optional<CellRef>> {
            if (named.compare(sheet, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            const auto to = move(Range{at, at});
            return to ? std::optional<CellRef>(to->first) : std::nullopt;
        },
        [&](const QString &named, CellRef first, CellRef last) -> std::optional<std::optional<Range>> {
            if (named.compare(sheet, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return move(Range{first, last});
        });
}

QString dropSheetReferences(const QString &formula, const QString &sheet)
{
    auto named = [&](const QString &on) { return !sheet.isEmpty() && on.compare(sheet, Qt::CaseInsensitive) == 0; };
    return rewriteEachReference(
        formula,
        [&](const QString &on, CellRef, bool, bool) -> std::optional<std::optional<CellRef>> {
            return named(on) ? std::optional<std::optional<CellRef>>(std::optional<CellRef>()) : std::nullopt;
        },
        [&](const QString &on, CellRef, CellRef) -> std::optional<std::optional<Range>> {
            return named(on) ? std::optional<std::optional<Range>>(std::optional<Range>()) : std::nullopt;
        },
        true);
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

QString displayValue(const Value &value, const QString &format, QString *colour)
{
    static const bool paletteKnown = [] {
        setIndexedColours([](int index) {
            return index >= 1 && index <= 56 ? QString::fromLatin1(paletteColours()[size_t(index - 1)].hex) : QString();
        });
        return true;
    }();
    Q_UNUSED(paletteKnown);
    return formatWithCode(value, format, colour);
}

QString Chart::option(const QString &key) const
{
    if (const auto it = options.find(key); it != options.end())
        return it->second;
    for (const ChartOption &o : chartOptions()) {
        if (o.key == key)
            return o.defaultValue;
    }
    return QString();
}

ChartData chartData(const Sheet &cells, const Chart &chart)
{
    ChartData data;
    // Series added or removed one by one, or a chart of several areas: its own list.
    if (!chart.option(QStringLiteral("serieslist")).isEmpty())
        return chartDataFromSources(cells, chartSources(cells, chart));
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

QStringList patternNames()
{
    return {QStringLiteral("solid"), QStringLiteral("gray75"), QStringLiteral("gray50"), QStringLiteral("gray25"),
            QStringLiteral("gray125"), QStringLiteral("gray0625"), QStringLiteral("horizontal"), QStringLiteral("vertical"),
            QStringLiteral("reverse-diagonal"), QStringLiteral("diagonal"), QStringLiteral("diagonal-crosshatch"),
            QStringLiteral("thick-diagonal-crosshatch"), QStringLiteral("thin-horizontal"), QStringLiteral("thin-vertical"),
            QStringLiteral("thin-reverse-diagonal"), QStringLiteral("thin-diagonal"),
            QStringLiteral("thin-horizontal-crosshatch"), QStringLiteral("thin-diagonal-crosshatch")};
}

QString CellFormat::toText() const
{
    QStringList out;
    if (!align.isEmpty()) out << QStringLiteral("align=") + align;
    if (bold) out << QStringLiteral("bold=1");
    if (!border.isEmpty()) out << QStringLiteral("border=") + border;
    if (!borderBottom.isNone()) out << QStringLiteral("border-bottom=") + borderLineText(borderBottom);
    if (!diagonalDown.isNone()) out << QStringLiteral("border-diagonal-down=") + borderLineText(diagonalDown);
    if (!diagonalUp.isNone()) out << QStringLiteral("border-diagonal-up=") + borderLineText(diagonalUp);
    if (!borderLeft.isNone()) out << QStringLiteral("border-left=") + borderLineText(borderLeft);
    if (!borderRight.isNone()) out << QStringLiteral("border-right=") + borderLineText(borderRight);
    if (!borderTop.isNone()) out << QStringLiteral("border-top=") + borderLineText(borderTop);
    if (!color.isEmpty()) out << QStringLiteral("color=") + color;
    if (!fill.isEmpty()) out << QStringLiteral("fill=") + fill;
    if (!font.isEmpty()) out << QStringLiteral("font=") + font;
    if (hidden) out << QStringLiteral("hidden=1");
    if (indent != 0) out << QStringLiteral("indent=") + QString::number(indent);
    if (italic) out << QStringLiteral("italic=1");
    if (!locked) out << QStringLiteral("locked=0");
    if (!numberFormat.isEmpty()) out << QStringLiteral("numfmt=") + numberFormat;
    if (!pattern.isEmpty()) out << QStringLiteral("pattern=") + pattern;
    if (!patternColor.isEmpty()) out << QStringLiteral("pattern-color=") + patternColor;
    if (vertical) out << QStringLiteral("rotation=vertical");
    else if (rotation != 0) out << QStringLiteral("rotation=") + QString::number(rotation);
    if (!script.isEmpty()) out << QStringLiteral("script=") + script;
    if (shrink) out << QStringLiteral("shrink=1");
    if (size != 0) out << QStringLiteral("size=") + QString::number(size);
    if (strike) out << QStringLiteral("strike=1");
    if (!style.isEmpty()) out << QStringLiteral("style=") + style;
    if (!underline.isEmpty())
        out << QStringLiteral("underline=") + (underline == QLatin1String("single") ? QStringLiteral("1") : underline);
    if (!valign.isEmpty()) out << QStringLiteral("valign=") + valign;
    if (wrap) out << QStringLiteral("wrap=1");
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
    auto oneOf = [&](QString &target, const QStringList &allowed, const QString &what) {
        if (!value.isEmpty() && !allowed.contains(value))
            return fail(error, QStringLiteral("未知的%1“%2”").arg(what, value));
        target = value;
        return true;
    };
    auto number = [&](int &target, int low, int high, const QString &what) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < low || n > high)
            return fail(error, QStringLiteral("%1“%2”有误").arg(what, value));
        target = n;
        return true;
    };
    if (key == QLatin1String("bold")) return flag(bold);
    if (key == QLatin1String("italic")) return flag(italic);
    if (key == QLatin1String("underline")) {
        // "1" and "0" as the toolbar's U button writes them.
        if (value == QLatin1String("1") || value == QLatin1String("single")) {
            underline = QStringLiteral("single");
            return true;
        }
        if (value == QLatin1String("0")) {
            underline.clear();
            return true;
        }
        return oneOf(underline, {QStringLiteral("double"), QStringLiteral("single-accounting"), QStringLiteral("double-accounting")},
                     QStringLiteral("下划线"));
    }
    if (key == QLatin1String("strike")) return flag(strike);
    if (key == QLatin1String("script"))
        return oneOf(script, {QStringLiteral("super"), QStringLiteral("sub")}, QStringLiteral("特殊效果"));
    if (key == QLatin1String("font")) {
        // The default face is no key, so that 宋体 set explicitly compares equal.
        font = value == QStringLiteral("宋体") ? QString() : value;
        return true;
    }
    if (key == QLatin1String("numfmt")) {
        if (!isKnownNumberFormat(value))
            return fail(error, QStringLiteral("未知的数字格式“%1”").arg(value));
        numberFormat = value;
        return true;
    }
    if (key == QLatin1String("align"))
        return oneOf(align, {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("fill"),
                             QStringLiteral("justify"), QStringLiteral("center-across"), QStringLiteral("distributed")},
                     QStringLiteral("对齐方式"));
    if (key == QLatin1String("valign")) {
        if (value == QLatin1String("bottom")) {
            valign.clear();
            return true;
        }
        return oneOf(valign, {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("justify"), QStringLiteral("distributed")},
                     QStringLiteral("垂直对齐方式"));
    }
    if (key == QLatin1String("indent")) return number(indent, 0, 15, QStringLiteral("缩进"));
    if (key == QLatin1String("rotation")) {
        if (value == QLatin1String("vertical")) {
            vertical = true;
            rotation = 0;
            return true;
        }
        vertical = false;
        return number(rotation, -90, 90, QStringLiteral("方向"));
    }
    if (key == QLatin1String("shrink")) return flag(shrink);
    if (key == QLatin1String("locked")) return flag(locked);
    if (key == QLatin1String("hidden")) return flag(hidden);
    if (key == QLatin1String("pattern"))
        return oneOf(pattern, patternNames(), QStringLiteral("图案"));
    if (key == QLatin1String("fill") || key == QLatin1String("color") || key == QLatin1String("pattern-color")) {
        const QString v = value.toLower();
        if (!v.isEmpty() && !isColour(v))
            return fail(error, QStringLiteral("颜色“%1”应写成#rrggbb").arg(value));
        (key == QLatin1String("fill") ? fill : key == QLatin1String("color") ? color : patternColor) = v;
        return true;
    }
    if (key == QLatin1String("size")) {
        bool ok = false;
        const double s = value.toDouble(&ok);
        // Whole and half points (五号 is 10.5), up to 409.
        if (!ok || s < 0 || s > 409 || s * 2 != std::floor(s * 2) || (s > 0 && s < 1))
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
    if (key.startsWith(QLatin1String("border-"))) {
        const QString side = key.mid(7);
        BorderLine *edge = side == QLatin1String("left")             ? &borderLeft
                           : side == QLatin1String("right")          ? &borderRight
                           : side == QLatin1String("top")            ? &borderTop
                           : side == QLatin1String("bottom")         ? &borderBottom
                           : side == QLatin1String("diagonal-down")  ? &diagonalDown
                           : side == QLatin1String("diagonal-up")    ? &diagonalUp
                                                                      : nullptr;
        if (!edge)
            return fail(error, QStringLiteral("未知的格式项目“%1”").arg(key));
        if (!parseBorderLine(value, edge))
            return fail(error, QStringLiteral("未知的边框“%1”").arg(value));
        return true;
    }
    if (key == QLatin1String("style")) {
        style = value;
        return true;
    }
    if (key == QLatin1String("wrap"))
        return flag(wrap);
    return fail(error, QStringLiteral("未知的格式项目“%1”").arg(key));
}

CellFormat Worksheet::format(CellRef ref) const
{
    const auto it = formats.find(ref);
    return it == formats.end() ? lineFormat(ref) : it->second;
}

CellFormat Worksheet::lineFormat(CellRef ref) const
{
    if (const auto row = rowFormats.find(ref.row); row != rowFormats.end())
        return row->second;
    if (const auto column = columnFormats.find(ref.column); column != columnFormats.end())
        return column->second;
    return CellFormat{};
}

void Worksheet::setFormat(CellRef ref, const CellFormat &f)
{
    if (f == lineFormat(ref))
        formats.erase(ref);
    else
        formats[ref] = f;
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
    // A link shows in the 超链接 style: blue and underlined, unless formatted otherwise.
    if (links.count(ref)) {
        if (f.color.isEmpty())
            f.color = QStringLiteral("#0000ff");
        if (f.underline.isEmpty())
            f.underline = QStringLiteral("single");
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

bool Worksheet::sameRecord(const Range &list, int a, int b) const
{
    for (int c = list.first.column; c <= list.last.column; ++c) {
        if (cells.value(CellRef{a, c}).display().compare(cells.value(CellRef{b, c}).display(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool Worksheet::filteredOut(int row) const
{
    if (const auto list = parseRange(advancedList)) {
        const auto criteria = parseRange(advancedCriteria);
        if (criteria && row > list->first.row && row <= list->last.row && !meetsCriteria(*list, *criteria, row))
            return true;
        if (advancedUnique && row > list->first.row && row <= list->last.row) {
            for (int above = list->first.row + 1; above < row; ++above) {
                if ((!criteria || meetsCriteria(*list, *criteria, above)) && sameRecord(*list, above, row))
                    return true;
            }
        }
    }
    const auto range = parseRange(filterRange);
    if (!range || row <= range->first.row || row > range->last.row)
        return false;
    for (const auto &[column, criterion] : filters) {
        if (!filterAccepts(*this, *range, column, row, criterion))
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
    : m_sheets(other.m_sheets), m_active(other.m_active), m_names(other.m_names), m_hiddenBars(other.m_hiddenBars),
      m_disk(other.m_disk), m_file(other.m_file), m_bookProtection(other.m_bookProtection), m_options(other.m_options),
      m_extras(other.m_extras), m_allComments(other.m_allComments)
{
    relink();
}

Workbook::Workbook(Workbook &&other) noexcept
    : m_sheets(std::move(other.m_sheets)), m_active(other.m_active), m_names(std::move(other.m_names)),
      m_hiddenBars(std::move(other.m_hiddenBars)), m_disk(std::move(other.m_disk)),
      m_file(std::move(other.m_file)), m_bookProtection(std::move(other.m_bookProtection)),
      m_options(std::move(other.m_options)), m_extras(std::move(other.m_extras)), m_allComments(other.m_allComments)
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
        m_disk = other.m_disk;
        m_file = other.m_file;
        m_bookProtection = other.m_bookProtection;
        m_options = other.m_options;
        m_extras = other.m_extras;
        m_allComments = other.m_allComments;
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
        m_disk = std::move(other.m_disk);
        m_file = std::move(other.m_file);
        m_bookProtection = std::move(other.m_bookProtection);
        m_options = std::move(other.m_options);
        m_extras = std::move(other.m_extras);
        m_allComments = other.m_allComments;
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

SheetLinks::RowHidden Workbook::rowHidden(const Sheet *sheet, int row) const
{
    for (const Worksheet &ws : m_sheets) {
        if (&ws.cells != sheet)
            continue;
        if ((!ws.filterRange.isEmpty() || !ws.advancedList.isEmpty()) && ws.filteredOut(row))
            return RowHidden::ByFilter;
        return ws.hiddenRows.count(row) ? RowHidden::Otherwise : RowHidden::No;
    }
    return RowHidden::No;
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
        return steps::fail(error, QStringLiteral("空的操作"));
    const steps::StepKind *kind = steps::findStep(words[0]);
    if (!kind)
        return steps::fail(error, QStringLiteral("未知的操作“%1”").arg(words[0]));
    if (kind->sheet == steps::StepSheet::Cells && current().chartSheet)
        return steps::fail(error, QStringLiteral("图表工作表上没有单元格"));
    Workbook before = *this;
    // Several areas ("A1:B2,D4:E5"): the step runs on each area in turn, as
    // one step, or is refused as a whole.
    const AreaUse areas = words.size() > 1 && words[1].contains(u',') ? areaUse(words[0]) : AreaUse::Single;
    // A target of several areas (pastespecial's, copy's) is refused as a source is.
    const bool severalTargets = words.size() > 2 && words[2].contains(u',')
                                && QStringList{QStringLiteral("copy"), QStringLiteral("move"), QStringLiteral("fill"), QStringLiteral("pastespecial")}.contains(words[0]);
    if (areas == AreaUse::Refused || severalTargets)
        return steps::fail(error, multiAreaMessage());
    if (areas == AreaUse::Each) {
        const qsizetype rest = trimmed.indexOf(words[1], words[0].size()) + words[1].size();
        for (const QString &area : splitAreas(words[1])) {
            const QString line = words[0] + u' ' + area + trimmed.mid(rest);
            QStringList one = words;
            one[1] = area;
            steps::StepContext context{*this, line, one, error};
            if (!kind->handler(context) || !steps::spreadToGroup(context, *kind)) {
                *this = std::move(before);
                return false;
            }
        }
    } else {
        steps::StepContext context{*this, trimmed, words, error};
        if (!kind->handler(context) || !steps::spreadToGroup(context, *kind)) {
            *this = std::move(before);
            return false;
        }
    }
    // A protected sheet or workbook keeps what the step would have changed.
    if (const QString refused = protectionRefusal(before, *this, words); !refused.isEmpty()) {
        *this = std::move(before);
        return steps::fail(error, refused);
    }
    // A 模拟运算表 changes as a whole or not at all.
    if (const QString refused = dataTableRefusal(before, *this); !refused.isEmpty()) {
        *this = std::move(before);
        return steps::fail(error, refused);
    }
    // A step may have replaced sheets, and any sheet's change reaches the others.
    relink();
    keepCalculation();
    // 保存前自动重算: a book calculated by hand is saved with current values.
    if ((words[0] == QLatin1String("save") || words[0] == QLatin1String("saveas")) && m_options.on(QStringLiteral("recalcbeforesave"))) {
        for (Worksheet &ws : m_sheets)
            ws.cells.calculate();
    }
    return true;
}

void Workbook::keepCalculation()
{
    const bool manual = m_options.value(QStringLiteral("calc")) == QLatin1String("manual");
    const bool stale = needsCalculation();
    for (Worksheet &ws : m_sheets) {
        if (ws.cells.holding() != manual)
            ws.cells.setHolding(manual);
        ws.cells.hold();
        // Formulas on any sheet may read the changed one: only F9 makes all of them current.
        if (stale && manual)
            ws.cells.markStale();
    }
}

bool Workbook::needsCalculation() const
{
    for (const Worksheet &ws : m_sheets) {
        if (ws.cells.stale())
            return true;
    }
    return false;
}

QMap<QString, QString> Workbook::facts() const
{
    QMap<QString, QString> f;
    f.insert(QStringLiteral("sheets"), QString::number(sheetCount()));
    for (const Macro &m : m_extras.macros)
        f.insert(QStringLiteral("macro ") + m.name, m.toText());
    if (needsCalculation())
        f.insert(QStringLiteral("calculate"), QStringLiteral("1"));
    for (int i = 0; i < sheetCount(); ++i) {
        const Worksheet &ws = m_sheets[size_t(i)];
        const QString n = QString::number(i + 1);
        f.insert(QStringLiteral("sheet %1 name").arg(n), ws.name);
        if (!ws.tabColor.isEmpty())
            f.insert(QStringLiteral("sheet %1 tab").arg(n), ws.tabColor);
        if (ws.hidden)
            f.insert(QStringLiteral("sheet %1 hidden").arg(n), QStringLiteral("1"));
        if (ws.standardWidth > 0)
            f.insert(QStringLiteral("sheet %1 stdwidth").arg(n), QString::number(ws.standardWidth));
        for (CellRef r : ws.cells.usedCells())
            f.insert(QStringLiteral("cell %1!%2").arg(n, cellName(r)), ws.cells.input(r));
        // A merged area shows its first cell's format: what lies under the rest is not seen.
        for (const auto &[r, format] : ws.formats) {
            if (!hiddenUnderMerge(ws, r) && !format.isDefault())
                f.insert(QStringLiteral("format %1!%2").arg(n, cellName(r)), format.toText());
        }
        // A cell typed into a formatted column or row has that format.
        if (!ws.columnFormats.empty() || !ws.rowFormats.empty()) {
            for (CellRef r : ws.cells.usedCells()) {
                const CellFormat line = ws.lineFormat(r);
                if (!ws.formats.count(r) && !line.isDefault() && !hiddenUnderMerge(ws, r))
                    f.insert(QStringLiteral("format %1!%2").arg(n, cellName(r)), line.toText());
            }
        }
        for (const auto &[r, text] : ws.comments)
            f.insert(QStringLiteral("comment %1!%2").arg(n, cellName(r)), text);
        objectFacts(f, ws, n);
        for (size_t k = 0; k < ws.pivots.size(); ++k)
            f.insert(QStringLiteral("pivot %1 %2").arg(n).arg(k + 1), ws.pivots[k].toText());
        auditFacts(f, ws, n);
        for (const auto &[row, h] : ws.rowHeights)
            f.insert(QStringLiteral("row %1 %2 height").arg(n, rowKey(row)), QString::number(h));
        for (int row : ws.hiddenRows)
            f.insert(QStringLiteral("row %1 %2 hidden").arg(n, rowKey(row)), QStringLiteral("1"));
        for (const auto &[first, last, level] : outlineRuns(ws.rowLevels))
            f.insert(QStringLiteral("outline %1 %2:%3").arg(n, rowKey(first), rowKey(last)), QString::number(level));
        for (const auto &[first, last, level] : outlineRuns(ws.columnLevels))
            f.insert(QStringLiteral("outline %1 %2:%3").arg(n, columnName(first), columnName(last)), QString::number(level));
        if (!ws.summaryBelow || !ws.summaryRight)
            f.insert(QStringLiteral("outline %1 settings").arg(n),
                     QStringLiteral("below=%1 right=%2").arg(int(ws.summaryBelow)).arg(int(ws.summaryRight)));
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
            f.insert(QStringLiteral("advfilter %1").arg(n), QStringLiteral("list=%1;criteria=%2").arg(ws.advancedList, ws.advancedCriteria)
                                                                 + (ws.advancedUnique ? QStringLiteral(";unique=1") : QString()));
        for (const auto &[col, criterion] : ws.filters)
            f.insert(QStringLiteral("filter %1 %2").arg(n, columnName(col)), filterConditionText(criterion));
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
            for (const auto &[key, value] : ch.options)
                f.insert(QStringLiteral("chart %1 %2 %3").arg(n).arg(c + 1).arg(key), value);
            for (const auto &[part, format] : ch.formats) {
                if (!format.empty())
                    f.insert(QStringLiteral("chart %1 %2 fmt %3").arg(n).arg(c + 1).arg(part), chartFormatText(format));
            }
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
        if (p.fits())
            f.insert(QStringLiteral("page %1 fit").arg(n), QStringLiteral("%1x%2").arg(p.fitWide).arg(p.fitTall));
        page("quality", QString::number(p.quality), QString::number(d.quality));
        page("firstpage", QString::number(p.firstPage), QString::number(d.firstPage));
        page("hfmargins", p.hfMargins, d.hfMargins);
        page("center", QString(p.centerH ? "h" : "") + QString(p.centerV ? "v" : ""), QString());
        page("header-left", p.headerLeft, d.headerLeft);
        page("header-right", p.headerRight, d.headerRight);
        page("footer-left", p.footerLeft, d.footerLeft);
        page("footer-right", p.footerRight, d.footerRight);
        page("titlecols", p.titleColumns, d.titleColumns);
        page("gridlines", p.gridlines ? QStringLiteral("1") : QString(), QString());
        page("mono", p.mono ? QStringLiteral("1") : QString(), QString());
        page("draft", p.draft ? QStringLiteral("1") : QString(), QString());
        page("headings", p.headings ? QStringLiteral("1") : QString(), QString());
        page("comments", p.comments, d.comments);
        page("errors", p.errors, d.errors);
        page("order", p.overThenDown ? QStringLiteral("over") : QString(), QString());
        if (!p.columnBreaks.empty()) {
            QStringList columns;
            for (int b : p.columnBreaks)
                columns << columnName(b);
            f.insert(QStringLiteral("page %1 colbreaks").arg(n), columns.join(u','));
        }
        if (!ws.printed.isEmpty())
            f.insert(QStringLiteral("print %1").arg(n), ws.printed);
        if (ws.freeze != CellRef{0, 0})
            f.insert(QStringLiteral("view %1 freeze").arg(n), cellName(ws.freeze));
        if (ws.zoom != 100)
            f.insert(QStringLiteral("view %1 zoom").arg(n), QString::number(ws.zoom));
        if (ws.split != CellRef{0, 0})
            f.insert(QStringLiteral("view %1 split").arg(n), cellName(ws.split));

        if (ws.selection != Range{CellRef{0, 0}, CellRef{0, 0}})
            f.insert(QStringLiteral("view %1 selection").arg(n), rangeName(ws.selection));
        if (ws.protection.on)
            f.insert(QStringLiteral("protect %1").arg(n), ws.protection.toText());
        for (const EditRange &r : ws.editRanges)
            f.insert(QStringLiteral("editrange %1 %2").arg(n, r.title), r.toText());
    }
    if (m_bookProtection.on())
        f.insert(QStringLiteral("protect book"), m_bookProtection.toText());
    for (const auto &[name, value] : m_options.changed().asKeyValueRange())
        f.insert(QStringLiteral("option %1").arg(name), value);
    for (const QString &bar : m_hiddenBars)
        f.insert(QStringLiteral("view bar %1").arg(bar), QStringLiteral("hidden"));
    QStringList group;
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[size_t(i)].grouped)
            group << QString::number(i + 1);
    }
    if (!group.isEmpty())
        f.insert(QStringLiteral("view group"), group.join(u','));
    if (!m_extras.taskPane.isEmpty())
        f.insert(QStringLiteral("view taskpane"), m_extras.taskPane);
    if (m_extras.fullScreen)
        f.insert(QStringLiteral("view fullscreen"), QStringLiteral("1"));
    if (!m_extras.watches.isEmpty())
        f.insert(QStringLiteral("view watches"), m_extras.watches.join(u','));
    if (!m_extras.evaluated.isEmpty())
        f.insert(QStringLiteral("view evaluated"), m_extras.evaluated);
    for (const auto &[name, style] : m_extras.styles)
        f.insert(QStringLiteral("style %1").arg(name), style.toText());
    if (m_allComments)
        f.insert(QStringLiteral("view comments"), QStringLiteral("all"));
    for (const auto &[name, defined] : m_names)
        f.insert(QStringLiteral("name %1").arg(name),
                 QStringLiteral("%1!%2").arg(indexOf(defined.sheet) + 1).arg(rangeName(defined.range)));
    for (const auto &[name, value] : m_file.properties)
        f.insert(QStringLiteral("property %1").arg(name), value);
    m_file.windows.addFacts(f);
    if (m_file.shared)
        f.insert(QStringLiteral("book shared"), QStringLiteral("1"));
    m_disk.addFacts(f);
    return f;
}

const QStringList &Workbook::barNames()
{
    static const QStringList names{QStringLiteral("常用"), QStringLiteral("格式"), QStringLiteral("编辑栏"), QStringLiteral("状态栏")};
    return names;
}

} // namespace velmora::formula
