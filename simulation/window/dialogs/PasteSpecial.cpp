#include "Dialogs.h"
#include "DialogKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

// Two columns of choices, filled down the first and then the second.
QGroupBox *choiceGrid(QWidget *parent, const QString &title, const QList<std::pair<const char *, const char *>> &items,
                      int perColumn, QButtonGroup *group)
{
    auto *box = new QGroupBox(title, parent);
    auto *g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(items[i].first), box);
        b->setObjectName(QLatin1String(items[i].second));
        group->addButton(b, i);
        g->addWidget(b, i % perColumn, i / perColumn);
    }
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

QString pasteSpecial(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("选择性粘贴"), "pasteSpecialDialog");
    static const QList<std::pair<const char *, const char *>> pastes{
        {"全部(&A)", "all"},          {"公式(&F)", "formulas"},         {"数值(&V)", "values"},
        {"格式(&T)", "formats"},      {"批注(&C)", "comments"},         {"有效性验证(&N)", "validation"},
        {"边框除外(&X)", "noborders"}, {"列宽(&W)", "widths"},           {"公式和数字格式(&R)", "formulasnumbers"},
        {"值和数字格式(&U)", "valuesnumbers"}};
    static const QList<std::pair<const char *, const char *>> ops{
        {"无(&O)", "none"}, {"加(&D)", "add"}, {"减(&S)", "subtract"}, {"乘(&M)", "multiply"}, {"除(&I)", "divide"}};
    auto *paste = new QButtonGroup(d);
    auto *op = new QButtonGroup(d);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(choiceGrid(d, QStringLiteral("粘贴"), pastes, 5, paste));
    QGroupBox *opBox = choiceGrid(d, QStringLiteral("运算"), ops, 3, op);
    layout->addWidget(opBox);
    auto *checks = new QGridLayout;
    auto *skip = new QCheckBox(QStringLiteral("跳过空单元(&B)"), d);
    skip->setObjectName(QStringLiteral("skipBlanks"));
    auto *transpose = new QCheckBox(QStringLiteral("转置(&E)"), d);
    transpose->setObjectName(QStringLiteral("transpose"));
    checks->addWidget(skip, 0, 0);
    checks->addWidget(transpose, 0, 1);
    layout->addLayout(checks);
    auto *row = new QGridLayout;
    auto *link = new QPushButton(QStringLiteral("粘贴链接(&L)"), d);
    link->setObjectName(QStringLiteral("pasteLink"));
    link->setAutoDefault(false);
    row->addWidget(link, 0, 0);
    row->addWidget(okCancel(d), 0, 1);
    layout->addLayout(row);
    // 运算 works on what is pasted as contents: not with 格式, 批注, 有效性验证 or 列宽.
    auto update = [=] {
        const QString p = QLatin1String(pastes[paste->checkedId()].second);
        const bool contents = !QStringList{QStringLiteral("formats"), QStringLiteral("comments"), QStringLiteral("validation"),
                                           QStringLiteral("widths")}.contains(p);
        opBox->setEnabled(contents);
        link->setEnabled(p == QLatin1String("all") || p == QLatin1String("noborders"));
    };
    QObject::connect(paste, &QButtonGroup::idClicked, d, update);
    update();
    bool linked = false;
    QObject::connect(link, &QPushButton::clicked, d, [d, &linked] {
        linked = true;
        d->accept();
    });
    QString how;
    if (d->exec() == QDialog::Accepted) {
        if (linked) {
            how = QStringLiteral("link=1");
        } else {
            QStringList words{QStringLiteral("paste=") + QLatin1String(pastes[paste->checkedId()].second)};
            if (opBox->isEnabled() && op->checkedId() > 0)
                words << QStringLiteral("op=") + QLatin1String(ops[op->checkedId()].second);
            if (skip->isChecked())
                words << QStringLiteral("skipblanks=1");
            if (transpose->isChecked())
                words << QStringLiteral("transpose=1");
            how = words.join(u' ');
        }
    }
    delete d;
    return how;
}

} // namespace dialogs
