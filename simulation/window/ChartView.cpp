#include "ChartView.h"

#include "ChartTrend.h"

#include <QPainter>
#include <QPainterPath>

#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using velmora::formula::Chart;
using velmora::formula::ChartData;

namespace {

// The fills of columns, bars and slices, and the colours of lines, in series order.
const QColor kFills[] = {QColor("#9999ff"), QColor("#993366"), QColor("#ffffcc"), QColor("#ccffff"),
                         QColor("#660066"), QColor("#ff8080"), QColor("#0066cc"), QColor("#ccccff")};
const QColor kLines[] = {QColor("#000080"), QColor("#ff00ff"), QColor("#ffff00"), QColor("#00ffff"),
                         QColor("#800080"), QColor("#800000"), QColor("#008080"), QColor("#0000ff")};

struct Look {
    const Chart &chart;
    const std::map<QString, QString> &format(const QString &part) const
    {
        static const std::map<QString, QString> none;
        const auto it = chart.formats.find(part);
        return it == chart.formats.end() ? none : it->second;
    }
    QString get(const QString &part, const char *key) const
    {
        const auto &f = format(part);
        const auto it = f.find(QLatin1String(key));
        return it == f.end() ? QString() : it->second;
    }
    // A part's fill: its own, else the default (none: no fill).
    QBrush fill(const QString &part, const QColor &def) const
    {
        const QString v = get(part, "fill");
        if (v == QLatin1String("none"))
            return Qt::NoBrush;
        return v.isEmpty() ? QBrush(def) : QBrush(QColor(v));
    }
    QPen border(const QString &part, const QColor &def) const
    {
        const QString v = get(part, "border");
        if (v == QLatin1String("none"))
            return Qt::NoPen;
        return QPen(v.isEmpty() ? def : QColor(v), 1);
    }
    QFont font(const QString &part, int pixels, bool bold = false) const
    {
        QFont f(get(part, "font").isEmpty() ? get(QStringLiteral("area"), "font").isEmpty() ? QStringLiteral("宋体")
                                                                                         : get(QStringLiteral("area"), "font")
                                            : get(part, "font"));
        const QString size = get(part, "size").isEmpty() ? get(QStringLiteral("area"), "size") : get(part, "size");
        // Sizes are points of a 12-point chart, drawn in proportion to its pixels.
        f.setPixelSize(std::max(6, size.isEmpty() ? pixels : int(std::lround(pixels * size.toDouble() / 12.0))));
        const QString b = get(part, "bold");
        f.setBold(b.isEmpty() ? bold || get(QStringLiteral("area"), "bold") == QLatin1String("1") : true);
        f.setItalic(get(part, "italic") == QLatin1String("1") || get(QStringLiteral("area"), "italic") == QLatin1String("1"));
        return f;
    }
    QColor textColour(const QString &part) const
    {
        const QString v = get(part, "color").isEmpty() ? get(QStringLiteral("area"), "color") : get(part, "color");
        return v.isEmpty() ? QColor(Qt::black) : QColor(v);
    }
    QColor seriesFill(int s) const
    {
        const QString v = get(QStringLiteral("series%1").arg(s + 1), "fill");
        return v.isEmpty() || v == QLatin1String("none") ? kFills[s % 8] : QColor(v);
    }
    QColor seriesLine(int s) const
    {
        const QString v = get(QStringLiteral("series%1").arg(s + 1), "border");
        const QString f = get(QStringLiteral("series%1").arg(s + 1), "fill");
        if (!v.isEmpty() && v != QLatin1String("none"))
            return QColor(v);
        return f.isEmpty() || f == QLatin1String("none") ? kLines[s % 8] : QColor(f);
    }
};

struct Scale {
    double min = 0, max = 1, major = 0.2, minor = 0.04;
    bool log = false;
    double at(double v) const // 0 … 1 along the axis
    {
        if (log) {
            const double lv = std::log10(std::max(v, 1e-12));
            return (lv - std::log10(min)) / (std::log10(max) - std::log10(min));
        }
        return (v - min) / (max - min);
    }
    std::vector<double> ticks(double step) const
    {
        std::vector<double> out;
        if (log) {
            for (double t = min; t <= max * 1.0000001 && out.size() < 40; t *= 10)
                out.push_back(t);
            return out;
        }
        if (step <= 0)
            return out;
        for (double t = min; t <= max + step * 1e-9 && out.size() < 200; t += step)
            out.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
        return out;
    }
};

// Round steps as the value axis takes them: 1, 2 or 5 times a power of ten,
// about five to ten of them from zero (or the lowest value below it) to the top.
Scale autoScale(double low, double high, const Look &look, const QString &axis)
{
    Scale s;
    low = std::min(0.0, low);
    if (high <= low)
        high = low + 1;
    const double rough = (high - low) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if ((high - low) / step <= 8)
            break;
    }
    s.major = step;
    s.min = std::floor(low / step) * step;
    s.max = std::ceil(high / step) * step;
    if (s.max <= high - step * 1e-9 || s.max == high)
        s.max = s.max == high ? high + (high > 0 ? 0 : step) : s.max + step;
    if (s.max - high < step * 0.05 && high > 0)
        s.max += step;
    s.minor = s.major / 5;
    bool ok = false;
    if (double v = look.get(axis, "min").toDouble(&ok); ok) s.min = v;
    if (double v = look.get(axis, "max").toDouble(&ok); ok) s.max = v;
    if (double v = look.get(axis, "major").toDouble(&ok); ok && v > 0) s.major = v;
    if (double v = look.get(axis, "minor").toDouble(&ok); ok && v > 0) s.minor = v;
    if (look.get(axis, "log") == QLatin1String("1")) {
        s.log = true;
        if (s.min <= 0) s.min = 1;
        if (s.max <= s.min) s.max = s.min * 10;
    }
    if (s.max <= s.min)
        s.max = s.min + 1;
    return s;
}

QString number(double v)
{
    if (std::abs(v) >= 1000 || v == std::floor(v))
        return QString::number(qRound64(v));
    return QString::number(v, 'g', 6);
}

void marker(QPainter &p, QPointF c, int s, const QColor &colour, double r = 3.0)
{
    p.save();
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    switch (s % 4) {
    case 0: p.drawPolygon(QPolygonF{{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}}); break;
    case 1: p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); break;
    case 2: p.drawPolygon(QPolygonF{{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}}); break;
    default: p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r)); p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r)); break;
    }
    p.restore();
}

// A box seen from the side `view` leans to ((1, -1): slightly from above and
// the right): front, then top or bottom and the side.
void box3d(QPainter &p, const QRectF &front, double depth, const QColor &colour, const QString &shape, QPointF view = {1, -1})
{
    p.save();
    p.setPen(QPen(Qt::black, 0.6));
    const double d = depth;
    const QPointF back(d * view.x(), d * view.y());
    if (shape == QLatin1String("cylinder")) {
        const double eh = std::max(3.0, front.width() * 0.35);
        QPainterPath body;
        body.moveTo(front.left(), front.top());
        body.lineTo(front.left(), front.bottom());
        body.arcTo(QRectF(front.left(), front.bottom() - eh / 2, front.width(), eh), 180, 180);
        body.lineTo(front.right(), front.top());
        body.arcTo(QRectF(front.left(), front.top() - eh / 2, front.width(), eh), 0, -180);
        QLinearGradient g(front.topLeft(), front.topRight());
        g.setColorAt(0, colour.darker(130));
        g.setColorAt(0.4, colour.lighter(130));
        g.setColorAt(1, colour.darker(150));
        p.setBrush(g);
        p.drawPath(body);
        p.setBrush(colour.lighter(115));
        p.drawEllipse(QRectF(front.left(), front.top() - eh / 2, front.width(), eh));
        p.restore();
        return;
    }
    if (shape == QLatin1String("cone") || shape == QLatin1String("pyramid")) {
        const QPointF apex(front.center().x() + (shape == QLatin1String("pyramid") ? d / 2 : 0), front.top());
        if (shape == QLatin1String("cone")) {
            const double eh = std::max(3.0, front.width() * 0.35);
            QPainterPath body;
            body.moveTo(apex);
            body.lineTo(front.left(), front.bottom());
            body.arcTo(QRectF(front.left(), front.bottom() - eh / 2, front.width(), eh), 180, 180);
            body.closeSubpath();
            QLinearGradient g(front.topLeft(), front.topRight());
            g.setColorAt(0, colour.darker(130));
            g.setColorAt(0.4, colour.lighter(130));
            g.setColorAt(1, colour.darker(150));
            p.setBrush(g);
            p.drawPath(body);
        } else {
            p.setBrush(colour);
            p.drawPolygon(QPolygonF{apex, front.bottomLeft(), front.bottomRight()});
            p.setBrush(colour.darker(140));
            p.drawPolygon(QPolygonF{apex, front.bottomRight(), front.bottomRight() + back});
        }
        p.restore();
        return;
    }
    p.setBrush(colour);
    p.drawRect(front);
    if (d > 0.5) {
        // Seen from above the top shows, from below the bottom; the side towards the eye.
        const double y = view.y() <= 0 ? front.top() : front.bottom();
        const double x = view.x() >= 0 ? front.right() : front.left();
        p.setBrush(colour.lighter(125));
        p.drawPolygon(QPolygonF{QPointF(front.left(), y), QPointF(front.left(), y) + back, QPointF(front.right(), y) + back, QPointF(front.right(), y)});
        p.setBrush(colour.darker(140));
        p.drawPolygon(QPolygonF{QPointF(x, front.top()), QPointF(x, front.top()) + back, QPointF(x, front.bottom()) + back, QPointF(x, front.bottom())});
    }
    p.restore();
}

