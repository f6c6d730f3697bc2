// 工具→宏: 录制新宏, the 宏 list and 宏选项.
#include "Dialogs.h"
#include "DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

QLineEdit *keyEdit(QWidget *parent, const QString &key)
{
    auto *edit = new QLineEdit(key, parent);
    edit->setObjectName(QStringLiteral("macroKey"));
    edit->setMaxLength(1);
    edit->setFixedWidth(28);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), edit));
    return edit;
}

QLabel *note(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("macroNote"));
    label->setStyleSheet(QStringLiteral("color: #c00000"));
    return label;
}

} // namespace

bool recordMacro(QWidget *parent, const QStringList &taken, const QString &description, MacroSettings *out)
{
    QDialog *d = makeDialog(parent, QStringLiteral("录制新宏"), "recordMacroDialog");
    auto *grid = new QGridLayout(d);
    auto *name = new QLineEdit(nextMacroName(taken), d);
    name->setObjectName(QStringLiteral("macroName"));
    auto *nameLabel = new QLabel(QStringLiteral("宏名(&M):"), d);
    nameLabel->setBuddy(name);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(name, 1, 0, 1, 2);
    auto *key = keyEdit(d, QString());
    auto *keyLabel = new QLabel(QStringLiteral("快捷键(&K):"), d);
    keyLabel->setBuddy(key);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("Ctrl+"), d));
    keyRow->addWidget(key);
    keyRow->addStretch();
    grid->addWidget(keyLabel, 2, 0);
    grid->addLayout(keyRow, 3, 0);
    auto *store = new QComboBox(d);
    store->setObjectName(QStringLiteral("macroStore"));
    store->addItem(QStringLiteral("当前工作簿")); // kept with the book the question judges
    auto *storeLabel = new QLabel(QStringLiteral("保存在(&I):"), d);
    storeLabel->setBuddy(store);
    grid->addWidget(storeLabel, 2, 1);
    grid->addWidget(store, 3, 1);
    auto *desc = new QLineEdit(description, d);
    desc->setObjectName(QStringLiteral("macroDescription"));
    auto *descLabel = new QLabel(QStringLiteral("说明(&D):"), d);
    descLabel->setBuddy(desc);
    grid->addWidget(descLabel, 4, 0, 1, 2);
    grid->addWidget(desc, 5, 0, 1, 2);
    auto *warning = note(d);
    grid->addWidget(warning, 6, 0, 1, 2);
    auto *buttons = new QDialogButtonBox(d);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, [=] {
        if (!isValidMacroName(name->text().trimmed())) {
            warning->setText(QStringLiteral("宏名无效。"));
            name->setFocus();
            name->selectAll();
            return;
        }
        d->accept();
    });
    grid->addWidget(buttons, 7, 0, 1, 2);
    name->setFocus();
    name->selectAll();
    const bool ok2 = d->exec() == QDialog::Accepted;
    if (ok2)
        *out = {name->text().trimmed(), key->text(), desc->text()};
    delete d;
    return ok2;
}

