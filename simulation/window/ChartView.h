#pragma once
// A chart drawn from its cells, as the 2003-era charts look: a white chart
// area, the grey plot area with black gridlines, the legend in its box. It
// knows where it drew each part, so a click can pick one (图表区, 绘图区,
// 数值轴, 系列 …) and show it selected.
#include "Workbook.h"

#include <QMap>
#include <QWidget>

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);
    void show(const velmora::formula::ChartData &data, const velmora::formula::Chart &chart);

    // The part under a point ("area" when no smaller part is there).
    QString partAt(const QPoint &at) const;
    // The parts the chart shows, in the 图表对象 list's order.
    QStringList parts() const;
    // How a part is named in the 图表对象 list (系列 "语文").
    QString partName(const QString &part) const;
    // Where a part was drawn (for tests aiming at it); empty when not shown.
    QRect partRect(const QString &part) const;
    void setSelectedPart(const QString &part);
    QString selectedPart() const { return m_selected; }
    // 选项's 只显示占位符: a grey box where the chart would be.
    void setPlaceholder(bool on);
    bool placeholder() const { return m_placeholder; }

    // Draws a chart of `type`/`subtype` from made-up data into `rect` (the wizard's samples).
    static void drawSample(QPainter &p, const QRect &rect, const QString &type, const QString &subtype);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    velmora::formula::ChartData m_data;
    velmora::formula::Chart m_chart;
    QString m_selected;
    bool m_placeholder = false;
    // Filled while painting: each part's rectangle, smaller parts later.
    mutable QList<QPair<QString, QRect>> m_parts;
};

// Paints `chart` into `rect` and says where each part went (part, rect), smallest last.
QList<QPair<QString, QRect>> paintChart(QPainter &p, const QRect &rect, const velmora::formula::ChartData &data,
                                         const velmora::formula::Chart &chart);