// 设置三维视图格式: 上下仰角 lifts the depth up (15° as a plain 3-D chart is
// drawn), 左右转角 turns it sideways (20°); 0° and 0° look straight at the front.
QPointF chartViewSlant(const Chart &chart)
{
    constexpr double degree = std::numbers::pi / 180;
    const double elevation = chart.option(QStringLiteral("elevation")).toDouble() * degree;
    const double rotation = chart.option(QStringLiteral("rotation")).toDouble() * degree;
    return {std::clamp(std::sin(rotation) / std::sin(20 * degree), -2.5, 2.5),
            std::clamp(-std::sin(elevation) / std::sin(15 * degree), -2.5, 2.5)};
}

// What the parts of a chart with axes share once it is laid out: its kind,
// the scales and where the plot, its front face and the strips around it are.
struct AxisFrame {
    bool shaped = false, horizontal = false, threeD = false, stacked = false, percent = false, xy = false, barsLike = false;
    bool numericX = false;
    int n = 0;
    std::vector<int> drawOrder;
    std::vector<double> totals; // per category, of the values' sizes (百分比堆积)
    Scale scale, xScale;
    bool showX = false, showY = false, table = false;
    QString xTitle, yTitle;
    QFont labelFont; // the value axis's: all labels are measured with it
    int valueWidth = 0, catWidth = 0, nameWidth = 0, rowH = 0, xOrient = 0;
    QRect plot, front, grid, tableRect, yTitleRect, xTitleRect;
    QPoint back;
    double depth = 0;
    double slot = 0; // one category's share of the category axis
    double toPix(double v) const
    {
        return std::clamp(scale.at(v), -0.05, 1.05) * (horizontal ? front.width() : front.height());
    }
    double xToPix(double v) const { return xScale.at(v) * front.width(); }
};

