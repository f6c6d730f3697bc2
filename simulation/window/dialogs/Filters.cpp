#include "Dialogs.h"
#include "DialogKit.h"

#include "Collation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

namespace {

// 自定义自动筛选方式's operators and the condition each writes with the value typed.
struct FilterOperator {
    const char *label;
    const char *before; // the comparison and any wildcard before the value
    const char *after;  // the wildcard after it
};
const FilterOperator kOperators[] = {
    {"等于", "=", ""},        {"不等于", "<>", ""},       {"大于", ">", ""},       {"大于或等于", ">=", ""},
    {"小于", "<", ""},        {"小于或等于", "<=", ""},   {"始于", "=", "*"},      {"并非起始于", "<>", "*"},
    {"止于", "=*", ""},       {"并非结束于", "<>*", ""}, {"包含", "=*", "*"},     {"不包含", "<>*", "*"},
};

QString condition(const FilterOperator &op, const QString &value)
{
    const QString text = QString::fromUtf8(op.before) + value + QString::fromUtf8(op.after);
    // 等于 a value writes the value alone, as the drop-down's list does.
    if (QLatin1String(op.before) == QLatin1String("=") && !*op.after && !value.isEmpty() && !QStringLiteral("=<>").contains(value.front()))
        return value;
    return text;
}

} // namespace

QString customFilter(QWidget *parent, const Worksheet &sheet, int initialColumn)
{
    const auto range = parseRange(sheet.filterRange);
    if (!range)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("自定义自动筛选方式"), "filterDialog");
    auto *layout = new QVBoxLayout(d);
    auto *top = new QFormLayout;
    auto *column = new QComboBox(d);
    column->setObjectName(QStringLiteral("column"));
    for (int c = range->first.column; c <= range->last.column; ++c)
        column->addItem(columnLabel(sheet, range->first.row, c), c);
    column->setCurrentIndex(std::max(0, column->findData(initialColumn)));
    top->addRow(QStringLiteral("显示行："), column);
    layout->addLayout(top);
    // Two rows of operator and value (the column's values offered), 与 or 或 between.
    auto valuesOf = [&](QComboBox *box) {
        const QString typed = box->currentText();
        box->clear();
        std::vector<Value> values;
        const int c = column->currentData().toInt();
        for (int r = range->first.row + 1; r <= range->last.row; ++r) {
            const Value v = sheet.cells.value(CellRef{r, c});
            if (!v.isEmpty() && std::find(values.begin(), values.end(), v) == values.end())
                values.push_back(v);
        }
        std::sort(values.begin(), values.end(), [](const Value &a, const Value &b) { return compareCells(a, b) < 0; });
        for (const Value &v : values)
            box->addItem(v.isNumber() ? formatNumber(v.toDouble()) : v.display());
        box->setCurrentText(typed);
    };
    QComboBox *ops[2];
    QComboBox *values[2];
    auto *grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        ops[i] = new QComboBox(d);
        ops[i]->setObjectName(i == 0 ? QStringLiteral("operator") : QStringLiteral("operator2"));
        if (i == 1)
            ops[i]->addItem(QString(), -1);
        for (int k = 0; k < int(std::size(kOperators)); ++k)
            ops[i]->addItem(QString::fromUtf8(kOperators[k].label), k);
        values[i] = new QComboBox(d);
        values[i]->setEditable(true);
        values[i]->setCompleter(nullptr); // "销售" typed for 包含 stays 销售
        values[i]->setObjectName(i == 0 ? QStringLiteral("value") : QStringLiteral("value2"));
        values[i]->setMinimumWidth(160);
        valuesOf(values[i]);
        values[i]->setCurrentText(QString());
        grid->addWidget(ops[i], i * 2, 0);
        grid->addWidget(values[i], i * 2, 1);
    }
    auto *andOr = new QHBoxLayout;
    auto *both = new QRadioButton(QStringLiteral("与(&A)"), d);
    both->setObjectName(QStringLiteral("and"));
    auto *either = new QRadioButton(QStringLiteral("或(&O)"), d);
    either->setObjectName(QStringLiteral("or"));
    both->setChecked(true);
    andOr->addWidget(both);
    andOr->addWidget(either);
    andOr->addStretch();
    grid->addLayout(andOr, 1, 0, 1, 2);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("可用 ? 代表单个字符\n用 * 代表任意多个字符"), d));
    layout->addWidget(okCancel(d));
    QObject::connect(column, &QComboBox::currentIndexChanged, d, [&] {
        valuesOf(values[0]);
        valuesOf(values[1]);
    });
    // Tab from the column goes to the first operator, then its value.
    QWidget::setTabOrder(column, ops[0]);
    QWidget::setTabOrder(ops[0], values[0]);
    QWidget::setTabOrder(values[0], both);
    QWidget::setTabOrder(both, either);
    QWidget::setTabOrder(either, ops[1]);
    QWidget::setTabOrder(ops[1], values[1]);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        const QString first = condition(kOperators[ops[0]->currentData().toInt()], values[0]->currentText().trimmed());
        step = QStringLiteral("filter %1 %2").arg(columnName(column->currentData().toInt()), quoteWord(first));
        const int second = ops[1]->currentData().toInt();
        if (second >= 0)
            step += QStringLiteral(" %1 %2").arg(either->isChecked() ? QStringLiteral("or") : QStringLiteral("and"),
                                                 quoteWord(condition(kOperators[second], values[1]->currentText().trimmed())));
    }
    delete d;
    return step;
}

