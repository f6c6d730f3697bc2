#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

QString customFilter(QWidget *parent, const Worksheet &sheet, int initialColumn)
{
    const auto range = parseRange(sheet.filterRange);
    if (!range)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("自定义自动筛选方式"), "filterDialog");
    auto *layout = new QFormLayout(d);
    auto *column = new QComboBox(d);
    column->setObjectName(QStringLiteral("column"));
    for (int c = range->first.column; c <= range->last.column; ++c)
        column->addItem(columnLabel(sheet, range->first.row, c), c);
    column->setCurrentIndex(std::max(0, column->findData(initialColumn)));
    auto *op = new QComboBox(d);
    op->setObjectName(QStringLiteral("operator"));
    const std::pair<const char *, const char *> ops[] = {{"等于", "="}, {"不等于", "<>"}, {"大于", ">"},
                                                         {"大于或等于", ">="}, {"小于", "<"}, {"小于或等于", "<="}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *value = new QLineEdit(d);
    value->setObjectName(QStringLiteral("value"));
    layout->addRow(QStringLiteral("显示行："), column);
    layout->addRow(op, value);
    layout->addRow(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        const QString sign = op->currentData().toString();
        const QString criterion = sign == QLatin1String("=") ? value->text() : sign + value->text();
        step = QStringLiteral("filter %1 %2").arg(columnName(column->currentData().toInt()), quoteWord(criterion));
    }
    delete d;
    return step;
}

QString advancedFilter(QWidget *parent, const QString &list)
{
    QDialog *d = makeDialog(parent, QStringLiteral("高级筛选"), "advancedFilterDialog");
    auto *layout = new QVBoxLayout(d);
    auto *way = new QGroupBox(QStringLiteral("方式"), d);
    auto *wl = new QVBoxLayout(way);
    auto *inPlace = new QRadioButton(QStringLiteral("在原有区域显示筛选结果(&F)"), way);
    inPlace->setObjectName(QStringLiteral("inPlace"));
    auto *copy = new QRadioButton(QStringLiteral("将筛选结果复制到其他位置(&O)"), way);
    copy->setObjectName(QStringLiteral("copyTo"));
    inPlace->setChecked(true);
    wl->addWidget(inPlace);
    wl->addWidget(copy);
    layout->addWidget(way);
    auto *form = new QFormLayout;
    auto *listEdit = new QLineEdit(list, d);
    listEdit->setObjectName(QStringLiteral("listRange"));
    auto *criteria = new QLineEdit(d);
    criteria->setObjectName(QStringLiteral("criteriaRange"));
    auto *to = new QLineEdit(d);
    to->setObjectName(QStringLiteral("copyToCell"));
    form->addRow(QStringLiteral("列表区域(&L):"), listEdit);
    form->addRow(QStringLiteral("条件区域(&C):"), criteria);
    form->addRow(QStringLiteral("复制到(&T):"), to);
    layout->addLayout(form);
    auto *unique = new QCheckBox(QStringLiteral("选择不重复的记录(&R)"), d);
    unique->setEnabled(false); // every record is kept; told by the dialog rather than ignored
    layout->addWidget(unique);
    layout->addWidget(okCancel(d));
    to->setEnabled(false);
    QObject::connect(copy, &QRadioButton::toggled, to, &QLineEdit::setEnabled);
    criteria->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && !criteria->text().trimmed().isEmpty()) {
        step = QStringLiteral("advancedfilter %1 %2").arg(quoteWord(listEdit->text().trimmed()), quoteWord(criteria->text().trimmed()));
        if (copy->isChecked() && !to->text().trimmed().isEmpty())
            step += QLatin1Char(' ') + quoteWord(to->text().trimmed());
    }
    delete d;
    return step;
}

} // namespace dialogs
