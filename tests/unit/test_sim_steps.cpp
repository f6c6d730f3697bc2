// Random sequences of steps, drawn from the step table, on a small workbook
// with data, formulas, several sheets, a name and charts. After every step the
// workbook must still hang together, a refused step must change nothing, and
// undoing everything through the editor must give back the facts it started
// from (and redoing, those it ended with).
//
// The sequences are seeded: a failure names its seed, and
// VELMORA_SIM_SEED=<seed> runs that sequence first; VELMORA_SIM_SEQUENCES
// sets how many sequences run.
#include "Steps.h"
#include "Task.h"
#include "Outline.h"
#include "Auditing.h"
#include "Workbook.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <map>
#include <random>

using namespace velmora::formula;

// Fails with the sequence that led here (the message is made only then).
#define CHECK(condition, what)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            QFAIL(qPrintable(where(what)));                                                                            \
    } while (false)

namespace {

class Dice {
public:
    explicit Dice(quint64 seed) : m_engine(seed) {}
    int below(int n) { return n <= 0 ? 0 : int(m_engine() % quint64(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    QString pick(const QStringList &items) { return items.at(below(int(items.size()))); }

private:
    std::mt19937_64 m_engine;
};

using Generator = std::function<QString(Dice &, const Workbook &)>;

QString cellText(int row, int column)
{
    return cellName(CellRef{row, column});
}

// A cell of the active sheet: mostly where the data is, sometimes at its far
// edges, now and then none at all.
QString anyCell(Dice &d, const Workbook &book)
{
    const Sheet &cells = book.current().cells;
    const int roll = d.below(100);
    if (roll < 80)
        return cellText(d.below(14), d.below(8));
    if (roll < 93)
        return cellText(cells.rowCount() - 1 - d.below(3), cells.columnCount() - 1 - d.below(3));
    return d.pick({QStringLiteral("A0"), QStringLiteral("1A"), QStringLiteral("B"), QString(),
                   cellText(cells.rowCount(), 0), cellText(0, cells.columnCount()), QStringLiteral("$C$3")});
}

// A block: two corners in any order (one cell now and then), sometimes with '$'.
QString anyRange(Dice &d, const Workbook &book)
{
    if (d.percent(4))
        return d.pick({QStringLiteral("B2:"), QStringLiteral(":C3"), QStringLiteral("A1:B2:C3"), QStringLiteral("Sheet2!A1")});
    const QString first = anyCell(d, book);
    if (d.percent(15))
        return first;
    const auto a = parseCellRef(first);
    QString second = a && d.percent(85) ? cellText(a->row + d.between(-2, 5), a->column + d.between(-1, 3)) : anyCell(d, book);
    if (second.isEmpty() || second.startsWith(u'-'))
        second = anyCell(d, book);
    // A block joining the data to the sheet's far corner would write millions
    // of cells: the sequences stay at blocks a candidate's steps work on.
    const auto b = parseCellRef(second);
    if (a && b && qint64(std::abs(a->row - b->row) + 1) * (std::abs(a->column - b->column) + 1) > 4000)
        second = cellText(a->row + d.between(0, 3), a->column + d.between(0, 2));
    QString text = first + QLatin1Char(':') + second;
    if (d.percent(10))
        text = QLatin1Char('$') + text;
    return text;
}

// Rows "3", "3:5" (or columns "C", "C:E") for the row and column steps.
QString anySpan(Dice &d, const Workbook &book, bool columns)
{
    const Sheet &cells = book.current().cells;
    const int count = columns ? cells.columnCount() : cells.rowCount();
    auto one = [&](int i) { return columns ? columnName(i) : QString::number(i + 1); };
    const int roll = d.below(100);
    if (roll < 6)
        return d.pick({QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("3:"), QStringLiteral("A1"), QString()});
    const int a = roll < 85 ? d.below(12) : count - 1 - d.below(4);
    if (d.percent(50))
        return one(a);
    const int b = std::clamp(a + d.between(-2, 4), 0, count - 1);
    return one(a) + QLatin1Char(':') + one(b);
}

QString anySheetName(Dice &d, const Workbook &book)
{
    const int roll = d.below(100);
    if (roll < 70) {
        const QString name = book.sheet(d.below(book.sheetCount())).name;
        return roll < 10 ? name.toLower() : name;
    }
    if (roll < 90)
        return d.pick({QStringLiteral("新表"), QStringLiteral("Data 2"), QStringLiteral("汇总"), QStringLiteral("Sheet9"),
                       QStringLiteral("It's")});
    return d.pick({QStringLiteral("a:b"), QStringLiteral("[x]"), QString(QLatin1Char('n')).repeated(32), QStringLiteral("无此表")});
}

QString anyEntry(Dice &d, const Workbook &book)
{
    Q_UNUSED(book);
    return d.pick({QStringLiteral("12"), QStringLiteral("-3.5"), QStringLiteral("销售部"), QStringLiteral("人事部"),
                   QStringLiteral("  两个  空格 "), QStringLiteral("\"引号\""), QStringLiteral("=SUM(C2:C6)"),
                   QStringLiteral("=C2*D2"), QStringLiteral("=A1&B1"), QStringLiteral("=Sheet2!B1+1"),
                   QStringLiteral("='三 月'!A1"), QStringLiteral("=SUM(销售额)"), QStringLiteral("=1/0"),
                   QStringLiteral("=SUM(A1:A3"), QStringLiteral("=IF(C2>1000,\"高\",\"低\")"), QStringLiteral("=E5+E6"),
                   QStringLiteral("=A1"), QStringLiteral("TRUE"), QStringLiteral("'0012"), QStringLiteral("星期一"),
                   QStringLiteral("第1组"), QString()});
}

QString anyColour(Dice &d)
{
    return d.pick({QStringLiteral("#ff0000"), QStringLiteral("#ffff00"), QStringLiteral("#00ff00"), QStringLiteral("red"),
                   QStringLiteral("#FFF")});
}

QString anyFormat(Dice &d)
{
    return d.pick({QStringLiteral("bold=1"), QStringLiteral("bold=0"), QStringLiteral("italic=1"), QStringLiteral("underline=1"),
                   QStringLiteral("fill=") + anyColour(d), QStringLiteral("color=") + anyColour(d),
                   QStringLiteral("numfmt=0.00"), QStringLiteral("numfmt=0%"), QStringLiteral("numfmt=#,##0"),
                   QStringLiteral("numfmt=bad"), QStringLiteral("align=center"), QStringLiteral("align=up"),
                   QStringLiteral("size=14"), QStringLiteral("size=0"), QStringLiteral("border=all"),
                   QStringLiteral("border=outline"), QStringLiteral("shade=1"), QStringLiteral("bold")});
}

QString anyColumnLetter(Dice &d, const Workbook &book)
{
    return d.percent(92) ? columnName(d.below(7)) : d.pick({QStringLiteral("1"), QString(), columnName(book.current().cells.columnCount())});
}

QString some(Dice &d, const QStringList &options)
{
    return d.pick(options);
}

// One line per registered step: plausible arguments, valid and not.
const std::map<QString, Generator> &generators()
{
    static const std::map<QString, Generator> table = [] {
        std::map<QString, Generator> g;
        const auto R = [](Dice &d, const Workbook &b) { return anyRange(d, b); };
        const auto C = [](Dice &d, const Workbook &b) { return anyCell(d, b); };
        const auto S = [](Dice &d, const Workbook &b) { return quoteWord(anySheetName(d, b)); };
        auto plain = [](const QString &verb, Generator args) {
            return [verb, args](Dice &d, const Workbook &b) { return verb + QLatin1Char(' ') + args(d, b); };
        };

        // Cells
        g["enter"] = [C](Dice &d, const Workbook &b) {
            // Now and then a number stored as text, for 错误检查 to find.
            return QStringLiteral("enter %1 %2").arg(C(d, b), d.percent(10) ? QStringLiteral("'0123") : anyEntry(d, b));
        };
        g["validate"] = [R](Dice &d, const Workbook &b) {
            const QString range = R(d, b);
            switch (d.below(5)) {
            case 0: return QStringLiteral("validate %1 off").arg(range);
            case 1: return QStringLiteral("validate %1 type=list source=%2").arg(range, some(d, {"男,女", "销售部,财务部", ",", "x"}));
            case 2: return QStringLiteral("validate %1 type=decimal op=%2 min=%3").arg(range, some(d, {">", "<=", "<>", "~"}), some(d, {"0", "1.5", "x"}));
            case 3: return QStringLiteral("validate %1 type=%2").arg(range, some(d, {"date", "whole", "any input=x", "custom formula==A1>0", "list source==$A$1:$A$3 error-style=warning"}));
            default:
                return QStringLiteral("validate %1 type=whole op=%2 min=%3 max=%4")
                    .arg(range, some(d, {"between", "notbetween"}), some(d, {"0", "10", "-5"}), some(d, {"100", "5", "y"}));
            }
        };
        g["textcolumns"] = [R, C](Dice &d, const Workbook &b) {
            return QStringLiteral("textcolumns %1 %2 %3").arg(some(d, {QStringLiteral("A1:A3"), R(d, b)}),
                                                              some(d, {"sep=comma", "sep=space merge=1", "type=fixed breaks=2,4", "sep=", "quote=none sep=semicolon"}),
                                                              some(d, {"", "formats=text,skip,ymd", "dest=" + C(d, b), "formats=bad"}));
        };
        g["importtext"] = [C](Dice &d, const Workbook &b) {
            return QStringLiteral("importtext %1 %2 %3").arg(some(d, {"我的文档\\b.txt", "D:\\a.xls", "D:\\none.txt"}),
                                                             some(d, {"", "dest=new", "dest=" + C(d, b), "start=2", "start=0"}),
                                                             some(d, {"", "sep=tab,comma", "type=fixed breaks=1"}));
        };
        for (const char *verb : {"clear", "clearformats", "clearall"})
            g[verb] = plain(QString::fromLatin1(verb), R);
        for (const char *verb : {"copy", "move"}) {
            g[verb] = [verb, R](Dice &d, const Workbook &b) {
                QString step = QStringLiteral("%1 %2 %3").arg(QLatin1String(verb), R(d, b), R(d, b));
                if (d.percent(50))
                    step += QLatin1Char(' ') + some(d, {"all", "values", "formats", "transpose", "links"});
                return step;
            };
        }
        g["fill"] = [](Dice &d, const Workbook &b) {
            // From a block, onwards in one direction, or back inside it; now and then sideways.
            const int r = d.below(12), c = d.below(6), h = d.between(1, 3), w = d.between(1, 2), by = d.between(1, 5);
            const Range from{CellRef{r, c}, CellRef{r + h - 1, c + w - 1}};
            Range to = from;
            switch (d.below(6)) {
            case 0: to.last.row += by; break;
            case 1: to.first.row = std::max(0, to.first.row - by); break;
            case 2: to.last.column += by; break;
            case 3: to.first.column = std::max(0, to.first.column - by); break;
            case 4: to.last.row = to.first.row; break;
            default: to = Range{CellRef{r + 1, c + 1}, CellRef{r + h + by, c + w}}; break;
            }
            if (d.percent(5))
                to.last.row = b.current().cells.rowCount() + 2;
            return QStringLiteral("fill %1 %2%3").arg(rangeName(from), rangeName(to), some(d, {"", "", " series", " copy", " formats", " values", " down"}));
        };
        g["series"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("series %1 %2 %3").arg(R(d, b), some(d, {"1", "0.5", "-2", "x"}), some(d, {"1", "2.5", "-1", ""}));
        };
        g["replace"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("replace %1 %2").arg(quoteWord(some(d, {"销售", "C2", "1", "部", "Sheet2", ""})),
                                                       quoteWord(some(d, {"营销", "D3", "", "2", "'三 月'"})));
        };
        g["comment"] = [C](Dice &d, const Workbook &b) {
            return QStringLiteral("comment %1%2").arg(C(d, b), d.percent(70) ? QStringLiteral(" ") + quoteWord(some(d, {"请核对", "a b"})) : QString());
        };
        // Formats
        g["format"] = [R](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("format ") + R(d, b);
            for (int i = d.below(3); i >= 0; --i)
                step += QLatin1Char(' ') + anyFormat(d);
            return step;
        };
        g["condformat"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("condformat %1 %2 %3 %4").arg(R(d, b), some(d, {">", ">=", "<", "=", "<>", "=>"}),
                                                                some(d, {"1000", "60", "销售部"}), anyFormat(d));
        };
        g["autoformat"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("autoformat %1 %2").arg(R(d, b), some(d, autoFormatStyles() << QStringLiteral("fancy")));
        };
        g["clearconditions"] = plain(QStringLiteral("clearconditions"), R);
        g["borders"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("borders %1 %2").arg(R(d, b), some(d, {"none", "bottom", "all", "outline", "thick-outline",
                                                                        "top-double-bottom", "left", "diagonal", ""}));
        };
        g["merge"] = plain(QStringLiteral("merge"), R);
        g["unmerge"] = plain(QStringLiteral("unmerge"), R);
        // Rows and columns
        g["rowheight"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("rowheight %1 %2").arg(anySpan(d, b, false), some(d, {"20", "1", "409", "0", "410", "x"}));
        };
        g["colwidth"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("colwidth %1 %2").arg(anySpan(d, b, true), some(d, {"12", "1", "0", "x"}));
        };
        for (const char *verb : {"hiderows", "unhiderows", "insertrows", "deleterows"})
            g[verb] = [verb](Dice &d, const Workbook &b) { return QStringLiteral("%1 %2").arg(QLatin1String(verb), anySpan(d, b, false)); };
        for (const char *verb : {"hidecols", "unhidecols", "insertcols", "deletecols"})
            g[verb] = [verb](Dice &d, const Workbook &b) { return QStringLiteral("%1 %2").arg(QLatin1String(verb), anySpan(d, b, true)); };
        // Blocks of cells inserted or taken out (the other way, or none, is refused).
        g["insertcells"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("insertcells %1%2").arg(R(d, b), some(d, {" down", " right", " up", ""}));
        };
        g["moveinsert"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("moveinsert %1 %2 %3%4").arg(R(d, b), anyCell(d, b), some(d, {"down", "right", "up"}), some(d, {"", " copy"}));
        };
        g["deletecells"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("deletecells %1%2").arg(R(d, b), some(d, {" up", " left", " down", ""}));
        };
        // Sheets
        auto position = [](Dice &d, const Workbook &b) { return QString::number(d.between(0, b.sheetCount() + 1)); };
        g["insertsheet"] = [S, position](Dice &d, const Workbook &b) {
            return QStringLiteral("insertsheet %1%2").arg(S(d, b), d.percent(50) ? QLatin1Char(' ') + position(d, b) : QString());
        };
        g["deletesheet"] = plain(QStringLiteral("deletesheet"), S);
        g["renamesheet"] = [S](Dice &d, const Workbook &b) { return QStringLiteral("renamesheet %1 %2").arg(S(d, b), S(d, b)); };
        g["movesheet"] = [S, position](Dice &d, const Workbook &b) { return QStringLiteral("movesheet %1 %2").arg(S(d, b), position(d, b)); };
        g["copysheet"] = [S, position](Dice &d, const Workbook &b) {
            return QStringLiteral("copysheet %1 %2 %3").arg(S(d, b), S(d, b), position(d, b));
        };
        g["tabcolor"] = [S](Dice &d, const Workbook &b) {
            return QStringLiteral("tabcolor %1 %2").arg(S(d, b), d.percent(20) ? QStringLiteral("none") : anyColour(d));
        };
        g["hidesheet"] = plain(QStringLiteral("hidesheet"), S);
        g["unhidesheet"] = plain(QStringLiteral("unhidesheet"), S);
        g["activate"] = plain(QStringLiteral("activate"), S);
        // Names
        g["name"] = [R](Dice &d, const Workbook &b) {
            const QString name = some(d, {"销售额", "单价", "rate", "A1", "TRUE", "a b", "_x"});
            switch (d.below(4)) {
            case 0: return QStringLiteral("name ") + quoteWord(name);
            case 1: return QStringLiteral("name %1 %2!%3").arg(quoteWord(name), quoteWord(anySheetName(d, b)), R(d, b));
            case 2: return QStringLiteral("name %1 '三 月'!B2:B4").arg(quoteWord(name));
            default: return QStringLiteral("name %1 %2").arg(quoteWord(name), R(d, b));
            }
        };
        // Charts
        g["chart"] = [R](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("chart ") + R(d, b);
            const QStringList options{"type=line", "type=pie", "type=donut", "subtype=stacked", "subtype=percent", "series=rows",
                                      "title=标题", "legend=0", "sheet=1", "sheet=1", "colour=1"};
            for (int i = d.below(3); i > 0; --i)
                step += QLatin1Char(' ') + d.pick(options);
            return step;
        };
        g["charttype"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("charttype %1 %2").arg(d.between(0, int(b.current().charts.size()) + 1))
                .arg(some(d, {"column", "bar", "line", "pie", "area", "scatter", "radar"}));
        };
        g["chartrange"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("chartrange %1 %2").arg(d.between(0, int(b.current().charts.size()) + 1)).arg(R(d, b));
        };
        g["chartset"] = [](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("chartset %1").arg(d.between(0, int(b.current().charts.size()) + 1));
            const QStringList options{"legendpos=bottom", "legendpos=middle", "xtitle=月份", "ygrid=both", "labels=value,series",
                                      "datatable=1", "order=2,1", "order=1,1", "overlap=120", "gap=80", "from=A9", "to=F20",
                                      "from=B2+0.5+0.5", "series=rows", "type=pie", "subtype=3d", "title=图"};
            for (int i = d.between(1, 3); i > 0; --i)
                step += QLatin1Char(' ') + d.pick(options);
            return step;
        };
        g["chartformat"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("chartformat %1 %2 %3").arg(d.between(0, int(b.current().charts.size()) + 1))
                .arg(some(d, {"area", "plot", "yaxis", "legend", "series1", "series0", "title"}),
                     some(d, {"fill=#ffff00", "fill=none", "border=none", "max=100", "min=abc", "bold=1", "size=14", "fill="}));
        };
        g["chartdelete"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("chartdelete %1").arg(d.between(0, int(b.current().charts.size()) + 1));
        };
        g["chartadd"] = [R](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("chartadd %1 %2").arg(d.between(0, int(b.current().charts.size()) + 1)).arg(R(d, b));
            const QStringList options{"as=series", "as=points", "by=rows", "by=cols", "names=1", "categories=1", "replace=1", "as=all"};
            for (int i = d.below(3); i > 0; --i)
                step += QLatin1Char(' ') + d.pick(options);
            return step;
        };
        g["trendline"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("trendline %1 %2 %3").arg(d.between(0, int(b.current().charts.size()) + 1)).arg(d.between(0, 3))
                .arg(some(d, {"linear equation=1", "poly order=3 rsquared=1", "moving period=2", "exp intercept=2", "log forward=1",
                              "power", "none", "cubic"}));
        };
        // Data tools: mostly on the table A1:D6 (or a block near it)
        auto table = [R](Dice &d, const Workbook &b) {
            return d.percent(60) ? some(d, {"A1:D6", "A1:E6", "A1:C4", "B1:D6"}) : R(d, b);
        };
        g["sort"] = [table](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("sort %1 header=%2").arg(table(d, b), some(d, {"1", "0"}));
            for (int i = d.below(4); i > 0; --i)
                step += QStringLiteral(" %1:%2").arg(anyColumnLetter(d, b), some(d, {"asc", "desc", "up"}));
            return step;
        };
        g["subtotal"] = [table](Dice &d, const Workbook &b) {
            return QStringLiteral("subtotal %1 group=%2 func=%3 cols=%4")
                .arg(table(d, b), anyColumnLetter(d, b), some(d, {"sum", "average", "count", "max", "min", "median"}),
                     some(d, {"C", "C,D", "D", "A", "Q"}));
        };
        g["subtotal"] = [table, sub = g["subtotal"]](Dice &d, const Workbook &b) {
            if (d.percent(15))
                return QStringLiteral("subtotal %1 off").arg(table(d, b));
            QString step = sub(d, b);
            for (const char *option : {" replace=0", " pagebreaks=1", " below=0"})
                if (d.percent(30))
                    step += QLatin1String(option);
            return step;
        };
        // 组及分级显示 and 合并计算, on lines and blocks that may or may not hold an outline.
        for (const char *verb : {"outlinegroup", "outlineungroup"})
            g[verb] = [verb](Dice &d, const Workbook &) {
                return QStringLiteral("%1 %2").arg(QLatin1String(verb), some(d, {"3:5", "2:4", "B:D", "C:C", "A1", "9:2", "x"}));
            };
        g["autooutline"] = [R](Dice &d, const Workbook &b) { return d.percent(50) ? QStringLiteral("autooutline") : QStringLiteral("autooutline ") + R(d, b); };
        g["clearoutline"] = [R](Dice &d, const Workbook &b) { return d.percent(50) ? QStringLiteral("clearoutline") : QStringLiteral("clearoutline ") + R(d, b); };
        g["outlinesettings"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("outlinesettings below=%1 right=%2").arg(some(d, {"0", "1", "2"}), some(d, {"0", "1"}));
        };
        g["consolidate"] = [R](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("consolidate %1 func=%2").arg(some(d, {"H1", "A1", "Sheet2!A1", "IV65536", "x"}),
                                                                       some(d, {"sum", "count", "average", "max", "varp", "median"}));
            for (const char *option : {" top=1", " left=1", " links=1"})
                if (d.percent(40))
                    step += QLatin1String(option);
            for (int i = 1 + d.below(3); i > 0; --i)
                step += QLatin1Char(' ') + (d.percent(30) ? QStringLiteral("Sheet2!") : QString()) + R(d, b);
            return step;
        };
        // Windows, sharing and the files' list: not undone, on books saved or not.
        g["newwindow"] = [](Dice &, const Workbook &) { return QStringLiteral("newwindow"); };
        for (const char *verb : {"closewindow", "hidewindow", "unhidewindow"})
            g[verb] = [verb](Dice &d, const Workbook &) { return QStringLiteral("%1 %2").arg(QLatin1String(verb), some(d, {"1", "2", "3", "0", "x"})); };
        // Mostly a window that is hidden, so that it comes back.
        g["unhidewindow"] = [](Dice &d, const Workbook &b) {
            const auto &hidden = b.file().windows.hidden;
            if (!hidden.empty() && d.percent(70))
                return QStringLiteral("unhidewindow %1").arg(*std::next(hidden.begin(), d.below(int(hidden.size()))));
            return QStringLiteral("unhidewindow ") + some(d, {"1", "2", "3", "0", "x"});
        };
        g["arrange"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("arrange ") + some(d, {"tiled", "horizontal", "vertical", "cascade", "tiled active", "diagonal"});
        };
        g["compare"] = [](Dice &d, const Workbook &) { return QStringLiteral("compare ") + some(d, {"Book2", "Book1:2", "off", "x"}); };
        g["share"] = [](Dice &d, const Workbook &) { return QStringLiteral("share ") + some(d, {"on", "off", "x"}); };
        g["security"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("security ") + some(d, {"password=123", "modify=abc", "readonly=1", "readonly=0", "password=", "colour=1"});
        };
        g["recent"] = [](Dice &d, const Workbook &) { return QStringLiteral("recent ") + some(d, {"D:\\成绩\\期末.xls", "我的文档\\a.xls", ""}); };
        // 重新计算, 公式审核, 错误检查.
        g["recalc"] = [](Dice &d, const Workbook &) { return some(d, {"recalc", "recalc sheet", "recalc x"}); };
        g["audit"] = [C](Dice &d, const Workbook &b) {
            const QString what = some(d, {"precedents", "dependents", "error", "removeprecedents", "removedependents", "clear", "circles",
                                          "clearcircles", "x"});
            return d.percent(60) ? QStringLiteral("audit %1 %2").arg(what, C(d, b)) : QStringLiteral("audit ") + what;
        };
        for (const char *verb : {"tonumber", "ignoreerror"})
            g[verb] = [verb, R](Dice &d, const Workbook &b) {
                // Mostly a number stored as text, so that the step has a cell to mend.
                if (d.percent(60)) {
                    const Sheet &cells = b.current().cells;
                    for (CellRef at : cells.usedCells()) {
                        bool number = false;
                        if (cells.value(at).isText() && (cells.value(at).textValue().toDouble(&number), number))
                            return QStringLiteral("%1 %2").arg(QLatin1String(verb), cellName(at));
                    }
                }
                return QStringLiteral("%1 %2").arg(QLatin1String(verb), R(d, b));
            };
        // 错误检查's mendings, mostly on a cell that breaks their rule.
        for (const char *verb : {"copyformula", "includecells", "textdate"})
            g[verb] = [verb, R](Dice &d, const Workbook &b) {
                QString target = R(d, b);
                const QLatin1String name(verb);
                const QString rule = name == QLatin1String("copyformula") ? QStringLiteral("inconsistent")
                                     : name == QLatin1String("includecells") ? QStringLiteral("omitted")
                                                                             : QStringLiteral("text-date");
                if (d.percent(70)) {
                    for (CellRef at : problemCells(b.current(), &b.options())) {
                        if (cellProblem(b.current(), at, &b.options())->rule == rule) {
                            target = cellName(at);
                            break;
                        }
                    }
                }
                QString step = QStringLiteral("%1 %2").arg(name, target);
                if (name == QLatin1String("textdate"))
                    step += u' ' + some(d, {"19", "20", "21"});
                return step;
            };
        // 模拟运算表 over a block, its input cells one, the other or both (or inside it).
        g["datatable"] = [R, C](Dice &d, const Workbook &b) {
            const QString range = R(d, b);
            const QString row = d.percent(60) ? QStringLiteral(" row=") + C(d, b) : QString();
            const QString column = d.percent(60) ? QStringLiteral(" col=") + C(d, b) : QString();
            return QStringLiteral("datatable ") + range + row + column;
        };
        // The outline's buttons, on rows that sum up a group or not.
        g["outlinelevel"] = [](Dice &d, const Workbook &) { return QStringLiteral("outlinelevel ") + some(d, {"1", "2", "3", "4", "0"}); };
        for (const char *verb : {"showdetail", "hidedetail"})
            g[verb] = [verb](Dice &d, const Workbook &b) {
                // Mostly a row that sums up a group, so the press does something.
                const auto groups = outlineGroups(b.current().rowLevels);
                const int row = !groups.empty() && d.percent(70) ? groups[size_t(d.below(int(groups.size())))].summary + 1 : d.between(1, 16);
                return QStringLiteral("%1 %2").arg(QLatin1String(verb)).arg(row);
            };
        g["autofilter"] = [table](Dice &d, const Workbook &b) {
            return QStringLiteral("autofilter ") + (d.percent(25) ? QStringLiteral("off") : table(d, b));
        };
        g["filter"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("filter %1 %2").arg(anyColumnLetter(d, b), quoteWord(some(d, {">=1000", "销售部", "<>财务部", ""})));
        };
        g["advancedfilter"] = [table, R](Dice &d, const Workbook &b) {
            if (d.percent(20))
                return QStringLiteral("advancedfilter off");
            QString step = QStringLiteral("advancedfilter %1 %2").arg(table(d, b), d.percent(60) ? QStringLiteral("G1:G2") : R(d, b));
            if (d.percent(40))
                step += QLatin1Char(' ') + some(d, {"I1", "$I$1", "A1", "Z58", "x"});
            return step;
        };
        g["pivot"] = [table](Dice &d, const Workbook &b) {
            if (d.percent(20)) // the empty report, laid out by pivotfield
                return QStringLiteral("pivot %1").arg(table(d, b)) + (d.percent(50) ? QStringLiteral(" at=H3") : QString());
            QString step = QStringLiteral("pivot %1 row=%2 data=%3 func=%4")
                               .arg(table(d, b), anyColumnLetter(d, b), anyColumnLetter(d, b), some(d, {"sum", "count", "max"}));
            if (d.percent(50))
                step += QLatin1Char(' ') + some(d, {"col=B", "page=C", "at=H3", "at=Sheet2!B2", "at=A2", "data=C:average,D:product",
                                                     "chart=1", "row=A,B"});
            return step;
        };
        g["pivotrefresh"] = [](Dice &d, const Workbook &b) {
            // Mostly a report of the active sheet, so that the refresh gets to run.
            const auto &pivots = b.current().pivots;
            if (!pivots.empty() && d.percent(70))
                return QStringLiteral("pivotrefresh ") + cellName(pivots[size_t(d.below(int(pivots.size())))].at);
            return some(d, {"pivotrefresh", "pivotrefresh A5", "pivotrefresh H3", "pivotrefresh x"});
        };
        // A field put on an area of a report, moved, taken off; some onto no report or no field.
        g["pivotfield"] = [](Dice &d, const Workbook &b) {
            const auto &pivots = b.current().pivots;
            const QString at = !pivots.empty() && d.percent(80) ? cellName(pivots[size_t(d.below(int(pivots.size())))].at)
                                                                : some(d, {"A1", "H3", "x"});
            return QStringLiteral("pivotfield %1 %2 %3")
                .arg(at, some(d, {"A", "B", "C", "D", "Z"}),
                     some(d, {"row", "col", "page", "data", "data:average", "data:median", "off", "off:data", "side"}));
        };
        // A report's settings, looks, detail, chart, calculated fields and 布局; some off every report.
        auto reportCell = [](Dice &d, const Workbook &b) {
            const auto &pivots = b.current().pivots;
            return !pivots.empty() && d.percent(85) ? cellName(pivots[size_t(d.below(int(pivots.size())))].at) : some(d, {"A1", "H3", "x"});
        };
        g["pivotoptions"] = [reportCell](Dice &d, const Workbook &b) {
            return QStringLiteral("pivotoptions %1 %2").arg(reportCell(d, b), some(d, {"rowtotals=0", "coltotals=0", "rowtotals=1 coltotals=0", "name=汇总",
                                                                                    "name=", "includehidden=1", "alwaysshow=0", "totals=0"}));
        };
        g["pivotformat"] = [reportCell](Dice &d, const Workbook &b) {
            return QStringLiteral("pivotformat %1 %2").arg(reportCell(d, b), some(d, {"报表1", "表10", "无", "报表11"}));
        };
        g["pivotdetail"] = [](Dice &d, const Workbook &b) {
            // Mostly an item of a report's outer row or column field, so that the detail goes or comes.
            QStringList outer;
            for (const PivotTable &p : b.current().pivots) {
                const int source = b.indexOf(p.source);
                if (source < 0)
                    continue;
                for (const auto &[ref, item] : layoutPivot(p, b.sheet(source).cells).items) {
                    const bool inner = (!p.rows.empty() && item.first == p.rows.back()) || (!p.columns.empty() && item.first == p.columns.back());
                    if (!inner)
                        outer << cellName(ref);
                }
            }
            const QString at = !outer.isEmpty() && d.percent(80) ? outer[d.below(int(outer.size()))] : some(d, {"A1", "A5", "H3", "x"});
            return QStringLiteral("pivotdetail %1 %2").arg(at, some(d, {"hide", "hide", "show", "fold"}));
        };
        g["pivotchart"] = [reportCell](Dice &d, const Workbook &b) { return QStringLiteral("pivotchart ") + reportCell(d, b); };
        g["pivotcalc"] = [reportCell](Dice &d, const Workbook &b) {
            return QStringLiteral("pivotcalc %1 %2 %3")
                .arg(reportCell(d, b), some(d, {"提成", "字段1", "A"}), some(d, {"=销售额*0.1", "=B*2", "off", "=A1", "=未知*2", "=1/0"}));
        };
        g["pivotlayout"] = [reportCell](Dice &d, const Workbook &b) {
            return QStringLiteral("pivotlayout %1 %2").arg(reportCell(d, b), some(d, {"row=A,B data=C", "page=B row=A", "col=A data=D:max", "row=A col=A", "row=C"}));
        };
        // 宏: recorded, run (some calling themselves), changed, deleted.
        g["macro"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("macro %1 key=%2 from=%3 \"step=%4\" \"step=%5\"")
                .arg(some(d, {"宏1", "宏2", "A1", "循环"}), some(d, {"q", "", "Q", "12"}), some(d, {"A1", "C3", "x"}),
                     some(d, {"enter A1 5", "format B2 bold=1", "runmacro 循环", "insertrows 2:2"}),
                     some(d, {"enter C3 =A1*2", "runmacro 宏1", "deletesheet Sheet2", "clear A1:B2"}));
        };
        g["runmacro"] = [](Dice &d, const Workbook &b) {
            // Mostly a macro the book has, so that it runs.
            const auto &macros = b.extras().macros;
            const QString name = !macros.empty() && d.percent(60) ? macros[size_t(d.below(int(macros.size())))].name
                                                                 : some(d, {"宏1", "宏2", "循环", "无"});
            return QStringLiteral("runmacro %1 %2").arg(name, some(d, {"", "at=B2", "at=A1", "at=Z9", "at=x"}));
        };
        g["macrooption"] = [](Dice &d, const Workbook &b) {
            // Mostly a macro the book has, so that its options get changed.
            const auto &macros = b.extras().macros;
            const QString name = !macros.empty() && d.percent(60) ? macros[size_t(d.below(int(macros.size())))].name
                                                                  : some(d, {"宏1", "宏2", "无"});
            return QStringLiteral("macrooption %1 key=%2").arg(name, some(d, {"j", "", "jj"}));
        };
        g["deletemacro"] = [](Dice &d, const Workbook &) { return QStringLiteral("deletemacro ") + some(d, {"宏1", "循环", "无"}); };
        // Page
        g["page"] = [R](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("page");
            for (int i = d.between(1, 3); i > 0; --i) {
                step += QLatin1Char(' ') + some(d, {"orientation=landscape", "orientation=portrait", "orientation=up", "scale=80",
                                                    "scale=5", "paper=A3", "paper=A9", "margins=2,2,1,1", "margins=1,2",
                                                    "header=页眉", "footer=", "titlerows=$1:$2", "titlerows=x", "printarea=",
                                                    "fit=1x2", "fit=0x0", "titlecols=A:B", "gridlines=1", "order=over", "center=hv"});
                if (d.percent(15))
                    step += QStringLiteral(" printarea=") + R(d, b);
            }
            return step;
        };
        g["pagebreak"] = [](Dice &d, const Workbook &b) { return QStringLiteral("pagebreak ") + anySpan(d, b, false); };
        g["removebreak"] = [](Dice &d, const Workbook &b) { return QStringLiteral("removebreak ") + anySpan(d, b, false); };
        g["resetbreaks"] = [](Dice &, const Workbook &) { return QStringLiteral("resetbreaks"); };
        g["movebreak"] = [](Dice &d, const Workbook &b) {
            const bool columns = d.percent(40);
            return QStringLiteral("movebreak %1 %2").arg(anySpan(d, b, columns), anySpan(d, b, columns));
        };
        g["print"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("print ") + some(d, {"what=sheet", "what=book", "what=selection", "pages=2-3", "pages=3-2",
                                                       "copies=2 collate=0", "copies=0", "what=chart"});
        };
        // View
        g["freeze"] = plain(QStringLiteral("freeze"), C);
        g["unfreeze"] = [](Dice &, const Workbook &) { return QStringLiteral("unfreeze"); };
        g["select"] = plain(QStringLiteral("select"), R);
        g["bar"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("bar %1 %2").arg(some(d, QStringList(Workbook::barNames()) << QStringLiteral("绘图")), some(d, {"on", "off", "maybe"}));
        };
        g["toolbar"] = [](Dice &d, const Workbook &b) {
            // Mostly a bar the book has, so that most of them run.
            const QStringList custom = b.toolbars().customBars();
            const QString bar = !custom.isEmpty() && d.percent(60) ? custom.first() : some(d, {"常用", "格式", "绘图", "编辑栏"});
            const QString command = some(d, {"actionSort", "toolBold", "actionPrint", "排序"});
            switch (d.below(6)) {
            case 0: return QStringLiteral("toolbar new ") + some(d, {"a", "\"自定义 1\"", "常用", "\"\""});
            case 1: return QStringLiteral("toolbar rename %1 %2").arg(quoteWord(bar), some(d, {"b", "格式"}));
            case 2: return QStringLiteral("toolbar delete ") + quoteWord(bar);
            case 3: return QStringLiteral("toolbar reset ") + quoteWord(bar);
            case 4: return QStringLiteral("toolbar add %1 %2 %3").arg(quoteWord(bar), command, some(d, {"", "toolItalic"}));
            default: return QStringLiteral("toolbar remove %1 %2").arg(quoteWord(bar), command);
            }
        };
        g["zoom"] = [](Dice &d, const Workbook &) { return QStringLiteral("zoom ") + some(d, {"75", "10", "400", "5", "x"}); };
        // Files
        g["folder"] = [](Dice &d, const Workbook &) { return QStringLiteral("folder ") + some(d, {"D:\\成绩", "我的文档\\报表", "成绩", "D:\\a?b"}); };
        g["file"] = [](Dice &d, const Workbook &) {
            // Mostly a text file where 导入数据 looks for one, so that the import gets to run.
            if (d.percent(30))
                return QStringLiteral("file 我的文档\\b.txt text \"a\\tb\"");
            return QStringLiteral("file %1 %2").arg(some(d, {"D:\\a.xls", "我的文档\\b.txt", "D:\\成绩\\c.xls", "x.xls"}),
                                                    some(d, {"workbook", "workbook password=1", "text \"a\\tb\"", "picture #ff0000 8x8", "movie"}));
        };
        g["infile"] = [C](Dice &d, const Workbook &b) {
            return QStringLiteral("infile %1 enter %2 %3").arg(some(d, {"D:\\a.xls", "我的文档\\b.txt", "D:\\none.xls"}), C(d, b), some(d, {"1", "x"}));
        };
        g["saveas"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("saveas %1 %2%3").arg(some(d, {"D:\\a.xls", "我的文档\\报表", "D:\\成绩\\d", "D:\\a*"}),
                                                        some(d, {"type=xls", "type=csv", "type=html sheet=1", "password=12 modify=3", "type=doc"}),
                                                        some(d, {"", " replace"}));
        };
        g["save"] = [](Dice &, const Workbook &) { return QStringLiteral("save"); };
        g["property"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("property %1 %2").arg(some(d, {"标题", "作者", "页数"}), some(d, {"期末", ""}));
        };
        // Protection and options (rarely on, so the sequences keep reaching the other steps)
        g["protect"] = [](Dice &d, const Workbook &) {
            if (d.percent(70))
                return QStringLiteral("protect x=1");
            return QStringLiteral("protect ") + some(d, {"", "password=abc", "allow=sort,format-cells", "allow=select-unlocked,insert-rows password=1",
                                                          "contents=0", "allow=nothing", "contents=2"});
        };
        g["unprotect"] = [](Dice &d, const Workbook &) { return QStringLiteral("unprotect ") + some(d, {"", "abc", "1", "ABC"}); };
        g["protectbook"] = [](Dice &d, const Workbook &) {
            if (d.percent(70))
                return QStringLiteral("protectbook structure=2");
            return QStringLiteral("protectbook ") + some(d, {"", "password=k", "structure=0 windows=1", "structure=0", "windows=1 password=k"});
        };
        g["unprotectbook"] = [](Dice &d, const Workbook &b) {
            // A protected book mostly with its own password, so the step runs often enough to be tried.
            if (b.bookProtection().on() && d.percent(60))
                return QStringLiteral("unprotectbook ") + b.bookProtection().password;
            return QStringLiteral("unprotectbook ") + some(d, {"", "k", "K"});
        };
        g["editrange"] = [R](Dice &d, const Workbook &b) {
            const QString title = some(d, {"区域1", "区域2", "输入"});
            if (d.percent(20))
                return QStringLiteral("editrange ") + title;
            return QStringLiteral("editrange %1 %2 %3").arg(title, R(d, b), some(d, {"", "password=p", "was=区域1", "was=无此区域", "bad"}));
        };
        g["unlockrange"] = [](Dice &d, const Workbook &b) {
            // Mostly a range of the active sheet with its own password, so that one gets to open.
            const auto &ranges = b.current().editRanges;
            if (!ranges.empty() && d.percent(60)) {
                const auto &r = ranges[size_t(d.below(int(ranges.size())))];
                return QStringLiteral("unlockrange %1 %2").arg(r.title, r.password);
            }
            return QStringLiteral("unlockrange %1 %2").arg(some(d, {"区域1", "区域2", "输入"}), some(d, {"p", "", "q"}));
        };
        g["option"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("option ") + some(d, {"gridlines 0", "gridlines 1", "zeros 0", "sheets 5", "sheets 0", "direction right",
                                                        "direction across", "username 张三", "lists 甲,乙,丙", "gridcolor #ff0000",
                                                        "gridcolor red", "colours 1", "calc manual"});
        };
        // Links, comment boxes, drawing objects
        g["link"] = [C](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("link ") + C(d, b);
            if (d.percent(80))
                step += u' ' + some(d, {"address=http://www.example.cn", "address=mailto:a@b.cn?subject=x", "sub=Sheet2!A1",
                                        "sub=Sheet1!B3", "sub=无此表!A1", "address=", "sub=销售额"});
            if (d.percent(50))
                step += u' ' + quoteWord(QStringLiteral("text=") + anyEntry(d, b));
            if (d.percent(30))
                step += u' ' + some(d, {"tip=看这里", "tip=", "where=x"});
            return step;
        };
        // Mostly a cell with a comment: the steps need one.
        const auto commented = [C](Dice &d, const Workbook &b) {
            const auto &comments = b.current().comments;
            if (comments.empty() || d.percent(20))
                return C(d, b);
            auto it = comments.begin();
            std::advance(it, d.below(int(comments.size())));
            return cellName(it->first);
        };
        g["commentshow"] = [commented](Dice &d, const Workbook &b) {
            return QStringLiteral("commentshow %1 %2").arg(commented(d, b), some(d, {"on", "off", "maybe"}));
        };
        g["commentformat"] = [commented](Dice &d, const Workbook &b) {
            return QStringLiteral("commentformat %1 %2").arg(commented(d, b), some(d, {"fill=#ffff00", "bold=1", "size=14", "width=200", "align=center",
                                                                              "line=none", "fill=red", "shade=1", "bold=0", "size="}));
        };
        g["showcomments"] = [](Dice &d, const Workbook &) { return QStringLiteral("showcomments ") + some(d, {"on", "off", "x"}); };
        g["object"] = [C](Dice &d, const Workbook &b) {
            const int count = int(b.current().objects.size());
            if (count < 2 || d.percent(40))
                return QStringLiteral("object new kind=%1 cell=%2 size=%3")
                    .arg(some(d, {"rect", "oval", "textbox", "wordart", "star5", "bogus", "line"}), C(d, b),
                         some(d, {"100x60", "40x40", "100x60", "0x0", "9x"}));
            const QString k = QString::number(d.between(1, count + 1));
            return QStringLiteral("object %1 %2").arg(k, some(d, {"delete", "front", "back", "forward", "backward", "fill=#ff0000",
                                                                  "cell=" + C(d, b), "size=80x80", "rotation=45", "text=文字",
                                                                  "style=31", "kind=oval", "offset=3,4"}));
        };
        g["objgroup"] = [](Dice &d, const Workbook &b) {
            const int count = int(b.current().objects.size());
            const int first = d.between(1, count + 1);
            // Mostly two different objects; now and then one twice or one that is not there.
            const int second = d.percent(80) && count >= 2 ? (first % count) + 1 : d.between(1, count + 1);
            return QStringLiteral("objgroup %1 %2").arg(first).arg(second);
        };
        g["objungroup"] = [](Dice &d, const Workbook &b) {
            // Mostly an object of a group: the others are refused.
            const auto &objects = b.current().objects;
            for (size_t k = 0; k < objects.size() && d.percent(80); ++k) {
                if (objects[k].group)
                    return QStringLiteral("objungroup %1").arg(k + 1);
            }
            return QStringLiteral("objungroup %1").arg(d.between(1, int(objects.size()) + 1));
        };
        g["objalign"] = [](Dice &d, const Workbook &b) {
            const int count = int(b.current().objects.size());
            QStringList picked;
            for (int k = 0; k < 1 + d.between(0, 3); ++k)
                picked << QString::number(d.between(1, count + 1));
            return QStringLiteral("objalign %1 %2").arg(picked.join(u','), some(d, {"left", "centre", "bottom", "across", "down", "sideways"}));
        };
        g["compress"] = [](Dice &d, const Workbook &b) {
            // Mostly the pictures there are; now and then every one, an object that is none, or a bad option.
            const int count = int(b.current().objects.size());
            const QString which = d.percent(25) ? QStringLiteral("all") : QString::number(d.between(1, count + 1));
            return QStringLiteral("compress %1 %2").arg(which, some(d, {"resolution=web", "resolution=print deletecrop=0", "compress=0",
                                                                         "", "resolution=fax"}));
        };
        g["org"] = [](Dice &d, const Workbook &b) {
            const auto &objects = b.current().objects;
            int k = d.between(1, int(objects.size()) + 1);
            int boxes = 4;
            for (size_t i = 0; i < objects.size(); ++i) {
                if (objects[i].kind == QLatin1String("orgchart") && d.percent(80)) {
                    k = int(i) + 1;
                    boxes = int(objects[i].boxes.size());
                }
            }
            const QString j = QString::number(d.between(1, boxes + 2));
            return QStringLiteral("org %1 %2").arg(k).arg(some(d, {"add " + j + " subordinate", "add " + j + " coworker", "add " + j + " assistant",
                                                                     "add " + j + " boss", "text " + j + " 经理", "delete " + j,
                                                                     "layout both", "layout right", "layout sideways"}));
        };
        g["shapedefault"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("shapedefault %1").arg(d.between(1, int(b.current().objects.size()) + 2));
        };
        g["background"] = [](Dice &d, const Workbook &) {
            // The files the file step may have made a picture, or none; alone, 删除背景.
            return d.percent(30) ? QStringLiteral("background")
                                 : QStringLiteral("background %1").arg(some(d, {"D:\\a.xls", "我的文档\\b.txt", "D:\\花.jpg"}));
        };
        // 编辑's fills, 序列, 选择性粘贴, 查找和替换, 工作组; 样式 and fitting sizes; the window's panes
        g["fillin"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("fillin %1 %2").arg(R(d, b), some(d, {"down", "up", "right", "left", "across"}));
        };
        g["fillsheets"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("fillsheets %1 %2").arg(R(d, b), some(d, {"all", "contents", "formats", "some"}));
        };
        g["pastespecial"] = [R, S](Dice &d, const Workbook &b) {
            QString step = QStringLiteral("pastespecial %1 %2").arg(d.percent(20) ? S(d, b) + QLatin1Char('!') + R(d, b) : R(d, b), R(d, b));
            for (int i = d.below(4); i > 0; --i)
                step += QLatin1Char(' ') + some(d, {"paste=values", "paste=formats", "paste=widths", "paste=validation", "paste=noborders",
                                                    "paste=comments", "paste=formulasnumbers", "op=multiply", "op=divide", "op=add",
                                                    "skipblanks=1", "transpose=1", "link=1", "op=power"});
            return step;
        };
        g["replaceall"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("replaceall %1 %2 %3").arg(quoteWord(some(d, {"销售", "1", "*", "?", "a~*", ""})),
                                                               quoteWord(some(d, {"营销", "", "x"})),
                                                               some(d, {"", "workbook=1", "whole=1 matchcase=1", "width=1", "other=1"}));
        };
        g["clearcomments"] = plain(QStringLiteral("clearcomments"), R);
        g["group"] = [](Dice &d, const Workbook &b) {
            return QStringLiteral("group ") + some(d, {"off", "1,2", "1,2,3", "2,3", QString::number(b.active() + 1) + QStringLiteral(",1"), "1,9"});
        };
        g["style"] = [R](Dice &d, const Workbook &b) {
            return QStringLiteral("style %1 %2").arg(R(d, b), quoteWord(some(d, {"常规", "货币", "百分比", "千位分隔[0]", "醒目", "无"})));
        };
        g["definestyle"] = [](Dice &d, const Workbook &) {
            return QStringLiteral("definestyle %1 %2").arg(quoteWord(some(d, {"醒目", "标题", "常规"})), anyFormat(d));
        };
        g["deletestyle"] = [](Dice &d, const Workbook &) { return QStringLiteral("deletestyle ") + quoteWord(some(d, {"醒目", "货币", "无"})); };
        g["autofitcols"] = [](Dice &d, const Workbook &b) { return QStringLiteral("autofitcols ") + anySpan(d, b, true); };
        g["autofitrows"] = [](Dice &d, const Workbook &b) { return QStringLiteral("autofitrows ") + anySpan(d, b, false); };
        g["stdwidth"] = [](Dice &d, const Workbook &) { return QStringLiteral("stdwidth ") + some(d, {"12", "0", "255", "256", "x"}); };
        g["taskpane"] = [](Dice &d, const Workbook &) { return QStringLiteral("taskpane ") + some(d, {"start", "clipboard", "off", "help"}); };
        g["fullscreen"] = [](Dice &d, const Workbook &) { return QStringLiteral("fullscreen ") + some(d, {"on", "off", "x"}); };
        g["split"] = plain(QStringLiteral("split"), C);
        g["unsplit"] = [](Dice &, const Workbook &) { return QStringLiteral("unsplit"); };
        // 监视窗口, 公式求值, 重新设置忽略错误.
        g["watch"] = [C, S](Dice &d, const Workbook &b) {
            const QString how = some(d, {"add", "add", "remove", "clear", "x"});
            const QString cell = d.percent(30) ? S(d, b) + QLatin1Char('!') + C(d, b) : C(d, b);
            return how == QLatin1String("clear") ? QStringLiteral("watch clear") : QStringLiteral("watch %1 %2").arg(how, cell);
        };
        g["evaluate"] = plain(QStringLiteral("evaluate"), C);
        g["resetignored"] = [](Dice &, const Workbook &) { return QStringLiteral("resetignored"); };
        return g;
    }();
    return table;
}

bool inside(const Sheet &cells, const Range &r)
{
    return r.first.row <= r.last.row && r.first.column <= r.last.column && cells.contains(r.first) && cells.contains(r.last);
}

bool overlap(const Range &a, const Range &b)
{
    return a.first.row <= b.last.row && b.first.row <= a.last.row && a.first.column <= b.last.column && b.first.column <= a.last.column;
}

// What does not hang together in the workbook; empty when all does.
QString inconsistency(const Workbook &book)
{
    if (book.sheetCount() < 1)
        return QStringLiteral("no sheet");
    if (book.active() < 0 || book.active() >= book.sheetCount())
        return QStringLiteral("active sheet %1 of %2").arg(book.active()).arg(book.sheetCount());
    if (book.current().hidden)
        return QStringLiteral("the active sheet is hidden");
    QSet<QString> names;
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Worksheet &ws = book.sheet(i);
        const Sheet &cells = ws.cells;
        const QString where = QStringLiteral("sheet %1 (%2): ").arg(i + 1).arg(ws.name);
        if (ws.name.isEmpty() || names.contains(ws.name.toLower()))
            return where + QStringLiteral("name empty or taken twice");
        names.insert(ws.name.toLower());
        if (ws.chartSheet && (!cells.usedCells().empty() || ws.charts.size() != 1))
            return where + QStringLiteral("a chart sheet with cells or without its one chart");
        for (size_t a = 0; a < ws.merges.size(); ++a) {
            if (!inside(cells, ws.merges[a]) || ws.merges[a].first == ws.merges[a].last)
                return where + QStringLiteral("merge %1 outside or of one cell").arg(rangeName(ws.merges[a]));
            for (size_t b = a + 1; b < ws.merges.size(); ++b) {
                if (overlap(ws.merges[a], ws.merges[b]))
                    return where + QStringLiteral("merges %1 and %2 overlap").arg(rangeName(ws.merges[a]), rangeName(ws.merges[b]));
            }
        }
        for (const Condition &c : ws.conditions)
            if (!inside(cells, c.range))
                return where + QStringLiteral("condition outside");
        for (const Validation &v : ws.validations)
            if (!inside(cells, v.range))
                return where + QStringLiteral("validation outside");
        if (!inside(cells, ws.selection))
            return where + QStringLiteral("selection %1 outside").arg(rangeName(ws.selection));
        if (!cells.contains(ws.freeze))
            return where + QStringLiteral("frozen at %1, outside").arg(cellName(ws.freeze));
        for (const auto &[at, format] : ws.formats)
            if (!cells.contains(at) || format.isDefault())
                return where + QStringLiteral("format at %1 outside or empty").arg(cellName(at));
        for (const auto &[at, text] : ws.comments)
            if (!cells.contains(at) || text.isEmpty())
                return where + QStringLiteral("comment at %1 outside or empty").arg(cellName(at));
        for (const auto &[at, link] : ws.links)
            if (!cells.contains(at) || (link.address.isEmpty() && link.sub.isEmpty()))
                return where + QStringLiteral("link at %1 outside or leading nowhere").arg(cellName(at));
        for (const DrawingObject &o : ws.objects)
            if (!cells.contains(o.cell) || !drawingKinds().contains(o.kind))
                return where + QStringLiteral("object %1 at %2 outside or of no kind").arg(o.kind, cellName(o.cell));
        auto lines = [&](const auto &keys, int count, const char *what) -> QString {
            for (const auto &key : keys) {
                int line;
                if constexpr (std::is_same_v<std::decay_t<decltype(key)>, int>)
                    line = key;
                else
                    line = key.first;
                if (line < 0 || line >= count)
                    return where + QStringLiteral("%1 %2 outside").arg(QLatin1String(what)).arg(line + 1);
            }
            return {};
        };
        for (const QString &problem : {lines(ws.rowHeights, cells.rowCount(), "row height"), lines(ws.hiddenRows, cells.rowCount(), "hidden row"),
                                       lines(ws.page.breaks, cells.rowCount(), "page break"),
                                       lines(ws.page.columnBreaks, cells.columnCount(), "column page break"),
                                       lines(ws.columnWidths, cells.columnCount(), "column width"),
                                       lines(ws.hiddenColumns, cells.columnCount(), "hidden column")}) {
            if (!problem.isEmpty())
                return problem;
        }
        if (!ws.filterRange.isEmpty()) {
            const auto r = parseRange(ws.filterRange);
            if (!r || !inside(cells, *r))
                return where + QStringLiteral("filter range %1").arg(ws.filterRange);
            for (const auto &[column, criterion] : ws.filters)
                if (column < r->first.column || column > r->last.column)
                    return where + QStringLiteral("filter on column %1 outside its range").arg(columnName(column));
        } else if (!ws.filters.empty()) {
            return where + QStringLiteral("filters without an auto filter");
        }
        if (ws.advancedList.isEmpty() != ws.advancedCriteria.isEmpty())
            return where + QStringLiteral("advanced filter half gone");
        for (const QString &text : {ws.advancedList, ws.advancedCriteria, ws.page.printArea}) {
            const auto r = parseRange(text);
            if (!text.isEmpty() && (!r || !inside(cells, *r)))
                return where + QStringLiteral("range %1 outside").arg(text);
        }
        for (const Chart &chart : ws.charts) {
            // A chart sheet whose data sheet was deleted keeps its chart without data.
            if (ws.chartSheet && chart.source.isEmpty() && chart.range.isEmpty())
                continue;
            const int source = chart.source.isEmpty() ? i : book.indexOf(chart.source);
            if (ws.chartSheet == chart.source.isEmpty())
                return where + QStringLiteral("a chart's source does not fit its sheet");
            if (source < 0 || book.sheet(source).chartSheet)
                return where + QStringLiteral("a chart drawn from the missing sheet %1").arg(chart.source);
            // A chart whose cells were all deleted keeps drawing nothing from #REF!.
            if (chart.range == QLatin1String("#REF!"))
                continue;
            const auto r = parseRange(chart.range);
            if (!r || !inside(book.sheet(source).cells, *r))
                return where + QStringLiteral("chart range %1").arg(chart.range);
            chartData(book.sheet(source).cells, chart);
        }
        // Every value computes (no crash, no endless loop through the sheets).
        for (CellRef at : cells.usedCells())
            cells.value(at);
    }
    for (const auto &[name, defined] : book.names()) {
        const int sheet = book.indexOf(defined.sheet);
        if (sheet < 0)
            return QStringLiteral("name %1 on the missing sheet %2").arg(name, defined.sheet);
        if (!inside(book.sheet(sheet).cells, defined.range) || !isValidDefinedName(name))
            return QStringLiteral("name %1 outside its sheet or invalid").arg(name);
    }
    return {};
}

// The workbook's facts and what each of its cells shows: a formula that
// still computes from a workbook gone (or a stale value) shows up here.
QMap<QString, QString> state(const Workbook &book)
{
    QMap<QString, QString> all = book.facts();
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet &cells = book.sheet(i).cells;
        for (CellRef at : cells.usedCells())
            all.insert(QStringLiteral("value %1!%2").arg(i + 1).arg(cellName(at)), cells.value(at).display());
    }
    return all;
}

const QRegularExpression &notUndoneView()
{
    static const QRegularExpression re(QStringLiteral("^(view (windows|hiddenwindows|arrange|compare|arrows \\d+|circles \\d+)|book shared|calculate)$"));
    return re;
}

QMap<QString, QString> withoutBars(QMap<QString, QString> facts)
{
    for (auto it = facts.begin(); it != facts.end();)
        // The disk, the book's file, its 属性, the program's options, 视图→批注, the book's windows, sharing,
        // the pending calculation and the auditing marks are not undone either.
        it = it.key().startsWith(QLatin1String("view bar ")) || it.key().startsWith(QLatin1String("file "))
                     || it.key().startsWith(QLatin1String("property ")) || it.key().startsWith(QLatin1String("option "))
                     || it.key() == QLatin1String("view comments") || notUndoneView().match(it.key()).hasMatch()
                 ? facts.erase(it)
                 : std::next(it);
    return facts;
}

// The first fact that differs, for a message.
QString firstDifference(const QMap<QString, QString> &want, const QMap<QString, QString> &have)
{
    const auto diff = diffFacts(want, have);
    if (diff.isEmpty())
        return {};
    return QStringLiteral("%1: %2 -> %3").arg(diff.firstKey(), want.value(diff.firstKey(), QStringLiteral("(none)")),
                                              have.value(diff.firstKey(), QStringLiteral("(none)")));
}

// Sheet1 a table with formulas (部门 姓名 销售额 数量, products and totals) and
// a criteria block, a merge, a comment, a rule and a condition; Sheet2 and
// '三 月' with formulas that reach Sheet1; a name; a chart on Sheet1 and a
// chart sheet drawn from it.
Workbook startingWorkbook()
{
    Workbook book;
    const QStringList steps{
        "enter A1 部门", "enter B1 姓名", "enter C1 销售额", "enter D1 数量", "enter E1 金额",
        "enter A2 销售部", "enter B2 张伟", "enter C2 1200", "enter D2 3",
        "enter A3 财务部", "enter B3 王芳", "enter C3 800", "enter D3 5",
        "enter A4 销售部", "enter B4 李娜", "enter C4 1500", "enter D4 2",
        "enter A5 人事部", "enter B5 刘洋", "enter C5 600", "enter D5 4",
        "enter A6 财务部", "enter B6 陈静", "enter C6 950", "enter D6 6",
        "enter E2 =C2*D2", "fill E2 E2:E6", "enter C7 =SUM(C2:C6)", "enter D7 =AVERAGE($D$2:$D$6)", "enter E7 =SUM(销售额)*2",
        "enter G1 部门", "enter G2 销售部", "merge A9:C9", "enter A9 说明", "comment B2 组长",
        "validate D2:D6 type=whole op=between min=0 max=100", "condformat C2:C6 > 1000 color=#ff0000",
        "format A1:E1 bold=1 fill=#ffff00", "name 销售额 C2:C6",
        "renamesheet Sheet3 \"三 月\"", "enter B1 =Sheet1!C7/2", "activate Sheet2", "enter A1 =Sheet1!C2+'三 月'!B1",
        "enter B1 5", "enter B2 =SUM(Sheet1!D2:D6)", "activate Sheet1", "chart A1:C6 title=销售",
        "chart A1:B6 type=pie sheet=1", "activate Sheet1", "page printarea=A1:E7 titlerows=$1:$1", "pagebreak 5",
        "object new kind=rect cell=F2 size=80x40", "object new kind=oval cell=F4 size=40x40", "object new kind=star5 cell=G6 size=30x30",
        "objgroup 1 2", "link A2 address=http://www.example.cn",
    };
    for (const QString &step : steps) {
        QString error;
        if (!book.run(step, &error))
            qFatal("starting step %s refused: %s", qPrintable(step), qPrintable(error));
    }
    return book;
}

} // namespace

class TestSimSteps : public QObject {
    Q_OBJECT
private slots:
    void everyStepHasAGenerator();
    void randomSequences();
    void regressions_data();
    void regressions();
    void badStepsInTaskFiles_data();
    void badStepsInTaskFiles();
};

void TestSimSteps::everyStepHasAGenerator()
{
    QStringList registered;
    for (const steps::StepKind &kind : steps::registeredSteps()) {
        registered << QString::fromLatin1(kind.name);
        QVERIFY2(generators().count(registered.last()), qPrintable(QStringLiteral("no generator for the step %1").arg(registered.last())));
    }
    for (const auto &[name, generator] : generators())
        QVERIFY2(registered.contains(name), qPrintable(QStringLiteral("a generator for %1, which is no step").arg(name)));
    QCOMPARE(registered.removeDuplicates(), 0);
    // The table and the editor agree on what is not undone.
    for (const steps::StepKind &kind : steps::registeredSteps())
        QCOMPARE(isViewStep(QString::fromLatin1(kind.name) + QStringLiteral(" A1")), kind.undo == steps::StepUndo::NotUndone);
    QVERIFY(!isViewStep(QStringLiteral("frobnicate A1")));
}

void TestSimSteps::randomSequences()
{
    const Workbook start = startingWorkbook();
    QVERIFY2(inconsistency(start).isEmpty(), qPrintable(inconsistency(start)));
    bool ok = false;
    const quint64 firstSeed = qEnvironmentVariable("VELMORA_SIM_SEED").toULongLong(&ok);
    const quint64 base = ok ? firstSeed : 20261213;
    const int sequences = qEnvironmentVariableIsSet("VELMORA_SIM_SEQUENCES") ? qEnvironmentVariableIntValue("VELMORA_SIM_SEQUENCES") : 1500;
    std::vector<const steps::StepKind *> kinds;
    // A step without a generator fails everyStepHasAGenerator; the others still run here.
    for (const steps::StepKind &kind : steps::registeredSteps()) {
        if (generators().count(QString::fromLatin1(kind.name)))
            kinds.push_back(&kind);
    }
    std::map<QString, int> worked;
    const QMap<QString, QString> startState = state(start);

    for (int s = 0; s < sequences; ++s) {
        const quint64 seed = base + quint64(s);
        Dice d(seed);
        Editor editor;
        editor.reset(start);
        QStringList tried;
        // The whole sequence goes to the log (a test message is cut short), the
        // fault and the step that showed it into the message.
        auto where = [&](const QString &what) {
            qWarning("seed %llu, steps:\n    %s", seed, qPrintable(tried.join(QStringLiteral("\n    "))));
            return QStringLiteral("%1\n  after \"%2\", seed %3 (VELMORA_SIM_SEED=%3 runs it first)")
                .arg(what, tried.value(tried.size() - 1)).arg(seed);
        };
        std::vector<QMap<QString, QString>> beforeUndoable;
        QMap<QString, QString> before = startState;
        const int length = d.between(8, 39);
        for (int k = 0; k < length; ++k) {
            const steps::StepKind *kind = kinds[size_t(d.below(int(kinds.size())))];
            const QString step = generators().at(QString::fromLatin1(kind->name))(d, editor.book());
            QString error;
            const bool done = editor.run(step, &error);
            tried << (done ? step : step + QStringLiteral("   [refused: %1]").arg(error));
            QMap<QString, QString> after = state(editor.book());
            if (done) {
                ++worked[QString::fromLatin1(kind->name)];
                if (kind->undo == steps::StepUndo::Snapshot)
                    beforeUndoable.push_back(before);
            } else {
                const QString changed = firstDifference(before, after);
                CHECK(changed.isEmpty(), QStringLiteral("a refused step changed %1").arg(changed));
                CHECK(!error.isEmpty(), QStringLiteral("a refused step without a reason"));
            }
            const QString problem = inconsistency(editor.book());
            CHECK(problem.isEmpty(), problem);
            before = std::move(after);
        }
        // Undo goes back 16 steps: to the facts before the oldest one kept.
        const QMap<QString, QString> &end = before;
        const auto bars = editor.book().hiddenBars();
        int undone = 0;
        while (editor.canUndo()) {
            QVERIFY(editor.undo());
            ++undone;
            const QString problem = inconsistency(editor.book());
            CHECK(problem.isEmpty(), QStringLiteral("after %1 undo: %2").arg(undone).arg(problem));
        }
        QCOMPARE(undone, std::min<int>(int(beforeUndoable.size()), 16));
        if (undone > 0) {
            const QString changed = firstDifference(withoutBars(beforeUndoable[beforeUndoable.size() - size_t(undone)]),
                                                    withoutBars(state(editor.book())));
            CHECK(changed.isEmpty(), QStringLiteral("undoing all gave %1").arg(changed));
        }
        CHECK(editor.book().hiddenBars() == bars, QStringLiteral("undo changed the bars"));
        while (editor.canRedo())
            QVERIFY(editor.redo());
        const QString changed = firstDifference(end, state(editor.book()));
        CHECK(changed.isEmpty(), QStringLiteral("redoing all gave %1").arg(changed));
    }
    // A generator that never makes a working step tests nothing of it. Steps that
    // act on what an earlier step made (a hidden window, a report, a macro) are
    // rare in a random walk: those the walk missed get short walks that make the
    // thing first, so that adding a step kind elsewhere cannot starve them.
    if (sequences >= 1000) {
        static const std::map<QString, QStringList> needs = {
            {QStringLiteral("unhidewindow"), {QStringLiteral("newwindow"), QStringLiteral("hidewindow")}},
            {QStringLiteral("closewindow"), {QStringLiteral("newwindow")}},
            {QStringLiteral("pivotfield"), {QStringLiteral("pivot")}},
            {QStringLiteral("pivotrefresh"), {QStringLiteral("pivot")}},
            {QStringLiteral("pivotoptions"), {QStringLiteral("pivot")}},
            {QStringLiteral("pivotformat"), {QStringLiteral("pivot")}},
            {QStringLiteral("pivotdetail"), {QStringLiteral("pivot"), QStringLiteral("pivotlayout")}},
            {QStringLiteral("pivotchart"), {QStringLiteral("pivot")}},
            {QStringLiteral("pivotcalc"), {QStringLiteral("pivot")}},
            {QStringLiteral("pivotlayout"), {QStringLiteral("pivot")}},
            {QStringLiteral("ignoreerror"), {QStringLiteral("enter"), QStringLiteral("enter"), QStringLiteral("enter")}},
            {QStringLiteral("runmacro"), {QStringLiteral("macro")}},
            {QStringLiteral("macrooption"), {QStringLiteral("macro")}},
            {QStringLiteral("deletemacro"), {QStringLiteral("macro")}},
            {QStringLiteral("deletestyle"), {QStringLiteral("style")}},
            {QStringLiteral("unprotect"), {QStringLiteral("protect")}},
            {QStringLiteral("background"), {QStringLiteral("file"), QStringLiteral("file")}},
            {QStringLiteral("infile"), {QStringLiteral("file"), QStringLiteral("file")}},
            // A step with its words is run as it stands: the cell its rule needs.
            {QStringLiteral("copyformula"), {QStringLiteral("enter E4 =C4+D4")}},
            {QStringLiteral("includecells"), {QStringLiteral("enter E9 =SUM(C2:C5)")}},
            {QStringLiteral("textdate"), {QStringLiteral("enter A12 '98-3-5")}},
            {QStringLiteral("tonumber"), {QStringLiteral("enter A12 '0123")}},
            {QStringLiteral("filter"), {QStringLiteral("autofilter")}},
            // "=…": a step as written, where no walk makes the thing often enough.
            {QStringLiteral("compress"), {QStringLiteral("=file D:\\花.jpg picture #ff0000 8x8"),
                                          QStringLiteral("=object new kind=picture text=D:\\花.jpg cell=B2 size=20x20 crop=1,0,0,0")}},
            {QStringLiteral("org"), {QStringLiteral("=object new kind=orgchart cell=B2 size=200x120")}},
        };
        QStringList neverRan;
        for (const steps::StepKind *kind : kinds) {
            const QString name = QString::fromLatin1(kind->name);
            const auto need = needs.find(name);
            for (int s = 0; worked[name] == 0 && need != needs.end() && s < 300; ++s) {
                Dice d(base + 7919 * quint64(s + 1));
                Editor editor;
                editor.reset(start);
                QStringList walk = need->second;
                walk << name << name << name;
                for (const QString &k : walk) {
                    // "=…" is a step as written; words with a space are one as they stand.
                    const bool asWritten = k.startsWith(u'=');
                    const bool asItStands = asWritten || k.contains(u' ');
                    if (!asItStands && !generators().count(k))
                        continue;
                    const QString step = asWritten ? k.mid(1) : asItStands ? k : generators().at(k)(d, editor.book());
                    const bool done = editor.run(step, nullptr);
                    if (done && k == name)
                        ++worked[name];
                    const QString problem = inconsistency(editor.book());
                    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1\n  after \"%2\"").arg(problem, step)));
                }
            }
            if (worked[name] == 0)
                neverRan << name;
        }
        QVERIFY2(neverRan.isEmpty(), qPrintable(neverRan.join(QStringLiteral(", ")) + QStringLiteral(" never ran")));
    }
}

