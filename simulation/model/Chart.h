#pragma once
// What a chart can be asked about beyond its type and data: the kinds and
// their 子图表类型, the options of 图表选项 and 位置 (one key each), and the
// formats of its parts that the 格式 dialogs set. Values are text as facts
// and steps write them; each key has a default that is not written.
#include "Value.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace velmora::formula {

struct ChartSubtype {
    QString key;         // "" for a type's first subtype
    QString name;        // 簇状柱形图
    QString description; // the line under the samples in 图表向导
    bool threeD = false;
};

struct ChartKind {
    QString key;  // column
    QString name; // 柱形图
    std::vector<ChartSubtype> subtypes;
};

// The 14 标准类型 in the wizard's order.
const std::vector<ChartKind> &chartKinds();
const ChartKind *chartKind(const QString &key);
const ChartSubtype *chartSubtype(const QString &type, const QString &subtype);

// Where a corner of a chart object lies: in a cell, a fraction of the way
// across and down it. Text: "D2" or "D2+0.25+0.5".
struct ChartAnchor {
    CellRef cell;
    double x = 0;
    double y = 0;
    bool operator==(const ChartAnchor &) const = default;
    QString toText() const;
    static std::optional<ChartAnchor> parse(const QString &text);
};

// 图表选项 and the like: the keys `chart N k KEY` facts and `chartset` take.
struct ChartOption {
    QString key;
    QString defaultValue;
};
const std::vector<ChartOption> &chartOptions();
bool isChartOption(const QString &key);
// The value as stored (labels in a fixed order), or nullopt with `why` set.
std::optional<QString> normalChartOption(const QString &key, const QString &value, QString *why);

// The parts a 格式 dialog formats: area (图表区), plot (绘图区), title,
// xtitle, ytitle, legend, xaxis, yaxis, datatable, series1 … series255.
bool isChartPart(const QString &part);
// A part's format key (fill, border, font, size, bold, italic, color; on axes
// also min, max, major, minor, cross, log, numfmt, orient; on series overlap is
// the chart's): the value as stored, or nullopt with `why` set. "" resets it.
std::optional<QString> normalChartFormat(const QString &part, const QString &key, const QString &value, QString *why);
// The part's format as a fact: "bold=1;fill=#ffff00" (keys in order).
QString chartFormatText(const std::map<QString, QString> &format);

// 系列产生在 as 图表向导 first offers it for a range of `rows` x `columns`:
// "rows" when it is wider than tall, else "cols".
QString chartSeriesFromShape(int rows, int columns);

struct Chart;
// Lines inserted (by > 0) or deleted (by < 0) at line `from` of a sheet whose
// last line is `limit`. With `corners` the chart stands on that sheet and its
// corners move with their cells (a corner in deleted lines comes to rest at
// the first line after them); with `data` its cells are there and its range
// follows them as a formula's would, "#REF!" once they are all gone.
void shiftChart(Chart &chart, bool rows, int from, int by, int limit, bool corners, bool data);

// The Chinese name of a part, as the 图表对象 list and the 格式 dialogs' titles say it.
QString chartPartName(const QString &part);

} // namespace velmora::formula
