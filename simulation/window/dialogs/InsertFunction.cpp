#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString insertFunction(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("插入函数"), "insertFunctionDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("选择函数(N):"), d));
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("functions"));
    const std::pair<const char *, const char *> functions[] = {
        {"SUM", "计算单元格区域中所有数值的和"}, {"AVERAGE", "返回其参数的算术平均值"}, {"IF", "判断是否满足某个条件，满足返回一个值，不满足返回另一个值"},
        {"COUNT", "计算包含数字的单元格的个数"}, {"MAX", "返回一组数值中的最大值"}, {"MIN", "返回一组数值中的最小值"},
        {"ROUND", "按指定的位数对数值进行四舍五入"}};
    auto *about = new QLabel(d);
    about->setWordWrap(true);
    for (const auto &[name, text] : functions) {
        auto *item = new QListWidgetItem(QString::fromLatin1(name), list);
        item->setData(Qt::UserRole, QString::fromUtf8(text));
    }
    QObject::connect(list, &QListWidget::currentItemChanged, about, [about](QListWidgetItem *item) {
        about->setText(item ? item->text() + QStringLiteral("(…)\n") + item->data(Qt::UserRole).toString() : QString());
    });
    list->setCurrentRow(0);
    layout->addWidget(list);
    layout->addWidget(about);
    auto *form = new QFormLayout;
    auto *arguments = new QLineEdit(d);
    arguments->setObjectName(QStringLiteral("arguments"));
    arguments->setPlaceholderText(QStringLiteral("例如 B2:B7，或 B2>=60,\"及格\",\"不及格\""));
    form->addRow(QStringLiteral("函数参数:"), arguments);
    layout->addLayout(form);
    layout->addWidget(okCancel(d));
    list->setFocus();
    QString entry;
    if (d->exec() == QDialog::Accepted && list->currentItem())
        entry = QStringLiteral("=%1(%2)").arg(list->currentItem()->text(), arguments->text().trimmed());
    delete d;
    return entry;
}

} // namespace dialogs