// Faults the random sequences found, each as the steps that showed it.
void TestSimSteps::regressions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("a hidden sheet moved or copied would be the active one")
        << QStringList{"hidesheet Sheet2", "movesheet Sheet2 1", "copysheet Sheet2 Copy 1"};
    QTest::newRow("widths, hidden lines and breaks pushed off the sheet's end")
        << QStringList{"colwidth Z 12", "hidecols Y", "rowheight 60 20", "hiderows 59", "pagebreak 58", "insertcols A:B", "insertrows 1:3"};
    QTest::newRow("cell steps on a chart sheet")
        << QStringList{"activate Chart1", "subtotal A1:E6 group=A func=count cols=C,D", "copy A1 B1", "fill A1:A2 A1:A5",
                       "autoformat A1:B3 simple", "name 图表区 Chart1!A1:B2", "name 图表区 A1", "comment A1 x", "select A1:B2"};
    QTest::newRow("page settings outside the sheet")
        << QStringList{"page printarea=X60:Y63", "page titlerows=$60:$61", "pagebreak 61", "removebreak 99"};
    QTest::newRow("a chart sheet's data sheet deleted, and another of its name")
        << QStringList{"deletesheet Sheet1", "insertsheet Sheet1", "activate Chart1", "chartrange 1 A1:B3", "charttype 1 bar"};
    QTest::newRow("a merge shrunk to one cell") << QStringList{"deletecols B:C"};
    QTest::newRow("a chart sheet's cells deleted") << QStringList{"deletecols A:C", "activate Chart1", "charttype 1 line"};
}

