// The chart's commands: the 图表 menu, its context menu and a part's 格式.
#include "ChartLayer.h"
#include "ChartSeries.h"
#include "ChartTrend.h"
#include "ChartView.h"
#include "Commands.h"
#include "QuestionWindow.h"
#include "dialogs/ChartAddDialogs.h"
#include "dialogs/ChartDialogs.h"
#include "dialogs/Dialogs.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace velmora::formula;

int QuestionWindow::chartInUse() const
{
    const int selected = m_charts->selected();
    if (selected >= 0)
        return selected + 1;
    return int(m_editor.book().current().charts.size());
}

void QuestionWindow::bindChartCommands()
{
    Commands &c = *m_commands;
    // A dialog's steps, one per line, each its own step.
    auto sendAll = [this](const QString &steps) {
        for (const QString &step : steps.split(u'\n', Qt::SkipEmptyParts)) {
            if (!runStep(step))
                return;
        }
    };
    auto chartOf = [this](int index) -> const Chart * {
        const auto &charts = m_editor.book().current().charts;
        return index >= 1 && index <= int(charts.size()) ? &charts[size_t(index - 1)] : nullptr;
    };
    auto dataOf = [this](const Chart &chart) {
        const Worksheet &ws = m_editor.book().current();
        const Sheet *cells = chart.source.isEmpty() ? &ws.cells : m_editor.book().sheetNamed(chart.source);
        return cells ? chartData(*cells, chart) : ChartData{};
    };
    c.bind(QStringLiteral("chartType"), [this, chartOf, sendAll] {
        const int index = chartInUse();
        if (const Chart *chart = chartOf(index))
            sendAll(dialogs::chartTypeDialog(this, index, *chart));
    });
    c.bind(QStringLiteral("chartData"), [this, chartOf, sendAll] {
        const int index = chartInUse();
        const Chart *chart = chartOf(index);
        if (!chart)
            return;
        const Worksheet &ws = m_editor.book().current();
        const Sheet *cells = chart->source.isEmpty() ? &ws.cells : m_editor.book().sheetNamed(chart->source);
        // On a chart sheet the cells are another sheet's: nothing to pick on here.
        const dialogs::PickSheet pick = chart->source.isEmpty() ? dialogs::PickSheet{m_view, [this] { return sheetName(); }}
                                                                : dialogs::PickSheet{};
        if (cells)
            sendAll(dialogs::chartSourceData(this, index, *chart, *cells, chart->source.isEmpty() ? ws.name : chart->source, pick));
    });
    c.bind(QStringLiteral("chartAddData"), [this, chartOf, sendAll] {
        const int index = chartInUse();
        const Chart *chart = chartOf(index);
        if (!chart)
            return;
        const Worksheet &ws = m_editor.book().current();
        const Sheet *cells = chart->source.isEmpty() ? &ws.cells : m_editor.book().sheetNamed(chart->source);
        const dialogs::PickSheet pick = chart->source.isEmpty() ? dialogs::PickSheet{m_view, [this] { return sheetName(); }}
                                                                : dialogs::PickSheet{};
        if (cells)
            sendAll(dialogs::chartAddData(this, index, *chart, *cells, pick));
    });
    c.bind(QStringLiteral("chartTrendline"), [this, chartOf, dataOf, sendAll] {
        const int index = chartInUse();
        const Chart *chart = chartOf(index);
        if (!chart || !chartTakesTrendlines(*chart))
            return;
        // From a selected series' context menu that series comes first.
        const QString part = m_charts->selected() >= 0 ? m_charts->selectedPart() : QString();
        const int series = part.startsWith(QLatin1String("series")) ? part.mid(6).toInt() : 0;
        sendAll(dialogs::chartTrendline(this, index, *chart, dataOf(*chart), series));
    });
    c.bind(QStringLiteral("chartOptions"), [this, chartOf, dataOf, sendAll] {
        const int index = chartInUse();
        if (const Chart *chart = chartOf(index))
            sendAll(dialogs::chartOptionsDialog(this, index, *chart, dataOf(*chart)));
    });
    c.bind(QStringLiteral("chartLocation"), [this, chartOf, sendAll] {
        const int index = chartInUse();
        if (chartOf(index))
            sendAll(dialogs::chartLocation(this, index, m_editor.book()));
    });
    c.bind(QStringLiteral("chart3DView"), [this, chartOf, sendAll] {
        const int index = chartInUse();
        if (const Chart *chart = chartOf(index))
            sendAll(dialogs::chart3DView(this, index, *chart));
    });
    c.bind(QStringLiteral("chartFormatPart"), [this] {
        const int index = chartInUse();
        if (index > 0)
            formatChartPart(index - 1, m_charts->selected() >= 0 ? m_charts->selectedPart() : QStringLiteral("area"));
    });
    c.bind(QStringLiteral("chartClear"), [this, sendAll] {
        const int index = chartInUse();
        if (index > 0 && !m_editor.book().current().chartSheet)
            sendAll(QStringLiteral("chartdelete %1").arg(index));
    });
}

