#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString findReplace(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("查找和替换"), "replaceDialog");
    auto *tabs = new QTabWidget(d);
    pageKeys(tabs);
    auto *page = new QWidget;
    auto *fl = new QFormLayout(page);
    auto *find = new QLineEdit(page);
    find->setObjectName(QStringLiteral("find"));
    auto *replace = new QLineEdit(page);
    replace->setObjectName(QStringLiteral("replace"));
    fl->addRow(QStringLiteral("查找内容(N):"), find);
    fl->addRow(QStringLiteral("替换为(E):"), replace);
    tabs->addTab(new QWidget, QStringLiteral("查找(D)"));
    tabs->addTab(page, QStringLiteral("替换(P)"));
    tabs->setCurrentIndex(1);
    auto *box = new QDialogButtonBox(d);
    auto *all = box->addButton(QStringLiteral("全部替换(&A)"), QDialogButtonBox::AcceptRole);
    all->setObjectName(QStringLiteral("replaceAll"));
    box->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(tabs);
    layout->addWidget(box);
    find->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && !find->text().isEmpty())
        step = QStringLiteral("replace %1 %2").arg(quoteWord(find->text()), quoteWord(replace->text()));
    delete d;
    return step;
}

} // namespace dialogs
