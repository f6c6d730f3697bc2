// The 数据透视表 toolbar's and menu's entries on the report holding the active cell:
// each is a step on the report (its corner names it), or the selection.
#include "PivotToolbar.h"

#include "Commands.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "dialogs/PivotDialogs.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QToolBar>

using velmora::formula::CellRef;
using velmora::formula::PivotPart;
using velmora::formula::PivotTable;
using velmora::formula::Worksheet;

namespace {

// Whether `cell` is an item (or the field button) of an outer row or column field, whose detail can be hidden.
bool outerItem(const PivotTable &p, const velmora::formula::Sheet &list, CellRef cell)
{
    auto outer = [&](int column) {
        for (const std::vector<int> *axis : {&p.rows, &p.columns}) {
            const auto at = std::find(axis->begin(), axis->end(), column);
            if (at != axis->end() && at + 1 != axis->end())
                return true;
        }
        return false;
    };
    if (p.rows.size() < 2 && p.columns.size() < 2)
        return false;
    const auto layout = velmora::formula::layoutPivot(p, list);
    if (const auto item = layout.items.find(cell); item != layout.items.end())
        return outer(item->second.first);
    for (const auto &b : velmora::formula::pivotButtons(p)) {
        if (b.cell == cell && outer(b.column))
            return true;
    }
    return false;
}

} // namespace

QString PivotTools::anchor(const PivotTable &p) const
{
    return cellName(p.at);
}

QString PivotTools::reportName(const PivotTable &p) const
{
    // 数据透视表N: its place among the book's reports.
    const auto &book = m_hooks.book();
    int number = 0;
    for (int i = 0; i < book.sheetCount(); ++i) {
        for (const PivotTable &other : book.sheet(i).pivots) {
            ++number;
            if (&other == &p)
                return velmora::formula::pivotName(p, number);
        }
    }
    return velmora::formula::pivotName(p, number + 1);
}

const Worksheet *PivotTools::listSheet(const PivotTable &p) const
{
    const int source = m_hooks.book().indexOf(p.source);
    return source < 0 ? nullptr : &m_hooks.book().sheet(source);
}

void PivotTools::runAll(const QStringList &steps)
{
    for (const QString &step : steps) {
        if (!m_hooks.run(step))
            return;
    }
}

void PivotTools::selectParts(PivotPart part)
{
    const PivotTable *p = current();
    SheetModel *model = m_view->model();
    if (!p || !model)
        return;
    const auto areas = velmora::formula::pivotSelection(*p, part);
    if (areas.empty())
        return;
    auto rect = [](const std::pair<CellRef, CellRef> &a) {
        return QRect(QPoint(a.first.column, a.first.row), QPoint(a.second.column, a.second.row));
    };
    m_view->selectBlock(rect(areas.front()), QPoint(areas.front().first.column, areas.front().first.row));
    for (size_t i = 1; i < areas.size(); ++i) {
        const QItemSelection more(model->index(areas[i].first.row, areas[i].first.column),
                                  model->index(areas[i].second.row, areas[i].second.column));
        m_view->selectionModel()->select(more, QItemSelectionModel::Select);
    }
}

