#include "ChartAddDialogs.h"

#include "ChartSeries.h"
#include "ChartTrend.h"
#include "DialogKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace velmora::formula;

namespace dialogs {

namespace {

// "=Sheet1!$D$1:$D$5" as the cells it names.
std::optional<Range> pickedRange(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'=')) text.remove(0, 1);
    if (const qsizetype bang = text.lastIndexOf(u'!'); bang >= 0) text = text.mid(bang + 1);
    return parseRange(text.remove(u'$'));
}

QString flag(const char *key, bool on) { return QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(on ? 1 : 0); }

} // namespace

std::optional<ChartAddition> chartPasteSpecial(QWidget *parent, const ChartAddition &offered)
{
    QDialog *d = makeDialog(parent, QStringLiteral("选择性粘贴"), "chartPasteSpecial");
    auto *grid = new QGridLayout(d);
    auto *addAs = new QGroupBox(QStringLiteral("添加单元格为"), d);
    auto *series = new QRadioButton(QStringLiteral("新系列(&N)"), addAs);
    series->setObjectName(QStringLiteral("newSeries"));
    auto *points = new QRadioButton(QStringLiteral("新建点(&P)"), addAs);
    points->setObjectName(QStringLiteral("newPoints"));
    auto *addLayout = new QVBoxLayout(addAs);
    addLayout->addWidget(series);
    addLayout->addWidget(points);
    auto *axis = new QGroupBox(QStringLiteral("数值(Y)轴在"), d);
    auto *rows = new QRadioButton(QStringLiteral("行(&R)"), axis);
    rows->setObjectName(QStringLiteral("byRows"));
    auto *columns = new QRadioButton(QStringLiteral("列(&C)"), axis);
    columns->setObjectName(QStringLiteral("byColumns"));
    auto *axisLayout = new QVBoxLayout(axis);
    axisLayout->addWidget(rows);
    axisLayout->addWidget(columns);
    auto *names = new QCheckBox(d);
    names->setObjectName(QStringLiteral("namesFirst"));
    auto *categories = new QCheckBox(d);
    categories->setObjectName(QStringLiteral("categoriesFirst"));
    auto *replace = new QCheckBox(QStringLiteral("替换现有类别(&E)"), d);
    replace->setObjectName(QStringLiteral("replaceCategories"));
    (offered.newSeries ? series : points)->setChecked(true);
    (offered.byColumns ? columns : rows)->setChecked(true);
    names->setChecked(offered.names);
    categories->setChecked(offered.categories);
    replace->setChecked(offered.replace);
    // The boxes name the first row or column as the values run across or down.
    auto relabel = [=] {
        const bool down = columns->isChecked();
        names->setText(down ? QStringLiteral("首行为系列名称(&S)") : QStringLiteral("首列为系列名称(&S)"));
        categories->setText(down ? QStringLiteral("首列中的类别(X标志)(&A)") : QStringLiteral("首行中的类别(X标志)(&A)"));
        replace->setEnabled(series->isChecked() && categories->isChecked());
    };
    relabel();
    QObject::connect(columns, &QRadioButton::toggled, d, relabel);
    QObject::connect(series, &QRadioButton::toggled, d, relabel);
    QObject::connect(categories, &QCheckBox::toggled, d, relabel);
    grid->addWidget(addAs, 0, 0);
    grid->addWidget(axis, 0, 1);
    grid->addWidget(names, 1, 0, 1, 2);
    grid->addWidget(categories, 2, 0, 1, 2);
    grid->addWidget(replace, 3, 0, 1, 2);
    grid->addWidget(okCancel(d), 4, 0, 1, 2);
    std::optional<ChartAddition> out;
    if (d->exec() == QDialog::Accepted) {
        ChartAddition how;
        how.newSeries = series->isChecked();
        how.byColumns = columns->isChecked();
        how.names = names->isChecked();
        how.categories = categories->isChecked();
        how.replace = replace->isEnabled() && replace->isChecked();
        out = how;
    }
    delete d;
    return out;
}