// A label turned by `orient` degrees about `anchor`: ending there (向上, or any
// on the value axis' left) or starting there (向下 under the category axis).
QRectF drawSlanted(QPainter &p, const QFontMetrics &fm, QPointF anchor, int orient, bool endsAtAnchor, const QString &text)
{
    const int w = fm.horizontalAdvance(text) + 2;
    p.save();
    p.translate(anchor);
    p.rotate(-orient);
    const QRectF r = endsAtAnchor ? QRectF(-w, -fm.height() / 2.0, w, fm.height()) : QRectF(0, -fm.height() / 2.0, w, fm.height());
    p.drawText(r, (endsAtAnchor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    const QRectF taken = p.transform().mapRect(r);
    p.restore();
    return p.transform().inverted().mapRect(taken);
}

class Painter {
public:
    Painter(QPainter &p, const QRect &rect, const ChartData &data, const Chart &chart)
        : p(p), rect(rect), data(data), chart(chart), look{chart}, view(chartViewSlant(chart))
    {
    }

    QList<QPair<QString, QRect>> run();

private:
    void legend(QRect &inner);
    // A chart with axes, part by part.
    void axes(QRect inner);
    void axisScales(AxisFrame &f) const;
    bool axisLayout(AxisFrame &f, QRect inner); // false: too small to draw
    void axisWalls(const AxisFrame &f);
    void gridlines(const AxisFrame &f);
    void valueAxis(const AxisFrame &f);
    void categoryAxis(const AxisFrame &f);
    void axisTitles(const AxisFrame &f);
    void barSeries(const AxisFrame &f);
    void lineSeries(const AxisFrame &f);
    void xySeries(const AxisFrame &f);
    void stockSeries(const AxisFrame &f);
    void dataTable(const AxisFrame &f);
    void trendlines(const AxisFrame &f);
    QString valueLabel(const AxisFrame &f, double t) const;
    void pie(QRect inner);
    void radar(QRect inner);
    void labelAt(QPointF at, int s, int c, double value, double percent, bool above = true);
    QString labelText(int s, int c, double value, double percent) const;
    void add(const QString &part, const QRectF &r) { parts.append({part, r.toAlignedRect()}); }
    int seriesCount() const { return int(data.values.size()); }
    int categoryCount() const { return int(data.categories.size()); }
    double value(int s, int c) const
    {
        const auto &line = data.values[size_t(s)];
        return c < int(line.size()) ? line[size_t(c)] : 0;
    }
    // 系列次序: the order series are drawn in.
    std::vector<int> order() const;

    QPainter &p;
    QRect rect;
    const ChartData &data;
    const Chart &chart;
    Look look;
    QPointF view; // where a 3-D chart's depth goes, per unit of depth
    int px = 12;
    QList<QPair<QString, QRect>> parts;
};

std::vector<int> Painter::order() const
{
    std::vector<int> out;
    const QStringList given = chart.option(QStringLiteral("order")).split(u',', Qt::SkipEmptyParts);
    if (given.size() == seriesCount()) {
        for (const QString &g : given)
            out.push_back(g.toInt() - 1);
        return out;
    }
    for (int s = 0; s < seriesCount(); ++s)
        out.push_back(s);
    return out;
}

QString Painter::labelText(int s, int c, double value, double percent) const
{
    const QStringList kinds = chart.option(QStringLiteral("labels")).split(u',', Qt::SkipEmptyParts);
    const QString sepKey = chart.option(QStringLiteral("labelsep"));
    const QString sep = sepKey == QLatin1String("semicolon") ? QStringLiteral("; ")
                        : sepKey == QLatin1String("period") ? QStringLiteral(". ")
                        : sepKey == QLatin1String("newline") ? QStringLiteral("\n")
                        : sepKey == QLatin1String("space") ? QStringLiteral(" ")
                                                            : QStringLiteral(", ");
    QStringList parts;
    if (kinds.contains(QLatin1String("series"))) parts << data.names.value(s);
    if (kinds.contains(QLatin1String("category"))) parts << data.categories.value(c);
    if (kinds.contains(QLatin1String("value"))) parts << number(value);
    if (kinds.contains(QLatin1String("percent")) && percent >= 0) parts << QStringLiteral("%1%").arg(qRound(percent * 100));
    return parts.join(sep);
}

void Painter::labelAt(QPointF at, int s, int c, double value, double percent, bool above)
{
    const QString text = labelText(s, c, value, percent);
    const bool key = chart.option(QStringLiteral("labels")).contains(QLatin1String("key"));
    if (text.isEmpty() && !key)
        return;
    p.save();
    p.setFont(look.font(QStringLiteral("series%1").arg(s + 1), px - 1));
    p.setPen(Qt::black);
    const QFontMetrics fm(p.font());
    const QRect need = fm.boundingRect(QRect(0, 0, 400, 200), Qt::AlignCenter, text);
    const int keyWidth = key ? px / 2 + 3 : 0;
    QRectF r(at.x() - (need.width() + keyWidth) / 2.0, above ? at.y() - need.height() - 2 : at.y() - need.height() / 2.0,
             need.width() + keyWidth, need.height());
    if (key) {
        p.fillRect(QRectF(r.left(), r.center().y() - px / 4.0, px / 2.0, px / 2.0), look.seriesFill(s));
        p.drawRect(QRectF(r.left(), r.center().y() - px / 4.0, px / 2.0, px / 2.0));
    }
    p.drawText(r.adjusted(keyWidth, 0, 0, 0), Qt::AlignCenter, text);
    p.restore();
}

void Painter::legend(QRect &inner)
{
    if (!chart.legend)
        return;
    const bool slices = chart.type == QLatin1String("pie") || (chart.type == QLatin1String("doughnut") && seriesCount() == 1);
    QStringList names = slices ? data.categories : data.names;
    std::vector<int> colours;
    for (int i = 0; i < names.size(); ++i)
        colours.push_back(i);
    // Each trendline follows the series as an entry of its own, its key a line.
    const int seriesEntries = int(names.size());
    if (!slices && velmora::formula::chartTakesTrendlines(chart)) {
        for (const auto &line : velmora::formula::parseTrendlines(chart.option(QStringLiteral("trendline"))).value_or(std::vector<velmora::formula::Trendline>{})) {
            if (line.series <= seriesCount()) names << velmora::formula::trendlineName(line, data.names.value(line.series - 1));
        }
    }
    if (names.isEmpty())
        return;
    const QString place = chart.option(QStringLiteral("legendpos"));
    p.save();
    p.setFont(look.font(QStringLiteral("legend"), px - 1));
    const QFontMetrics fm(p.font());
    const int keySide = std::max(6, px / 2 + 1);
    const int entryH = fm.height() + 2;
    int textW = 0;
    for (const QString &n : names)
        textW = std::max(textW, fm.horizontalAdvance(n));
    const int entryW = keySide + 6 + textW + 6;
    const bool across = place == QLatin1String("top") || place == QLatin1String("bottom");
    QRect box;
    if (across) {
        const int w = std::min(inner.width(), int(names.size()) * entryW + 8);
        const int h = entryH + 6;
        box = QRect(inner.center().x() - w / 2, place == QLatin1String("top") ? inner.top() : inner.bottom() - h, w, h);
        if (place == QLatin1String("top")) inner.setTop(box.bottom() + 6);
        else inner.setBottom(box.top() - 6);
    } else {
        const int w = std::min(inner.width() / 2, entryW + 8);
        const int h = std::min(inner.height(), int(names.size()) * entryH + 8);
        const int x = place == QLatin1String("left") ? inner.left() : inner.right() - w;
        const int y = place == QLatin1String("corner") ? inner.top() : inner.center().y() - h / 2;
        box = QRect(x, y, w, h);
        if (place == QLatin1String("left")) inner.setLeft(box.right() + 8);
        else inner.setRight(box.left() - 8);
    }
    p.setPen(look.border(QStringLiteral("legend"), Qt::black));
    p.setBrush(look.fill(QStringLiteral("legend"), Qt::white));
    p.drawRect(box);
    add(QStringLiteral("legend"), box);
    const bool lines = chart.type == QLatin1String("line") || chart.type == QLatin1String("radar")
                       || (chart.type == QLatin1String("scatter") && !chart.subtype.isEmpty());
    for (int i = 0; i < names.size(); ++i) {
        const QPoint at = across ? QPoint(box.left() + 4 + i * entryW, box.top() + 3) : QPoint(box.left() + 4, box.top() + 4 + i * entryH);
        if (!across && at.y() + entryH > box.bottom() + 2)
            break;
        const QRect key(at.x(), at.y() + (entryH - keySide) / 2, keySide, keySide);
        if (i >= seriesEntries) {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(key.left() - 2, key.center().y(), key.right() + 2, key.center().y());
        } else if (lines && !slices) {
            p.setPen(QPen(look.seriesLine(i), 2));
            p.drawLine(key.left() - 2, key.center().y(), key.right() + 2, key.center().y());
            marker(p, key.center(), i, look.seriesLine(i), 2.5);
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(look.seriesFill(colours[size_t(i)]));
            p.drawRect(key);
        }
        p.setPen(look.textColour(QStringLiteral("legend")));
        p.drawText(QRect(key.right() + 6, at.y(), textW + 4, entryH), Qt::AlignLeft | Qt::AlignVCenter, names[i]);
    }
    p.restore();
}

QList<QPair<QString, QRect>> Painter::run()
{
    px = std::clamp(rect.height() / 20, 9, 14);
    const QString area = QStringLiteral("area");
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect frame = rect.adjusted(0, 0, -1, -1);
    p.setPen(look.border(area, Qt::black));
    p.setBrush(look.fill(area, Qt::white));
    if (look.get(area, "round") == QLatin1String("1")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(frame, 8, 8);
    } else {
        p.drawRect(frame);
    }
    p.restore();
    add(area, rect);
    QRect inner = rect.adjusted(8, 6, -8, -6);
    if (!chart.title.isEmpty()) {
        p.save();
        p.setFont(look.font(QStringLiteral("title"), px + 2, true));
        p.setPen(look.textColour(QStringLiteral("title")));
        const QFontMetrics fm(p.font());
        const int w = std::min(inner.width(), fm.horizontalAdvance(chart.title) + 8);
        const QRect r(inner.center().x() - w / 2, inner.top(), w, fm.height() + 4);
        p.setPen(look.border(QStringLiteral("title"), Qt::transparent));
        p.setBrush(look.fill(QStringLiteral("title"), Qt::transparent));
        p.drawRect(r);
        p.setPen(look.textColour(QStringLiteral("title")));
        p.drawText(r, Qt::AlignCenter, chart.title);
        add(QStringLiteral("title"), r);
        inner.setTop(r.bottom() + 4);
        p.restore();
    }
    legend(inner);
    if (seriesCount() > 0 && categoryCount() > 0 && inner.width() > 20 && inner.height() > 20) {
        if (chart.type == QLatin1String("pie") || chart.type == QLatin1String("doughnut"))
            pie(inner);
        else if (chart.type == QLatin1String("radar"))
            radar(inner);
        else
            axes(inner);
    }
    return parts;
}

void Painter::pie(QRect inner)
{
    const bool ring = chart.type == QLatin1String("doughnut");
    const bool threeD = chart.subtype.startsWith(QLatin1String("3d"));
    const bool exploded = chart.subtype.contains(QLatin1String("exploded"));
    const bool second = chart.subtype == QLatin1String("pie-of-pie") || chart.subtype == QLatin1String("bar-of-pie");
    add(QStringLiteral("plot"), inner);
    QRect room = inner;
    if (second)
        room.setWidth(inner.width() * 3 / 5);
    // 上下仰角 tilts a 3-D pie: half as tall as wide at 15°.
    const double tilt = threeD ? std::clamp(-view.y() * 0.5, 0.15, 1.0) : 1.0;
    const int side = std::max(10, std::min(room.width(), int(room.height() / tilt)) - 12);
    QRectF disc(room.center().x() - side / 2.0, room.center().y() - side * tilt / 2, side, side * tilt);
    const int rings = ring ? seriesCount() : 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int r = 0; r < rings; ++r) {
        const int s = ring ? r : 0;
        double total = 0;
        for (int c = 0; c < categoryCount(); ++c)
            total += std::max(0.0, value(s, c));
        if (total <= 0)
            continue;
        const double shrink = ring ? side * 0.25 * r / std::max(1, rings) : 0;
        const QRectF d = disc.adjusted(shrink, shrink * tilt, -shrink, -shrink * tilt);
        if (threeD) {
            p.setPen(QPen(Qt::black, 0.6));
            p.setBrush(look.seriesFill(0).darker(140));
            p.drawEllipse(d.translated(0, side / 10.0));
            p.drawRect(QRectF(d.left(), d.center().y(), d.width(), side / 10.0));
        }
        double start = 90;
        for (int c = 0; c < categoryCount(); ++c) {
            const double share = std::max(0.0, value(s, c)) / total;
            const double span = -share * 360;
            const double mid = (start + span / 2) * std::numbers::pi / 180;
            QRectF slice = d;
            if (exploded)
                slice.translate(std::cos(mid) * side * 0.05, -std::sin(mid) * side * 0.05 * tilt);
            p.setPen(QPen(Qt::black, 0.8));
            p.setBrush(ring ? look.seriesFill(c) : look.seriesFill(c));
            QPainterPath path;
            path.moveTo(slice.center());
            path.arcTo(slice, start, span);
            path.closeSubpath();
            p.drawPath(path);
            add(QStringLiteral("series%1").arg(s + 1), path.boundingRect());
            const QPointF labelAt(slice.center().x() + std::cos(mid) * slice.width() * 0.35,
                                  slice.center().y() - std::sin(mid) * slice.height() * 0.35);
            this->labelAt(labelAt, s, c, value(s, c), share, false);
            start += span;
        }
        if (ring) {
            p.setBrush(look.fill(QStringLiteral("area"), Qt::white));
            const double hole = side * 0.25 / std::max(1, rings);
            if (r == rings - 1)
                p.drawEllipse(d.adjusted(hole * 1.6, hole * 1.6, -hole * 1.6, -hole * 1.6));
        }
    }
    if (second) {
        // The last two categories again, on their own small pie or bar.
        const QRectF small(inner.left() + inner.width() * 0.72, inner.center().y() - side / 5.0, side / 2.5, side / 2.5);
        p.setPen(QPen(Qt::black, 0.6));
        if (chart.subtype == QLatin1String("bar-of-pie")) {
            const QRectF bar(small.center().x() - side / 14.0, small.top(), side / 7.0, small.height());
            p.setBrush(look.seriesFill(categoryCount() - 1));
            p.drawRect(QRectF(bar.left(), bar.top(), bar.width(), bar.height() / 2));
            p.setBrush(look.seriesFill(std::max(0, categoryCount() - 2)));
            p.drawRect(QRectF(bar.left(), bar.center().y(), bar.width(), bar.height() / 2));
        } else {
            p.setBrush(look.seriesFill(categoryCount() - 1));
            p.drawPie(small, 90 * 16, 180 * 16);
            p.setBrush(look.seriesFill(std::max(0, categoryCount() - 2)));
            p.drawPie(small, 270 * 16, 180 * 16);
        }
        p.setPen(QPen(Qt::gray, 0.6));
        p.drawLine(QPointF(disc.right(), disc.center().y() - side / 6.0), small.topLeft());
        p.drawLine(QPointF(disc.right(), disc.center().y() + side / 6.0), small.bottomLeft());
    }
    p.restore();
}

void Painter::radar(QRect inner)
{
    add(QStringLiteral("plot"), inner);
    double high = 0;
    for (int s = 0; s < seriesCount(); ++s)
        for (int c = 0; c < categoryCount(); ++c)
            high = std::max(high, value(s, c));
    const Scale scale = autoScale(0, high, look, QStringLiteral("yaxis"));
    const double radius = std::min(inner.width(), inner.height()) / 2.0 - px - 4;
    const QPointF centre = QRectF(inner).center();
    const int n = categoryCount();
    auto at = [&](int c, double v) {
        const double a = std::numbers::pi / 2 - 2 * std::numbers::pi * c / n;
        const double r = radius * std::clamp(scale.at(v), 0.0, 1.0);
        return QPointF(centre.x() + std::cos(a) * r, centre.y() - std::sin(a) * r);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 0.6));
    for (double t : scale.ticks(scale.major)) {
        QPolygonF ring;
        for (int c = 0; c < n; ++c)
            ring << at(c, t);
        p.drawPolygon(ring);
    }
    p.setFont(look.font(QStringLiteral("xaxis"), px - 1));
    for (int c = 0; c < n; ++c) {
        p.setPen(QPen(Qt::gray, 0.6));
        p.drawLine(centre, at(c, scale.max));
        const QPointF out = centre + (at(c, scale.max) - centre) * 1.12;
        p.setPen(Qt::black);
        p.drawText(QRectF(out.x() - 40, out.y() - px, 80, 2 * px), Qt::AlignCenter, data.categories.value(c));
    }
    for (int s : order()) {
        QPolygonF line;
        for (int c = 0; c < n; ++c)
            line << at(c, value(s, c));
        if (chart.subtype == QLatin1String("filled")) {
            p.setPen(QPen(Qt::black, 0.6));
            p.setBrush(look.seriesFill(s));
            p.drawPolygon(line);
        } else {
            p.setPen(QPen(look.seriesLine(s), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(line);
            if (chart.subtype == QLatin1String("markers"))
                for (const QPointF &pt : line)
                    marker(p, pt, s, look.seriesLine(s));
        }
        add(QStringLiteral("series%1").arg(s + 1), line.boundingRect());
        for (int c = 0; c < n; ++c)
            labelAt(line[c], s, c, value(s, c), -1);
    }
    p.restore();
}

void Painter::axes(QRect inner)
{
    AxisFrame f;
    axisScales(f);
    p.save();
    if (axisLayout(f, inner)) {
        axisWalls(f);
        gridlines(f);
        valueAxis(f);
        categoryAxis(f);
        axisTitles(f);
        p.setRenderHint(QPainter::Antialiasing);
        if (f.barsLike)
            barSeries(f);
        else if (chart.type == QLatin1String("line") || chart.type == QLatin1String("area") || chart.type == QLatin1String("surface"))
            lineSeries(f);
        else if (f.xy)
            xySeries(f);
        else if (chart.type == QLatin1String("stock"))
            stockSeries(f);
        trendlines(f);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (f.table)
            dataTable(f);
    }
    p.restore();
}

QString Painter::valueLabel(const AxisFrame &f, double t) const
{
    if (f.percent)
        return QStringLiteral("%1%").arg(qRound(t * 100));
    const QString code = look.get(QStringLiteral("yaxis"), "numfmt");
    if (!code.isEmpty())
        return velmora::formula::formatWithCode(velmora::formula::Value::number(t), code);
    return number(t);
}

void Painter::axisScales(AxisFrame &f) const
{
    const QString &type = chart.type;
    const QString &sub = chart.subtype;
    f.shaped = type == QLatin1String("cylinder") || type == QLatin1String("cone") || type == QLatin1String("pyramid");
    f.horizontal = type == QLatin1String("bar") || (f.shaped && sub.startsWith(QLatin1String("bar")));
    f.threeD = sub.startsWith(QLatin1String("3d")) || f.shaped || type == QLatin1String("surface")
               || (type == QLatin1String("bubble") && sub == QLatin1String("3d"));
    f.stacked = sub.contains(QLatin1String("stacked"));
    f.percent = sub.contains(QLatin1String("percent"));
    f.xy = type == QLatin1String("scatter") || type == QLatin1String("bubble");
    f.barsLike = type == QLatin1String("column") || type == QLatin1String("bar") || f.shaped;
    f.n = categoryCount();
    f.drawOrder = order();
    const int n = f.n;

    // The value range: stacked sums, percent to 100.
    double low = 0, high = 0;
    f.totals.assign(size_t(n), 0.0);
    for (int c = 0; c < n; ++c) {
        double up = 0, down = 0;
        for (int s = 0; s < seriesCount(); ++s) {
            const double v = value(s, c);
            low = std::min(low, v);
            high = std::max(high, v);
            (v >= 0 ? up : down) += v;
            f.totals[size_t(c)] += std::abs(v);
        }
        if (f.stacked && !f.percent) {
            high = std::max(high, up);
            low = std::min(low, down);
        }
    }
    if (type == QLatin1String("stock")) {
        low = high;
        for (int s = 0; s < seriesCount(); ++s)
            for (int c = 0; c < n; ++c)
                low = std::min(low, value(s, c));
        low = std::max(0.0, low * 0.9);
    }
    if (f.percent) {
        low = 0;
        high = 1;
    }
    f.scale = autoScale(low, high, look, QStringLiteral("yaxis"));
    if (f.percent && look.get(QStringLiteral("yaxis"), "max").isEmpty()) {
        f.scale.min = 0;
        f.scale.max = 1;
        f.scale.major = look.get(QStringLiteral("yaxis"), "major").isEmpty() ? 0.2 : f.scale.major;
    }
    double xLow = 1, xHigh = n;
    if (f.xy) {
        f.numericX = true;
        for (const QString &cat : data.categories) {
            bool ok = false;
            cat.toDouble(&ok);
            f.numericX = f.numericX && ok;
        }
        if (f.numericX && n > 0) {
            xLow = xHigh = data.categories[0].toDouble();
            for (const QString &cat : data.categories) {
                xLow = std::min(xLow, cat.toDouble());
                xHigh = std::max(xHigh, cat.toDouble());
            }
        }
    }
    f.xScale = f.xy ? autoScale(std::min(0.0, xLow), xHigh, look, QStringLiteral("xaxis")) : Scale{};
}

bool Painter::axisLayout(AxisFrame &f, QRect inner)
{
    // Strips around the plot: axis titles, labels, the data table.
    f.showX = chart.option(QStringLiteral("xaxis")) == QLatin1String("1");
    f.showY = chart.option(QStringLiteral("yaxis")) == QLatin1String("1");
    f.xTitle = chart.option(QStringLiteral("xtitle"));
    f.yTitle = chart.option(QStringLiteral("ytitle"));
    f.table = chart.option(QStringLiteral("datatable")) == QLatin1String("1") && !f.xy && !f.horizontal;
    p.setFont(look.font(QStringLiteral("yaxis"), px - 1));
    f.labelFont = p.font();
    const QFontMetrics fm(f.labelFont);
    for (double t : f.scale.ticks(f.scale.major))
        f.valueWidth = std::max(f.valueWidth, fm.horizontalAdvance(valueLabel(f, t)));
    for (const QString &c : data.categories)
        f.catWidth = std::max(f.catWidth, fm.horizontalAdvance(c));
    QRect plot = inner;
    const int titleSpace = fm.height() + 6;
    if (!f.yTitle.isEmpty()) {
        f.yTitleRect = QRect(plot.left(), plot.top(), titleSpace, plot.height());
        plot.setLeft(plot.left() + titleSpace);
    }
    if (!f.xTitle.isEmpty()) {
        f.xTitleRect = QRect(plot.left(), plot.bottom() - titleSpace, plot.width(), titleSpace);
        plot.setBottom(plot.bottom() - titleSpace);
    }
    f.nameWidth = f.table ? std::min(plot.width() / 3, [&] {
        int w = 0;
        for (const QString &nm : data.names)
            w = std::max(w, fm.horizontalAdvance(nm));
        return w + 18;
    }()) : 0;
    const int leftLabels = f.horizontal ? (f.showX ? f.catWidth + 6 : 0) : (f.showY ? f.valueWidth + 6 : 0);
    // 斜排文字: labels turned by `orient` degrees take their slanted height.
    f.xOrient = look.get(QStringLiteral("xaxis"), "orient").toInt();
    const int slantedCats = int(f.catWidth * std::abs(std::sin(f.xOrient * std::numbers::pi / 180))) + fm.height();
    const int bottomLabels = f.horizontal ? (f.showY ? fm.height() + 4 : 0) : (f.showX ? (f.xOrient ? slantedCats : fm.height()) + 4 : 0);
    f.rowH = fm.height() + 3;
    plot.setLeft(plot.left() + std::max(leftLabels, f.nameWidth));
    plot.setRight(plot.right() - 4);
    if (f.table) {
        f.tableRect = QRect(inner.left() + (f.yTitle.isEmpty() ? 0 : titleSpace), plot.bottom() - f.rowH * (seriesCount() + 1),
                            plot.right() - inner.left() - (f.yTitle.isEmpty() ? 0 : titleSpace), f.rowH * (seriesCount() + 1));
        plot.setBottom(f.tableRect.top());
    } else {
        plot.setBottom(plot.bottom() - bottomLabels);
    }
    plot.setTop(plot.top() + fm.height() / 2);
    f.plot = plot;
    if (plot.width() < 10 || plot.height() < 10)
        return false;
    // Without 直角坐标轴 the 透视系数 deepens the view.
    const double perspective = chart.option(QStringLiteral("rightangle")) == QLatin1String("0")
                                   ? 1 + chart.option(QStringLiteral("perspective")).toDouble() / 100
                                   : 1;
    f.depth = f.threeD ? std::min(12.0, plot.width() / 12.0) * perspective : 0;
    f.back = (view * f.depth).toPoint();
    const QPoint back = f.back;
    f.front = plot.adjusted(std::max(0, -back.x()), std::max(0, -back.y()), -std::max(0, back.x()), -std::max(0, back.y()));
    // 高度 (% of the base) without 自动缩放: a lower or a narrower plot.
    if (f.threeD && chart.option(QStringLiteral("autoscale")) == QLatin1String("0")) {
        const double height = chart.option(QStringLiteral("height")).toDouble() / 100;
        if (height < 1)
            f.front.setTop(f.front.bottom() - int(f.front.height() * height));
        else
            f.front.setWidth(int(f.front.width() / height));
    }
    f.grid = f.threeD ? f.front.translated(back) : plot;
    f.slot = double(f.horizontal ? f.front.height() : f.front.width()) / std::max(1, f.n);
    return true;
}

void Painter::axisWalls(const AxisFrame &f)
{
    // The plot area, grey with a grey edge; 3-D: back wall, side wall and floor.
    const QRect &front = f.front;
    const QPoint back = f.back;
    p.setPen(look.border(QStringLiteral("plot"), QColor("#808080")));
    p.setBrush(look.fill(QStringLiteral("plot"), QColor("#c0c0c0")));
    if (f.threeD) {
        p.drawRect(front.translated(back));
        const QPoint wallTop = back.x() >= 0 ? front.topLeft() : front.topRight();
        const QPoint wallBottom = back.x() >= 0 ? front.bottomLeft() : front.bottomRight();
        p.drawPolygon(QPolygon{wallTop, wallTop + back, wallBottom + back, wallBottom});
        const int floor = back.y() <= 0 ? front.bottom() : front.top();
        p.drawPolygon(QPolygon{QPoint(front.left(), floor), QPoint(front.left(), floor) + back, QPoint(front.right(), floor) + back,
                               QPoint(front.right(), floor)});
    } else {
        p.drawRect(f.plot);
    }
    add(QStringLiteral("plot"), f.plot);
}

void Painter::gridlines(const AxisFrame &f)
{
    // 主要 black, 次要 grey; value gridlines across, category ones between categories.
    const QRect &grid = f.grid;
    const QString ygrid = chart.option(QStringLiteral("ygrid"));
    const QString xgrid = chart.option(QStringLiteral("xgrid"));
    auto valueLines = [&](const Scale &sc, double step, const QPen &pen, bool alongX) {
        p.setPen(pen);
        for (double t : sc.ticks(step)) {
            const double at = (alongX ? f.xScale.at(t) : sc.at(t)) * (alongX || f.horizontal ? grid.width() : grid.height());
            if (f.horizontal || alongX)
                p.drawLine(QPointF(grid.left() + at, grid.top()), QPointF(grid.left() + at, grid.bottom()));
            else
                p.drawLine(QPointF(grid.left(), grid.bottom() - at), QPointF(grid.right(), grid.bottom() - at));
        }
    };
    if (ygrid == QLatin1String("minor") || ygrid == QLatin1String("both"))
        valueLines(f.scale, f.scale.minor, QPen(QColor("#808080"), 0.5), false);
    if (ygrid == QLatin1String("major") || ygrid == QLatin1String("both"))
        valueLines(f.scale, f.scale.major, QPen(Qt::black, 0.8), false);
    if (f.xy) {
        if (xgrid == QLatin1String("minor") || xgrid == QLatin1String("both"))
            valueLines(f.xScale, f.xScale.minor, QPen(QColor("#808080"), 0.5), true);
        if (xgrid == QLatin1String("major") || xgrid == QLatin1String("both"))
            valueLines(f.xScale, f.xScale.major, QPen(Qt::black, 0.8), true);
    } else if (xgrid != QLatin1String("none")) {
        p.setPen(QPen(xgrid == QLatin1String("minor") ? QColor("#808080") : Qt::black, 0.8));
        for (int c = 1; c < f.n; ++c) {
            const double at = f.slot * c;
            if (f.horizontal)
                p.drawLine(QPointF(grid.left(), grid.bottom() - at), QPointF(grid.right(), grid.bottom() - at));
            else
                p.drawLine(QPointF(grid.left() + at, grid.top()), QPointF(grid.left() + at, grid.bottom()));
        }
    }
}

void Painter::valueAxis(const AxisFrame &f)
{
    // Its line, ticks and labels: down the left, or along the bottom of a bar chart.
    const QRect &front = f.front;
    const QFontMetrics fm(f.labelFont);
    p.setPen(QPen(look.border(QStringLiteral("yaxis"), Qt::black).color(), 1));
    p.setFont(look.font(QStringLiteral("yaxis"), px - 1));
    if (!f.showY)
        return;
    QRect labels;
    for (double t : f.scale.ticks(f.scale.major)) {
        const double at = f.toPix(t);
        const QString text = valueLabel(f, t);
        if (f.horizontal) {
            const QRectF r(front.left() + at - 40, front.bottom() + 2, 80, fm.height());
            p.drawLine(QPointF(front.left() + at, front.bottom()), QPointF(front.left() + at, front.bottom() + 3));
            if (!f.table) p.drawText(r, Qt::AlignCenter, text);
            labels |= r.toAlignedRect();
        } else {
            QRectF r(front.left() - f.valueWidth - 6, front.bottom() - at - fm.height() / 2.0, f.valueWidth + 2, fm.height());
            p.drawLine(QPointF(front.left() - 3, front.bottom() - at), QPointF(front.left(), front.bottom() - at));
            p.setPen(look.textColour(QStringLiteral("yaxis")));
            if (const int orient = look.get(QStringLiteral("yaxis"), "orient").toInt())
                r = drawSlanted(p, fm, QPointF(r.right(), r.center().y()), orient, true, text);
            else
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, text);
            p.setPen(Qt::black);
            labels |= r.toAlignedRect();
        }
    }
    if (f.horizontal) p.drawLine(front.bottomLeft(), front.bottomRight());
    else p.drawLine(front.bottomLeft(), front.topLeft());
    add(QStringLiteral("yaxis"), f.horizontal ? labels.united(QRect(front.left(), front.bottom() - 2, front.width(), 5))
                                              : labels.united(QRect(front.left() - 3, front.top(), 6, front.height())));
}

void Painter::categoryAxis(const AxisFrame &f)
{
    // Its line where it crosses the value axis, and the categories (or an XY chart's numbers).
    const QRect &front = f.front;
    const QFontMetrics fm(f.labelFont);
    p.setFont(look.font(QStringLiteral("xaxis"), px - 1));
    if (!f.showX || f.table)
        return;
    QRect labels;
    // The category axis crosses the value axis at zero (or 分类轴交叉于).
    bool ok = false;
    const double cross = look.get(QStringLiteral("yaxis"), "cross").toDouble(&ok);
    const double crossAt = f.toPix(ok ? cross : std::clamp(0.0, f.scale.min, f.scale.max));
    if (f.horizontal)
        p.drawLine(QPointF(front.left() + crossAt, front.top()), QPointF(front.left() + crossAt, front.bottom()));
    else
        p.drawLine(QPointF(front.left(), front.bottom() - crossAt), QPointF(front.right(), front.bottom() - crossAt));
    if (f.xy) {
        for (double t : f.xScale.ticks(f.xScale.major)) {
            const QRectF r(front.left() + f.xToPix(t) - 40, front.bottom() + 2, 80, fm.height());
            p.drawText(r, Qt::AlignCenter, number(t));
            labels |= r.toAlignedRect();
        }
    } else {
        const double slot = f.slot;
        const int xOrient = f.xOrient;
        for (int c = 0; c < f.n; ++c) {
            QRectF r;
            if (f.horizontal)
                r = QRectF(front.left() - f.catWidth - 6, front.bottom() - slot * (c + 1), f.catWidth + 2, slot);
            else
                r = QRectF(front.left() + slot * c, front.bottom() + 2, slot, fm.height());
            p.setPen(look.textColour(QStringLiteral("xaxis")));
            if (xOrient && f.horizontal)
                r = drawSlanted(p, fm, QPointF(r.right(), r.center().y()), xOrient, true, data.categories[c]);
            else if (xOrient)
                r = drawSlanted(p, fm, QPointF(r.center().x(), r.top() + fm.height() / 2.0), xOrient, xOrient > 0, data.categories[c]);
            else
                p.drawText(r, (f.horizontal ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter, data.categories[c]);
            labels |= r.toAlignedRect();
        }
    }
    add(QStringLiteral("xaxis"), labels);
}

void Painter::axisTitles(const AxisFrame &f)
{
    const QRect &plot = f.plot;
    if (!f.yTitle.isEmpty()) {
        p.save();
        p.setFont(look.font(QStringLiteral("ytitle"), px, true));
        p.setPen(look.textColour(QStringLiteral("ytitle")));
        p.translate(f.yTitleRect.center());
        p.rotate(-90);
        const QRect r(-plot.height() / 2, -f.yTitleRect.width() / 2, plot.height(), f.yTitleRect.width());
        p.drawText(r, Qt::AlignCenter, f.yTitle);
        p.restore();
        const int h = QFontMetrics(look.font(QStringLiteral("ytitle"), px, true)).horizontalAdvance(f.yTitle) + 6;
        add(QStringLiteral("ytitle"), QRect(f.yTitleRect.left(), plot.center().y() - h / 2, f.yTitleRect.width(), h));
    }
    if (!f.xTitle.isEmpty()) {
        p.save();
        p.setFont(look.font(QStringLiteral("xtitle"), px, true));
        p.setPen(look.textColour(QStringLiteral("xtitle")));
        const int w = QFontMetrics(p.font()).horizontalAdvance(f.xTitle) + 6;
        const QRect r(plot.center().x() - w / 2, f.xTitleRect.top(), w, f.xTitleRect.height());
        p.drawText(r, Qt::AlignCenter, f.xTitle);
        add(QStringLiteral("xtitle"), r);
        p.restore();
    }
}

void Painter::barSeries(const AxisFrame &f)
{
    // Each category's slot: the bars and a gap of `gap`% of one bar's width.
    const QRect &front = f.front;
    const QString &sub = chart.subtype;
    const QFontMetrics fm(f.labelFont);
    const int series = seriesCount();
    const int overlap = chart.option(QStringLiteral("overlap")).toInt();
    const int gap = chart.option(QStringLiteral("gap")).toInt();
    const bool piled = f.stacked || f.percent;
    const double slot = f.slot;
    const int shown = piled || sub == QLatin1String("3d") ? 1 : series;
    const double unit = slot / (shown - (shown - 1) * overlap / 100.0 + gap / 100.0);
    const double step = unit * (1 - overlap / 100.0);
    const QString shape = f.shaped ? chart.type : QString();
    for (int c = 0; c < f.n; ++c) {
        double up = 0, down = 0;
        for (int k = 0; k < series; ++k) {
            const int s = f.drawOrder[size_t(k)];
            double v = value(s, c);
            if (f.percent)
                v = f.totals[size_t(c)] > 0 ? v / f.totals[size_t(c)] : 0;
            double from = 0;
            if (piled) {
                from = v >= 0 ? up : down;
                (v >= 0 ? up : down) += v;
            }
            const double a = f.toPix(piled ? from : std::clamp(0.0, f.scale.min, f.scale.max));
            const double b = f.toPix(piled ? from + v : v);
            const double offset = slot * c + unit * gap / 200.0 + (piled || sub == QLatin1String("3d") ? 0 : step * k);
            const double d = f.threeD ? std::min(f.depth * 0.8, unit * 0.5) : 0;
            QRectF bar = f.horizontal ? QRectF(front.left() + std::min(a, b), front.bottom() - offset - unit, std::abs(b - a), unit)
                                      : QRectF(front.left() + offset, front.bottom() - std::max(a, b), unit, std::abs(b - a));
            if (sub == QLatin1String("3d")) // rows of series one behind another
                bar.translate(view * (f.depth * (series - 1 - k) / std::max(1, series) * 0.8));
            if (f.threeD) {
                box3d(p, bar, d, look.seriesFill(s), shape, view);
            } else {
                p.setPen(look.border(QStringLiteral("series%1").arg(s + 1), Qt::black));
                p.setBrush(look.fill(QStringLiteral("series%1").arg(s + 1), look.seriesFill(s)));
                p.drawRect(bar);
            }
            add(QStringLiteral("series%1").arg(s + 1), bar);
            labelAt(f.horizontal ? QPointF(bar.right() + 12, bar.center().y() + fm.height() / 2.0) : QPointF(bar.center().x(), bar.top()), s,
                    c, value(s, c), -1);
        }
    }
}

void Painter::lineSeries(const AxisFrame &f)
{
    // Lines, areas and the surface's bands.
    const QRect &front = f.front;
    const QString &type = chart.type;
    const QString &sub = chart.subtype;
    const int n = f.n;
    const int series = seriesCount();
    const bool piled = f.stacked || f.percent;
    std::vector<double> base(size_t(n), 0.0);
    std::vector<QPolygonF> lines;
    for (int k = 0; k < series; ++k) {
        const int s = f.drawOrder[size_t(k)];
        QPolygonF line;
        for (int c = 0; c < n; ++c) {
            double v = value(s, c);
            if (f.percent) v = f.totals[size_t(c)] > 0 ? v / f.totals[size_t(c)] : 0;
            if (piled) { v += base[size_t(c)]; base[size_t(c)] = v; }
            const double x = type == QLatin1String("line") ? f.slot * (c + 0.5) : (n > 1 ? front.width() * double(c) / (n - 1) : 0);
            line << QPointF(front.left() + x, front.bottom() - f.toPix(v));
        }
        lines.push_back(line);
    }
    if (type == QLatin1String("line")) {
        const bool markers = sub.contains(QLatin1String("markers"));
        for (int k = 0; k < series; ++k) {
            const int s = f.drawOrder[size_t(k)];
            QPolygonF line = lines[size_t(k)];
            if (f.threeD) {
                const double d = f.depth * 0.6;
                QPolygonF ribbon = line;
                for (int c = n - 1; c >= 0; --c) ribbon << line[c] + view * d;
                p.setPen(QPen(Qt::black, 0.5));
                p.setBrush(look.seriesFill(s));
                p.drawPolygon(ribbon);
            } else {
                p.setPen(QPen(look.seriesLine(s), 2));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(line);
                if (markers)
                    for (const QPointF &pt : line)
                        marker(p, pt, s, look.seriesLine(s));
            }
            add(QStringLiteral("series%1").arg(s + 1), line.boundingRect().adjusted(-3, -3, 3, 3));
            for (int c = 0; c < n; ++c)
                labelAt(line[c], s, c, value(s, c), -1);
        }
        return;
    }
    // Areas (and the surface's bands): the last series at the back.
    for (int k = series - 1; k >= 0; --k) {
        const int s = f.drawOrder[size_t(k)];
        QPolygonF shape = lines[size_t(k)];
        if (piled && k > 0) {
            for (int c = n - 1; c >= 0; --c) shape << lines[size_t(k - 1)][c];
        } else {
            const double zero = front.bottom() - f.toPix(std::clamp(0.0, f.scale.min, f.scale.max));
            shape << QPointF(shape.last().x(), zero) << QPointF(shape.first().x(), zero);
        }
        if (f.threeD && !piled && type == QLatin1String("area"))
            shape.translate(view * (f.depth * k / std::max(1, series)));
        p.setPen(QPen(Qt::black, 0.6));
        if (type == QLatin1String("surface") && sub.contains(QLatin1String("wireframe")))
            p.setBrush(Qt::NoBrush);
        else
            p.setBrush(look.seriesFill(s));
        p.drawPolygon(shape);
        add(QStringLiteral("series%1").arg(s + 1), shape.boundingRect());
        for (int c = 0; c < n; ++c)
            labelAt(lines[size_t(k)][c], s, c, value(s, c), -1);
    }
}

void Painter::xySeries(const AxisFrame &f)
{
    // XY 散点图 and 气泡图: each point at its category's number (or its place) and value.
    const QRect &front = f.front;
    const QString &sub = chart.subtype;
    const int n = f.n;
    for (int k = 0; k < seriesCount(); ++k) {
        const int s = f.drawOrder[size_t(k)];
        QPolygonF points;
        for (int c = 0; c < n; ++c) {
            const double x = f.numericX ? data.categories[c].toDouble() : c + 1;
            points << QPointF(front.left() + f.xToPix(x), front.bottom() - f.toPix(value(s, c)));
        }
        if (chart.type == QLatin1String("bubble")) {
            double most = 0;
            for (int c = 0; c < n; ++c) most = std::max(most, std::abs(value(s, c)));
            for (int c = 0; c < n; ++c) {
                const double r = most > 0 ? std::sqrt(std::abs(value(s, c)) / most) * f.slot * 0.4 + 2 : 3;
                QRadialGradient g(points[c] - QPointF(r / 3, r / 3), r * 1.3);
                g.setColorAt(0, sub == QLatin1String("3d") ? look.seriesFill(s).lighter(160) : look.seriesFill(s));
                g.setColorAt(1, look.seriesFill(s));
                p.setPen(QPen(Qt::black, 0.6));
                p.setBrush(g);
                p.drawEllipse(points[c], r, r);
            }
        } else {
            const bool lines = !sub.isEmpty();
            const bool markers = sub.isEmpty() || sub.endsWith(QLatin1String("markers"));
            if (lines) {
                p.setPen(QPen(look.seriesLine(s), 2));
                p.setBrush(Qt::NoBrush);
                if (sub.startsWith(QLatin1String("smooth")) && points.size() > 2) {
                    QPainterPath path(points[0]);
                    for (int i = 1; i < points.size(); ++i) {
                        const QPointF a = points[i - 1], b = points[i];
                        path.cubicTo(QPointF((a.x() + b.x()) / 2, a.y()), QPointF((a.x() + b.x()) / 2, b.y()), b);
                    }
                    p.drawPath(path);
                } else {
                    p.drawPolyline(points);
                }
            }
            if (markers)
                for (const QPointF &pt : points)
                    marker(p, pt, s, look.seriesLine(s));
        }
        add(QStringLiteral("series%1").arg(s + 1), points.boundingRect().adjusted(-4, -4, 4, 4));
        for (int c = 0; c < n; ++c)
            labelAt(points[c], s, c, value(s, c), -1);
    }
}

void Painter::stockSeries(const AxisFrame &f)
{
    // 盘高-盘低-收盘: a line from high to low with a tick at the close; with 开盘, a box.
    const QRect &front = f.front;
    const QString &sub = chart.subtype;
    const int series = seriesCount();
    const double slot = f.slot;
    const bool volume = sub.startsWith(QLatin1String("v"));
    const bool open = sub == QLatin1String("ohlc") || sub == QLatin1String("vohlc");
    const int first = volume ? 1 : 0;
    for (int c = 0; c < f.n; ++c) {
        const double x = front.left() + slot * (c + 0.5);
        auto y = [&](int s) { return front.bottom() - f.toPix(s < series ? value(s, c) : 0); };
        if (volume) {
            p.setPen(QPen(Qt::black, 0.6));
            p.setBrush(look.seriesFill(0));
            const double h = f.toPix(value(0, c)) * 0.3;
            p.drawRect(QRectF(x - slot * 0.3, front.bottom() - h, slot * 0.6, h));
        }
        const int o = first, hi = first + (open ? 1 : 0), lo = hi + 1, cl = lo + 1;
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(x, y(hi)), QPointF(x, y(lo)));
        if (open) {
            p.setBrush(value(o, c) <= value(std::min(cl, series - 1), c) ? Qt::white : Qt::black);
            p.drawRect(QRectF(x - slot * 0.2, std::min(y(o), y(cl)), slot * 0.4, std::abs(y(o) - y(cl))));
        } else {
            p.drawLine(QPointF(x, y(cl)), QPointF(x + slot * 0.2, y(cl)));
        }
        add(QStringLiteral("series%1").arg(hi + 1), QRectF(x - 3, y(hi), 6, y(lo) - y(hi)));
    }
}

void Painter::dataTable(const AxisFrame &f)
{
    // 数据表: the categories over the columns, a row of values per series.
    const QRect &front = f.front;
    const double slot = f.slot;
    const int rowH = f.rowH;
    const int series = seriesCount();
    p.setFont(look.font(QStringLiteral("datatable"), px - 1));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(look.fill(QStringLiteral("datatable"), Qt::white));
    const QRect cells(front.left() - f.nameWidth, f.tableRect.top(), f.nameWidth + front.width(), f.tableRect.height());
    p.drawRect(cells);
    const bool keys = chart.option(QStringLiteral("datatablekeys")) == QLatin1String("1");
    for (int r = 0; r <= series; ++r) {
        const int y = f.tableRect.top() + r * rowH;
        p.drawLine(cells.left(), y, cells.right(), y);
        if (r == 0) {
            for (int c = 0; c < f.n; ++c)
                p.drawText(QRectF(front.left() + slot * c, y, slot, rowH), Qt::AlignCenter, data.categories[c]);
            continue;
        }
        const int s = r - 1;
        if (keys)
            p.fillRect(QRect(cells.left() + 3, y + rowH / 2 - 3, 6, 6), look.seriesFill(s));
        p.drawText(QRect(cells.left() + (keys ? 12 : 3), y, f.nameWidth - 12, rowH), Qt::AlignLeft | Qt::AlignVCenter, data.names.value(s));
        for (int c = 0; c < f.n; ++c)
            p.drawText(QRectF(front.left() + slot * c, y, slot, rowH), Qt::AlignCenter, number(value(s, c)));
    }
    for (int c = 0; c <= f.n; ++c)
        p.drawLine(QPointF(front.left() + slot * c, cells.top()), QPointF(front.left() + slot * c, cells.bottom()));
    add(QStringLiteral("datatable"), cells);
}

} // namespace

