#pragma once
// 图表源数据's two tabs, shared by 图表向导's step 2 and the 源数据 dialog:
// 数据区域 (the range and 系列产生在) and 系列 (the series list with 添加 and
// 删除, each series' 名称 and 值, and the 分类(X)轴标志), every reference
// box a RangePicker.
#include "ChartSeries.h"
#include "RangePicker.h"
#include "Workbook.h"

#include <QTabWidget>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace dialogs {

class ChartPreview;

class ChartSourceTabs : public QTabWidget {
    Q_OBJECT
public:
    // `chart` as it stands (its range may be several areas), its data on
    // `cells` of the sheet `sheetName`.
    ChartSourceTabs(const velmora::formula::Chart &chart, const velmora::formula::Sheet &cells, const QString &sheetName,
                    QWidget *parent = nullptr);
    // The chart with the tabs' range, 系列产生在 and series.
    velmora::formula::Chart chart() const;
    // True once series were added, removed or edited one by one (or the range is several areas).
    bool ownSeries() const { return m_own; }
    // The words a chart step takes for the series list ("serieslist=…" quoted, "categories=…").
    QStringList seriesWords() const;

    QListWidget *seriesList() const { return m_list; }

signals:
    void changed();

private:
    void readBlock();
    void showSeries(int row);
    void fillList();
    void edited();
    QString box(const QString &ref) const;
    static QString plain(const QString &text);

    velmora::formula::Chart m_base;
    const velmora::formula::Sheet &m_cells;
    QString m_sheet;
    std::vector<velmora::formula::ChartSeriesItem> m_series;
    QString m_categories;
    bool m_own = false;
    bool m_filling = false;
    RangePicker *m_range;
    QRadioButton *m_rows, *m_cols;
    QListWidget *m_list;
    RangePicker *m_name, *m_values, *m_axis;
    QPushButton *m_add, *m_remove;
    ChartPreview *m_rangePreview, *m_seriesPreview;
};

} // namespace dialogs