void TestSimSteps::regressions()
{
    QFETCH(QStringList, steps);
    Editor editor;
    editor.reset(startingWorkbook());
    const QMap<QString, QString> start = state(editor.book());
    int done = 0;
    for (const QString &step : steps) {
        const QMap<QString, QString> before = state(editor.book());
        if (editor.run(step)) {
            ++done;
        } else {
            QCOMPARE(firstDifference(before, state(editor.book())), QString());
        }
        const QString problem = inconsistency(editor.book());
        QVERIFY2(problem.isEmpty(), qPrintable(step + QStringLiteral(": ") + problem));
    }
    while (editor.canUndo())
        QVERIFY(editor.undo());
    QCOMPARE(firstDifference(withoutBars(start), withoutBars(state(editor.book()))), QString());
}

void TestSimSteps::badStepsInTaskFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    const QString head = QStringLiteral("[task]\ntext=t\n[cells]\nA1=1\n");
    QTest::newRow("empty step") << head + "[start]\nstep=  \n[expect]\ncell 1!A1=2\n" << "第6行：空的操作";
    QTest::newRow("unknown start step") << head + "[start]\nstep=enter A1 3\nstep=colour A1 red\n[expect]\ncell 1!A1=2\n"
                                        << "第7行：未知的操作“colour”";
    QTest::newRow("unknown solution step") << head + "[expect]\ncell 1!A1=2\n[solution]\n; a comment\nstep=Enter A1 2\n"
                                           << "第9行：未知的操作“Enter”";
    QTest::newRow("start step that cannot run")
        << head + "[start]\nstep=enter A1 3\n\nstep=deletesheet 无此表\n[expect]\ncell 1!A1=2\n"
        << "第8行：起始操作“deletesheet 无此表”无法执行：没有名为“无此表”的工作表";
}

void TestSimSteps::badStepsInTaskFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    QString error;
    // Refused when read, or when the starting workbook is built.
    const auto task = parseTask(text, &error);
    QVERIFY(!task || !startingBook(*task, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
}

QTEST_APPLESS_MAIN(TestSimSteps)
#include "test_sim_steps.moc"