QList<QPair<QString, QRect>> paintChart(QPainter &p, const QRect &rect, const ChartData &data, const Chart &chart)
{
    return Painter(p, rect, data, chart).run();
}

// Text with "^" raising the rest of its word, as the trendline's label writes x², e^0.3x and R².
void drawRaised(QPainter &p, QPointF at, const QString &text)
{
    const QFont base = p.font();
    QFont small = base;
    small.setPixelSize(std::max(6, base.pixelSize() * 2 / 3));
    const QFontMetricsF fm(base), sm(small);
    double x = at.x();
    for (const QString &word : text.split(u' ')) {
        const qsizetype hat = word.indexOf(u'^');
        const QString low = hat < 0 ? word : word.left(hat);
        p.setFont(base);
        p.drawText(QPointF(x, at.y()), low);
        x += fm.horizontalAdvance(low);
        if (hat >= 0) {
            p.setFont(small);
            p.drawText(QPointF(x, at.y() - fm.ascent() / 2.5), word.mid(hat + 1));
            x += sm.horizontalAdvance(word.mid(hat + 1));
        }
        x += fm.horizontalAdvance(u' ');
    }
    p.setFont(base);
}

double raisedWidth(const QFont &base, const QString &text)
{
    QFont small = base;
    small.setPixelSize(std::max(6, base.pixelSize() * 2 / 3));
    const QFontMetricsF fm(base), sm(small);
    double w = 0;
    for (const QString &word : text.split(u' ')) {
        const qsizetype hat = word.indexOf(u'^');
        w += fm.horizontalAdvance(hat < 0 ? word : word.left(hat)) + (hat < 0 ? 0 : sm.horizontalAdvance(word.mid(hat + 1)))
             + fm.horizontalAdvance(u' ');
    }
    return w;
}