QString macroList(QWidget *parent, const std::vector<Macro> &macros, const QString &activeCell)
{
    QDialog *d = makeDialog(parent, QStringLiteral("宏"), "macroDialog");
    auto *grid = new QGridLayout(d);
    auto *name = new QLineEdit(d);
    name->setObjectName(QStringLiteral("macroName"));
    auto *nameLabel = new QLabel(QStringLiteral("宏名(&M):"), d);
    nameLabel->setBuddy(name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 1, 0);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("macroList"));
    QStringList names;
    for (const Macro &m : macros)
        names << m.name;
    names.sort(Qt::CaseInsensitive);
    list->addItems(names);
    grid->addWidget(list, 2, 0);
    auto *place = new QComboBox(d);
    place->addItem(QStringLiteral("所有打开的工作簿"));
    auto *placeLabel = new QLabel(QStringLiteral("位置(&A):"), d);
    placeLabel->setBuddy(place);
    grid->addWidget(placeLabel, 3, 0);
    grid->addWidget(place, 4, 0);
    auto *about = new QLabel(d);
    about->setObjectName(QStringLiteral("macroAbout"));
    about->setWordWrap(true);
    grid->addWidget(new QLabel(QStringLiteral("说明"), d), 5, 0);
    grid->addWidget(about, 6, 0);

    auto *column = new QVBoxLayout;
    const auto buttons = buttonColumn(d, column,
                                      {{QStringLiteral("执行(&R)"), "macroRun"},
                                       {QStringLiteral("取消"), "cancel"},
                                       {QStringLiteral("单步执行(&S)"), "macroStep"},
                                       {QStringLiteral("编辑(&E)"), "macroEdit"},
                                       {QStringLiteral("创建(&C)"), "macroCreate"},
                                       {QStringLiteral("删除(&D)"), "macroDelete"},
                                       {QStringLiteral("选项(&O)..."), "macroOptions"}});
    QPushButton *const run = buttons[0], *const cancel = buttons[1], *const stepInto = buttons[2], *const edit = buttons[3],
                       *const create = buttons[4], *const remove = buttons[5], *const options = buttons[6];
    run->setDefault(true);
    // The macros are recorded steps: there is no code to step through, edit or write.
    stepInto->setEnabled(false);
    edit->setEnabled(false);
    create->setEnabled(false);
    grid->addLayout(column, 1, 1, 6, 1);

    auto chosen = [=]() -> const Macro * {
        for (const Macro &m : macros) {
            if (m.name.compare(name->text().trimmed(), Qt::CaseInsensitive) == 0)
                return &m;
        }
        return nullptr;
    };
    auto show = [=] {
        const Macro *m = chosen();
        run->setEnabled(m);
        remove->setEnabled(m);
        options->setEnabled(m);
        about->setText(m ? m->description : QString());
    };
    QObject::connect(list, &QListWidget::currentTextChanged, d, [=](const QString &text) { name->setText(text); });
    QObject::connect(name, &QLineEdit::textChanged, d, show);
    QString step;
    QObject::connect(run, &QPushButton::clicked, d, [&, chosen] {
        step = QStringLiteral("runmacro %1 at=%2").arg(chosen()->name, activeCell);
        d->accept();
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, run, &QPushButton::click);
    QObject::connect(remove, &QPushButton::clicked, d, [&, chosen] {
        step = QStringLiteral("deletemacro ") + chosen()->name;
        d->accept();
    });
    QObject::connect(options, &QPushButton::clicked, d, [&, chosen] {
        const Macro *m = chosen();
        QDialog *o = makeDialog(d, QStringLiteral("宏选项"), "macroOptionsDialog");
        auto *g = new QGridLayout(o);
        g->addWidget(new QLabel(QStringLiteral("宏名: ") + m->name, o), 0, 0, 1, 2);
        auto *key = keyEdit(o, m->key);
        auto *keyLabel = new QLabel(QStringLiteral("快捷键(&K):  Ctrl+"), o);
        keyLabel->setBuddy(key);
        g->addWidget(keyLabel, 1, 0);
        g->addWidget(key, 1, 1, Qt::AlignLeft);
        auto *desc = new QLineEdit(m->description, o);
        desc->setObjectName(QStringLiteral("macroDescription"));
        auto *descLabel = new QLabel(QStringLiteral("说明(&D):"), o);
        descLabel->setBuddy(desc);
        g->addWidget(descLabel, 2, 0, 1, 2);
        g->addWidget(desc, 3, 0, 1, 2);
        g->addWidget(okCancel(o), 4, 0, 1, 2);
        key->setFocus();
        if (o->exec() == QDialog::Accepted) {
            auto quoted = [](const QString &word) { return u'"' + QString(word).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"'; };
            step = QStringLiteral("macrooption %1 key=%2 %3").arg(m->name, key->text(), quoted(QStringLiteral("desc=") + desc->text()));
            delete o;
            d->accept();
            return;
        }
        delete o;
    });
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    if (!names.isEmpty())
        list->setCurrentRow(0);
    show();
    name->setFocus();
    d->exec();
    delete d;
    return step;
}

} // namespace dialogs