QString topTenFilter(QWidget *parent, int column)
{
    QDialog *d = makeDialog(parent, QStringLiteral("自动筛选前 10 个"), "topTenDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("显示"), d);
    auto *gl = new QHBoxLayout(group);
    auto *which = new QComboBox(group);
    which->setObjectName(QStringLiteral("topBottom"));
    which->addItem(QStringLiteral("最大"), QStringLiteral("top"));
    which->addItem(QStringLiteral("最小"), QStringLiteral("bottom"));
    auto *count = new QSpinBox(group);
    count->setObjectName(QStringLiteral("topCount"));
    count->setRange(1, 500);
    count->setValue(10);
    auto *unit = new QComboBox(group);
    unit->setObjectName(QStringLiteral("topUnit"));
    unit->addItem(QStringLiteral("项"), QStringLiteral("items"));
    unit->addItem(QStringLiteral("百分比"), QStringLiteral("percent"));
    // Per cent goes to 100 at most.
    QObject::connect(unit, &QComboBox::currentIndexChanged, d, [count](int i) { count->setMaximum(i == 1 ? 100 : 500); });
    gl->addWidget(which);
    gl->addWidget(count);
    gl->addWidget(unit);
    layout->addWidget(group);
    layout->addWidget(okCancel(d));
    which->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted)
        step = QStringLiteral("filter %1 %2 %3 %4")
                   .arg(columnName(column), which->currentData().toString())
                   .arg(count->value())
                   .arg(unit->currentData().toString());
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
    unique->setObjectName(QStringLiteral("unique"));
    layout->addWidget(unique);
    layout->addWidget(okCancel(d));
    to->setEnabled(false);
    QObject::connect(copy, &QRadioButton::toggled, to, &QLineEdit::setEnabled);
    criteria->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && (!criteria->text().trimmed().isEmpty() || unique->isChecked())) {
        const QString where = criteria->text().trimmed();
        step = QStringLiteral("advancedfilter %1 %2").arg(quoteWord(listEdit->text().trimmed()), where.isEmpty() ? QStringLiteral("-") : quoteWord(where));
        if (copy->isChecked() && !to->text().trimmed().isEmpty())
            step += QLatin1Char(' ') + quoteWord(to->text().trimmed());
        if (unique->isChecked())
            step += QStringLiteral(" unique=1");
    }
    delete d;
    return step;
}

} // namespace dialogs
