#include "Dialogs.h"
#include "DialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace velmora::formula;

namespace dialogs {

QString fillSeries(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("序列"), "seriesDialog");
    auto *layout = new QFormLayout(d);
    auto *start = new QLineEdit(QStringLiteral("1"), d);
    start->setObjectName(QStringLiteral("start"));
    auto *step = new QLineEdit(QStringLiteral("1"), d);
    step->setObjectName(QStringLiteral("step"));
    layout->addRow(QStringLiteral("序列产生在:"), new QLabel(range, d));
    layout->addRow(QStringLiteral("起始值:"), start);
    layout->addRow(QStringLiteral("步长值(S):"), step);
    layout->addRow(okCancel(d));
    QString result;
    if (d->exec() == QDialog::Accepted)
        result = QStringLiteral("series %1 %2 %3").arg(range, start->text().trimmed(), step->text().trimmed());
    delete d;
    return result;
}

} // namespace dialogs
