#include "Dialogs.h"
#include "DialogKit.h"

#include "Steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

// 样式包括's lines: what part of a cell the style sets, as the dialog words it.
QStringList describe(const CellFormat &f)
{
    QStringList lines;
    lines << QStringLiteral("数字: %1").arg(f.numberFormat.isEmpty() ? QStringLiteral("常规") : f.numberFormat);
    QString align = f.align.isEmpty() ? QStringLiteral("常规") : f.align;
    lines << QStringLiteral("对齐: %1，靠下对齐").arg(align);
    lines << QStringLiteral("字体: %1 %2%3%4").arg(f.font.isEmpty() ? QStringLiteral("宋体") : f.font).arg(f.size > 0 ? f.size : 12)
                 .arg(f.bold ? QStringLiteral(" 加粗") : QString(), f.italic ? QStringLiteral(" 倾斜") : QString());
    lines << QStringLiteral("边框: %1").arg(f.border.isEmpty() && f.borderBottom.isNone() && f.borderTop.isNone() ? QStringLiteral("无边框")
                                                                                                                : QStringLiteral("有边框"));
    lines << QStringLiteral("图案: %1").arg(f.fill.isEmpty() ? QStringLiteral("无底纹") : f.fill);
    lines << QStringLiteral("保护: %1").arg(f.locked ? QStringLiteral("锁定") : QStringLiteral("未锁定"));
    return lines;
}

QStringList keyValues(const CellFormat &f)
{
    CellFormat plain = f;
    plain.style.clear();
    const QString text = plain.toText();
    if (text.isEmpty())
        return {};
    // The number format may hold ';': split only where a key follows.
    static const QRegularExpression nextKey(QStringLiteral(";(?=[a-z-]+=)"));
    const QStringList out = text.split(nextKey);
    return out;
}

QString defineStep(const QString &name, const CellFormat &f)
{
    QStringList words{QStringLiteral("definestyle"), quoteWord(name)};
    for (const QString &kv : keyValues(f))
        words << quoteWord(kv);
    return words.join(u' ');
}

} // namespace

QStringList styles(QWidget *parent, const Workbook &book, const QString &range, const CellFormat &active)
{
    QDialog *d = makeDialog(parent, QStringLiteral("样式"), "styleDialog");
    auto *name = new QComboBox(d);
    name->setObjectName(QStringLiteral("styleName"));
    name->setEditable(true);
    name->setInsertPolicy(QComboBox::NoInsert);
    name->addItems(steps::styleNames(book));
    // The active cell's style stands in the box at first.
    name->setCurrentText(active.style.isEmpty() ? QStringLiteral("常规") : active.style);
    auto *nameLabel = new QLabel(QStringLiteral("样式名(&S):"), d);
    nameLabel->setBuddy(name);
    auto *includes = new QGroupBox(QStringLiteral("样式包括"), d);
    auto *il = new QVBoxLayout(includes);
    QList<QCheckBox *> parts;
    for (const char *part : {"number", "align", "font", "border", "pattern", "protection"}) {
        auto *c = new QCheckBox(includes);
        c->setObjectName(QStringLiteral("include_") + QLatin1String(part));
        c->setChecked(true);
        c->setEnabled(false);
        il->addWidget(c);
        parts << c;
    }
    auto *ok = new QPushButton(QStringLiteral("确定"), d);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), d);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *modify = new QPushButton(QStringLiteral("修改(&M)..."), d);
    modify->setObjectName(QStringLiteral("styleModify"));
    auto *add = new QPushButton(QStringLiteral("添加(&A)"), d);
    add->setObjectName(QStringLiteral("styleAdd"));
    auto *remove = new QPushButton(QStringLiteral("删除(&D)"), d);
    remove->setObjectName(QStringLiteral("styleDelete"));
    auto *grid = new QGridLayout(d);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(includes, 1, 0, 4, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ok, cancel, modify, add, remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 5, 1);

    QStringList out;
    // The book as the steps so far leave it: 添加, 修改 and 删除 count at once.
    Workbook working = book;
    auto known = [&working](const QString &n) { return steps::styleNames(working).contains(n); };
    // A new name is a style by example: the active cell's format.
    auto shownFormat = [&]() {
        const QString n = name->currentText().trimmed();
        return known(n) ? steps::styleOf(working, n) : active;
    };
    auto show = [&] {
        const QStringList lines = describe(shownFormat());
        for (int i = 0; i < parts.size(); ++i)
            parts[i]->setText(lines.value(i));
        const QString n = name->currentText().trimmed();
        remove->setEnabled(known(n) && n != QLatin1String("常规"));
        modify->setEnabled(n != QLatin1String("常规") && !n.isEmpty());
    };
    QObject::connect(name, &QComboBox::currentTextChanged, d, show);
    show();
    auto run = [&](const QString &step) {
        if (working.run(step, nullptr))
            out << step;
    };
    QObject::connect(add, &QPushButton::clicked, d, [&] {
        const QString n = name->currentText().trimmed();
        if (n.isEmpty() || known(n))
            return;
        run(defineStep(n, active));
        name->addItem(n);
        show();
    });
    QObject::connect(remove, &QPushButton::clicked, d, [&] {
        const QString n = name->currentText().trimmed();
        run(QStringLiteral("deletestyle %1").arg(quoteWord(n)));
        const int at = name->findText(n);
        if (!known(n) && at >= 0)
            name->removeItem(at);
        name->setCurrentText(QStringLiteral("常规"));
        show();
    });
    QObject::connect(modify, &QPushButton::clicked, d, [&] {
        const QString n = name->currentText().trimmed();
        const QString chosen = formatCells(d, range, shownFormat(), 0).section(u'\n', 0, 0);
        const QStringList words = splitStep(chosen);
        if (words.size() < 2 || words[0] != QLatin1String("format"))
            return;
        CellFormat f = shownFormat();
        for (const QString &kv : words.mid(2))
            f.set(kv.section(u'=', 0, 0), kv.section(u'=', 1), nullptr);
        run(defineStep(n, f));
        if (name->findText(n) < 0)
            name->addItem(n);
        show();
    });
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);

    if (d->exec() == QDialog::Accepted) {
        const QString n = name->currentText().trimmed();
        if (!n.isEmpty()) {
            if (!known(n))
                run(defineStep(n, active));
            out << QStringLiteral("style %1 %2").arg(range, quoteWord(n));
        }
    } else {
        // 取消 keeps what 添加, 修改 and 删除 did, as they took effect at once.
    }
    delete d;
    return out;
}

} // namespace dialogs
