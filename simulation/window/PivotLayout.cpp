#include "PivotLayout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <utility>

using namespace velmora::formula;

namespace {

constexpr int kButtonW = 84;
constexpr int kButtonH = 22;
constexpr int kPaletteX = 392;

} // namespace

PivotLayoutBoard::PivotLayoutBoard(const QStringList &fields, int firstColumn, QWidget *parent)
    : QWidget(parent), m_fields(fields), m_first(firstColumn)
{
    setObjectName(QStringLiteral("pivotLayoutBoard"));
    setFocusPolicy(Qt::NoFocus);
}

void PivotLayoutBoard::setPivot(const PivotTable &pivot)
{
    m_pivot = pivot;
    update();
}

QSize PivotLayoutBoard::sizeHint() const
{
    const int rows = (int(m_fields.size()) + 1) / 2;
    return {kPaletteX + 2 * (kButtonW + 6), std::max(300, 10 + rows * (kButtonH + 6))};
}

QRect PivotLayoutBoard::areaRect(Area area) const
{
    switch (area) {
    case Page: return {20, 8, 250, 34 + std::max(0, placedCount(Page) - 1) * (kButtonH + 2)};
    case Column: return {130, 8 + areaRect(Page).height() + 10, 240, 34};
    case Row: return {20, areaRect(Column).bottom() + 6, 104, 200};
    case Data: return {130, areaRect(Column).bottom() + 6, 240, 200};
    case None: break;
    }
    return {};
}

QRect PivotLayoutBoard::fieldButton(int column) const
{
    const int i = column - m_first;
    return {kPaletteX + (i % 2) * (kButtonW + 6), 10 + (i / 2) * (kButtonH + 6), kButtonW, kButtonH};
}

QRect PivotLayoutBoard::placedButton(Area area, int index) const
{
    const QRect a = areaRect(area);
    if (area == Column)
        return {a.left() + 4 + index * (kButtonW + 4), a.top() + 6, kButtonW, kButtonH};
    const int width = area == Data ? a.width() - 8 : std::min(a.width() - 8, kButtonW + 10);
    return {a.left() + 4, a.top() + 6 + index * (kButtonH + 2), width, kButtonH};
}

std::vector<int> &PivotLayoutBoard::fieldsOf(Area area)
{
    return area == Page ? m_pivot.pages : area == Row ? m_pivot.rows : m_pivot.columns;
}

int PivotLayoutBoard::placedCount(Area area) const
{
    switch (area) {
    case Page: return int(m_pivot.pages.size());
    case Row: return int(m_pivot.rows.size());
    case Column: return int(m_pivot.columns.size());
    case Data: return int(m_pivot.data.size());
    case None: break;
    }
    return 0;
}

QString PivotLayoutBoard::placedText(Area area, int index) const
{
    auto name = [this](int column) { return m_fields.value(column - m_first); };
    if (area == Data) {
        const PivotDataField &d = m_pivot.data[size_t(index)];
        return pivotCaption(d.func, name(d.column));
    }
    const std::vector<int> &v = area == Page ? m_pivot.pages : area == Row ? m_pivot.rows : m_pivot.columns;
    return name(v[size_t(index)]);
}

void PivotLayoutBoard::drawButton(QPainter &p, const QRect &r, const QString &text, bool sunken) const
{
    QStyleOptionButton o;
    o.initFrom(this);
    o.rect = r;
    o.text = p.fontMetrics().elidedText(text, Qt::ElideRight, r.width() - 6);
    o.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &o, &p, this);
}

void PivotLayoutBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const struct {
        Area area;
        const char *label;
    } areas[] = {{Page, "页(P)"}, {Column, "列(C)"}, {Row, "行(R)"}, {Data, "数据(D)"}};
    for (const auto &a : areas) {
        const QRect r = areaRect(a.area);
        p.fillRect(r, Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (placedCount(a.area) == 0) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r, Qt::AlignCenter, QString::fromUtf8(a.label));
        }
        for (int i = 0; i < placedCount(a.area); ++i) {
            if (!(m_dragging && m_dragFrom == a.area && m_dragIndex == i))
                drawButton(p, placedButton(a.area, i), placedText(a.area, i));
        }
    }
    for (int i = 0; i < m_fields.size(); ++i)
        drawButton(p, fieldButton(m_first + i), m_fields[i]);
    if (m_dragging) {
        const QString text = m_dragFrom == None || m_dragFrom != Data ? m_fields.value(m_dragColumn - m_first)
                                                                      : placedText(Data, m_dragIndex);
        drawButton(p, QRect(m_dragAt - QPoint(kButtonW / 2, kButtonH / 2), QSize(kButtonW, kButtonH)), text, true);
    }
}

bool PivotLayoutBoard::hit(QPoint pos, Area *area, int *index, int *column) const
{
    for (Area a : {Page, Row, Column, Data}) {
        for (int i = 0; i < placedCount(a); ++i) {
            if (placedButton(a, i).contains(pos)) {
                *area = a;
                *index = i;
                *column = a == Data ? m_pivot.data[size_t(i)].column
                                    : (a == Page ? m_pivot.pages : a == Row ? m_pivot.rows : m_pivot.columns)[size_t(i)];
                return true;
            }
        }
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        if (fieldButton(m_first + i).contains(pos)) {
            *area = None;
            *index = -1;
            *column = m_first + i;
            return true;
        }
    }
    return false;
}

void PivotLayoutBoard::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_dragColumn = -1;
    m_dragging = false;
    if (hit(e->position().toPoint(), &m_dragFrom, &m_dragIndex, &m_dragColumn))
        m_dragAt = e->position().toPoint();
}

void PivotLayoutBoard::mouseMoveEvent(QMouseEvent *e)
{
    if (m_dragColumn < 0)
        return;
    const QPoint pos = e->position().toPoint();
    if (!m_dragging && (pos - m_dragAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_dragAt = pos;
    update();
}

void PivotLayoutBoard::mouseReleaseEvent(QMouseEvent *e)
{
    // The field's dialog opens once the double-click's button is up, so the
    // dialog does not start with the button held for the board.
    if (m_activated >= 0) {
        const int index = std::exchange(m_activated, -1);
        if (e->button() == Qt::LeftButton && index < int(m_pivot.data.size()))
            emit dataFieldActivated(index);
        return;
    }
    if (m_dragColumn < 0 || e->button() != Qt::LeftButton)
        return;
    const int column = m_dragColumn;
    const Area from = m_dragFrom;
    const int index = m_dragIndex;
    const bool dragged = m_dragging;
    m_dragColumn = -1;
    m_dragging = false;
    update();
    if (!dragged)
        return;
    const QPoint pos = e->position().toPoint();
    Area to = None;
    for (Area a : {Page, Row, Column, Data}) {
        if (areaRect(a).contains(pos))
            to = a;
    }
    if (to == from && to != None)
        return; // dropped where it was
    // Taken from where it was (a field sits on one of 页/行/列 at a time; 数据 may also hold it).
    QString func = QStringLiteral("sum");
    if (from == Data) {
        func = m_pivot.data[size_t(index)].func;
        m_pivot.data.erase(m_pivot.data.begin() + index);
    } else if (from != None) {
        std::vector<int> &v = fieldsOf(from);
        v.erase(v.begin() + index);
    }
    if (to == Data) {
        // A field of text is counted, one of numbers summed, as the report does at first.
        m_pivot.data.push_back(
            {column, from == Data ? func : m_counted.contains(column) ? QStringLiteral("count") : QStringLiteral("sum")});
    } else if (to != None) {
        for (Area a : {Page, Row, Column}) {
            std::vector<int> &v = fieldsOf(a);
            v.erase(std::remove(v.begin(), v.end(), column), v.end());
        }
        fieldsOf(to).push_back(column);
    }
    update();
    emit changed();
}

void PivotLayoutBoard::mouseDoubleClickEvent(QMouseEvent *e)
{
    Area area;
    int index, column;
    if (e->button() == Qt::LeftButton && hit(e->position().toPoint(), &area, &index, &column) && area == Data)
        m_activated = index;
}
