#pragma once
// A chart's series one by one, as 源数据's 系列 tab shows them: each with its
// 名称 (a cell, or text typed) and 值 (a range), and the 分类(X)轴标志 they
// share. A chart made from one block reads them off the block; once series
// are added or removed, or the chart is made from several areas, the list
// is the chart's own: the `serieslist` option ("=B1|B2:B6,利润|D2:D6") with
// `categories` ("A2:A6").
#include "Workbook.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora::formula {

struct ChartSeriesItem {
    QString name;   // "=B1" for a cell, else the text itself ("" for 系列N)
    QString values; // "B2:B6"
    bool operator==(const ChartSeriesItem &) const = default;
};

struct ChartSources {
    std::vector<ChartSeriesItem> series;
    QString categories; // "A2:A6", "" for 1, 2, 3 …
};

// "=B1|B2:B6,利润|D2:D6" and back; nullopt (with `why`) for a list that does not read.
std::optional<std::vector<ChartSeriesItem>> parseSeriesList(const QString &text, QString *why = nullptr);
QString seriesListText(const std::vector<ChartSeriesItem> &list);

// Where the chart's series come from: its own list when it has one, else
// what its block gives, as chartData reads it.
ChartSources chartSources(const Sheet &cells, const Chart &chart);

// 图表向导 over several areas ("A1:A6,C1:C6"): the areas are read as one
// block of their lines side by side, not their bounding box. Areas of the
// same rows stand side by side as columns (series down them), of the same
// columns one above the other as rows; the first line is the categories when
// its top cell is empty or it holds text, the first cell of each series its
// name when it is text. Nullopt when the areas do not line up.
std::optional<ChartSources> sourcesFromAreas(const Sheet &cells, const std::vector<Range> &areas, QString *series);

// "A1:A6,C1:C6" as its areas; nullopt when one does not read.
std::optional<std::vector<Range>> parseAreas(const QString &text);

// The data of a chart with its own series list.
ChartData chartDataFromSources(const Sheet &cells, const ChartSources &sources);

// A series list's references moved as inserted or deleted lines move cells
// (`move` gives nullopt for a range that is gone: that series goes).
QString shiftSeriesList(const QString &text, const std::function<std::optional<Range>(Range)> &move);


// 添加数据 (and cells dropped on a chart): how the added cells are read, as
// the 选择性粘贴 box of charts asks it.
struct ChartAddition {
    bool newSeries = true;  // 添加单元格为 新系列 (else 新建点)
    bool byColumns = true;  // 数值(Y)轴在 列 (else 行)
    bool names = false;     // 首行 (by rows 首列) 为系列名称
    bool categories = false; // 首列 (by rows 首行) 中的类别(X标志)
    bool replace = false;   // 替换现有类别
    bool operator==(const ChartAddition &) const = default;
};

// What the added `cells` mean without asking, when they line up with the
// chart's series: the same lines as its values (with the names' line above)
// are new series, the same series' lines (with the categories' line first)
// new points. Nullopt when the shape leaves it open: the box asks then.
std::optional<ChartAddition> obviousAddition(const Sheet &cells, const ChartSources &sources, bool seriesByRows,
                                             const Range &added);
// What the box offers first for cells whose shape leaves it open.
ChartAddition guessedAddition(const Sheet &cells, const Range &added);
// The chart's series once `added` is read as `how` says; nullopt (with `why`)
// when the new points do not continue every series' cells.
std::optional<ChartSources> addToSources(const ChartSources &sources, const Range &added, const ChartAddition &how,
                                         QString *why = nullptr);

} // namespace velmora::formula
