#include "OrgChart.h"

#include <algorithm>
#include <functional>

namespace velmora::formula {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::vector<int> childrenOf(const std::vector<OrgBox> &boxes, int j, bool assistants)
{
    std::vector<int> out;
    for (int i = 0; i < int(boxes.size()); ++i) {
        if (boxes[size_t(i)].parent == j && boxes[size_t(i)].assistant == assistants)
            out.push_back(i);
    }
    return out;
}

// Box sizes and gaps in units of a box's width.
constexpr double kBoxHeight = 0.55;
constexpr double kGapX = 0.2;
constexpr double kGapY = 0.35;

} // namespace

std::vector<OrgBox> defaultOrgBoxes()
{
    return {OrgBox{}, OrgBox{QString(), 0, false}, OrgBox{QString(), 0, false}, OrgBox{QString(), 0, false}};
}

int orgLevel(const std::vector<OrgBox> &boxes, int j)
{
    int level = 1;
    for (int at = j; at >= 0 && at < int(boxes.size()) && boxes[size_t(at)].parent >= 0 && level <= int(boxes.size()); ++level)
        at = boxes[size_t(at)].parent;
    return level;
}

int orgAdd(std::vector<OrgBox> &boxes, int j, const QString &how, QString *error)
{
    if (j < 0 || j >= int(boxes.size()))
        return fail(error, QStringLiteral("组织结构图没有第 %1 个形状").arg(j + 1)), -1;
    OrgBox box;
    if (how == QLatin1String("subordinate")) {
        box.parent = j;
    } else if (how == QLatin1String("assistant")) {
        box.parent = j;
        box.assistant = true;
    } else if (how == QLatin1String("coworker")) {
        // A 同事 hangs where the box hangs; the top box has none beside it.
        if (boxes[size_t(j)].parent < 0)
            return fail(error, QStringLiteral("不能为顶层形状添加同事")), -1;
        box.parent = boxes[size_t(j)].parent;
        box.assistant = boxes[size_t(j)].assistant;
    } else {
        return fail(error, QStringLiteral("没有这种形状：%1").arg(how)), -1;
    }
    boxes.push_back(box);
    return int(boxes.size()) - 1;
}

bool orgDelete(std::vector<OrgBox> &boxes, int j, QString *error)
{
    if (j < 0 || j >= int(boxes.size()))
        return fail(error, QStringLiteral("组织结构图没有第 %1 个形状").arg(j + 1));
    const int up = boxes[size_t(j)].parent;
    if (up < 0 && boxes.size() > 1)
        return fail(error, QStringLiteral("不能删除带有下属的顶层形状"));
    if (boxes.size() == 1)
        return fail(error, QStringLiteral("组织结构图至少要有一个形状"));
    for (OrgBox &b : boxes) {
        if (b.parent == j)
            b.parent = up;
    }
    boxes.erase(boxes.begin() + j);
    for (OrgBox &b : boxes) {
        if (b.parent > j)
            --b.parent;
    }
    return true;
}

bool isOrgLayout(const QString &layout)
{
    return layout.isEmpty() || layout == QLatin1String("both") || layout == QLatin1String("left") || layout == QLatin1String("right");
}

std::vector<QRectF> orgBoxRects(const std::vector<OrgBox> &boxes, const QString &layout, const QSizeF &size)
{
    std::vector<QRectF> at(boxes.size());
    if (boxes.empty())
        return at;
    const bool hanging = !layout.isEmpty();
    // A subtree laid out with its top left at (x, y), in box widths; returns its width and height.
    std::function<QSizeF(int, double, double)> place = [&](int j, double x, double y) -> QSizeF {
        const auto helpers = childrenOf(boxes, j, true);
        const auto below = childrenOf(boxes, j, false);
        double width = 1, height = kBoxHeight;
        // 助手: one row under the box, beside the line going down.
        double rowY = y + kBoxHeight + kGapY;
        if (!helpers.empty()) {
            double hx = x + 0.5 + kGapX;
            for (size_t i = 0; i < helpers.size(); ++i) {
                const bool left = i % 2 == 0;
                const double bx = left ? x + 0.5 - kGapX - 1 - (i / 2) * (1 + kGapX) : hx + (i / 2) * (1 + kGapX);
                at[size_t(helpers[i])] = QRectF(bx, rowY, 1, kBoxHeight);
            }
            rowY += kBoxHeight + kGapY;
            height = rowY - y - kGapY;
        }
        if (below.empty()) {
            at[size_t(j)] = QRectF(x, y, 1, kBoxHeight);
            return QSizeF(width, height);
        }
        if (hanging) {
            // 悬挂: the boxes below one under another, left, right or both sides of the line going down.
            const double indent = 0.6;
            double leftY = rowY, rightY = rowY, widest = 1;
            for (size_t i = 0; i < below.size(); ++i) {
                const bool onLeft = layout == QLatin1String("left") || (layout == QLatin1String("both") && i % 2 == 0);
                double &ry = onLeft ? leftY : rightY;
                const double bx = onLeft ? x - indent : x + indent;
                const QSizeF sub = place(below[i], bx, ry);
                ry += sub.height() + kGapY;
                widest = std::max(widest, (onLeft ? 0 : indent) + sub.width());
            }
            at[size_t(j)] = QRectF(x, y, 1, kBoxHeight);
            return QSizeF(widest + indent, std::max(leftY, rightY) - kGapY - y);
        }
        // 标准: the boxes below side by side, the box centred over them.
        double bx = x;
        double deepest = 0;
        for (const int c : below) {
            const QSizeF sub = place(c, bx, rowY);
            bx += sub.width() + kGapX;
            deepest = std::max(deepest, sub.height());
        }
        width = std::max(1.0, bx - kGapX - x);
        at[size_t(j)] = QRectF(x + (width - 1) / 2, y, 1, kBoxHeight);
        // The 助手 follow their box to the middle.
        for (const int h : helpers)
            at[size_t(h)].translate((width - 1) / 2, 0);
        return QSizeF(width, rowY + deepest - y);
    };
    int top = 0;
    while (top < int(boxes.size()) && boxes[size_t(top)].parent >= 0)
        ++top;
    if (top == int(boxes.size()))
        return at;
    place(top, 0, 0);
    // Scaled to fit the chart, kept in proportion and centred.
    QRectF all = at.front();
    for (const QRectF &r : at)
        all = all.united(r);
    const double scale = std::min(size.width() / std::max(0.01, all.width()), size.height() / std::max(0.01, all.height()));
    const QPointF shift((size.width() - all.width() * scale) / 2, (size.height() - all.height() * scale) / 2);
    for (QRectF &r : at)
        r = QRectF((r.topLeft() - all.topLeft()) * scale + shift, r.size() * scale);
    return at;
}

void orgFacts(QMap<QString, QString> &facts, const DrawingObject &chart, const QString &n, int k)
{
    for (int j = 0; j < int(chart.boxes.size()); ++j) {
        const OrgBox &b = chart.boxes[size_t(j)];
        QString text = QStringLiteral("level=%1").arg(orgLevel(chart.boxes, j));
        if (b.parent >= 0)
            text += QStringLiteral(";parent=%1").arg(b.parent + 1);
        if (b.assistant)
            text += QStringLiteral(";assistant=1");
        if (!b.text.isEmpty())
            text += QStringLiteral(";text=") + b.text;
        facts.insert(QStringLiteral("orgbox %1 %2 %3").arg(n).arg(k).arg(j + 1), text);
    }
}

} // namespace velmora::formula
