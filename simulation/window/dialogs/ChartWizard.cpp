#include "ChartDialogs.h"
#include "ChartPages.h"
#include "ChartSourceTabs.h"
#include "ChartView.h"
#include "DialogKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace velmora::formula;

namespace dialogs {

namespace {

QIcon sampleIcon(const QString &type, const QString &subtype, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    ChartView::drawSample(p, QRect(QPoint(0, 0), size), type, subtype);
    return QIcon(pm);
}

// 自定义类型's 内部 list, each drawn as the standard type it is closest to.
struct CustomType {
    const char *name;
    const char *type;
    const char *subtype;
};
const CustomType kCustom[] = {
    {"彩色堆积图", "column", "stacked"}, {"彩色折线图", "line", "markers"}, {"带深度的柱形图", "column", "3d"},
    {"对数图", "line", "markers"},       {"分裂的条形图", "bar", "stacked"},  {"管状图", "bar", ""},
    {"黑白饼图", "pie", ""},             {"黑白面积图", "area", ""},           {"黑白柱形图", "column", ""},
    {"蓝色饼图", "pie", "3d"},           {"两轴线-柱图", "column", ""},        {"平滑直线图", "scatter", "smooth-markers"},
    {"线-柱图", "column", ""},           {"悬浮的条形图", "bar", "stacked"},   {"圆锥图", "cone", ""},
    {"柱状-面积图", "area", ""},
};

QString quoted(const QString &key, const QString &value)
{
    return quoteWord(key + u'=' + value);
}

} // namespace

ChartPreview::ChartPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartPreview"));
    setMinimumSize(200, 150);
}

void ChartPreview::setChart(const Chart &chart, const ChartData &data)
{
    m_chart = chart;
    m_data = data;
    update();
}

void ChartPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintChart(p, rect(), m_data, m_chart);
}

ChartTypePage::ChartTypePage(const Chart &chart, const ChartData &data, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("chartTypeTabs"));
    outer->addWidget(m_tabs);

    auto *standard = new QWidget;
    auto *grid = new QGridLayout(standard);
    grid->addWidget(new QLabel(QStringLiteral("图表类型(C):"), standard), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("子图表类型(T):"), standard), 0, 1);
    m_types = new QListWidget(standard);
    m_types->setObjectName(QStringLiteral("chartType"));
    m_types->setIconSize(QSize(16, 16));
    for (const ChartKind &kind : chartKinds()) {
        auto *item = new QListWidgetItem(sampleIcon(kind.key, kind.subtypes.front().key, QSize(16, 16)), kind.name, m_types);
        item->setData(Qt::UserRole, kind.key);
        if (kind.key == chart.type)
            m_types->setCurrentItem(item);
    }
    if (!m_types->currentItem())
        m_types->setCurrentRow(0);
    m_types->setFixedWidth(130);
    grid->addWidget(m_types, 1, 0, 2, 1);
    m_subtypes = new QListWidget(standard);
    m_subtypes->setObjectName(QStringLiteral("chartSubtype"));
    m_subtypes->setViewMode(QListView::IconMode);
    m_subtypes->setIconSize(QSize(64, 48));
    m_subtypes->setGridSize(QSize(76, 58));
    m_subtypes->setMovement(QListView::Static);
    m_subtypes->setResizeMode(QListView::Adjust);
    m_subtypes->setFlow(QListView::LeftToRight);
    m_subtypes->setWrapping(true);
    m_subtypes->setFixedWidth(3 * 76 + 8);
    m_preview = new ChartPreview(standard);
    m_preview->hide();
    grid->addWidget(m_subtypes, 1, 1);
    grid->addWidget(m_preview, 1, 1);
    m_description = new QLabel(standard);
    m_description->setObjectName(QStringLiteral("subtypeDescription"));
    m_description->setWordWrap(true);
    m_description->setFrameShape(QFrame::StyledPanel);
    m_description->setMinimumHeight(40);
    grid->addWidget(m_description, 2, 1);
    m_sample = new QPushButton(QStringLiteral("按下不放可查看示例(&V)"), standard);
    m_sample->setObjectName(QStringLiteral("showSample"));
    grid->addWidget(m_sample, 3, 1);
    m_tabs->addTab(standard, QStringLiteral("标准类型"));

    auto *custom = new QWidget;
    auto *cl = new QGridLayout(custom);
    cl->addWidget(new QLabel(QStringLiteral("图表类型(C):"), custom), 0, 0);
    m_custom = new QListWidget(custom);
    m_custom->setObjectName(QStringLiteral("customTypes"));
    for (const CustomType &c : kCustom) {
        auto *item = new QListWidgetItem(QString::fromUtf8(c.name), m_custom);
        item->setData(Qt::UserRole, QString::fromLatin1(c.type));
        item->setData(Qt::UserRole + 1, QString::fromLatin1(c.subtype));
    }
    cl->addWidget(m_custom, 1, 0);
    auto *customPreview = new ChartPreview(custom);
    cl->addWidget(customPreview, 1, 1);
    auto *from = new QGroupBox(QStringLiteral("选自"), custom);
    auto *fl = new QHBoxLayout(from);
    auto *user = new QRadioButton(QStringLiteral("用户自定义(&U)"), from);
    auto *builtIn = new QRadioButton(QStringLiteral("内部(&B)"), from);
    builtIn->setChecked(true);
    user->setEnabled(false);
    fl->addWidget(user);
    fl->addWidget(builtIn);
    cl->addWidget(from, 2, 0, 1, 2);
    m_tabs->addTab(custom, QStringLiteral("自定义类型"));

    connect(m_types, &QListWidget::currentRowChanged, this, [this] {
        fillSubtypes(QString());
        emit changed();
    });
    connect(m_subtypes, &QListWidget::currentRowChanged, this, [this] {
        const ChartSubtype *s = chartSubtype(type(), subtype());
        m_description->setText(s ? s->description : QString());
        emit changed();
    });
    connect(m_custom, &QListWidget::currentRowChanged, this, [this, customPreview, chart, data] {
        Chart c = chart;
        c.type = m_custom->currentItem()->data(Qt::UserRole).toString();
        c.subtype = m_custom->currentItem()->data(Qt::UserRole + 1).toString();
        customPreview->setChart(c, data);
        emit changed();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { emit changed(); });
    // Held down, the subtypes give way to the candidate's own data drawn so.
    connect(m_sample, &QPushButton::pressed, this, [this, chart, data] {
        Chart c = chart;
        c.type = type();
        c.subtype = subtype();
        m_preview->setChart(c, data);
        m_subtypes->hide();
        m_preview->show();
        m_description->setText(QStringLiteral("示例"));
    });
    connect(m_sample, &QPushButton::released, this, [this] {
        m_preview->hide();
        m_subtypes->show();
        const ChartSubtype *s = chartSubtype(type(), subtype());
        m_description->setText(s ? s->description : QString());
    });
    fillSubtypes(chart.subtype);
    m_types->setFocus();
}

