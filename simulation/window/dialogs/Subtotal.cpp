#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString subtotal(QWidget *parent, const Worksheet &sheet, const QString &rangeText)
{
    const auto range = parseRange(rangeText);
    if (!range)
        return {};
    QDialog *d = makeDialog(parent, QStringLiteral("分类汇总"), "subtotalDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("分类字段(A):"), d));
    auto *group = new QComboBox(d);
    group->setObjectName(QStringLiteral("group"));
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("汇总方式(U):"), d));
    auto *func = new QComboBox(d);
    func->setObjectName(QStringLiteral("function"));
    const std::pair<const char *, const char *> funcs[] = {{"求和", "sum"}, {"计数", "count"}, {"平均值", "average"},
                                                           {"最大值", "max"}, {"最小值", "min"}, {"乘积", "product"},
                                                           {"数值计数", "countnums"}, {"标准偏差", "stdev"},
                                                           {"总体标准偏差", "stdevp"}, {"方差", "var"}, {"总体方差", "varp"}};
    for (const auto &[label, value] : funcs)
        func->addItem(QString::fromUtf8(label), QString::fromLatin1(value));
    layout->addWidget(func);
    layout->addWidget(new QLabel(QStringLiteral("选定汇总项(D):"), d));
    auto *items = new QListWidget(d);
    items->setObjectName(QStringLiteral("items"));
    for (int c = range->first.column; c <= range->last.column; ++c) {
        group->addItem(columnLabel(sheet, range->first.row, c), c);
        auto *item = new QListWidgetItem(columnLabel(sheet, range->first.row, c), items);
        item->setData(Qt::UserRole, c);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c == range->last.column ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(items);
    auto *replace = new QCheckBox(QStringLiteral("替换当前分类汇总(&C)"), d);
    replace->setObjectName(QStringLiteral("replace"));
    replace->setChecked(true);
    auto *pages = new QCheckBox(QStringLiteral("每组数据分页(&P)"), d);
    pages->setObjectName(QStringLiteral("pageBreaks"));
    auto *below = new QCheckBox(QStringLiteral("汇总结果显示在数据下方(&S)"), d);
    below->setObjectName(QStringLiteral("below"));
    below->setChecked(true);
    for (QCheckBox *box : {replace, pages, below})
        layout->addWidget(box);
    auto *buttons = okCancel(d);
    // 全部删除 takes every total and the outline away, whatever else is set.
    auto *removeAll = buttons->addButton(QStringLiteral("全部删除(&R)"), QDialogButtonBox::ResetRole);
    removeAll->setObjectName(QStringLiteral("removeAll"));
    bool removing = false;
    QObject::connect(removeAll, &QPushButton::clicked, d, [d, &removing] {
        removing = true;
        d->accept();
    });
    layout->addWidget(buttons);
    group->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && removing) {
        step = QStringLiteral("subtotal %1 off").arg(rangeText);
    } else if (d->result() == QDialog::Accepted) {
        QStringList cols;
        for (int i = 0; i < items->count(); ++i) {
            if (items->item(i)->checkState() == Qt::Checked)
                cols << columnName(items->item(i)->data(Qt::UserRole).toInt());
        }
        step = QStringLiteral("subtotal %1 group=%2 func=%3 cols=%4")
                   .arg(rangeText, columnName(group->currentData().toInt()), func->currentData().toString(), cols.join(u','));
        if (!replace->isChecked())
            step += QStringLiteral(" replace=0");
        if (pages->isChecked())
            step += QStringLiteral(" pagebreaks=1");
        if (!below->isChecked())
            step += QStringLiteral(" below=0");
    }
    delete d;
    return step;
}

} // namespace dialogs
