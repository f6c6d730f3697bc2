#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

QString chartWizard(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图表向导 - 4 步骤之 1 - 图表类型"), "chartWizard");
    auto *pages = new QStackedWidget(d);
    pages->setObjectName(QStringLiteral("pages"));

    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *kinds = new QGridLayout;
    kinds->addWidget(new QLabel(QStringLiteral("图表类型(C):"), p1), 0, 0);
    kinds->addWidget(new QLabel(QStringLiteral("子图表类型(T):"), p1), 0, 1);
    auto *type = new QListWidget(p1);
    type->setObjectName(QStringLiteral("chartType"));
    const std::pair<const char *, const char *> types[] = {{"柱形图", "column"}, {"条形图", "bar"}, {"折线图", "line"},
                                                           {"饼图", "pie"},       {"面积图", "area"}, {"XY 散点图", "scatter"}};
    for (const auto &[label, value] : types) {
        auto *item = new QListWidgetItem(QString::fromUtf8(label), type);
        item->setData(Qt::UserRole, QString::fromLatin1(value));
    }
    type->setCurrentRow(0);
    type->setFocus();
    kinds->addWidget(type, 1, 0);
    auto *sub = new QListWidget(p1);
    sub->setObjectName(QStringLiteral("chartSubtype"));
    kinds->addWidget(sub, 1, 1);
    l1->addLayout(kinds);
    // 子图表类型: columns and bars clustered, stacked or stacked to 100%.
    auto fillSubtypes = [=] {
        sub->clear();
        const QString t = type->currentItem() ? type->currentItem()->data(Qt::UserRole).toString() : QString();
        if (t == QLatin1String("column") || t == QLatin1String("bar")) {
            const QString shape = t == QLatin1String("column") ? QStringLiteral("柱形图") : QStringLiteral("条形图");
            const std::pair<QString, const char *> subs[] = {{QStringLiteral("簇状") + shape, "clustered"},
                                                             {QStringLiteral("堆积") + shape, "stacked"},
                                                             {QStringLiteral("百分比堆积") + shape, "percent"}};
            for (const auto &[label, value] : subs)
                (new QListWidgetItem(label, sub))->setData(Qt::UserRole, QLatin1String(value));
        } else {
            (new QListWidgetItem(type->currentItem() ? type->currentItem()->text() : QString(), sub))->setData(Qt::UserRole, QString());
        }
        sub->setCurrentRow(0);
    };
    fillSubtypes();
    QObject::connect(type, &QListWidget::currentRowChanged, d, fillSubtypes);
    pages->addWidget(p1);

    auto *p2 = new QWidget;
    auto *l2 = new QFormLayout(p2);
    auto *data = new QLineEdit(range, p2);
    data->setObjectName(QStringLiteral("dataRange"));
    auto *rows = new QRadioButton(QStringLiteral("行(&R)"), p2);
    rows->setObjectName(QStringLiteral("seriesRows"));
    auto *cols = new QRadioButton(QStringLiteral("列(&L)"), p2);
    cols->setObjectName(QStringLiteral("seriesCols"));
    cols->setChecked(true);
    l2->addRow(QStringLiteral("数据区域(D):"), data);
    auto *sl = new QHBoxLayout;
    sl->addWidget(rows);
    sl->addWidget(cols);
    l2->addRow(QStringLiteral("系列产生在:"), sl);
    pages->addWidget(p2);

    auto *p3 = new QWidget;
    auto *l3 = new QFormLayout(p3);
    auto *title = new QLineEdit(p3);
    title->setObjectName(QStringLiteral("chartTitle"));
    auto *legend = new QCheckBox(QStringLiteral("显示图例(&S)"), p3);
    legend->setObjectName(QStringLiteral("legend"));
    legend->setChecked(true);
    l3->addRow(QStringLiteral("图表标题(T):"), title);
    l3->addRow(legend);
    pages->addWidget(p3);

    auto *p4 = new QWidget;
    auto *l4 = new QVBoxLayout(p4);
    auto *asSheet = new QRadioButton(QStringLiteral("作为新工作表插入(&S)"), p4);
    asSheet->setObjectName(QStringLiteral("asSheet"));
    auto *asObject = new QRadioButton(QStringLiteral("作为其中的对象插入(&O)"), p4);
    asObject->setObjectName(QStringLiteral("asObject"));
    asObject->setChecked(true);
    l4->addWidget(asSheet);
    l4->addWidget(asObject);
    l4->addStretch();
    pages->addWidget(p4);

    const char *captions[] = {"图表类型", "图表源数据", "图表选项", "图表位置"};
    auto *box = new QDialogButtonBox(d);
    auto *cancel = box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *back = box->addButton(QStringLiteral("< 上一步(&B)"), QDialogButtonBox::ActionRole);
    back->setObjectName(QStringLiteral("back"));
    auto *next = box->addButton(QStringLiteral("下一步(&N) >"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("next"));
    auto *finish = box->addButton(QStringLiteral("完成(&F)"), QDialogButtonBox::AcceptRole);
    finish->setObjectName(QStringLiteral("finish"));
    auto turn = [=](int by) {
        const int at = std::clamp(pages->currentIndex() + by, 0, 3);
        pages->setCurrentIndex(at);
        d->setWindowTitle(QStringLiteral("图表向导 - 4 步骤之 %1 - %2").arg(at + 1).arg(QString::fromUtf8(captions[at])));
        back->setEnabled(at > 0);
        next->setEnabled(at < 3);
    };
    turn(0);
    QObject::connect(back, &QPushButton::clicked, d, [turn] { turn(-1); });
    QObject::connect(next, &QPushButton::clicked, d, [turn] { turn(1); });
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(pages);
    layout->addWidget(box);
    d->resize(440, 300);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        step = QStringLiteral("chart %1 type=%2 series=%3 legend=%4 sheet=%5 %6")
                   .arg(data->text().trimmed(), type->currentItem()->data(Qt::UserRole).toString(),
                        rows->isChecked() ? QStringLiteral("rows") : QStringLiteral("cols"))
                   .arg(legend->isChecked() ? 1 : 0)
                   .arg(asSheet->isChecked() ? 1 : 0)
                   .arg(quoteWord(QStringLiteral("title=") + title->text()));
        const QString subtype = sub->currentItem() ? sub->currentItem()->data(Qt::UserRole).toString() : QString();
        if (!subtype.isEmpty() && subtype != QLatin1String("clustered"))
            step += QStringLiteral(" subtype=") + subtype;
    }
    delete d;
    return step;
}

QString chartType(QWidget *parent, const QString &current)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图表类型"), "chartTypeDialog");
    auto *layout = new QVBoxLayout(d);
    auto *type = new QListWidget(d);
    type->setObjectName(QStringLiteral("chartType"));
    const std::pair<const char *, const char *> types[] = {{"柱形图", "column"}, {"条形图", "bar"}, {"折线图", "line"},
                                                           {"饼图", "pie"},       {"面积图", "area"}, {"XY 散点图", "scatter"}};
    for (const auto &[label, value] : types) {
        auto *item = new QListWidgetItem(QString::fromUtf8(label), type);
        item->setData(Qt::UserRole, QString::fromLatin1(value));
        if (current == QLatin1String(value))
            type->setCurrentItem(item);
    }
    type->setFocus();
    layout->addWidget(new QLabel(QStringLiteral("图表类型(C):"), d));
    layout->addWidget(type);
    layout->addWidget(okCancel(d));
    const QString result = d->exec() == QDialog::Accepted && type->currentItem() ? type->currentItem()->data(Qt::UserRole).toString() : QString();
    delete d;
    return result;
}

} // namespace dialogs