void ChartTypePage::fillSubtypes(const QString &select)
{
    const QSignalBlocker block(m_subtypes);
    m_subtypes->clear();
    const ChartKind *kind = chartKind(type());
    if (!kind)
        return;
    for (const ChartSubtype &s : kind->subtypes) {
        auto *item = new QListWidgetItem(sampleIcon(kind->key, s.key, QSize(64, 48)), QString(), m_subtypes);
        item->setData(Qt::UserRole, s.key);
        item->setToolTip(s.name);
        item->setData(Qt::AccessibleTextRole, s.name);
        if (s.key == select)
            m_subtypes->setCurrentItem(item);
    }
    if (!m_subtypes->currentItem())
        m_subtypes->setCurrentRow(0);
    const ChartSubtype *s = chartSubtype(type(), subtype());
    m_description->setText(s ? s->description : QString());
}

QString ChartTypePage::type() const
{
    if (m_tabs->currentIndex() == 1 && m_custom->currentItem())
        return m_custom->currentItem()->data(Qt::UserRole).toString();
    return m_types->currentItem() ? m_types->currentItem()->data(Qt::UserRole).toString() : QStringLiteral("column");
}

QString ChartTypePage::subtype() const
{
    if (m_tabs->currentIndex() == 1 && m_custom->currentItem())
        return m_custom->currentItem()->data(Qt::UserRole + 1).toString();
    return m_subtypes->currentItem() ? m_subtypes->currentItem()->data(Qt::UserRole).toString() : QString();
}