QString chartAddData(QWidget *parent, int index, const Chart &chart, const Sheet &cells, const PickSheet &pick)
{
    QDialog *d = makeDialog(parent, QStringLiteral("添加数据"), "chartAddData");
    auto *layout = new QVBoxLayout(d);
    auto *label = new QLabel(QStringLiteral("选定区域(&R):"), d);
    auto *picker = new RangePicker(QString(), RangePicker::Kind::Reference, d);
    picker->edit()->setObjectName(QStringLiteral("addDataRange"));
    picker->button()->setObjectName(QStringLiteral("pickAddDataRange"));
    label->setBuddy(picker->edit());
    layout->addWidget(label);
    layout->addWidget(picker);
    layout->addWidget(okCancel(d));
    d->resize(330, d->sizeHint().height());
    QString step;
    while (runWithPickers(d, pick) == QDialog::Accepted) {
        const auto added = pickedRange(picker->text());
        if (!added) {
            picker->edit()->selectAll();
            picker->edit()->setFocus();
            continue; // a reference that does not read keeps the dialog up
        }
        const ChartSources sources = chartSources(cells, chart);
        step = QStringLiteral("chartadd %1 %2").arg(index).arg(rangeName(*added));
        if (!obviousAddition(cells, sources, chart.series == QLatin1String("rows"), *added)) {
            const auto how = chartPasteSpecial(parent, guessedAddition(cells, *added));
            if (!how) {
                step.clear();
                break;
            }
            step += QStringLiteral(" as=%1 by=%2 ").arg(how->newSeries ? QStringLiteral("series") : QStringLiteral("points"),
                                                         how->byColumns ? QStringLiteral("cols") : QStringLiteral("rows"))
                + QStringList{flag("names", how->names), flag("categories", how->categories), flag("replace", how->replace)}.join(u' ');
        }
        break;
    }
    delete d;
    return step;
}

