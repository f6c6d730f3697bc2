#include "SheetModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

using velmora::formula::CellRef;
using velmora::formula::Value;

SheetModel::SheetModel(velmora::formula::Editor &editor, QObject *parent)
    : QAbstractTableModel(parent), m_editor(editor)
{
}

int SheetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_editor.book().current().cells.rowCount();
}

int SheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_editor.book().current().cells.columnCount();
}

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto &ws = m_editor.book().current();
    const CellRef ref{index.row(), index.column()};
    switch (role) {
    case FilterButtonRole: {
        const auto range = velmora::formula::parseRange(ws.filterRange);
        return range && ref.row == range->first.row && ref.column >= range->first.column && ref.column <= range->last.column;
    }
    case Qt::DisplayRole:
        return velmora::formula::displayValue(ws.cells.value(ref), ws.format(ref).numberFormat);
    case Qt::EditRole:
        return ws.cells.input(ref);
    case Qt::TextAlignmentRole: {
        const QString align = ws.format(ref).align;
        if (align == QLatin1String("left"))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (align == QLatin1String("center"))
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        if (align == QLatin1String("right"))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Numbers to the right, logical and error values centred, text to the left.
        const Value v = ws.cells.value(ref);
        if (v.isNumber())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (v.isBoolean() || v.isError())
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::FontRole: {
        const auto f = ws.shownFormat(ref);
        if (f.isDefault())
            return {};
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(f.size ? int(f.size) : 12);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(!f.underline.isEmpty());
        return font;
    }
    case Qt::BackgroundRole: {
        const QString fill = ws.shownFormat(ref).fill;
        return fill.isEmpty() ? QVariant() : QVariant(QBrush(QColor(fill)));
    }
    case Qt::ForegroundRole: {
        const QString color = ws.shownFormat(ref).color;
        return color.isEmpty() ? QVariant() : QVariant(QBrush(QColor(color)));
    }
    case Qt::ToolTipRole: {
        const auto comment = ws.comments.find(ref);
        if (comment != ws.comments.end())
            return comment->second;
        return ws.cells.formulaError(ref).isEmpty() ? QVariant() : QVariant(ws.cells.formulaError(ref));
    }
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    emit entryMade(index.row(), index.column(), value.toString());
    return true;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal) {
            // The auto filter's drop-down mark on the filtered columns' letters.
            const auto range = velmora::formula::parseRange(m_editor.book().current().filterRange);
            const QString name = velmora::formula::columnName(section);
            if (range && section >= range->first.column && section <= range->last.column)
                return name + QStringLiteral(" ▼");
            return name;
        }
        return QString::number(section + 1);
    }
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
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows != m_rows || columns != m_columns) {
        beginResetModel();
        m_rows = rows;
        m_columns = columns;
        endResetModel();
        return;
    }
    // Not a reset: a reset takes the open cell editor from the view while the
    // entry it made is being committed, and the editor's closing then finds
    // the view no longer knows it.
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}