void Painter::trendlines(const AxisFrame &f)
{
    using namespace velmora::formula;
    if (!chartTakesTrendlines(chart) || f.threeD || f.stacked || f.percent) return;
    const auto lines = parseTrendlines(chart.option(QStringLiteral("trendline")));
    if (!lines || lines->empty()) return;
    const QRect &front = f.front;
    const std::vector<double> xs = trendXs(chart, data);
    const int n = f.n;
    const bool area = chart.type == QLatin1String("area");
    // Where an x (1, 2, 3 … or an XY chart's number) and a value land in the plot.
    auto point = [&](double x, double y) {
        const double along = f.xy ? f.xToPix(x) : area ? (n > 1 ? front.width() * (x - 1) / (n - 1) : 0) : f.slot * (x - 0.5);
        const double across = f.toPix(y);
        return f.horizontal ? QPointF(front.left() + across, front.bottom() - along) : QPointF(front.left() + along, front.bottom() - across);
    };
    p.save();
    p.setClipRect(front.adjusted(-1, -1, 2, 2));
    for (const Trendline &line : *lines) {
        const int s = line.series - 1;
        if (s < 0 || s >= seriesCount()) continue;
        std::vector<double> ys = data.values[size_t(s)];
        ys.resize(size_t(n), 0);
        QPolygonF path;
        std::optional<TrendFit> fit;
        if (line.type == QLatin1String("moving")) {
            const auto means = movingAverage(ys, line.order);
            for (int i = 0; i < n; ++i)
                if (means[size_t(i)]) path << point(xs[size_t(i)], *means[size_t(i)]);
        } else {
            fit = fitTrend(line, xs, ys);
            if (!fit) continue;
            const auto [lowIt, highIt] = std::minmax_element(xs.begin(), xs.end());
            const double low = *lowIt - line.backward, high = *highIt + line.forward;
            const int steps = line.type == QLatin1String("linear") ? 1 : 60;
            for (int i = 0; i <= steps; ++i) {
                const double x = low + (high - low) * i / steps;
                if ((line.type == QLatin1String("log") || line.type == QLatin1String("power")) && x <= 0) continue;
                path << point(x, fit->at(x));
            }
        }
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(path);
        if (!fit || (!line.equation && !line.rsquared) || path.isEmpty()) continue;
        // The label near the line's right end, 公式 above R².
        p.setClipping(false);
        p.setFont(look.font(QStringLiteral("series%1").arg(s + 1), px - 1));
        p.setPen(Qt::black);
        QStringList texts;
        if (line.equation) texts << fit->equation();
        if (line.rsquared) texts << fit->rsquaredText();
        const QFontMetrics fm(p.font());
        double width = 0;
        for (const QString &t : texts) width = std::max(width, raisedWidth(p.font(), t));
        const QPointF end = path.last();
        const double left = std::clamp(end.x() - width - 4, double(front.left() + 2), double(front.right()) - width);
        double top = std::clamp(end.y() - fm.height() * texts.size() - 6, double(front.top() + 2), double(front.bottom()) - fm.height() * texts.size());
        for (const QString &t : texts) {
            drawRaised(p, QPointF(left, top + fm.ascent()), t);
            top += fm.height() + 1;
        }
        p.setClipRect(front.adjusted(-1, -1, 2, 2));
    }
    p.restore();
}

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
}

