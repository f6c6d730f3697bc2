/*
 * Serves a flat list of rows to a view as a three-column table whose columns show each row's th,
 * ti and zt fields. setRows replaces the whole list inside a model reset, so attached views drop
 * their indexes and ask rowCount and data again. Only the Text column answers tooltips, and every
 * cell and header has the same alignment per column.
 */
#include "study/logic/QuestionListModel.h"

namespace velmora::study {

QuestionListModel::QuestionListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void QuestionListModel::setRows(QList<data::QuestionRow> rows)
{
    // The reset pair around the move tells each view to drop its indexes and selections; without
    // it a view would keep reading rows by the old count.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Keeps th as stored, untrimmed, unlike the Number column, which displays it trimmed.
QStringList QuestionListModel::numbers() const
{
    QStringList numbers;
    numbers.reserve(m_rows.size());
    for (const data::QuestionRow &row : m_rows)
        numbers << row.th;
    return numbers;
}

int QuestionListModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows, so no view looks for children under a row.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QuestionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant QuestionListModel::data(const QModelIndex &index, int role) const
{
    // An index held from before a reset may point past the new list, so it gets an empty value.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const data::QuestionRow &row = m_rows.at(index.row());
    // For the tooltip role only Text returns the ti text; Number and Status return an empty
    // variant, so hovering them shows no tip.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Number: return role == Qt::DisplayRole ? QVariant(row.th.trimmed()) : QVariant();
        case Text: return row.ti;
        case Status: return role == Qt::DisplayRole ? QVariant(row.zt) : QVariant();
        default: break;
        }
    }
    // Alignment is given for every column whatever the role asked for display: Status centred, the
    // other two left and vertically centred.
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == Status)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Number: return QStringLiteral("题号");
        case Text: return QStringLiteral("要求");
        case Status: return QStringLiteral("状态");
        default: break;
        }
    }
    // Matches the cells' alignment, so each title lines up with its column.
    if (role == Qt::TextAlignmentRole)
        return int(section == Status ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags QuestionListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selectable but not editable: no edit flag is given.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace velmora::study