ChartOptionsPage::ChartOptionsPage(const Chart &chart, const ChartData &data, QWidget *parent)
    : QWidget(parent), m_base(chart), m_data(data)
{
    auto *outer = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("chartOptionTabs"));
    m_tabs->setUsesScrollButtons(false); // all six tabs in sight, as the dialog shows them
    outer->addWidget(m_tabs, 1);
    m_preview = new ChartPreview(this);
    outer->addWidget(m_preview, 1);

    auto *titles = new QWidget;
    auto *tl = new QFormLayout(titles);
    m_title = new QLineEdit(chart.title, titles);
    m_title->setObjectName(QStringLiteral("chartTitle"));
    m_xtitle = new QLineEdit(chart.option(QStringLiteral("xtitle")), titles);
    m_xtitle->setObjectName(QStringLiteral("xTitle"));
    m_ytitle = new QLineEdit(chart.option(QStringLiteral("ytitle")), titles);
    m_ytitle->setObjectName(QStringLiteral("yTitle"));
    auto *x2 = new QLineEdit(titles);
    auto *y2 = new QLineEdit(titles);
    x2->setEnabled(false);
    y2->setEnabled(false);
    auto label = [](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), buddy->parentWidget());
        l->setBuddy(buddy);
        return l;
    };
    tl->addRow(label("图表标题(&T):", m_title), m_title);
    tl->addRow(label("分类(X)轴(&C):", m_xtitle), m_xtitle);
    tl->addRow(label("数值(Y)轴(&V):", m_ytitle), m_ytitle);
    tl->addRow(new QLabel(QStringLiteral("次分类(X)轴(X):"), titles), x2);
    tl->addRow(new QLabel(QStringLiteral("次数值(Y)轴(Y):"), titles), y2);
    m_tabs->addTab(titles, QStringLiteral("标题"));

    auto *axes = new QWidget;
    auto *al = new QVBoxLayout(axes);
    auto *primary = new QGroupBox(QStringLiteral("主坐标轴"), axes);
    auto *pl = new QVBoxLayout(primary);
    m_xaxis = new QCheckBox(QStringLiteral("分类(X)轴(&C)"), primary);
    m_xaxis->setObjectName(QStringLiteral("xAxis"));
    m_xaxis->setChecked(chart.option(QStringLiteral("xaxis")) == QLatin1String("1"));
    auto *kinds = new QHBoxLayout;
    auto *automatic = new QRadioButton(QStringLiteral("自动(&A)"), primary);
    automatic->setChecked(true);
    kinds->addSpacing(18);
    kinds->addWidget(automatic);
    kinds->addWidget(new QRadioButton(QStringLiteral("分类(&G)"), primary));
    kinds->addWidget(new QRadioButton(QStringLiteral("时间刻度(&M)"), primary));
    m_yaxis = new QCheckBox(QStringLiteral("数值(Y)轴(&V)"), primary);
    m_yaxis->setObjectName(QStringLiteral("yAxis"));
    m_yaxis->setChecked(chart.option(QStringLiteral("yaxis")) == QLatin1String("1"));
    pl->addWidget(m_xaxis);
    pl->addLayout(kinds);
    pl->addWidget(m_yaxis);
    al->addWidget(primary);
    al->addStretch();
    m_tabs->addTab(axes, QStringLiteral("坐标轴"));

    auto *grids = new QWidget;
    auto *gl = new QVBoxLayout(grids);
    auto gridBox = [&](const char *title, const char *key, QCheckBox *&major, QCheckBox *&minor, const char *majorText, const char *minorText) {
        auto *box = new QGroupBox(QString::fromUtf8(title), grids);
        auto *l = new QVBoxLayout(box);
        const QString v = chart.option(QLatin1String(key));
        major = new QCheckBox(QString::fromUtf8(majorText), box);
        minor = new QCheckBox(QString::fromUtf8(minorText), box);
        major->setObjectName(QStringLiteral("%1Major").arg(QLatin1String(key)));
        minor->setObjectName(QStringLiteral("%1Minor").arg(QLatin1String(key)));
        major->setChecked(v == QLatin1String("major") || v == QLatin1String("both"));
        minor->setChecked(v == QLatin1String("minor") || v == QLatin1String("both"));
        l->addWidget(major);
        l->addWidget(minor);
        gl->addWidget(box);
    };
    gridBox("分类(X)轴", "xgrid", m_xmajor, m_xminor, "主要网格线(&M)", "次要网格线(&I)");
    gridBox("数值(Y)轴", "ygrid", m_ymajor, m_yminor, "主要网格线(&A)", "次要网格线(&N)");
    gl->addStretch();
    m_tabs->addTab(grids, QStringLiteral("网格线"));

    auto *legend = new QWidget;
    auto *ll = new QVBoxLayout(legend);
    m_legend = new QCheckBox(QStringLiteral("显示图例(&S)"), legend);
    m_legend->setObjectName(QStringLiteral("legend"));
    m_legend->setChecked(chart.legend);
    ll->addWidget(m_legend);
    auto *place = new QGroupBox(QStringLiteral("位置"), legend);
    auto *plc = new QVBoxLayout(place);
    const std::pair<const char *, const char *> places[] = {{"bottom", "底部(&B)"}, {"corner", "右上角(&O)"}, {"top", "靠上(&T)"},
                                                            {"right", "靠右(&R)"}, {"left", "靠左(&L)"}};
    for (const auto &[key, text] : places) {
        auto *r = new QRadioButton(QString::fromUtf8(text), place);
        r->setObjectName(QStringLiteral("legend-%1").arg(QLatin1String(key)));
        r->setChecked(chart.option(QStringLiteral("legendpos")) == QLatin1String(key));
        plc->addWidget(r);
        m_places[QString::fromLatin1(key)] = r;
    }
    connect(m_legend, &QCheckBox::toggled, place, &QWidget::setEnabled);
    place->setEnabled(chart.legend);
    ll->addWidget(place);
    ll->addStretch();
    m_tabs->addTab(legend, QStringLiteral("图例"));

    auto *labels = new QWidget;
    auto *lbl = new QVBoxLayout(labels);
    auto *contains = new QGroupBox(QStringLiteral("数据标签包括"), labels);
    auto *cl = new QVBoxLayout(contains);
    const QStringList shown = chart.option(QStringLiteral("labels")).split(u',', Qt::SkipEmptyParts);
    const std::pair<const char *, const char *> kinds2[] = {{"series", "系列名称(&A)"}, {"category", "类别名称(&G)"}, {"value", "值(&V)"},
                                                            {"percent", "百分比(&P)"}};
    for (const auto &[key, text] : kinds2) {
        auto *c = new QCheckBox(QString::fromUtf8(text), contains);
        c->setObjectName(QStringLiteral("label-%1").arg(QLatin1String(key)));
        c->setChecked(shown.contains(QLatin1String(key)));
        cl->addWidget(c);
        m_labels[QString::fromLatin1(key)] = c;
    }
    auto *bubble = new QCheckBox(QStringLiteral("气泡尺寸(&B)"), contains);
    bubble->setEnabled(false);
    cl->addWidget(bubble);
    lbl->addWidget(contains);
    auto *sepRow = new QHBoxLayout;
    m_separator = new QComboBox(labels);
    m_separator->setObjectName(QStringLiteral("labelSeparator"));
    const std::pair<const char *, const char *> seps[] = {{",", "comma"}, {";", "semicolon"}, {".", "period"},
                                                          {"(新行)", "newline"}, {"(空格)", "space"}};
    for (const auto &[text, key] : seps) {
        m_separator->addItem(QString::fromUtf8(text), QString::fromLatin1(key));
        if (chart.option(QStringLiteral("labelsep")) == QLatin1String(key))
            m_separator->setCurrentIndex(m_separator->count() - 1);
    }
    auto *sepLabel = new QLabel(QStringLiteral("分隔符(&E):"), labels);
    sepLabel->setBuddy(m_separator);
    sepRow->addWidget(sepLabel);
    sepRow->addWidget(m_separator);
    auto *key = new QCheckBox(QStringLiteral("图例项标示(&L)"), labels);
    key->setObjectName(QStringLiteral("label-key"));
    key->setChecked(shown.contains(QLatin1String("key")));
    m_labels[QStringLiteral("key")] = key;
    lbl->addWidget(key);
    lbl->addLayout(sepRow);
    lbl->addStretch();
    m_tabs->addTab(labels, QStringLiteral("数据标志"));

    auto *table = new QWidget;
    auto *tbl = new QVBoxLayout(table);
    m_table = new QCheckBox(QStringLiteral("显示数据表(&D)"), table);
    m_table->setObjectName(QStringLiteral("dataTable"));
    m_table->setChecked(chart.option(QStringLiteral("datatable")) == QLatin1String("1"));
    m_tableKeys = new QCheckBox(QStringLiteral("显示图例项标示(&K)"), table);
    m_tableKeys->setObjectName(QStringLiteral("dataTableKeys"));
    m_tableKeys->setChecked(chart.option(QStringLiteral("datatablekeys")) == QLatin1String("1"));
    m_tableKeys->setEnabled(m_table->isChecked());
    connect(m_table, &QCheckBox::toggled, m_tableKeys, &QWidget::setEnabled);
    tbl->addWidget(m_table);
    tbl->addWidget(m_tableKeys);
    tbl->addStretch();
    m_tabs->addTab(table, QStringLiteral("数据表"));

    for (QLineEdit *e : {m_title, m_xtitle, m_ytitle})
        connect(e, &QLineEdit::textChanged, this, &ChartOptionsPage::update);
    for (QCheckBox *c : findChildren<QCheckBox *>())
        connect(c, &QCheckBox::toggled, this, &ChartOptionsPage::update);
    for (QRadioButton *r : findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, &ChartOptionsPage::update);
    connect(m_separator, &QComboBox::currentIndexChanged, this, &ChartOptionsPage::update);
    setType(chart.type, chart.subtype);
}

