#pragma once
// A line chart of exam scores over time, drawn by hand so that it looks the
// same on every system: axes 0-100, the pass line, one point per exam
// (fixed papers round and blue, random papers square and orange), joined in
// order, a tool tip for the point under the pointer.
#include <QList>
#include <QWidget>

namespace velmora::ui {

struct ChartPoint {
    double score = 0;
    bool random = false;
    QString label; // under the axis, e.g. "03-04"
    QString tip;
};

class ScoreChart : public QWidget {
    Q_OBJECT
public:
    explicit ScoreChart(QWidget *parent = nullptr);

    void setPoints(const QList<ChartPoint> &points);
    const QList<ChartPoint> &points() const { return m_points; }
    void setPassScore(double score);

    // Where point `index` is drawn, and the point within reach of `pos` (-1: none).
    QPointF pointPosition(int index) const;
    int pointAt(const QPoint &pos) const;
    // The pass line's height.
    qreal passLineY() const;

    QSize sizeHint() const override { return {640, 240}; }
    QSize minimumSizeHint() const override { return {320, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRectF plotArea() const;
    qreal yOf(double score) const;

    QList<ChartPoint> m_points;
    double m_pass = 60;
};

} // namespace velmora::ui