namespace {

// The picture on a type's button: a few points and the line the type fits through them.
QIcon trendIcon(const QString &type)
{
    QPixmap pix(56, 44);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(6, 4, 6, 40);
    p.drawLine(6, 40, 52, 40);
    auto curve = [&](double t) { // t in 0…1 → height 0…1
        if (type == QLatin1String("log")) return std::log(1 + 9 * t) / std::log(10.0);
        if (type == QLatin1String("poly")) return 1 - 3.6 * t * (1 - t);
        if (type == QLatin1String("power")) return std::pow(t, 1.6);
        if (type == QLatin1String("exp")) return (std::exp(2.5 * t) - 1) / (std::exp(2.5) - 1);
        if (type == QLatin1String("moving")) return 0.5 + 0.25 * std::sin(t * 12) * (t > 0.15 ? 1 : 0) + 0.3 * t - 0.15;
        return t;
    };
    QPainterPath path;
    for (int i = 0; i <= 20; ++i) {
        const QPointF pt(10 + 40 * i / 20.0, 36 - 28 * curve(i / 20.0));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    p.setPen(QPen(QColor("#000080"), 1.5));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#000080"));
    const double jitter[] = {0.08, -0.07, 0.05, -0.09, 0.06, -0.04};
    for (int i = 0; i < 6; ++i) {
        const double t = 0.05 + i * 0.18;
        p.drawRect(QRectF(10 + 40 * t - 1.5, 36 - 28 * (curve(t) + jitter[i]) - 1.5, 3, 3));
    }
    return QIcon(pix);
}

} // namespace

QString chartTrendline(QWidget *parent, int index, const Chart &chart, const ChartData &data, int series)
{
    Q_UNUSED(chart);
    QDialog *d = makeDialog(parent, QStringLiteral("添加趋势线"), "chartTrendline");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("trendTabs"));
    layout->addWidget(tabs);
    // 类型
    auto *typePage = new QWidget(tabs);
    auto *typeLayout = new QVBoxLayout(typePage);
    auto *typeBox = new QGroupBox(QStringLiteral("趋势预测/回归分析类型"), typePage);
    auto *typeGrid = new QGridLayout(typeBox);
    auto *types = new QButtonGroup(d);
    const QStringList keys{QStringLiteral("(&L)"), QStringLiteral("(&O)"), QStringLiteral("(&P)"), QStringLiteral("(&W)"),
                           QStringLiteral("(&X)"), QStringLiteral("(&M)")};
    int i = 0;
    for (const auto &[key, name] : trendTypes()) {
        auto *button = new QToolButton(typeBox);
        button->setObjectName(QStringLiteral("trend_") + key);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setIcon(trendIcon(key));
        button->setIconSize(QSize(56, 44));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setText(name + keys[i]);
        button->setFixedSize(92, 80);
        types->addButton(button, i);
        typeGrid->addWidget(button, i / 3 * 2, i % 3, Qt::AlignCenter);
        ++i;
    }
    types->button(0)->setChecked(true);
    auto *order = new QSpinBox(typeBox);
    order->setObjectName(QStringLiteral("trendOrder"));
    order->setRange(2, 6);
    auto *period = new QSpinBox(typeBox);
    period->setObjectName(QStringLiteral("trendPeriod"));
    period->setRange(2, std::max(2, int(data.categories.size()) - 1));
    // 阶数 under 多项式, 周期 under 移动平均.
    auto *orderRow = new QHBoxLayout;
    auto *orderLabel = new QLabel(QStringLiteral("阶数(&D):"), typeBox);
    orderLabel->setBuddy(order);
    orderRow->addWidget(orderLabel);
    orderRow->addWidget(order);
    typeGrid->addLayout(orderRow, 1, 2);
    auto *periodRow = new QHBoxLayout;
    auto *periodLabel = new QLabel(QStringLiteral("周期(&E):"), typeBox);
    periodLabel->setBuddy(period);
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(period);
    typeGrid->addLayout(periodRow, 3, 2);
    typeLayout->addWidget(typeBox);
    auto *seriesLabel = new QLabel(QStringLiteral("选择数据系列(&S):"), typePage);
    auto *seriesList = new QListWidget(typePage);
    seriesList->setObjectName(QStringLiteral("trendSeries"));
    seriesList->addItems(data.names);
    seriesList->setCurrentRow(std::clamp(series - 1, 0, std::max(0, int(data.names.size()) - 1)));
    seriesList->setFixedHeight(64);
    seriesLabel->setBuddy(seriesList);
    typeLayout->addWidget(seriesLabel);
    typeLayout->addWidget(seriesList);
    tabs->addTab(typePage, QStringLiteral("类型"));
    // 选项
    auto *optionPage = new QWidget(tabs);
    auto *optionLayout = new QVBoxLayout(optionPage);
    auto *nameBox = new QGroupBox(QStringLiteral("趋势线名称"), optionPage);
    auto *nameGrid = new QGridLayout(nameBox);
    auto *autoName = new QRadioButton(nameBox);
    autoName->setObjectName(QStringLiteral("trendAutoName"));
    auto *customName = new QRadioButton(QStringLiteral("自定义(&C):"), nameBox);
    customName->setObjectName(QStringLiteral("trendCustomName"));
    auto *name = new QLineEdit(nameBox);
    name->setObjectName(QStringLiteral("trendName"));
    autoName->setChecked(true);
    nameGrid->addWidget(autoName, 0, 0, 1, 2);
    nameGrid->addWidget(customName, 1, 0);
    nameGrid->addWidget(name, 1, 1);
    optionLayout->addWidget(nameBox);
    auto *forecast = new QGroupBox(QStringLiteral("趋势预测"), optionPage);
    auto *forecastGrid = new QGridLayout(forecast);
    auto unitSpin = [&](const char *objectName) {
        auto *spin = new QDoubleSpinBox(forecast);
        spin->setObjectName(QLatin1String(objectName));
        spin->setRange(0, 1e6);
        spin->setDecimals(2);
        return spin;
    };
    auto *forward = unitSpin("trendForward");
    auto *backward = unitSpin("trendBackward");
    auto addUnitRow = [&](const QString &text, QDoubleSpinBox *spin, int row) {
        auto *label = new QLabel(text, forecast);
        label->setBuddy(spin);
        forecastGrid->addWidget(label, row, 0);
        forecastGrid->addWidget(spin, row, 1);
        forecastGrid->addWidget(new QLabel(QStringLiteral("单位"), forecast), row, 2);
    };
    addUnitRow(QStringLiteral("前推(&F):"), forward, 0);
    addUnitRow(QStringLiteral("倒推(&B):"), backward, 1);
    optionLayout->addWidget(forecast);
    auto *interceptRow = new QHBoxLayout;
    auto *setIntercept = new QCheckBox(QStringLiteral("设置截距(&S) ="), optionPage);
    setIntercept->setObjectName(QStringLiteral("trendSetIntercept"));
    auto *intercept = new QLineEdit(QStringLiteral("0"), optionPage);
    intercept->setObjectName(QStringLiteral("trendIntercept"));
    intercept->setMaximumWidth(80);
    interceptRow->addWidget(setIntercept);
    interceptRow->addWidget(intercept);
    interceptRow->addStretch();
    optionLayout->addLayout(interceptRow);
    auto *equation = new QCheckBox(QStringLiteral("显示公式(&E)"), optionPage);
    equation->setObjectName(QStringLiteral("trendEquation"));
    auto *rsquared = new QCheckBox(QStringLiteral("显示 R 平方值(&R)"), optionPage);
    rsquared->setObjectName(QStringLiteral("trendRSquared"));
    optionLayout->addWidget(equation);
    optionLayout->addWidget(rsquared);
    optionLayout->addStretch();
    tabs->addTab(optionPage, QStringLiteral("选项"));
    pageKeys(tabs);
    layout->addWidget(okCancel(d));

