#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString pasteSpecial(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("选择性粘贴"), "pasteSpecialDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("粘贴"), d);
    auto *gl = new QVBoxLayout(group);
    auto *all = new QRadioButton(QStringLiteral("全部(&A)"), group);
    all->setObjectName(QStringLiteral("all"));
    auto *values = new QRadioButton(QStringLiteral("数值(&V)"), group);
    values->setObjectName(QStringLiteral("values"));
    auto *formats = new QRadioButton(QStringLiteral("格式(&T)"), group);
    formats->setObjectName(QStringLiteral("formats"));
    all->setChecked(true);
    gl->addWidget(all);
    gl->addWidget(values);
    gl->addWidget(formats);
    layout->addWidget(group);
    auto *transpose = new QCheckBox(QStringLiteral("转置(&E)"), d);
    transpose->setObjectName(QStringLiteral("transpose"));
    layout->addWidget(transpose);
    layout->addWidget(okCancel(d));
    QString how;
    if (d->exec() == QDialog::Accepted)
        how = transpose->isChecked() ? QStringLiteral("transpose") : values->isChecked() ? QStringLiteral("values")
            : formats->isChecked() ? QStringLiteral("formats") : QStringLiteral("all");
    delete d;
    return how;
}

} // namespace dialogs