void ChartOptionsPage::setType(const QString &type, const QString &subtype)
{
    m_base.type = type;
    m_base.subtype = subtype;
    // A pie or a doughnut has no axes, gridlines or data table.
    const bool round = type == QLatin1String("pie") || type == QLatin1String("doughnut");
    for (int i : {1, 2, 5})
        m_tabs->setTabVisible(i, !round);
    m_labels[QStringLiteral("percent")]->setEnabled(round);
    update();
}

void ChartOptionsPage::setData(const ChartData &data)
{
    m_data = data;
    update();
}

Chart ChartOptionsPage::chart() const
{
    Chart c = m_base;
    c.title = m_title->text();
    c.legend = m_legend->isChecked();
    auto set = [&](const QString &key, const QString &value) {
        QString why;
        const auto v = normalChartOption(key, value, &why);
        if (!v) return;
        const auto def = std::find_if(chartOptions().begin(), chartOptions().end(), [&](const ChartOption &o) { return o.key == key; });
        if (*v == def->defaultValue) c.options.erase(key);
        else c.options[key] = *v;
    };
    set(QStringLiteral("xtitle"), m_xtitle->text());
    set(QStringLiteral("ytitle"), m_ytitle->text());
    set(QStringLiteral("xaxis"), m_xaxis->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    set(QStringLiteral("yaxis"), m_yaxis->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    auto grid = [](QCheckBox *major, QCheckBox *minor) {
        return major->isChecked() && minor->isChecked() ? QStringLiteral("both")
               : major->isChecked()                    ? QStringLiteral("major")
               : minor->isChecked()                    ? QStringLiteral("minor")
                                                       : QStringLiteral("none");
    };
    set(QStringLiteral("xgrid"), grid(m_xmajor, m_xminor));
    set(QStringLiteral("ygrid"), grid(m_ymajor, m_yminor));
    for (const auto &[key, radio] : m_places) {
        if (radio->isChecked())
            set(QStringLiteral("legendpos"), key);
    }
    QStringList labels;
    for (const auto &[key, box] : m_labels) {
        if (box->isChecked() && box->isEnabled())
            labels << key;
    }
    set(QStringLiteral("labels"), labels.join(u','));
    set(QStringLiteral("labelsep"), m_separator->currentData().toString());
    set(QStringLiteral("datatable"), m_table->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    set(QStringLiteral("datatablekeys"), m_tableKeys->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return c;
}

QStringList ChartOptionsPage::changes(const Chart &from) const
{
    const Chart c = chart();
    QStringList words;
    if (c.title != from.title)
        words << quoted(QStringLiteral("title"), c.title);
    if (c.legend != from.legend)
        words << QStringLiteral("legend=%1").arg(c.legend ? 1 : 0);
    for (const ChartOption &o : chartOptions()) {
        if (o.key == QLatin1String("from") || o.key == QLatin1String("to"))
            continue;
        if (c.option(o.key) != from.option(o.key))
            words << quoted(o.key, c.option(o.key));
    }
    return words;
}

void ChartOptionsPage::update()
{
    m_preview->setChart(chart(), m_data);
}

QString chartWizard(QWidget *parent, const QString &range, const Workbook &book, const PickSheet &pick)
{
    const Worksheet &ws = book.current();
    QDialog *d = makeDialog(parent, QStringLiteral("图表向导 - 4 步骤之 1 - 图表类型"), "chartWizard");
    auto *pages = new QStackedWidget(d);
    pages->setObjectName(QStringLiteral("pages"));

    // The data as the wizard first reads it: 系列产生在 from the range's shape.
    Chart chart;
    chart.range = range;
    if (const auto r = parseRange(range)) {
        chart.series = chartSeriesFromShape(r->rows(), r->columns());
    } else if (const auto areas = parseAreas(range)) {
        // Several areas: the series run the way the areas stand.
        QString series;
        if (const auto sources = sourcesFromAreas(ws.cells, *areas, &series)) {
            chart.series = series;
            chart.options[QStringLiteral("serieslist")] = seriesListText(sources->series);
            if (!sources->categories.isEmpty()) chart.options[QStringLiteral("categories")] = sources->categories;
        }
    }
    auto dataOf = [&ws](const Chart &c) { return chartData(ws.cells, c); };

    auto *typePage = new ChartTypePage(chart, dataOf(chart));
    pages->addWidget(typePage);

    auto *p2 = new QWidget;
    auto *l2 = new QVBoxLayout(p2);
    auto *sourceTabs = new ChartSourceTabs(chart, ws.cells, ws.name, p2);
    l2->addWidget(sourceTabs);
    pages->addWidget(p2);

    auto *options = new ChartOptionsPage(chart, dataOf(chart));
    pages->addWidget(options);

    auto *p4 = new QWidget;
    auto *l4 = new QGridLayout(p4);
    l4->addWidget(new QLabel(QStringLiteral("将图表："), p4), 0, 0, 1, 2);
    auto *asSheet = new QRadioButton(QStringLiteral("作为新工作表插入(&S):"), p4);
    asSheet->setObjectName(QStringLiteral("asSheet"));
    auto *sheetName = new QLineEdit(p4);
    sheetName->setObjectName(QStringLiteral("chartSheetName"));
    for (int n = 1; sheetName->text().isEmpty() || book.indexOf(sheetName->text()) >= 0; ++n)
        sheetName->setText(QStringLiteral("Chart%1").arg(n));
    auto *asObject = new QRadioButton(QStringLiteral("作为其中的对象插入(&O):"), p4);
    asObject->setObjectName(QStringLiteral("asObject"));
    asObject->setChecked(true);
    auto *onSheet = new QComboBox(p4);
    onSheet->setObjectName(QStringLiteral("objectSheet"));
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (!book.sheet(i).chartSheet)
            onSheet->addItem(book.sheet(i).name);
    }
    onSheet->setCurrentText(ws.name);
    l4->addWidget(asSheet, 1, 0);
    l4->addWidget(sheetName, 1, 1);
    l4->addWidget(asObject, 2, 0);
    l4->addWidget(onSheet, 2, 1);
    l4->setRowStretch(3, 1);
    sheetName->setEnabled(false);
    QObject::connect(asSheet, &QRadioButton::toggled, sheetName, &QWidget::setEnabled);
    QObject::connect(asObject, &QRadioButton::toggled, onSheet, &QWidget::setEnabled);
    pages->addWidget(p4);

    // What the wizard has so far, for the previews.
    auto current = [=]() {
        Chart c = options->chart();
        const Chart source = sourceTabs->chart();
        c.type = typePage->type();
        c.subtype = typePage->subtype();
        c.range = source.range;
        c.series = source.series;
        c.options.erase(QStringLiteral("serieslist"));
        c.options.erase(QStringLiteral("categories"));
        for (const QString &key : {QStringLiteral("serieslist"), QStringLiteral("categories")}) {
            if (source.options.count(key)) c.options[key] = source.options.at(key);
        }
        return c;
    };
    auto refreshData = [=, &ws] {
        const Chart c = current();
        const ChartData cd = chartData(ws.cells, c);
        options->setType(c.type, c.subtype);
        options->setData(cd);
    };
    QObject::connect(sourceTabs, &ChartSourceTabs::changed, d, refreshData);
    QObject::connect(typePage, &ChartTypePage::changed, d, refreshData);
    refreshData();

    const char *captions[] = {"图表类型", "图表源数据", "图表选项", "图表位置"};
    // 取消, 上一步, 下一步, 完成 from left to right, as the wizard has them on every platform.
    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &text, const char *name) {
        auto *b = new QPushButton(text, d);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *cancel = button(QStringLiteral("取消"), "cancel");
    auto *back = button(QStringLiteral("< 上一步(&B)"), "back");
    auto *next = button(QStringLiteral("下一步(&N) >"), "next");
    auto *finish = button(QStringLiteral("完成(&F)"), "finish");
    finish->setDefault(true);
    buttons->addStretch(1);
    for (QPushButton *b : {cancel, back, next, finish}) buttons->addWidget(b);
    auto turn = [=](int by) {
        const int at = std::clamp(pages->currentIndex() + by, 0, 3);
        pages->setCurrentIndex(at);
        d->setWindowTitle(QStringLiteral("图表向导 - 4 步骤之 %1 - %2").arg(at + 1).arg(QString::fromUtf8(captions[at])));
        back->setEnabled(at > 0);
        next->setEnabled(at < 3);
    };
    turn(0);
    QObject::connect(back, &QPushButton::clicked, d, [turn] { turn(-1); });
    QObject::connect(next, &QPushButton::clicked, d, [turn] { turn(1); });
    QObject::connect(finish, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    d->resize(640, 440);
    typePage->typeList()->setFocus();
    QString step;
    if (runWithPickers(d, pick) == QDialog::Accepted) {
        const Chart c = current();
        step = QStringLiteral("chart %1 type=%2 series=%3 legend=%4 sheet=%5 %6")
                   .arg(c.range, c.type, c.series)
                   .arg(c.legend ? 1 : 0)
                   .arg(asSheet->isChecked() ? 1 : 0)
                   .arg(quoted(QStringLiteral("title"), c.title));
        if (!c.subtype.isEmpty())
            step += QStringLiteral(" subtype=") + c.subtype;
        if (sourceTabs->ownSeries())
            step += u' ' + sourceTabs->seriesWords().join(u' ');
        Chart plain;
        plain.title = c.title;
        plain.legend = c.legend;
        for (const QString &w : options->changes(plain))
            if (!w.startsWith(QLatin1String("title=")) && !w.startsWith(QLatin1String("\"title=")) && !w.startsWith(QLatin1String("legend=")))
                step += u' ' + w;
        if (asSheet->isChecked() && !sheetName->text().trimmed().isEmpty() && sheetName->text().trimmed() != QLatin1String("Chart1"))
            step += u' ' + quoted(QStringLiteral("name"), sheetName->text().trimmed());
        if (asObject->isChecked() && onSheet->currentText() != ws.name)
            step += u' ' + quoted(QStringLiteral("place"), onSheet->currentText());
    }
    delete d;
    return step;
}

QString chartTypeDialog(QWidget *parent, int index, const Chart &chart)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图表类型"), "chartTypeDialog");
    auto *layout = new QVBoxLayout(d);
    auto *page = new ChartTypePage(chart, ChartData{}, d);
    layout->addWidget(page);
    layout->addWidget(okCancel(d));
    d->resize(520, 380);
    page->typeList()->setFocus();
    QString step;
    if (d->exec() == QDialog::Accepted && (page->type() != chart.type || page->subtype() != chart.subtype)) {
        step = QStringLiteral("charttype %1 %2").arg(index).arg(page->type());
        if (!page->subtype().isEmpty())
            step += u' ' + page->subtype();
    }
    delete d;
    return step;
}

QString chartSourceData(QWidget *parent, int index, const Chart &chart, const Sheet &cells, const QString &sheetName,
                        const PickSheet &pick)
{
    QDialog *d = makeDialog(parent, QStringLiteral("源数据"), "chartSourceData");
    auto *layout = new QVBoxLayout(d);
    Chart shown = chart;
    auto *tabs = new ChartSourceTabs(shown, cells, sheetName, d);
    layout->addWidget(tabs, 1);
    layout->addWidget(okCancel(d));
    d->resize(440, 420);
    QStringList steps;
    if (runWithPickers(d, pick) == QDialog::Accepted) {
        const Chart c = tabs->chart();
        const bool hadOwn = !chart.option(QStringLiteral("serieslist")).isEmpty();
        // The block read again (a new range, or its own series given up): chartrange drops the list.
        if (c.range != chart.range || (hadOwn && !tabs->ownSeries() && c.series == chart.series))
            steps << QStringLiteral("chartrange %1 %2").arg(index).arg(c.range);
        if (c.series != chart.series)
            steps << QStringLiteral("chartset %1 series=%2").arg(index).arg(c.series);
        if (tabs->ownSeries()
            && (c.option(QStringLiteral("serieslist")) != chart.option(QStringLiteral("serieslist"))
                || c.option(QStringLiteral("categories")) != chart.option(QStringLiteral("categories")) || !steps.isEmpty()))
            steps << QStringLiteral("chartset %1 %2").arg(index).arg(tabs->seriesWords().join(u' '));
    }
    delete d;
    return steps.join(u'\n');
}

QString chartOptionsDialog(QWidget *parent, int index, const Chart &chart, const ChartData &data, int tab)
{
    QDialog *d = makeDialog(parent, QStringLiteral("图表选项"), "chartOptionsDialog");
    auto *layout = new QVBoxLayout(d);
    auto *page = new ChartOptionsPage(chart, data, d);
    page->tabs()->setCurrentIndex(tab);
    pageKeys(page->tabs());
    layout->addWidget(page);
    layout->addWidget(okCancel(d));
    d->resize(640, 380);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        const QStringList words = page->changes(chart);
        if (!words.isEmpty())
            step = QStringLiteral("chartset %1 %2").arg(index).arg(words.join(u' '));
    }
    delete d;
    return step;
}

QString chartLocation(QWidget *parent, int index, const Workbook &book)
{
    const Worksheet &ws = book.current();
    const Chart &chart = ws.charts[size_t(index - 1)];
    QDialog *d = makeDialog(parent, QStringLiteral("图表位置"), "chartLocation");
    auto *l = new QGridLayout(d);
    l->addWidget(new QLabel(QStringLiteral("将图表："), d), 0, 0, 1, 2);
    auto *asSheet = new QRadioButton(QStringLiteral("作为新工作表插入(&S):"), d);
    asSheet->setObjectName(QStringLiteral("asSheet"));
    auto *name = new QLineEdit(d);
    name->setObjectName(QStringLiteral("chartSheetName"));
    for (int n = 1; name->text().isEmpty() || book.indexOf(name->text()) >= 0; ++n)
        name->setText(QStringLiteral("Chart%1").arg(n));
    auto *asObject = new QRadioButton(QStringLiteral("作为其中的对象插入(&O):"), d);
    asObject->setObjectName(QStringLiteral("asObject"));
    auto *onSheet = new QComboBox(d);
    onSheet->setObjectName(QStringLiteral("objectSheet"));
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (!book.sheet(i).chartSheet)
            onSheet->addItem(book.sheet(i).name);
    }
    (ws.chartSheet ? asSheet : asObject)->setChecked(true);
    onSheet->setCurrentText(ws.chartSheet ? chart.source : ws.name);
    if (ws.chartSheet)
        name->setText(ws.name);
    l->addWidget(asSheet, 1, 0);
    l->addWidget(name, 1, 1);
    l->addWidget(asObject, 2, 0);
    l->addWidget(onSheet, 2, 1);
    l->addWidget(okCancel(d), 3, 0, 1, 2);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        // Moving a chart between places is deleting it here and making it there.
        const QString data = ws.chartSheet ? chart.source : ws.name;
        const bool toSheet = asSheet->isChecked();
        const QString place = onSheet->currentText();
        if (!(toSheet && ws.chartSheet) && !(!toSheet && !ws.chartSheet && place == ws.name) && !data.isEmpty()) {
            QStringList words{QStringLiteral("chart"), chart.range, QStringLiteral("type=") + chart.type,
                              QStringLiteral("series=") + chart.series, QStringLiteral("legend=%1").arg(chart.legend ? 1 : 0),
                              QStringLiteral("sheet=%1").arg(toSheet ? 1 : 0), quoted(QStringLiteral("title"), chart.title)};
            if (!chart.subtype.isEmpty())
                words << QStringLiteral("subtype=") + chart.subtype;
            for (const auto &[k, v] : chart.options)
                if (k != QLatin1String("from") && k != QLatin1String("to"))
                    words << quoted(k, v);
            if (toSheet)
                words << quoted(QStringLiteral("name"), name->text().trimmed());
            else if (place != data)
                words << quoted(QStringLiteral("place"), place);
            QStringList steps;
            if (ws.chartSheet)
                steps << QStringLiteral("deletesheet %1").arg(quoteWord(ws.name));
            else
                steps << QStringLiteral("chartdelete %1").arg(index);
            if (book.current().name != data)
                steps << QStringLiteral("activate %1").arg(quoteWord(data));
            steps << words.join(u' ');
            step = steps.join(u'\n');
        }
    }
    delete d;
    return step;
}

