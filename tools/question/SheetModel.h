#pragma once
// The sheet as a table: shown values, typed entries for editing.
#include "Sheet.h"

#include <QAbstractTableModel>

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(velmora::formula::Sheet &sheet, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every value may change after one edit; tells the views so.
    void refreshAll();

signals:
    // An entry was made in a cell (by typing, the formula bar or a test answer).
    void cellEdited(int row, int column);

private:
    velmora::formula::Sheet &m_sheet;
};
