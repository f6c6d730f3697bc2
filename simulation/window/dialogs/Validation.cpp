#include "Dialogs.h"
#include "DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

QString dataValidation(QWidget *parent, const QString &range, const Validation *current)
{
    QDialog *d = makeDialog(parent, QStringLiteral("数据有效性"), "validationDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    pageKeys(tabs);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("设置"));
    auto *form = new QFormLayout(page);
    form->addRow(new QLabel(QStringLiteral("有效性条件"), page));
    auto *allow = new QComboBox(page);
    allow->setObjectName(QStringLiteral("allow"));
    allow->addItem(QStringLiteral("任何值"), QString());
    allow->addItem(QStringLiteral("整数"), QStringLiteral("whole"));
    allow->addItem(QStringLiteral("小数"), QStringLiteral("decimal"));
    allow->addItem(QStringLiteral("序列"), QStringLiteral("list"));
    auto *op = new QComboBox(page);
    op->setObjectName(QStringLiteral("operator"));
    const std::pair<const char *, const char *> ops[] = {{"介于", "between"}, {"未介于", "notbetween"}, {"等于", "="},
                                                         {"不等于", "<>"},    {"大于", ">"},            {"小于", "<"},
                                                         {"大于或等于", ">="}, {"小于或等于", "<="}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *minimum = new QLineEdit(page);
    minimum->setObjectName(QStringLiteral("minimum"));
    auto *maximum = new QLineEdit(page);
    maximum->setObjectName(QStringLiteral("maximum"));
    auto *source = new QLineEdit(page);
    source->setObjectName(QStringLiteral("source"));
    form->addRow(QStringLiteral("允许(A):"), allow);
    form->addRow(QStringLiteral("数据(D):"), op);
    form->addRow(QStringLiteral("最小值(M):"), minimum);
    form->addRow(QStringLiteral("最大值(X):"), maximum);
    form->addRow(QStringLiteral("来源(S):"), source);
    auto *message = new QLabel(page);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    form->addRow(message);
    layout->addWidget(tabs);
    // 全部清除 on the left, as the original has it.
    auto *buttons = new QHBoxLayout;
    auto *clearAll = new QPushButton(QStringLiteral("全部清除(&C)"), d);
    clearAll->setObjectName(QStringLiteral("clearAll"));
    buttons->addWidget(clearAll);
    buttons->addStretch(1);
    buttons->addWidget(okCancel(d));
    layout->addLayout(buttons);

    if (current) {
        allow->setCurrentIndex(std::max(0, allow->findData(current->type)));
        op->setCurrentIndex(std::max(0, op->findData(current->op)));
        minimum->setText(current->min);
        maximum->setText(current->max);
        source->setText(current->source);
    }
    // Only the fields the chosen kind of rule uses are open.
    auto update = [=] {
        const QString type = allow->currentData().toString();
        const bool numbers = type == QLatin1String("whole") || type == QLatin1String("decimal");
        const bool two = op->currentData().toString().contains(QLatin1String("between"));
        op->setEnabled(numbers);
        minimum->setEnabled(numbers);
        maximum->setEnabled(numbers && two);
        source->setEnabled(type == QLatin1String("list"));
        form->labelForField(minimum)->setProperty("text", two ? QStringLiteral("最小值(M):") : QStringLiteral("数值(V):"));
    };
    QObject::connect(allow, &QComboBox::currentIndexChanged, d, update);
    QObject::connect(op, &QComboBox::currentIndexChanged, d, update);
    update();
    bool cleared = false;
    QObject::connect(clearAll, &QPushButton::clicked, d, [&] {
        cleared = true;
        d->accept();
    });
    allow->setFocus();
    QString step;
    while (d->exec() == QDialog::Accepted) {
        const QString type = allow->currentData().toString();
        if (cleared || type.isEmpty()) {
            step = QStringLiteral("validate %1 off").arg(range);
            break;
        }
        if (type == QLatin1String("list")) {
            step = QStringLiteral("validate %1 type=list %2").arg(range, quoteWord(QStringLiteral("source=") + source->text().trimmed()));
        } else {
            step = QStringLiteral("validate %1 type=%2 %3 %4").arg(range, type, quoteWord(QStringLiteral("op=") + op->currentData().toString()),
                                                                  quoteWord(QStringLiteral("min=") + minimum->text().trimmed()));
            if (maximum->isEnabled())
                step += QLatin1Char(' ') + quoteWord(QStringLiteral("max=") + maximum->text().trimmed());
        }
        // Told here, and the dialog stays, when the rule cannot be set.
        Workbook trial;
        QString why;
        if (trial.run(step, &why))
            break;
        message->setText(why);
        step.clear();
    }
    delete d;
    return step;
}

} // namespace dialogs
