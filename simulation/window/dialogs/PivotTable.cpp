#include "Dialogs.h"
#include "DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>

using namespace velmora::formula;

namespace dialogs {

QString pivotTable(QWidget *parent, const Worksheet &sheet, const QString &range)
{
    const auto r = parseRange(range);
    if (!r)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("数据透视表和数据透视图向导"), "pivotDialog");
    auto *form = new QFormLayout(d);
    auto *list = new QLineEdit(range, d);
    list->setObjectName(QStringLiteral("pivotRange"));
    list->setReadOnly(true); // the fields below are this range's columns
    auto *rowField = new QComboBox(d);
    rowField->setObjectName(QStringLiteral("rowField"));
    auto *dataField = new QComboBox(d);
    dataField->setObjectName(QStringLiteral("dataField"));
    for (int c = r->first.column; c <= r->last.column; ++c) {
        rowField->addItem(columnLabel(sheet, r->first.row, c), c);
        dataField->addItem(columnLabel(sheet, r->first.row, c), c);
    }
    dataField->setCurrentIndex(dataField->count() - 1);
    auto *func = new QComboBox(d);
    func->setObjectName(QStringLiteral("summary"));
    func->addItem(QStringLiteral("求和"), QStringLiteral("sum"));
    func->addItem(QStringLiteral("计数"), QStringLiteral("count"));
    auto *newSheet = new QRadioButton(QStringLiteral("新建工作表(&P)"), d);
    newSheet->setChecked(true);
    auto *existing = new QRadioButton(QStringLiteral("现有工作表(&E)"), d);
    existing->setEnabled(false); // the table always goes on a sheet of its own here
    form->addRow(QStringLiteral("选定区域(R):"), list);
    form->addRow(QStringLiteral("行(R):"), rowField);
    form->addRow(QStringLiteral("数据(D):"), dataField);
    form->addRow(QStringLiteral("汇总方式(S):"), func);
    form->addRow(QStringLiteral("数据透视表显示位置:"), newSheet);
    form->addRow(QString(), existing);
    form->addRow(okCancel(d));
    rowField->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted)
        step = QStringLiteral("pivot %1 row=%2 data=%3 func=%4")
                   .arg(range, columnName(rowField->currentData().toInt()), columnName(dataField->currentData().toInt()),
                        func->currentData().toString());
    delete d;
    return step;
}

} // namespace dialogs
