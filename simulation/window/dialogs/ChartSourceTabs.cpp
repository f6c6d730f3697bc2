#include "ChartSourceTabs.h"

#include "Chart.h"
#include "ChartPages.h"
#include "Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

ChartSourceTabs::ChartSourceTabs(const Chart &chart, const Sheet &cells, const QString &sheetName, QWidget *parent)
    : QTabWidget(parent), m_base(chart), m_cells(cells), m_sheet(sheetName)
{
    setObjectName(QStringLiteral("sourceTabs"));

    // 数据区域
    auto *rangeTab = new QWidget;
    auto *rl = new QVBoxLayout(rangeTab);
    m_rangePreview = new ChartPreview(rangeTab);
    rl->addWidget(m_rangePreview, 1);
    auto *rangeRow = new QHBoxLayout;
    QStringList areas;
    for (const QString &area : chart.range.split(u',', Qt::SkipEmptyParts)) areas << box(area).mid(1);
    m_range = new RangePicker(areas.isEmpty() ? QString() : u'=' + areas.join(u','), RangePicker::Kind::Reference, rangeTab);
    m_range->edit()->setObjectName(QStringLiteral("dataRange"));
    m_range->button()->setObjectName(QStringLiteral("pickDataRange"));
    auto *dataLabel = new QLabel(QStringLiteral("数据区域(&D):"), rangeTab);
    dataLabel->setBuddy(m_range->edit());
    rangeRow->addWidget(dataLabel);
    rangeRow->addWidget(m_range, 1);
    rl->addLayout(rangeRow);
    auto *byRow = new QHBoxLayout;
    byRow->addWidget(new QLabel(QStringLiteral("系列产生在:"), rangeTab));
    m_rows = new QRadioButton(QStringLiteral("行(&R)"), rangeTab);
    m_rows->setObjectName(QStringLiteral("seriesRows"));
    m_cols = new QRadioButton(QStringLiteral("列(&L)"), rangeTab);
    m_cols->setObjectName(QStringLiteral("seriesCols"));
    (chart.series == QLatin1String("rows") ? m_rows : m_cols)->setChecked(true);
    byRow->addWidget(m_rows);
    byRow->addWidget(m_cols);
    byRow->addStretch();
    rl->addLayout(byRow);
    addTab(rangeTab, QStringLiteral("数据区域"));

    // 系列
    auto *seriesTab = new QWidget;
    auto *sl = new QGridLayout(seriesTab);
    m_seriesPreview = new ChartPreview(seriesTab);
    sl->addWidget(m_seriesPreview, 0, 0, 1, 3);
    sl->setRowStretch(0, 1);
    auto *listLabel = new QLabel(QStringLiteral("系列(&S)"), seriesTab);
    sl->addWidget(listLabel, 1, 0);
    m_list = new QListWidget(seriesTab);
    m_list->setObjectName(QStringLiteral("seriesList"));
    m_list->setMaximumHeight(90);
    listLabel->setBuddy(m_list);
    sl->addWidget(m_list, 2, 0, 2, 1);
    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("添加(&A)"), seriesTab);
    m_add->setObjectName(QStringLiteral("addSeries"));
    m_add->setAutoDefault(false);
    m_remove = new QPushButton(QStringLiteral("删除(&R)"), seriesTab);
    m_remove->setObjectName(QStringLiteral("removeSeries"));
    m_remove->setAutoDefault(false);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    sl->addLayout(buttons, 4, 0);
    m_name = new RangePicker(QString(), RangePicker::Kind::Reference, seriesTab);
    m_name->edit()->setObjectName(QStringLiteral("seriesName"));
    m_name->button()->setObjectName(QStringLiteral("pickSeriesName"));
    m_values = new RangePicker(QString(), RangePicker::Kind::Reference, seriesTab);
    m_values->edit()->setObjectName(QStringLiteral("seriesValues"));
    m_values->button()->setObjectName(QStringLiteral("pickSeriesValues"));
    m_axis = new RangePicker(QString(), RangePicker::Kind::Reference, seriesTab);
    m_axis->edit()->setObjectName(QStringLiteral("seriesCategories"));
    m_axis->button()->setObjectName(QStringLiteral("pickSeriesCategories"));
    auto label = [&](const QString &text, RangePicker *buddy, int row, int column) {
        auto *l = new QLabel(text, seriesTab);
        l->setBuddy(buddy->edit());
        sl->addWidget(l, row, column);
    };
    label(QStringLiteral("名称(&N):"), m_name, 2, 1);
    sl->addWidget(m_name, 2, 2);
    label(QStringLiteral("值(&V):"), m_values, 3, 1);
    sl->addWidget(m_values, 3, 2);
    label(QStringLiteral("分类(X)轴标志(&T):"), m_axis, 5, 0);
    sl->addWidget(m_axis, 5, 1, 1, 2);
    sl->setColumnStretch(0, 2);
    sl->setColumnStretch(2, 3);
    addTab(seriesTab, QStringLiteral("系列"));

    // The series as the chart has them: its own list, or read off its block.
    const ChartSources sources = [&] {
        if (chart.option(QStringLiteral("serieslist")).isEmpty() && chart.range.contains(u',')) {
            if (const auto list = parseAreas(chart.range)) {
                QString series;
                if (auto s = sourcesFromAreas(cells, *list, &series)) return *s;
            }
        }
        return chartSources(cells, chart);
    }();
    m_series = sources.series;
    m_categories = sources.categories;
    m_own = !chart.option(QStringLiteral("serieslist")).isEmpty() || chart.range.contains(u',');
    fillList();

    connect(m_range, &RangePicker::edited, this, &ChartSourceTabs::readBlock);
    connect(m_rows, &QRadioButton::toggled, this, &ChartSourceTabs::readBlock);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) showSeries(row);
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // A new series, 系列N, waits for its 值.
        m_series.push_back({});
        edited();
        m_list->setCurrentRow(m_list->count() - 1);
        m_values->edit()->setFocus();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (row < 0 || row >= int(m_series.size())) return;
        m_series.erase(m_series.begin() + row);
        edited();
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
    });
    connect(m_name, &RangePicker::edited, this, [this] {
        const int row = m_list->currentRow();
        if (row < 0 || row >= int(m_series.size())) return;
        QString text = m_name->text();
        const QString ref = plain(text);
        if (text.startsWith(u'=') && parseRange(ref) && parseRange(ref)->first == parseRange(ref)->last) {
            m_series[size_t(row)].name = u'=' + ref;
        } else {
            // Typed text, its quotes (="利润") taken off; the list's separators cannot be in it.
            if (text.startsWith(u'=')) text.remove(0, 1);
            if (text.size() > 1 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
            m_series[size_t(row)].name = text.replace(u',', u'，').replace(u'|', u'｜');
        }
        edited();
    });
    connect(m_values, &RangePicker::edited, this, [this] {
        const int row = m_list->currentRow();
        if (row < 0 || row >= int(m_series.size())) return;
        const auto r = parseRange(plain(m_values->text()));
        if (!r || (r->rows() > 1 && r->columns() > 1)) return; // not yet a line of cells
        m_series[size_t(row)].values = rangeName(*r);
        edited();
    });
    connect(m_axis, &RangePicker::edited, this, [this] {
        const QString text = plain(m_axis->text());
        const auto r = parseRange(text);
        if (!text.isEmpty() && !r) return;
        m_categories = r ? rangeName(*r) : QString();
        edited();
    });
}

