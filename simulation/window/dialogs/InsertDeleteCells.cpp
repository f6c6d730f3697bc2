#include "Dialogs.h"
#include "DialogKit.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace dialogs {

namespace {

// A choice among four, as Excel's small 插入 and 删除 dialogs ask it: the
// answer's word for the chosen one, or empty when cancelled.
QString askShift(QWidget *parent, const QString &title, const char *name,
                 const std::array<std::pair<const char *, const char *>, 4> &choices, int preset)
{
    QDialog *d = makeDialog(parent, title, name);
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(title, d);
    auto *gl = new QVBoxLayout(group);
    auto *buttons = new QButtonGroup(d);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(choices[i].first), group);
        b->setObjectName(QLatin1String(choices[i].second));
        buttons->addButton(b, i);
        gl->addWidget(b);
    }
    buttons->button(preset)->setChecked(true);
    buttons->button(preset)->setFocus();
    layout->addWidget(group);
    layout->addWidget(okCancel(d));
    d->setFixedWidth(200);
    QString chosen;
    if (d->exec() == QDialog::Accepted)
        chosen = QLatin1String(choices[buttons->checkedId()].second);
    delete d;
    return chosen;
}

} // namespace

QString insertCells(QWidget *parent)
{
    return askShift(parent, QStringLiteral("插入"), "insertCellsDialog",
                    {{{"活动单元格右移(&I)", "right"}, {"活动单元格下移(&D)", "down"}, {"整行(&R)", "row"}, {"整列(&C)", "column"}}}, 1);
}

QString deleteCells(QWidget *parent)
{
    return askShift(parent, QStringLiteral("删除"), "deleteCellsDialog",
                    {{{"右侧单元格左移(&L)", "left"}, {"下方单元格上移(&U)", "up"}, {"整行(&R)", "row"}, {"整列(&C)", "column"}}}, 1);
}

} // namespace dialogs
