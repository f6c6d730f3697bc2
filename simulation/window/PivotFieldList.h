#pragma once
// 数据透视表字段列表: the report's list fields, floating over the sheet while
// the active cell is in a report. A field dragged out of it onto the report's
// areas on the sheet is put there; 添加到 puts the selected one on the area
// chosen beside it (the keyboard's way).
#include "Pivot.h"

#include <QFrame>
#include <QPoint>

class QComboBox;
class QListWidget;
class QPushButton;

class PivotFieldList : public QFrame {
    Q_OBJECT
public:
    explicit PivotFieldList(QWidget *parent = nullptr);

    // The fields of the report's list (`names` from its first column `firstColumn`),
    // those on the report in bold.
    void setFields(const QStringList &names, int firstColumn, const velmora::formula::PivotTable &report);
    QListWidget *list() const { return m_list; }
    // The item's rectangle for `column`, in the list viewport's coordinates.
    QRect fieldRect(int column) const;

signals:
    // A field let go at `globalPos` (the sheet decides where that is).
    void fieldDropped(int column, const QPoint &globalPos);
    // 添加到: the field onto `area`.
    void fieldAdded(int column, velmora::formula::PivotArea area);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *m_list;
    QComboBox *m_area;
    QPushButton *m_add;
    int m_first = 0;
    // The drag under way: the field pressed and where.
    int m_pressed = -1;
    QPoint m_pressAt;
    bool m_dragging = false;
};