QString ChartSourceTabs::box(const QString &ref) const
{
    const auto r = parseRange(ref);
    return r ? referenceText(m_sheet, *r) : QString();
}

QString ChartSourceTabs::plain(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'=')) t.remove(0, 1);
    QStringList parts;
    for (QString part : t.split(u',')) {
        if (const qsizetype bang = part.lastIndexOf(u'!'); bang >= 0) part = part.mid(bang + 1);
        parts << part.remove(u'$').trimmed();
    }
    return parts.join(u',');
}

Chart ChartSourceTabs::chart() const
{
    Chart c = m_base;
    c.range = plain(m_range->text());
    c.series = m_rows->isChecked() ? QStringLiteral("rows") : QStringLiteral("cols");
    c.options.erase(QStringLiteral("serieslist"));
    c.options.erase(QStringLiteral("categories"));
    if (m_own) {
        std::vector<ChartSeriesItem> kept;
        for (const ChartSeriesItem &s : m_series) {
            if (!s.values.isEmpty()) kept.push_back(s);
        }
        c.options[QStringLiteral("serieslist")] = seriesListText(kept);
        if (!m_categories.isEmpty()) c.options[QStringLiteral("categories")] = m_categories;
    }
    return c;
}

QStringList ChartSourceTabs::seriesWords() const
{
    if (!m_own) return {};
    const Chart c = chart();
    QStringList words{quoteWord(QStringLiteral("serieslist=") + c.option(QStringLiteral("serieslist")))};
    words << QStringLiteral("categories=") + c.option(QStringLiteral("categories"));
    return words;
}

void ChartSourceTabs::readBlock()
{
    // A new range or 系列产生在 reads the block again, as there.
    Chart c = chart();
    c.options.erase(QStringLiteral("serieslist"));
    c.options.erase(QStringLiteral("categories"));
    ChartSources sources;
    if (const auto areas = parseAreas(c.range); areas && areas->size() > 1) {
        QString series;
        if (const auto s = sourcesFromAreas(m_cells, *areas, &series)) sources = *s;
        m_own = true;
    } else {
        sources = chartSources(m_cells, c);
        m_own = false;
    }
    m_series = sources.series;
    m_categories = sources.categories;
    fillList();
}

void ChartSourceTabs::edited()
{
    m_own = true;
    fillList();
}

void ChartSourceTabs::fillList()
{
    const Chart c = chart();
    const ChartData data = m_own ? chartDataFromSources(m_cells, ChartSources{m_series, m_categories}) : chartData(m_cells, c);
    m_rangePreview->setChart(c, data);
    m_seriesPreview->setChart(c, data);
    const int row = m_list->currentRow();
    m_filling = true;
    m_list->clear();
    for (size_t i = 0; i < m_series.size(); ++i)
        m_list->addItem(data.names.value(int(i), QStringLiteral("系列%1").arg(i + 1)));
    m_list->setCurrentRow(std::clamp(row, m_series.empty() ? -1 : 0, int(m_series.size()) - 1));
    m_filling = false;
    m_remove->setEnabled(!m_series.empty());
    showSeries(m_list->currentRow());
    emit changed();
}

void ChartSourceTabs::showSeries(int row)
{
    const bool any = row >= 0 && row < int(m_series.size());
    const ChartSeriesItem s = any ? m_series[size_t(row)] : ChartSeriesItem{};
    // Boxes being typed in keep their text.
    if (!m_name->edit()->hasFocus())
        m_name->setText(s.name.startsWith(u'=') ? box(s.name.mid(1)) : s.name);
    if (!m_values->edit()->hasFocus())
        m_values->setText(s.values.isEmpty() ? QString() : box(s.values));
    if (!m_axis->edit()->hasFocus())
        m_axis->setText(m_categories.isEmpty() ? QString() : box(m_categories));
    m_name->setEnabled(any);
    m_values->setEnabled(any);
}

} // namespace dialogs
