#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QComboBox>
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

QString moveOrCopyStep(const Workbook &book, int position, bool copy)
{
    const QString name = book.current().name;
    int pos = position + 1;
    if (copy) {
        QString copyName;
        for (int n = 2; copyName.isEmpty() || book.indexOf(copyName) >= 0; ++n)
            copyName = QStringLiteral("%1 (%2)").arg(name).arg(n);
        return QStringLiteral("copysheet %1 %2 %3").arg(quoteWord(name), quoteWord(copyName)).arg(pos);
    }
    // Counted without the sheet that moves.
    if (pos - 1 > book.active())
        --pos;
    return QStringLiteral("movesheet %1 %2").arg(quoteWord(name)).arg(std::min(pos, book.sheetCount()));
}

MoveCopyChoice moveOrCopySheet(QWidget *parent, const QList<OpenBook> &books, int self)
{
    QDialog *d = makeDialog(parent, QStringLiteral("移动或复制工作表"), "moveCopyDialog");
    auto *layout = new QVBoxLayout(d);
    auto *bookLabel = new QLabel(QStringLiteral("将选定工作表移至\n工作簿(&T):"), d);
    layout->addWidget(bookLabel);
    auto *target = new QComboBox(d);
    bookLabel->setBuddy(target);
    target->setObjectName(QStringLiteral("book"));
    for (const OpenBook &b : books)
        target->addItem(b.name);
    target->addItem(QStringLiteral("(新工作簿)"));
    target->setCurrentIndex(self);
    layout->addWidget(target);
    auto *beforeLabel = new QLabel(QStringLiteral("下列选定工作表之前(&B):"), d);
    layout->addWidget(beforeLabel);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("before"));
    beforeLabel->setBuddy(list);
    layout->addWidget(list);
    // The chosen book's sheets; a new book has none to choose.
    auto showSheets = [list, &books](int index) {
        list->clear();
        if (index < books.size()) {
            const Workbook &book = *books[index].book;
            for (int i = 0; i < book.sheetCount(); ++i)
                list->addItem(book.sheet(i).name);
            list->addItem(QStringLiteral("(移至最后)"));
            list->setCurrentRow(0);
        }
    };
    showSheets(self);
    QObject::connect(target, &QComboBox::currentIndexChanged, d, showSheets);
    auto *copy = new QCheckBox(QStringLiteral("建立副本(&C)"), d);
    copy->setObjectName(QStringLiteral("copy"));
    layout->addWidget(copy);
    layout->addWidget(okCancel(d));
    MoveCopyChoice choice;
    if (d->exec() == QDialog::Accepted) {
        choice.chosen = true;
        choice.book = target->currentIndex() < books.size() ? target->currentIndex() : -1;
        choice.position = std::max(0, list->currentRow());
        choice.copy = copy->isChecked();
    }
    delete d;
    return choice;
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
