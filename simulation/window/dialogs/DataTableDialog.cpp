#include "DataTableDialog.h"

#include "DialogKit.h"
#include "RangePicker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dialogs {

QString dataTable(QWidget *parent, SheetView *view, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("模拟运算表"), "dataTableDialog");
    auto *grid = new QGridLayout(d);
    auto row = new RangePicker(QString(), RangePicker::Kind::Cells, d);
    row->edit()->setObjectName(QStringLiteral("rowInput"));
    row->button()->setObjectName(QStringLiteral("pickRow"));
    auto column = new RangePicker(QString(), RangePicker::Kind::Cells, d);
    column->edit()->setObjectName(QStringLiteral("columnInput"));
    column->button()->setObjectName(QStringLiteral("pickColumn"));
    auto *rowLabel = new QLabel(QStringLiteral("输入引用行的单元格(&R):"), d);
    rowLabel->setBuddy(row->edit());
    auto *columnLabel = new QLabel(QStringLiteral("输入引用列的单元格(&C):"), d);
    columnLabel->setBuddy(column->edit());
    grid->addWidget(rowLabel, 0, 0);
    grid->addWidget(row, 0, 1);
    grid->addWidget(columnLabel, 1, 0);
    grid->addWidget(column, 1, 1);
    grid->addWidget(okCancel(d), 2, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 130);
    row->edit()->setFocus();
    QString step;
    if (runWithPickers(d, PickSheet{view, {}}) == QDialog::Accepted) {
        step = QStringLiteral("datatable ") + range;
        // The boxes take "B1" or "$B$1" typed or picked.
        if (!row->text().isEmpty())
            step += QStringLiteral(" row=") + QString(row->text()).remove(u'$');
        if (!column->text().isEmpty())
            step += QStringLiteral(" col=") + QString(column->text()).remove(u'$');
    }
    delete d;
    return step;
}

} // namespace dialogs
