#include "ChartView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
const QColor kSeries[] = {QColor("#9999ff"), QColor("#993366"), QColor("#ffffcc"), QColor("#ccffff"),
                          QColor("#660066"), QColor("#ff8080"), QColor("#0066cc"), QColor("#ccccff")};
}

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
}

void ChartView::show(const velmora::formula::ChartData &data, const velmora::formula::Chart &chart)
{
    m_data = data;
    m_chart = chart;
    QWidget::show();
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(11);
    p.setFont(font);

    QRect area = rect().adjusted(8, 6, -8, -18);
    if (!m_chart.title.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(13);
        p.setFont(bold);
        p.drawText(QRect(area.left(), area.top(), area.width(), 18), Qt::AlignCenter, m_chart.title);
        p.setFont(font);
        area.setTop(area.top() + 20);
    }
    const int series = int(m_data.values.size());
    // A pie draws one series, a slice per category: its legend names the slices.
    const bool pie = m_chart.type == QLatin1String("pie");
    const int entries = pie ? int(m_data.categories.size()) : series;
    if (m_chart.legend && series > 0) {
        const int legendWidth = 64;
        for (int s = 0; s < entries; ++s) {
            const int y = area.top() + 10 + s * 15;
            p.fillRect(area.right() - legendWidth + 2, y + 2, 8, 8, kSeries[s % 8]);
            p.drawRect(area.right() - legendWidth + 2, y + 2, 8, 8);
            p.drawText(area.right() - legendWidth + 14, y + 10, pie ? m_data.categories.value(s) : m_data.names.value(s));
        }
        area.setRight(area.right() - legendWidth - 4);
    }
    const int categories = int(m_data.categories.size());
    if (series == 0 || categories == 0)
        return;

    if (pie) {
        const auto &values = m_data.values.front();
        double total = 0;
        for (double v : values)
            total += std::max(0.0, v);
        const int side = std::min(area.width(), area.height()) - 4;
        const QRect pie(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
        int start = 90 * 16;
        for (int c = 0; c < categories && total > 0; ++c) {
            const int span = -int(std::round(std::max(0.0, values[size_t(c)]) / total * 360 * 16));
            p.setBrush(kSeries[c % 8]);
            p.drawPie(pie, start, span);
            start += span;
        }
        return;
    }

    double top = 0;
    double bottom = 0;
    for (const auto &line : m_data.values) {
        for (double v : line) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    }
    // Stacked columns reach the sum of a category's positive values; 百分比堆积 reaches 100%.
    const bool stacked = m_chart.subtype == QLatin1String("stacked");
    const bool percent = m_chart.subtype == QLatin1String("percent");
    std::vector<double> totals(size_t(categories), 0.0);
    for (const auto &line : m_data.values) {
        for (int c = 0; c < categories && c < int(line.size()); ++c)
            totals[size_t(c)] += std::max(0.0, line[size_t(c)]);
    }
    if (stacked) {
        for (double t : totals)
            top = std::max(top, t);
        bottom = 0;
    } else if (percent) {
        top = 100;
        bottom = 0;
    }
    if (top == bottom)
        top = bottom + 1;
    const bool horizontal = m_chart.type == QLatin1String("bar");
    const QRect plot = area.adjusted(horizontal ? 44 : 36, 4, 0, horizontal ? -14 : -2);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    // The value axis: up the left, or along the foot for a bar chart.
    for (int i = 0; i <= 4; ++i) {
        const double tick = bottom + (top - bottom) * i / 4;
        // Whole numbers from a thousand up, so that 26052 does not read 2.605e+04.
        const QString label = std::abs(tick) >= 1000 ? QString::number(qRound64(tick)) : QString::number(tick, 'g', 4);
        if (horizontal) {
            const int x = plot.left() + int(plot.width() * i / 4);
            p.drawText(QRect(x - 25, plot.bottom() + 2, 50, 12), Qt::AlignCenter, label);
        } else {
            const int y = plot.bottom() - int(plot.height() * i / 4);
            p.drawText(QRect(area.left(), y - 6, 34, 12), Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }
    const double slot = double(horizontal ? plot.height() : plot.width()) / categories;
    auto scaled = [&](double v, int length) { return (v - bottom) / (top - bottom) * length; };
    for (int c = 0; c < categories; ++c) {
        if (horizontal)
            p.drawText(QRect(area.left(), int(plot.bottom() - slot * (c + 1)), 42, int(slot)), Qt::AlignRight | Qt::AlignVCenter,
                       m_data.categories[c]);
        else
            p.drawText(QRect(int(plot.left() + slot * c), plot.bottom() + 2, int(slot), 14), Qt::AlignCenter,
                       m_data.categories[c]);
    }
    for (int s = 0; s < series; ++s) {
        const auto &line = m_data.values[size_t(s)];
        p.setBrush(kSeries[s % 8]);
        if (m_chart.type == QLatin1String("line") || m_chart.type == QLatin1String("scatter")) {
            QPolygonF points;
            for (int c = 0; c < categories; ++c)
                points << QPointF(plot.left() + slot * (c + 0.5), plot.bottom() - scaled(line[size_t(c)], plot.height()));
            p.setPen(QPen(kSeries[s % 8].darker(150), 2));
            if (m_chart.type == QLatin1String("line"))
                p.drawPolyline(points);
            for (const QPointF &pt : points)
                p.drawEllipse(pt, 2.5, 2.5);
            p.setPen(QPen(Qt::black, 1));
            continue;
        }
        const bool piled = stacked || percent;
        const double width = piled ? slot * 0.6 : slot * 0.7 / series;
        for (int c = 0; c < categories; ++c) {
            double value = line[size_t(c)];
            double below = 0; // what the earlier series of this category already stack up
            if (piled) {
                value = std::max(0.0, value);
                for (int e = 0; e < s; ++e)
                    below += std::max(0.0, m_data.values[size_t(e)][size_t(c)]);
                if (percent) {
                    const double total = totals[size_t(c)] > 0 ? totals[size_t(c)] : 1;
                    value = value / total * 100;
                    below = below / total * 100;
                }
            }
            const int extent = horizontal ? plot.width() : plot.height();
            const double start = piled ? scaled(below, extent) : 0;
            const double length = scaled(below + value, extent) - start;
            const double offset = piled ? slot * c + slot * 0.2 : slot * c + slot * 0.15 + width * s;
            const QRectF bar = horizontal ? QRectF(plot.left() + start, plot.bottom() - offset - width, length, width)
                                          : QRectF(plot.left() + offset, plot.bottom() - start - length, width, length);
            p.drawRect(bar);
        }
    }
}
