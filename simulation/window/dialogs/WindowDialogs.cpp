#include "WindowDialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dialogs {

QString arrangeWindows(QWidget *parent, const QString &last, bool lastActiveOnly)
{
    QDialog *d = makeDialog(parent, QStringLiteral("重排窗口"), "arrangeDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("排列方式"), d);
    auto *ways = new QVBoxLayout(group);
    const QList<std::pair<QString, QString>> kinds{{QStringLiteral("tiled"), QStringLiteral("平铺(&T)")},
                                                  {QStringLiteral("horizontal"), QStringLiteral("水平并排(&O)")},
                                                  {QStringLiteral("vertical"), QStringLiteral("垂直并排(&V)")},
                                                  {QStringLiteral("cascade"), QStringLiteral("层叠(&C)")}};
    QList<QRadioButton *> buttons;
    for (const auto &[kind, text] : kinds) {
        auto *b = new QRadioButton(text, group);
        b->setObjectName(kind);
        b->setChecked(kind == last || (last.isEmpty() && kind == QLatin1String("tiled")));
        ways->addWidget(b);
        buttons << b;
    }
    layout->addWidget(group);
    auto *active = new QCheckBox(QStringLiteral("当前活动工作簿的窗口(&W)"), d);
    active->setObjectName(QStringLiteral("activeOnly"));
    active->setChecked(lastActiveOnly);
    layout->addWidget(active);
    layout->addWidget(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        for (QRadioButton *b : buttons) {
            if (b->isChecked())
                step = QStringLiteral("arrange ") + b->objectName();
        }
        if (active->isChecked())
            step += QStringLiteral(" active");
    }
    delete d;
    return step;
}

namespace {

// A list to choose one line from, the first chosen; a double-click takes it.
int chooseFromList(QWidget *parent, const QString &title, const char *name, const QString &label, const QStringList &lines)
{
    QDialog *d = makeDialog(parent, title, name);
    auto *layout = new QVBoxLayout(d);
    auto *caption = new QLabel(label, d);
    layout->addWidget(caption);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("windows"));
    caption->setBuddy(list);
    list->addItems(lines);
    list->setCurrentRow(0);
    QObject::connect(list, &QListWidget::itemDoubleClicked, d, &QDialog::accept);
    layout->addWidget(list);
    layout->addWidget(okCancel(d));
    const int chosen = d->exec() == QDialog::Accepted ? list->currentRow() : -1;
    delete d;
    return chosen;
}

} // namespace

int unhideWindow(QWidget *parent, const QStringList &hidden)
{
    return chooseFromList(parent, QStringLiteral("取消隐藏"), "unhideWindowDialog", QStringLiteral("取消隐藏工作簿(&U):"), hidden);
}

int compareWindow(QWidget *parent, const QString &active, const QStringList &others)
{
    return chooseFromList(parent, QStringLiteral("并排比较"), "compareDialog",
                          QStringLiteral("并排比较(&C):\n%1 与").arg(active), others);
}

} // namespace dialogs
