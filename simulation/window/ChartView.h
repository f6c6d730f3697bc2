#pragma once
// A chart drawn from its cells over the sheet, as Excel places a chart object.
#include "Workbook.h"

#include <QWidget>

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);
    void show(const velmora::formula::ChartData &data, const velmora::formula::Chart &chart);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    velmora::formula::ChartData m_data;
    velmora::formula::Chart m_chart;
};