QString chart3DView(QWidget *parent, int index, const Chart &chart)
{
    QDialog *d = makeDialog(parent, QStringLiteral("设置三维视图格式"), "chart3DView");
    auto *grid = new QGridLayout(d);
    const bool pie = chart.type == QLatin1String("pie");
    auto spin = [d](const char *name, int low, int high, const QString &value) {
        auto *box = new QSpinBox(d);
        box->setObjectName(QLatin1String(name));
        box->setRange(low, high);
        box->setValue(value.toInt());
        return box;
    };
    auto *elevation = spin("elevation", pie ? 10 : -90, pie ? 80 : 90, chart.option(QStringLiteral("elevation")));
    auto *rotation = spin("rotation", 0, 360, chart.option(QStringLiteral("rotation")));
    rotation->setWrapping(true);
    auto *perspective = spin("perspective", 0, 100, chart.option(QStringLiteral("perspective")));
    auto *height = spin("height", 5, 500, chart.option(QStringLiteral("height")));
    auto *rightAngle = new QCheckBox(QStringLiteral("直角坐标轴(&X)"), d);
    rightAngle->setObjectName(QStringLiteral("rightangle"));
    rightAngle->setChecked(chart.option(QStringLiteral("rightangle")) == QLatin1String("1"));
    auto *autoScale = new QCheckBox(QStringLiteral("自动缩放(&U)"), d);
    autoScale->setObjectName(QStringLiteral("autoscale"));
    autoScale->setChecked(chart.option(QStringLiteral("autoscale")) == QLatin1String("1"));

    // The preview: the chart's own kind, turned as the boxes say.
    auto *preview = new ChartView(d);
    preview->setObjectName(QStringLiteral("viewPreview"));
    preview->setFixedSize(150, 120);
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    ChartData sample;
    sample.categories = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    sample.names = {QStringLiteral("1"), QStringLiteral("2")};
    sample.values = {{3, 5, 4}, {2, 4, 6}};
    auto current = [=] {
        Chart c;
        c.type = chart.type;
        c.subtype = chart.subtype;
        c.legend = false;
        c.options[QStringLiteral("elevation")] = QString::number(elevation->value());
        c.options[QStringLiteral("rotation")] = QString::number(rotation->value());
        c.options[QStringLiteral("perspective")] = QString::number(perspective->value());
        c.options[QStringLiteral("rightangle")] = rightAngle->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        c.options[QStringLiteral("autoscale")] = autoScale->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        c.options[QStringLiteral("height")] = QString::number(height->value());
        return c;
    };
    auto redraw = [=] {
        perspective->setEnabled(!rightAngle->isChecked());
        height->setEnabled(!autoScale->isChecked());
        preview->show(sample, current());
    };
    for (QSpinBox *b : {elevation, rotation, perspective, height})
        QObject::connect(b, &QSpinBox::valueChanged, d, redraw);
    for (QCheckBox *b : {rightAngle, autoScale})
        QObject::connect(b, &QCheckBox::toggled, d, redraw);

    // The big arrow buttons turn the chart a step at a time.
    auto turn = [d](const char *name, const char *tip, Qt::ArrowType arrow, QSpinBox *box, int by) {
        auto *b = new QToolButton(d);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setArrowType(arrow);
        b->setFixedSize(30, 30);
        b->setAutoRepeat(true);
        QObject::connect(b, &QToolButton::clicked, box, [box, by] {
            const int next = box->value() + by;
            box->setValue(box->wrapping() ? (next + 361) % 361 : next);
        });
        return b;
    };
    auto label = [d](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), d);
        l->setBuddy(buddy);
        return l;
    };
    auto *left = new QGridLayout;
    left->addWidget(label("上下仰角(&E):", elevation), 0, 0, 1, 2);
    left->addWidget(elevation, 1, 0, 1, 2);
    left->addWidget(turn("elevationUp", "上", Qt::UpArrow, elevation, 5), 2, 0);
    left->addWidget(turn("elevationDown", "下", Qt::DownArrow, elevation, -5), 3, 0);
    left->addWidget(preview, 2, 1, 3, 3);
    left->addWidget(turn("rotateLeft", "向左", Qt::LeftArrow, rotation, 10), 5, 1);
    left->addWidget(turn("rotateRight", "向右", Qt::RightArrow, rotation, -10), 5, 3);
    left->addWidget(label("左右转角(&R):", rotation), 6, 1);
    left->addWidget(rotation, 6, 2, 1, 2);
    grid->addLayout(left, 0, 0);

    auto *right = new QVBoxLayout;
    right->addWidget(label("透视系数(&P):", perspective));
    auto *perspectiveRow = new QHBoxLayout;
    perspectiveRow->addWidget(perspective);
    perspectiveRow->addWidget(turn("perspectiveUp", "增加透视", Qt::UpArrow, perspective, 5));
    perspectiveRow->addWidget(turn("perspectiveDown", "减少透视", Qt::DownArrow, perspective, -5));
    right->addLayout(perspectiveRow);
    right->addWidget(rightAngle);
    right->addWidget(autoScale);
    auto *heightRow = new QHBoxLayout;
    heightRow->addWidget(label("高度(&D):", height));
    heightRow->addWidget(height);
    heightRow->addWidget(new QLabel(QStringLiteral("% 基底"), d));
    right->addLayout(heightRow);
    right->addStretch();
    grid->addLayout(right, 0, 1);

    auto *buttons = new QHBoxLayout;
    auto *defaults = new QPushButton(QStringLiteral("默认值(&D)"), d);
    defaults->setObjectName(QStringLiteral("defaults"));
    defaults->setAutoDefault(false);
    QObject::connect(defaults, &QPushButton::clicked, d, [=] {
        Chart plain;
        elevation->setValue(plain.option(QStringLiteral("elevation")).toInt());
        rotation->setValue(plain.option(QStringLiteral("rotation")).toInt());
        perspective->setValue(plain.option(QStringLiteral("perspective")).toInt());
        rightAngle->setChecked(true);
        autoScale->setChecked(true);
        height->setValue(100);
    });
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(okCancel(d));
    grid->addLayout(buttons, 1, 0, 1, 2);
    redraw();
    elevation->setFocus();

    QString step;
    if (d->exec() == QDialog::Accepted) {
        const Chart chosen = current();
        QStringList words;
        for (const char *key : {"elevation", "rotation", "perspective", "rightangle", "autoscale", "height"}) {
            const QString k = QString::fromLatin1(key);
            if (chosen.option(k) != chart.option(k))
                words << QStringLiteral("%1=%2").arg(k, chosen.option(k));
        }
        if (!words.isEmpty())
            step = QStringLiteral("chartset %1 %2").arg(index).arg(words.join(u' '));
    }
    delete d;
    return step;
}

} // namespace dialogs