void PivotTools::bindCommands()
{
    Commands *c = m_commands;
    // The submenus' own entries open their lists.
    for (const char *id : {"pivotSelect", "pivotGroup", "pivotFormulas"})
        c->bind(QString::fromLatin1(id), [] {});

    c->bind(QStringLiteral("pivotFormatReport"), [this] {
        if (const PivotTable *p = current()) {
            const QString at = anchor(*p);
            const QString style = dialogs::pivotFormatGallery(m_window, p->style);
            if (!style.isEmpty())
                m_hooks.run(QStringLiteral("pivotformat %1 %2").arg(at, style));
        }
    });
    c->bind(QStringLiteral("pivotChart"), [this] {
        if (const PivotTable *p = current())
            m_hooks.run(QStringLiteral("pivotchart ") + anchor(*p));
    });
    c->bind(QStringLiteral("pivotWizard"), [this] {
        const PivotTable *p = current();
        const Worksheet *list = p ? listSheet(*p) : nullptr;
        if (!list)
            return;
        const PivotTable report = *p;
        runAll(dialogs::pivotWizardAgain(m_window, *list, report, anchor(report), reportName(report), m_hooks.book().current().name));
    });
    c->bind(QStringLiteral("pivotHide"), [this] {
        m_toolbarHidden = true;
        m_toolbar->hide();
    });
    const std::pair<const char *, PivotPart> parts[] = {{"pivotSelectLabels", PivotPart::Labels},
                                                        {"pivotSelectData", PivotPart::Data},
                                                        {"pivotSelectBoth", PivotPart::LabelsAndData},
                                                        {"pivotSelectWhole", PivotPart::Whole}};
    for (const auto &[id, part] : parts)
        c->bind(QString::fromLatin1(id), [this, part = part] { selectParts(part); });
    c->bind(QStringLiteral("pivotTableOptions"), [this] {
        const PivotTable *p = current();
        if (!p)
            return;
        const PivotTable report = *p;
        const dialogs::PivotOptions was{reportName(report), report.rowTotals, report.columnTotals, report.style != QLatin1String("无")};
        dialogs::PivotOptions now = was;
        if (!dialogs::pivotOptions(m_window, &now))
            return;
        QStringList steps;
        const QStringList words = dialogs::pivotOptionWords(was, now);
        if (!words.isEmpty())
            steps << (QStringList{QStringLiteral("pivotoptions"), anchor(report)} + words).join(u' ');
        if (!now.autoFormat && was.autoFormat)
            steps << QStringLiteral("pivotformat %1 无").arg(anchor(report));
        runAll(steps);
    });
    for (const char *id : {"pivotHideDetail", "pivotShowDetail"}) {
        const bool hide = QLatin1String(id) == QLatin1String("pivotHideDetail");
        c->bind(QString::fromLatin1(id), [this, hide] {
            const QModelIndex at = m_view->currentIndex();
            if (current() && at.isValid())
                m_hooks.run(QStringLiteral("pivotdetail %1 %2").arg(cellName(CellRef{at.row(), at.column()}), hide ? QStringLiteral("hide") : QStringLiteral("show")));
        });
    }
    c->bindToggle(QStringLiteral("pivotIncludeHidden"), [this](bool on) {
        const PivotTable *p = current();
        if (p && p->includeHidden != on)
            m_hooks.run(QStringLiteral("pivotoptions %1 includehidden=%2").arg(anchor(*p)).arg(on ? 1 : 0));
        follow();
    });
    c->bindToggle(QStringLiteral("pivotAlwaysShow"), [this](bool on) {
        const PivotTable *p = current();
        if (p && p->alwaysShow != on)
            m_hooks.run(QStringLiteral("pivotoptions %1 alwaysshow=%2").arg(anchor(*p)).arg(on ? 1 : 0));
        follow();
    });
    c->bind(QStringLiteral("pivotCalcField"), [this] {
        const PivotTable *p = current();
        const Worksheet *list = p ? listSheet(*p) : nullptr;
        if (!list)
            return;
        const PivotTable report = *p;
        QStringList fields;
        for (int column = report.first.column; column <= report.last.column; ++column)
            fields << velmora::formula::pivotHeader(list->cells, report.first.row, column);
        for (const auto &calc : report.calcs)
            fields << calc.name;
        const auto &cells = list->cells;
        runAll(dialogs::pivotCalcField(m_window, fields, report.calcs, anchor(report),
                                       [report, &cells](const QString &formula) { return velmora::formula::pivotCalcError(report, cells, formula); }));
    });
}

void PivotTools::enableCommands(const PivotTable *p)
{
    for (const char *id : {"pivotFormatReport", "pivotWizard", "pivotSelect", "pivotSelectLabels", "pivotSelectBoth",
                           "pivotSelectWhole", "pivotGroup", "pivotFormulas", "pivotCalcField", "pivotTableOptions",
                           "pivotAlwaysShow"})
        m_commands->action(QString::fromLatin1(id))->setEnabled(p);
    // 包含隐藏项 is for reports over an OLAP cube: a list's report leaves it grey.
    m_commands->action(QStringLiteral("pivotIncludeHidden"))->setEnabled(false);
    m_commands->action(QStringLiteral("pivotChart"))->setEnabled(p && !p->data.empty());
    m_commands->action(QStringLiteral("pivotSelectData"))->setEnabled(p && !p->data.empty());
    const QModelIndex at = m_view->currentIndex();
    const Worksheet *list = p ? listSheet(*p) : nullptr;
    const bool outer = list && at.isValid() && outerItem(*p, list->cells, CellRef{at.row(), at.column()});
    m_commands->action(QStringLiteral("pivotHideDetail"))->setEnabled(outer);
    m_commands->action(QStringLiteral("pivotShowDetail"))->setEnabled(outer);
    // The toggles show the report's settings.
    for (const auto &[id, on] : {std::pair{"pivotIncludeHidden", p && p->includeHidden}, std::pair{"pivotAlwaysShow", !p || p->alwaysShow}}) {
        QAction *a = m_commands->action(QString::fromLatin1(id));
        if (a->isChecked() != on) {
            const QSignalBlocker quiet(a);
            a->setChecked(on);
        }
    }
}
