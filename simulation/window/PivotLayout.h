#pragma once
// The 布局 board of the 数据透视表 wizard: the report drawn as its four
// areas (页, 行, 列, 数据) and the list's fields as buttons beside it. A
// field button dragged onto an area is put there; one dragged off its area
// is taken away; a 数据 field double-clicked asks for its 汇总方式.
#include "Pivot.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

class PivotLayoutBoard : public QWidget {
    Q_OBJECT
public:
    enum Area { None = -1, Page, Row, Column, Data };

    // `fields`: the list's field names, the first one being column `firstColumn`.
    PivotLayoutBoard(const QStringList &fields, int firstColumn, QWidget *parent = nullptr);

    const velmora::formula::PivotTable &pivot() const { return m_pivot; }
    void setPivot(const velmora::formula::PivotTable &pivot);
    // Fields counted when put on 数据 (those holding text); the rest are summed.
    void setCountedFields(const QList<int> &columns) { m_counted = columns; }
    const QList<int> &countedFields() const { return m_counted; }

    // Where things are drawn, in the board's coordinates.
    QRect areaRect(Area area) const;
    QRect fieldButton(int column) const;             // the button on the right
    QRect placedButton(Area area, int index) const;  // the index-th field of an area

    QSize sizeHint() const override;

signals:
    void changed();
    // A 数据 field double-clicked: its index among the data fields.
    void dataFieldActivated(int index);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    std::vector<int> &fieldsOf(Area area);
    int placedCount(Area area) const;
    QString placedText(Area area, int index) const;
    void drawButton(QPainter &p, const QRect &r, const QString &text, bool sunken = false) const;
    // What is under `pos`: the palette's field (area None) or a placed one.
    bool hit(QPoint pos, Area *area, int *index, int *column) const;

    QStringList m_fields;
    QList<int> m_counted;
    int m_first;
    velmora::formula::PivotTable m_pivot;
    // The drag under way.
    int m_dragColumn = -1;
    Area m_dragFrom = None;
    int m_dragIndex = -1;
    QPoint m_dragAt;
    bool m_dragging = false;
    int m_activated = -1; // a data field double-clicked, opened on the release
};
