#include "Dialogs.h"
#include "DialogKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString conditionalFormat(QWidget *parent, const QString &range)
{
    QDialog *d = makeDialog(parent, QStringLiteral("条件格式"), "conditionDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("条件 1(1)"), d);
    auto *gl = new QHBoxLayout(group);
    gl->addWidget(new QLabel(QStringLiteral("单元格数值"), group));
    auto *op = new QComboBox(group);
    op->setObjectName(QStringLiteral("operator"));
    const std::pair<const char *, const char *> ops[] = {{"大于", ">"}, {"小于", "<"}, {"等于", "="}, {"大于或等于", ">="},
                                                         {"小于或等于", "<="}, {"不等于", "<>"}};
    for (const auto &[label, sign] : ops)
        op->addItem(QString::fromUtf8(label), QString::fromLatin1(sign));
    auto *value = new QLineEdit(group);
    value->setObjectName(QStringLiteral("value"));
    gl->addWidget(op);
    gl->addWidget(value, 1);
    layout->addWidget(group);
    auto *fl = new QFormLayout;
    auto *colour = colourBox(d, QString(), "fontColour");
    auto *fill = colourBox(d, QString(), "fillColour");
    auto *bold = new QCheckBox(QStringLiteral("加粗(&B)"), d);
    bold->setObjectName(QStringLiteral("bold"));
    fl->addRow(QStringLiteral("字体颜色(C):"), colour);
    fl->addRow(QStringLiteral("图案颜色(P):"), fill);
    fl->addRow(bold);
    layout->addLayout(fl);
    layout->addWidget(okCancel(d));
    op->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && !value->text().trimmed().isEmpty()) {
        step = QStringLiteral("condformat %1 %2 %3").arg(range, op->currentData().toString(), quoteWord(value->text().trimmed()));
        if (!colour->currentData().toString().isEmpty())
            step += QStringLiteral(" color=") + colour->currentData().toString();
        if (!fill->currentData().toString().isEmpty())
            step += QStringLiteral(" fill=") + fill->currentData().toString();
        if (bold->isChecked())
            step += QStringLiteral(" bold=1");
    }
    delete d;
    return step;
}

} // namespace dialogs
