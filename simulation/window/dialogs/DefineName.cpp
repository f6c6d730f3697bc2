#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

using namespace velmora::formula;

namespace dialogs {

QString referenceText(const QString &sheet, const Range &range)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]*$"));
    const QString name = plain.match(sheet).hasMatch() ? sheet : QLatin1Char('\'') + QString(sheet).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
    auto absolute = [](CellRef r) { return QStringLiteral("$%1$%2").arg(columnName(r.column)).arg(r.row + 1); };
    QString text = QLatin1Char('=') + name + QLatin1Char('!') + absolute(range.first);
    if (range.first != range.last)
        text += QLatin1Char(':') + absolute(range.last);
    return text;
}

QStringList defineName(QWidget *parent, const Workbook &book, const QString &refersTo)
{
    QDialog *d = makeDialog(parent, QStringLiteral("定义名称"), "defineNameDialog");
    // The names as the dialog shows them, with what 添加 and 删除 did so far.
    QMap<QString, QString> names;
    for (const auto &[name, defined] : book.names())
        names.insert(name, referenceText(defined.sheet, defined.range));
    QStringList steps;

    auto *grid = new QGridLayout(d);
    grid->addWidget(new QLabel(QStringLiteral("在当前工作簿中的名称(W):"), d), 0, 0);
    auto *name = new QLineEdit(d);
    name->setObjectName(QStringLiteral("name"));
    grid->addWidget(name, 1, 0);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("names"));
    grid->addWidget(list, 2, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("引用位置(R):"), d), 5, 0);
    auto *where = new QLineEdit(refersTo, d);
    where->setObjectName(QStringLiteral("refersTo"));
    grid->addWidget(where, 6, 0, 1, 2);
    auto *message = new QLabel(d);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    grid->addWidget(message, 7, 0, 1, 2);
    auto button = [&](const QString &text, const char *objectName, int row) {
        auto *b = new QPushButton(text, d);
        b->setObjectName(QLatin1String(objectName));
        grid->addWidget(b, row, 1);
        return b;
    };
    QPushButton *ok = button(QStringLiteral("确定"), "ok", 1);
    ok->setDefault(true);
    QPushButton *close = button(QStringLiteral("关闭"), "close", 2);
    QPushButton *add = button(QStringLiteral("添加(&A)"), "add", 3);
    QPushButton *remove = button(QStringLiteral("删除(&D)"), "remove", 4);
    grid->setRowStretch(4, 1);

    auto fill = [&] {
        list->clear();
        for (auto it = names.begin(); it != names.end(); ++it)
            list->addItem(it.key());
    };
    fill();
    QObject::connect(list, &QListWidget::currentTextChanged, d, [&](const QString &text) {
        if (names.contains(text)) {
            name->setText(text);
            where->setText(names.value(text));
        }
    });
    // Adds what the fields say; false (and says why) when it cannot be a name.
    auto addName = [&]() -> bool {
        const QString n = name->text().trimmed();
        if (n.isEmpty())
            return true;
        if (!isValidDefinedName(n)) {
            message->setText(QStringLiteral("输入的名称无效。"));
            return false;
        }
        QString target = where->text().trimmed();
        if (target.startsWith(u'='))
            target.remove(0, 1);
        if (target.isEmpty()) {
            message->setText(QStringLiteral("请输入引用位置。"));
            return false;
        }
        // Checked on a copy, so that a bad reference is told here, not lost.
        Workbook trial = book;
        for (const QString &step : std::as_const(steps))
            trial.run(step, nullptr);
        QString why;
        const QString step = QStringLiteral("name %1 %2").arg(quoteWord(n), quoteWord(target));
        if (!trial.run(step, &why)) {
            message->setText(why);
            return false;
        }
        for (auto it = names.begin(); it != names.end(); ++it) {
            if (it.key().compare(n, Qt::CaseInsensitive) == 0) {
                names.erase(it);
                break;
            }
        }
        for (const auto &[key, defined] : trial.names()) {
            if (key.compare(n, Qt::CaseInsensitive) == 0)
                names.insert(key, referenceText(defined.sheet, defined.range));
        }
        steps << step;
        message->clear();
        fill();
        return true;
    };
    QObject::connect(add, &QPushButton::clicked, d, [&] { addName(); });
    QObject::connect(remove, &QPushButton::clicked, d, [&] {
        const QString n = list->currentItem() ? list->currentItem()->text() : QString();
        if (n.isEmpty())
            return;
        names.remove(n);
        steps << QStringLiteral("name %1").arg(quoteWord(n));
        name->clear();
        fill();
    });
    QObject::connect(ok, &QPushButton::clicked, d, [&] {
        if (addName())
            d->accept();
    });
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::reject);
    d->resize(360, 300);
    name->setFocus();
    d->exec();
    delete d;
    return steps;
}

} // namespace dialogs
