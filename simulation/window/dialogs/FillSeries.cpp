#include "Dialogs.h"
#include "DialogKit.h"

#include "Input.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

QGroupBox *choices(QWidget *parent, const QString &title, const QList<std::pair<QString, QString>> &items, QButtonGroup *group)
{
    auto *box = new QGroupBox(title, parent);
    auto *l = new QVBoxLayout(box);
    int id = 0;
    for (const auto &[text, name] : items) {
        auto *b = new QRadioButton(text, box);
        b->setObjectName(name);
        group->addButton(b, id++);
        l->addWidget(b);
    }
    l->addStretch(1);
    return box;
}

} // namespace

QString fillSeries(QWidget *parent, const QString &range, bool startsWithDate)
{
    QDialog *d = makeDialog(parent, QStringLiteral("序列"), "seriesDialog");
    const auto r = parseRange(range);
    auto *in = new QButtonGroup(d);
    auto *type = new QButtonGroup(d);
    auto *unit = new QButtonGroup(d);
    QGroupBox *inBox = choices(d, QStringLiteral("序列产生在"), {{QStringLiteral("行(&R)"), QStringLiteral("rows")},
                                                                 {QStringLiteral("列(&C)"), QStringLiteral("cols")}}, in);
    QGroupBox *typeBox = choices(d, QStringLiteral("类型"), {{QStringLiteral("等差序列(&L)"), QStringLiteral("linear")},
                                                              {QStringLiteral("等比序列(&G)"), QStringLiteral("growth")},
                                                              {QStringLiteral("日期(&D)"), QStringLiteral("date")},
                                                              {QStringLiteral("自动填充(&F)"), QStringLiteral("auto")}}, type);
    QGroupBox *unitBox = choices(d, QStringLiteral("日期单位"), {{QStringLiteral("日(&A)"), QStringLiteral("day")},
                                                                  {QStringLiteral("工作日(&W)"), QStringLiteral("weekday")},
                                                                  {QStringLiteral("月(&M)"), QStringLiteral("month")},
                                                                  {QStringLiteral("年(&Y)"), QStringLiteral("year")}}, unit);
    // A row-shaped selection goes along its rows; a date at its start makes it a date series.
    in->button(r && r->columns() > r->rows() ? 0 : 1)->setChecked(true);
    type->button(startsWithDate ? 2 : 0)->setChecked(true);
    unit->button(0)->setChecked(true);
    auto *trend = new QCheckBox(QStringLiteral("预测趋势(&T)"), d);
    trend->setObjectName(QStringLiteral("trend"));
    auto *step = new QLineEdit(QStringLiteral("1"), d);
    step->setObjectName(QStringLiteral("step"));
    auto *stop = new QLineEdit(d);
    stop->setObjectName(QStringLiteral("stop"));
    auto *stepLabel = new QLabel(QStringLiteral("步长值(&S):"), d);
    stepLabel->setBuddy(step);
    auto *stopLabel = new QLabel(QStringLiteral("终止值(&O):"), d);
    stopLabel->setBuddy(stop);

    auto *grid = new QGridLayout(d);
    grid->addWidget(inBox, 0, 0);
    grid->addWidget(typeBox, 0, 1);
    grid->addWidget(unitBox, 0, 2);
    grid->addWidget(trend, 1, 0);
    grid->addWidget(stepLabel, 2, 0);
    grid->addWidget(step, 2, 1);
    grid->addWidget(stopLabel, 2, 2);
    grid->addWidget(stop, 2, 3);
    grid->addWidget(okCancel(d), 3, 0, 1, 4);

    // 日期单位 only for dates; 预测趋势 only for the two progressions, and it takes no step.
    auto update = [=] {
        const int t = type->checkedId();
        unitBox->setEnabled(t == 2);
        trend->setEnabled(t == 0 || t == 1);
        step->setEnabled(!(trend->isChecked() && trend->isEnabled()) && t != 3);
        stop->setEnabled(t != 3);
    };
    QObject::connect(type, &QButtonGroup::idClicked, d, update);
    QObject::connect(trend, &QCheckBox::toggled, d, update);
    update();

    static const char *const types[] = {"linear", "growth", "date", "auto"};
    static const char *const units[] = {"day", "weekday", "month", "year"};
    QString result;
    if (d->exec() == QDialog::Accepted) {
        const int t = type->checkedId();
        QStringList words{QStringLiteral("series"), range, in->checkedId() == 0 ? QStringLiteral("rows") : QStringLiteral("cols"),
                          QStringLiteral("type=") + QLatin1String(types[t])};
        if (step->isEnabled())
            words << QStringLiteral("step=") + step->text().trimmed();
        if (stop->isEnabled() && !stop->text().trimmed().isEmpty())
            words << quoteWord(QStringLiteral("stop=") + stop->text().trimmed());
        if (t == 2)
            words << QStringLiteral("unit=") + QLatin1String(units[unit->checkedId()]);
        if (trend->isEnabled() && trend->isChecked())
            words << QStringLiteral("trend=1");
        result = words.join(u' ');
    }
    delete d;
    return result;
}

} // namespace dialogs

namespace dialogs {

QString fillAcrossSheets(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("填充成组工作表"), "fillSheetsDialog");
    auto *group = new QButtonGroup(d);
    QGroupBox *box = choices(d, QStringLiteral("填充"), {{QStringLiteral("全部(&A)"), QStringLiteral("all")},
                                                         {QStringLiteral("内容(&C)"), QStringLiteral("contents")},
                                                         {QStringLiteral("格式(&T)"), QStringLiteral("formats")}}, group);
    group->button(0)->setChecked(true);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(box);
    layout->addWidget(okCancel(d));
    QString how;
    if (d->exec() == QDialog::Accepted)
        how = group->checkedButton()->objectName();
    delete d;
    return how;
}

} // namespace dialogs