void QuestionWindow::dropOnChart(int chart, const QRect &cells)
{
    const Worksheet &ws = m_editor.book().current();
    if (chart < 0 || chart >= int(ws.charts.size()) || ws.chartSheet)
        return;
    const Chart &target = ws.charts[size_t(chart)];
    const Range added{CellRef{cells.top(), cells.left()}, CellRef{cells.bottom(), cells.right()}};
    QString step = QStringLiteral("chartadd %1 %2").arg(chart + 1).arg(rangeName(added));
    // As with 添加数据: the box asks only when the cells' shape leaves it open.
    if (!obviousAddition(ws.cells, chartSources(ws.cells, target), target.series == QLatin1String("rows"), added)) {
        const auto how = dialogs::chartPasteSpecial(this, guessedAddition(ws.cells, added));
        if (!how)
            return;
        step += QStringLiteral(" as=%1 by=%2 names=%3 categories=%4 replace=%5")
                    .arg(how->newSeries ? QStringLiteral("series") : QStringLiteral("points"),
                         how->byColumns ? QStringLiteral("cols") : QStringLiteral("rows"))
                    .arg(how->names ? 1 : 0)
                    .arg(how->categories ? 1 : 0)
                    .arg(how->replace ? 1 : 0);
    }
    runStep(step);
}

void QuestionWindow::formatChartPart(int chart, const QString &part)
{
    const auto &charts = m_editor.book().current().charts;
    if (chart < 0 || chart >= int(charts.size()))
        return;
    const Chart copy = charts[size_t(chart)];
    const Worksheet &ws = m_editor.book().current();
    const Sheet *cells = copy.source.isEmpty() ? &ws.cells : m_editor.book().sheetNamed(copy.source);
    const QString steps = dialogs::chartFormat(this, chart + 1, part, copy, cells ? chartData(*cells, copy) : ChartData{});
    for (const QString &step : steps.split(u'\n', Qt::SkipEmptyParts)) {
        if (!runStep(step))
            return;
    }
}

void QuestionWindow::chartSelectionChanged()
{
    // While a chart is selected the 图表 menu stands where 数据 was.
    const bool chart = m_charts->selected() >= 0;
    if (QMenu *data = findChild<QMenu *>(QStringLiteral("menuData")))
        data->menuAction()->setVisible(!chart);
    if (QMenu *menu = findChild<QMenu *>(QStringLiteral("menuChart")))
        menu->menuAction()->setVisible(chart);
    if (QAction *trend = m_commands->action(QStringLiteral("chartTrendline"))) {
        const auto &charts = m_editor.book().current().charts;
        const int index = chartInUse();
        trend->setEnabled(index >= 1 && index <= int(charts.size()) && chartTakesTrendlines(charts[size_t(index - 1)]));
    }
    // The context menu's first entry names the part it formats.
    if (QAction *format = m_commands->action(QStringLiteral("chartFormatPart"))) {
        const QString part = chart ? m_charts->selectedPart() : QStringLiteral("area");
        ChartView *view = m_charts->chartView(m_charts->selected());
        const QString name = part.startsWith(QLatin1String("series")) ? QStringLiteral("数据系列")
                                                                        : view ? view->partName(part) : chartPartName(part);
        format->setText(QStringLiteral("%1格式(&F)...").arg(name));
    }
}
