#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

using namespace velmora::formula;

namespace dialogs {

int askNumber(QWidget *parent, const QString &title, const QString &label, int value, int minimum, int maximum)
{
    QDialog *d = makeDialog(parent, title, "numberDialog");
    auto *spin = new QSpinBox(d);
    spin->setObjectName(QStringLiteral("value"));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    auto *layout = new QFormLayout(d);
    layout->addRow(label, spin);
    layout->addRow(okCancel(d));
    spin->selectAll();
    const int result = d->exec() == QDialog::Accepted ? spin->value() : 0;
    delete d;
    return result;
}

QString askText(QWidget *parent, const QString &title, const QString &label, const QString &value)
{
    QDialog *d = makeDialog(parent, title, "textDialog");
    auto *edit = new QLineEdit(value, d);
    edit->setObjectName(QStringLiteral("value"));
    edit->selectAll();
    auto *layout = new QFormLayout(d);
    layout->addRow(label, edit);
    layout->addRow(okCancel(d));
    d->resize(300, d->sizeHint().height());
    const QString result = d->exec() == QDialog::Accepted ? edit->text() : QString();
    delete d;
    return result;
}

} // namespace dialogs
