#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

QString moveOrCopySheet(QWidget *parent, const Workbook &book)
{
    QDialog *d = makeDialog(parent, QStringLiteral("移动或复制工作表"), "moveCopyDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("将选定工作表移至\n下列选定工作表之前(B):"), d));
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("before"));
    for (int i = 0; i < book.sheetCount(); ++i)
        list->addItem(book.sheet(i).name);
    list->addItem(QStringLiteral("（移至最后）"));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto *copy = new QCheckBox(QStringLiteral("建立副本(&C)"), d);
    copy->setObjectName(QStringLiteral("copy"));
    layout->addWidget(copy);
    layout->addWidget(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted) {
        const QString name = book.current().name;
        int pos = list->currentRow() + 1;
        if (copy->isChecked()) {
            QString copyName;
            for (int n = 2; copyName.isEmpty() || book.indexOf(copyName) >= 0; ++n)
                copyName = QStringLiteral("%1 (%2)").arg(name).arg(n);
            step = QStringLiteral("copysheet %1 %2 %3").arg(quoteWord(name), quoteWord(copyName)).arg(pos);
        } else {
            // Counted without the sheet that moves.
            if (pos - 1 > book.active())
                --pos;
            step = QStringLiteral("movesheet %1 %2").arg(quoteWord(name)).arg(std::min(pos, book.sheetCount()));
        }
    }
    delete d;
    return step;
}

QString pickColour(QWidget *parent, const QString &title)
{
    QDialog *d = makeDialog(parent, title, "colourDialog");
    auto *layout = new QGridLayout(d);
    QString chosen;
    int i = 0;
    for (const Colour &c : kColours) {
        auto *b = new QToolButton(d);
        b->setObjectName(*c.hex ? QStringLiteral("colour%1").arg(QLatin1String(c.hex + 1)) : QStringLiteral("colourNone"));
        b->setToolTip(QString::fromUtf8(c.name));
        b->setAccessibleName(QString::fromUtf8(c.name));
        b->setFixedSize(*c.hex ? QSize(22, 22) : QSize(48, 22));
        if (*c.hex)
            b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(QLatin1String(c.hex)));
        else
            b->setText(QStringLiteral("无颜色"));
        const QString value = *c.hex ? QString::fromLatin1(c.hex) : QStringLiteral("none");
        QObject::connect(b, &QToolButton::clicked, d, [d, &chosen, value] {
            chosen = value;
            d->accept();
        });
        layout->addWidget(b, i / 5, i % 5);
        ++i;
    }
    d->exec();
    delete d;
    return chosen;
}

QString unhideSheet(QWidget *parent, const Workbook &book)
{
    QDialog *d = makeDialog(parent, QStringLiteral("取消隐藏"), "unhideDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("取消隐藏工作表(U):"), d));
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("sheets"));
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (book.sheet(i).hidden)
            list->addItem(book.sheet(i).name);
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    layout->addWidget(okCancel(d));
    QString step;
    if (d->exec() == QDialog::Accepted && list->currentItem())
        step = QStringLiteral("unhidesheet %1").arg(quoteWord(list->currentItem()->text()));
    delete d;
    return step;
}

} // namespace dialogs
