#pragma once
// The active worksheet as a table: shown values in their formats, typed
// entries for editing. An entry becomes an "enter" step of the window.
#include "Workbook.h"

#include <QAbstractTableModel>

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(velmora::formula::Editor &editor, QObject *parent = nullptr);

    // True on the auto filter's header cells, which carry its drop-down button.
    static constexpr int FilterButtonRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The active worksheet, as the sheet view paints it.
    const velmora::formula::Worksheet &sheet() const { return m_editor.book().current(); }
    // 工具→选项: what the sheet shows (网格线, 零值 …) and how Enter moves.
    const velmora::formula::Options &options() const { return m_editor.book().options(); }
    const velmora::formula::Workbook &book() const { return m_editor.book(); }

    // Every value may change after one step; tells the views so.
    void refreshAll();

signals:
    // The candidate made an entry in a cell (typing, Delete).
    void entryMade(int row, int column, const QString &input);

private:
    velmora::formula::Editor &m_editor;
    // The shape the views last learnt.
    int m_rows = -1;
    int m_columns = -1;
};