void ChartView::show(const ChartData &data, const Chart &chart)
{
    m_data = data;
    m_chart = chart;
    QWidget::show();
    update();
}

void ChartView::setSelectedPart(const QString &part)
{
    m_selected = part;
    update();
}

QString ChartView::partAt(const QPoint &at) const
{
    for (auto it = m_parts.crbegin(); it != m_parts.crend(); ++it) {
        if (it->second.adjusted(-1, -1, 1, 1).contains(at))
            return it->first;
    }
    return QStringLiteral("area");
}

QRect ChartView::partRect(const QString &part) const
{
    QRect r;
    for (const auto &[name, rect] : m_parts) {
        if (name == part)
            r |= rect;
    }
    return r;
}

QStringList ChartView::parts() const
{
    QStringList out;
    for (const char *p : {"area", "plot", "title", "xtitle", "ytitle", "xaxis", "yaxis", "legend", "datatable"}) {
        const QString part = QString::fromLatin1(p);
        if (part == QLatin1String("area") || !partRect(part).isEmpty())
            out << part;
    }
    for (int s = 0; s < int(m_data.names.size()); ++s)
        out << QStringLiteral("series%1").arg(s + 1);
    return out;
}

QString ChartView::partName(const QString &part) const
{
    if (part.startsWith(QLatin1String("series"))) {
        const int s = part.mid(6).toInt() - 1;
        return QStringLiteral("系列 \"%1\"").arg(m_data.names.value(s));
    }
    return velmora::formula::chartPartName(part);
}

