/*
 * Presents a Sheet as a Qt table model. The display role gives each computed value's display text,
 * the edit role gives the entry as typed, and the tooltip gives the cell's formula error. Edits go
 * through the sheet's setInput. On success every cell is announced as changed, because one entry
 * can change the value of any formula, and only then is cellEdited emitted.
 */
#include "SheetModel.h"

#include <QBrush>
#include <QColor>

using velmora::formula::CellRef;
using velmora::formula::Value;

SheetModel::SheetModel(velmora::formula::Sheet &sheet, QObject *parent)
    : QAbstractTableModel(parent), m_sheet(sheet)
{
}

int SheetModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent index has no child rows.
    return parent.isValid() ? 0 : m_sheet.rowCount();
}

int SheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sheet.columnCount();
}

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const CellRef ref{index.row(), index.column()};
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet.value(ref).display();
    case Qt::EditRole:
        return m_sheet.input(ref);
    case Qt::TextAlignmentRole: {
        // Numbers to the right, logical and error values centred, text to the left.
        const Value v = m_sheet.value(ref);
        // The alignment follows the computed value, not the typed entry, so a formula yielding a
        // number is right-aligned.
        if (v.isNumber())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (v.isBoolean() || v.isError())
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole:
        // An empty error becomes an invalid QVariant, so no tooltip appears for cells without a
        // formula problem.
        return m_sheet.formulaError(ref).isEmpty() ? QVariant() : QVariant(m_sheet.formulaError(ref));
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const CellRef ref{index.row(), index.column()};
    // A rejected entry leaves the views untouched and returns false to the caller.
    if (!m_sheet.setInput(ref, value.toString()))
        return false;
    // Views are refreshed before cellEdited fires, so listeners already read the recomputed
    // values.
    refreshAll();
    emit cellEdited(ref.row, ref.column);
    return true;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? velmora::formula::columnName(section) : QString::number(section + 1);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SheetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void SheetModel::refreshAll()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