    auto typeKey = [types] { return trendTypes()[size_t(std::max(0, types->checkedId()))].first; };
    // What each type allows: 阶数/周期 beside its button, 截距, 预测, 公式 and R² as the type takes them;
    // 乘方 and 指数 only over positive values.
    auto update = [=] {
        const QString type = typeKey();
        const int s = seriesList->currentRow();
        const std::vector<double> ys = s >= 0 && s < int(data.values.size()) ? data.values[size_t(s)] : std::vector<double>{};
        const bool positive = std::all_of(ys.begin(), ys.end(), [](double v) { return v > 0; });
        types->button(3)->setEnabled(positive);
        types->button(4)->setEnabled(positive);
        order->setEnabled(type == QLatin1String("poly"));
        orderLabel->setEnabled(type == QLatin1String("poly"));
        period->setEnabled(type == QLatin1String("moving"));
        periodLabel->setEnabled(type == QLatin1String("moving"));
        const bool fitted = type != QLatin1String("moving");
        forecast->setEnabled(fitted);
        setIntercept->setEnabled(trendTakesIntercept(type));
        intercept->setEnabled(trendTakesIntercept(type) && setIntercept->isChecked());
        equation->setEnabled(fitted);
        rsquared->setEnabled(fitted);
        name->setEnabled(customName->isChecked());
        Trendline line;
        line.type = type;
        line.order = type == QLatin1String("poly") ? order->value() : period->value();
        autoName->setText(QStringLiteral("自动设置(&A): ") + trendlineName(line, data.names.value(s)));
    };
    update();
    QObject::connect(types, &QButtonGroup::idClicked, d, update);
    QObject::connect(seriesList, &QListWidget::currentRowChanged, d, [=] {
        update();
        if (!types->checkedButton()->isEnabled()) types->button(0)->setChecked(true), update();
    });
    QObject::connect(order, &QSpinBox::valueChanged, d, update);
    QObject::connect(period, &QSpinBox::valueChanged, d, update);
    QObject::connect(setIntercept, &QCheckBox::toggled, d, update);
    QObject::connect(customName, &QRadioButton::toggled, d, update);

    QString step;
    if (d->exec() == QDialog::Accepted && seriesList->currentRow() >= 0) {
        const QString type = typeKey();
        QStringList words{QStringLiteral("trendline"), QString::number(index), QString::number(seriesList->currentRow() + 1), type};
        if (type == QLatin1String("poly")) words << QStringLiteral("order=%1").arg(order->value());
        if (type == QLatin1String("moving")) words << QStringLiteral("period=%1").arg(period->value());
        if (customName->isChecked() && !name->text().trimmed().isEmpty()) words << quoteWord(QStringLiteral("name=") + name->text().trimmed());
        if (type != QLatin1String("moving")) {
            if (forward->value() > 0) words << QStringLiteral("forward=") + QString::number(forward->value());
            if (backward->value() > 0) words << QStringLiteral("backward=") + QString::number(backward->value());
            if (equation->isChecked()) words << QStringLiteral("equation=1");
            if (rsquared->isChecked()) words << QStringLiteral("rsquared=1");
        }
        if (setIntercept->isEnabled() && setIntercept->isChecked()) words << QStringLiteral("intercept=") + intercept->text().trimmed();
        step = words.join(u' ');
    }
    delete d;
    return step;
}

} // namespace dialogs
