#pragma once
// The rows of a question list (题号, 要求, 状态) as a table model, so a list of
// any length fills the view at once.
#include "data/StudyData.h"

#include <QAbstractTableModel>

namespace velmora::study {

class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number = 0, Text = 1, Status = 2 };

    explicit QuestionListModel(QObject *parent = nullptr);

    void setRows(QList<data::QuestionRow> rows);
    const QList<data::QuestionRow> &rows() const { return m_rows; }
    const data::QuestionRow &row(int index) const { return m_rows.at(index); }
    // The question numbers as stored, in list order.
    QStringList numbers() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<data::QuestionRow> m_rows;
};

} // namespace velmora::study