void ChartView::setPlaceholder(bool on)
{
    if (on != m_placeholder) {
        m_placeholder = on;
        update();
    }
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_placeholder) {
        m_parts.clear();
        p.fillRect(rect(), QColor(0xc0, 0xc0, 0xc0));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    m_parts = paintChart(p, rect(), m_data, m_chart);
    if (m_selected.isEmpty() || m_selected == QLatin1String("area"))
        return;
    // A selected part shows small black squares at its corners.
    const QRect r = partRect(m_selected);
    if (r.isEmpty())
        return;
    for (const QPoint c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.fillRect(QRect(c.x() - 2, c.y() - 2, 5, 5), Qt::black);
}

void ChartView::drawSample(QPainter &p, const QRect &rect, const QString &type, const QString &subtype)
{
    ChartData data;
    data.categories = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    data.names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    data.values = {{4, 6, 3, 7}, {3, 4, 5, 5}, {2, 3, 4, 6}};
    if (type == QLatin1String("stock"))
        data.values = {{30, 40, 35, 45}, {60, 70, 66, 72}, {40, 52, 48, 55}, {50, 60, 55, 66}, {45, 58, 50, 62}};
    Chart chart;
    chart.type = type;
    chart.subtype = subtype;
    chart.legend = false;
    chart.options[QStringLiteral("ygrid")] = QStringLiteral("none");
    chart.options[QStringLiteral("xaxis")] = QStringLiteral("0");
    chart.options[QStringLiteral("yaxis")] = QStringLiteral("0");
    chart.formats[QStringLiteral("area")] = {{QStringLiteral("border"), QStringLiteral("none")}, {QStringLiteral("fill"), QStringLiteral("none")}};
    chart.formats[QStringLiteral("plot")] = {{QStringLiteral("border"), QStringLiteral("none")}, {QStringLiteral("fill"), QStringLiteral("none")}};
    paintChart(p, rect, data, chart);
}
