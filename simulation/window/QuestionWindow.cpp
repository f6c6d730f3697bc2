#include "QuestionWindow.h"

#include "AreaCommands.h"
#include "ChartLayer.h"
#include "DataTable.h"
#include "DrawingLayer.h"
#include "ChartView.h"
#include "Commands.h"
#include "dialogs/Dialogs.h"
#include "PivotToolbar.h"
#include "SheetModel.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "TaskPane.h"
#include "ToolIcons.h"
#include "ValidationTips.h"

#include "Areas.h"
#include "Collation.h"
#include "Decimals.h"
#include "Input.h"
#include "Region.h"
#include "Validation.h"

#include <QAction>
#include <QCursor>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <QMenuBar>
#include <QRegularExpression>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using velmora::formula::CellRef;
using velmora::formula::cellName;
using velmora::formula::columnName;
using velmora::formula::parseCellRef;
using velmora::formula::parseRange;
using velmora::formula::Validation;
using velmora::formula::quoteWord;
using velmora::formula::Range;
using velmora::formula::rangeName;

namespace {

const char kStyle[] = R"(
QuestionWindow { background: #d4d0c8; }
QLabel#task { background: #fffbe6; border: 1px solid #c9b66b; padding: 3px 6px;
              font-family: "微软雅黑"; font-size: 13px; color: #202020; }
QLabel#problem { background: #fde3e1; border: 1px solid #d9534f; padding: 2px 6px;
                 font-family: "宋体"; font-size: 12px; color: #8a1f11; }
QLabel#done { background: #3a9d3a; color: white; padding: 2px 8px;
              font-family: "微软雅黑"; font-size: 13px; font-weight: bold; }
QMenuBar { background: #ece9d8; font-family: "宋体"; font-size: 12px; }
QMenuBar::item { padding: 2px 7px; background: transparent; }
QMenuBar::item:selected { background: #ffeec2; border: 1px solid #4b4b6f; }
QMenu { font-family: "宋体"; font-size: 12px; }
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f6f1, stop:1 #dcd9c8);
           border: none; spacing: 1px; padding: 0 2px; }
QToolButton { font-family: "宋体"; font-size: 12px; min-width: 18px; padding: 1px 2px; border: 1px solid transparent; }
QToolButton:hover { background: #ffeec2; border: 1px solid #4b4b6f; }
QToolButton:checked { background: #ffd68a; border: 1px solid #4b4b6f; }
QLineEdit#nameBox, QLineEdit#formulaBar { background: white; border: 1px solid #7f9db9;
              font-family: "宋体"; font-size: 12px; padding: 0 3px; }
QToolButton#fx { font-family: "Times New Roman"; font-style: italic; font-size: 14px; padding: 0 4px; }
QTabBar::tab { background: white; border: 1px solid #808080; border-top: none; padding: 1px 10px;
               font-family: "宋体"; font-size: 12px; }
QTabBar::tab:!selected { background: #ece9d8; }
QLabel#status { font-family: "宋体"; font-size: 12px; padding: 1px 4px; border-top: 1px solid #a0a0a0; }
)";

// Default sizes in the units Excel shows them: points and characters.
int rowPoints(int pixels) { return std::max(1, (pixels * 3 + 2) / 4); }
int columnChars(int pixels) { return std::max(1, (pixels - 5 + 3) / 7); }

} // namespace

QuestionWindow::QuestionWindow(velmora::formula::Editor &editor, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_model(new SheetModel(editor, this)), m_view(nullptr)
{
    setObjectName(QStringLiteral("QuestionWindow"));
    resize(817, 639);
    registry().append(this);
}

QuestionWindow::~QuestionWindow()
{
    registry().removeAll(this);
}

QList<QuestionWindow *> &QuestionWindow::registry()
{
    static QList<QuestionWindow *> windows;
    return windows;
}

QList<QuestionWindow *> QuestionWindow::openWindows()
{
    return registry();
}

void QuestionWindow::release()
{
    hide();
    destroy();
}

void QuestionWindow::build()
{
    setStyleSheet(QString::fromUtf8(kStyle));

    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_view = new SheetView(m_frame);
    m_view->setObjectName(QStringLiteral("sheet"));
    m_inputNote = new InputNote(m_view->viewport());
    auto *layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(1);

    m_task = new QLabel(m_frame);
    m_task->setObjectName(QStringLiteral("task"));
    m_task->setWordWrap(true);
    m_task->setTextFormat(Qt::PlainText);
    m_task->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Two lines, always: the controls below keep their places whatever the wording.
    m_task->setFixedHeight(44);
    m_task->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_task);

    m_done = new QLabel(QStringLiteral("回答正确，本题已完成"), m_frame);
    m_done->setObjectName(QStringLiteral("done"));
    m_done->hide();
    layout->addWidget(m_done);

    m_problem = new QLabel(m_frame);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->hide();
    layout->addWidget(m_problem);

    auto *menu = new QMenuBar(m_frame);
    menu->setObjectName(QStringLiteral("menuBar"));
    menu->setNativeMenuBar(false);
    layout->addWidget(menu);

    m_standard = new QToolBar(QStringLiteral("常用"), m_frame);
    m_standard->setObjectName(QStringLiteral("standardToolbar"));
    m_formatting = new QToolBar(QStringLiteral("格式"), m_frame);
    m_formatting->setObjectName(QStringLiteral("formattingToolbar"));
    // One above the other, or side by side (自定义's 选项).
    m_toolbarRows = new QBoxLayout(QBoxLayout::TopToBottom);
    m_toolbarRows->setSpacing(1);
    for (QToolBar *bar : {m_standard, m_formatting}) {
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setFixedHeight(22);
        m_toolbarRows->addWidget(bar);
    }
    layout->addLayout(m_toolbarRows);

    m_formulaRow = new QWidget(m_frame);
    auto *bar = new QHBoxLayout(m_formulaRow);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    m_nameBox = new QLineEdit(m_formulaRow);
    m_nameBox->setObjectName(QStringLiteral("nameBox"));
    m_nameBox->setAccessibleName(QStringLiteral("名称框"));
    m_nameBox->setFixedWidth(90);
    // fx beside the formula bar is 插入函数, as in Excel.
    auto *fx = new QToolButton(m_formulaRow);
    fx->setText(QStringLiteral("fx"));
    fx->setObjectName(QStringLiteral("fx"));
    fx->setAccessibleName(QStringLiteral("插入函数"));
    fx->setAutoRaise(true);
    connect(fx, &QToolButton::clicked, this, [this] { m_commands->action(QStringLiteral("actionInsertFunction"))->trigger(); });
    m_formulaBar = new QLineEdit(m_formulaRow);
    m_formulaBar->setObjectName(QStringLiteral("formulaBar"));
    m_formulaBar->setAccessibleName(QStringLiteral("编辑栏"));
    bar->addWidget(m_nameBox);
    bar->addWidget(fx);
    bar->addWidget(m_formulaBar, 1);
    layout->addWidget(m_formulaRow);

    m_view->setModel(m_model);
    m_view->viewport()->installEventFilter(this);
    // The charts over the cells, as objects to select, move, size and format.
    m_charts = new ChartLayer(m_view);
    connect(m_charts, &ChartLayer::stepWanted, this, [this](const QString &step) { runStep(step); });
    connect(m_charts, &ChartLayer::menuWanted, this, [this](const QPoint &at) {
        // A series has its own menu, with 添加趋势线.
        const bool series = m_charts->selectedPart().startsWith(QLatin1String("series"));
        m_commands->popup(series ? commands::chartSeriesMenu() : commands::chartMenu(), at, QStringLiteral("chartMenu"));
    });
    connect(m_charts, &ChartLayer::formatWanted, this, [this](int chart, const QString &part) { formatChartPart(chart, part); });
    connect(m_charts, &ChartLayer::commandWanted, this, [this](const QString &id) {
        if (QAction *a = m_commands->action(id))
            a->trigger();
    });
    connect(m_charts, &ChartLayer::selectionChanged, this, [this] { chartSelectionChanged(); });
    m_drawings = new DrawingLayer(m_view);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); selectionMoved(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionMoved(); });
    // The sheet and its tabs, with the 任务窗格 at their right.
    auto *sheetRow = new QHBoxLayout;
    sheetRow->setSpacing(0);
    auto *sheetColumn = new QVBoxLayout;
    sheetColumn->setSpacing(0);
    sheetColumn->addWidget(m_view, 1);
    sheetRow->addLayout(sheetColumn, 1);
    layout->addLayout(sheetRow, 1);

    m_tabs = new SheetTabs(m_frame);
    connect(m_tabs, &SheetTabs::contextMenuWanted, this, [this](int, const QPoint &at) { showTabMenu(m_tabs->mapFromGlobal(at)); });
    connect(m_tabs, &SheetTabs::activateWanted, this, &QuestionWindow::showSheetTab);
    connect(m_tabs, &SheetTabs::moveWanted, this, &QuestionWindow::dropSheet);
    // The name edited on the tab itself; the book's reason when it refuses one.
    m_tabs->setRenamer([this](int tab, const QString &name) {
        if (runStep(QStringLiteral("renamesheet %1 %2").arg(quoteWord(m_tabs->tabText(tab)), quoteWord(name))))
            return QString();
        refuseEntry(sheetNameRefusal(name));
        return m_status->text();
    });
    sheetColumn->addWidget(m_tabs);

    m_status = new QLabel(QStringLiteral("就绪"), m_frame);
    m_status->setObjectName(QStringLiteral("status"));
    // 求和=… of the selected numbers, at the status bar's right.
    auto *statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(0, 0, 40, 0);
    statusRow->addStretch(1);
    m_sum = new QLabel(m_status);
    m_sum->setObjectName(QStringLiteral("statusSum"));
    statusRow->addWidget(m_sum);
    // 添加 while Shift+F8's add mode lasts.
    auto *addNote = new QLabel(m_status);
    addNote->setObjectName(QStringLiteral("statusAdd"));
    statusRow->addSpacing(24);
    statusRow->addWidget(addNote);
    connect(m_view, &SheetView::addModeChanged, addNote,
            [addNote](bool on) { addNote->setText(on ? QStringLiteral("添加") : QString()); });
    layout->addWidget(m_status);

    m_commands = new Commands(this);
    buildTaskPane();
    sheetRow->addWidget(m_taskPane);
    buildToolbarBoxes();
    buildPivotTools();
    bindCommands();
    // What cannot work on several areas says so before any dialog opens.
    m_commands->setGuard([this](const QString &id) {
        // Greyed while an entry is open; also when triggered from elsewhere.
        if (entryOpen() && !commands::usableWhileEditing(id))
            return false;
        if (m_view->areas().size() < 2 || !commands::refusedOnAreas(id))
            return true;
        refuseEntry(velmora::formula::multiAreaMessage());
        return false;
    });
    m_commands->fill(menu, commands::menuBar());
    m_commands->fill(m_standard, commands::standardToolbar());
    attachAutoSumMenu();
    m_commands->fill(m_formatting, commands::formattingToolbar());
    wireToolbarDropDowns();
    wireSheetPopups();
    wireContextMenus(menu);
    wirePageMenus();
    wireWindowMenus();

    connect(m_view, &SheetView::sheetStepWanted, this, [this](int by) {
        const int tab = m_tabs->currentIndex() + by;
        if (tab >= 0 && tab < m_tabs->count())
            showSheetTab(tab);
    });
    connect(m_model, &SheetModel::entryMade, this, [this](int row, int column, const QString &input) {
        // A formula that pointed at another sheet goes into its own.
        if (!m_pointHome.isEmpty()) {
            const QString home = std::exchange(m_pointHome, QString());
            if (home != sheetName())
                runStep(QStringLiteral("activate %1").arg(quoteWord(home)));
        }
        if (m_view->isCommitting() && askAboutEntry(CellRef{row, column}, input))
            return;
        // An entry typed in the cell that the workbook refuses stays there for correcting.
        if (!runStep(QStringLiteral("enter %1 %2").arg(cellName(CellRef{row, column}), input)) && m_view->isCommitting()) {
            m_view->keepEditing(input);
            if (m_stepError == velmora::formula::formulaErrorMessage())
                refuseEntry(m_stepError);
        }
        const QString error = m_editor.book().current().cells.formulaError(CellRef{row, column});
        if (!error.isEmpty())
            status(QStringLiteral("%1 的公式有误：%2").arg(cellName(CellRef{row, column}), error));
        else
            m_recentFunctions.use(m_editor.book().current().cells.functionsUsed(CellRef{row, column}));
    });
    connect(m_view, &SheetView::editorTextChanged, m_formulaBar, &QLineEdit::setText);
    connect(m_view, &SheetView::editCancelled, this, [this] {
        if (!m_pointHome.isEmpty()) {
            const QString home = std::exchange(m_pointHome, QString());
            if (home != sheetName())
                runStep(QStringLiteral("activate %1").arg(quoteWord(home)));
        }
        currentChanged(m_view->currentIndex());
    });
    // Delete empties every selected area; Ctrl+Enter enters into every cell of them.
    connect(m_view, &SheetView::clearRequested, this, [this](const QList<QRect> &areas) {
        QStringList names;
        for (const QRect &a : areas)
            names << rangeName(Range{CellRef{a.top(), a.left()}, CellRef{a.bottom(), a.right()}});
        runStep(QStringLiteral("clear ") + names.join(u','));
    });
    connect(m_view, &SheetView::selectionFilled, this, [this](const QList<QRect> &areas, const QString &input) {
        for (const QRect &a : areas) {
            for (int r = a.top(); r <= a.bottom() && r - a.top() < 1000; ++r) {
                for (int c = a.left(); c <= a.right() && c - a.left() < 256; ++c)
                    runStep(QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), input));
            }
        }
    });
    // The selection's border dragged: moved, or copied with Ctrl.
    connect(m_view, &SheetView::blockDragged, this, [this](const QRect &source, QPoint to, bool copy, bool) {
        if (const int chart = m_charts->chartAt(QCursor::pos()); chart >= 0 && !copy) {
            dropOnChart(chart, source); // dropped on a chart: added to it
            return;
        }
        const QString from = rangeName(Range{CellRef{source.top(), source.left()}, CellRef{source.bottom(), source.right()}});
        if (runStep(QStringLiteral("%1 %2 %3").arg(copy ? QStringLiteral("copy") : QStringLiteral("move"), from, cellName(CellRef{to.y(), to.x()}))))
            m_view->selectBlock(QRect(to, source.size()), to);
    });
    // The outline's level buttons and the -/+ beside each group's total.
    connect(m_view, &SheetView::outlineLevelPressed, this, [this](int button) {
        runStep(QStringLiteral("outlinelevel %1").arg(button));
    });
    connect(m_view, &SheetView::outlineDetailPressed, this, [this](int summaryRow, bool expand) {
        runStep(QStringLiteral("%1 %2").arg(expand ? QStringLiteral("showdetail") : QStringLiteral("hidedetail")).arg(summaryRow + 1));
    });
    connect(m_view, &SheetView::columnLevelPressed, this, [this](int button) {
        runStep(QStringLiteral("outlinelevel cols %1").arg(button));
    });
    connect(m_view, &SheetView::columnDetailPressed, this, [this](int summaryColumn, bool expand) {
        runStep(QStringLiteral("%1 %2").arg(expand ? QStringLiteral("showdetail") : QStringLiteral("hidedetail"),
                                            velmora::formula::columnName(summaryColumn)));
    });
    // With Shift the block goes in between the cells; it ends selected where it landed.
    connect(m_view, &SheetView::blockInserted, this, [this](const QRect &source, QPoint to, bool down, bool copy) {
        const QString from = rangeName(Range{CellRef{source.top(), source.left()}, CellRef{source.bottom(), source.right()}});
        if (!runStep(QStringLiteral("moveinsert %1 %2 %3%4").arg(from, cellName(CellRef{to.y(), to.x()}), down ? QStringLiteral("down") : QStringLiteral("right"),
                                                                 copy ? QStringLiteral(" copy") : QString())))
            return;
        QPoint landed = to;
        const bool sameBand = down ? source.left() == to.x() : source.top() == to.y();
        if (!copy && sameBand && (down ? source.top() < to.y() : source.left() < to.x()))
            landed -= down ? QPoint(0, source.height()) : QPoint(source.width(), 0);
        m_view->selectBlock(QRect(landed, source.size()), landed);
    });
    connect(m_view, &SheetView::marqueeCleared, this, [this] { m_clipboard.clear(); });
    connect(m_formulaBar, &QLineEdit::textEdited, this, [this] {
        m_barRow = m_view->currentIndex().row();
        m_barColumn = m_view->currentIndex().column();
        holdForEntry();
    });
    connect(m_view, &SheetView::editingChanged, this, &QuestionWindow::holdForEntry);
    connect(m_formulaBar, &QLineEdit::returnPressed, this, [this] {
        commitFormulaBar();
        m_view->moveBy(1, 0);
        m_view->setFocus();
    });
    connect(m_formulaBar, &QLineEdit::editingFinished, this, &QuestionWindow::commitFormulaBar);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &QuestionWindow::goToNamedCell);
    m_formulaBar->installEventFilter(this);
    // Dragging a header's edge sets the row height or column width.
    connect(m_view, &SheetView::columnResized, this, [this](int section, int size) {
        if (!m_refreshing && size > 0)
            runStep(QStringLiteral("colwidth %1 %2").arg(columnName(section)).arg(columnChars(size * 100 / m_editor.book().current().zoom)));
    });
    connect(m_view, &SheetView::rowResized, this, [this](int section, int size) {
        if (!m_refreshing && size > 0)
            runStep(QStringLiteral("rowheight %1 %2").arg(section + 1).arg(rowPoints(size * 100 / m_editor.book().current().zoom)));
    });

    refresh();
    setCurrentCell(CellRef{0, 0});
    m_view->setFocus();
    applyLayout();
}

// The sheet's own pop-ups and the clicks that answer a toolbar button.
void QuestionWindow::wireSheetPopups()
{
    // The fill handle: the cells it covers are selected afterwards.
    connect(m_view, &SheetView::fillDragged, this, [this](const QRect &source, const QRect &target, bool series) {
        auto range = [](const QRect &r) { return rangeName(Range{CellRef{r.top(), r.left()}, CellRef{r.bottom(), r.right()}}); };
        if (!runStep(QStringLiteral("fill %1 %2%3").arg(range(source), range(target), series ? QStringLiteral(" series") : QString())))
            return;
        m_view->selectBlock(target, QPoint(source.left(), source.top()));
        // 自动填充选项 for a fill onwards (not one dragged back inside).
        if (!source.contains(target)) {
            m_lastFill = {source, target, series ? QStringLiteral("series") : QString()};
            m_view->showFillOptions(target);
        }
    });
    // 自动填充选项: the fill done again the way chosen, in place of the one made (one 撤消 takes it back).
    connect(m_view, &SheetView::fillOptionsPressed, this, [this](const QPoint &below) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("fillOptions"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const std::pair<const char *, const char *> ways[] = {
            {"copy", "复制单元格(&C)"}, {"series", "以序列方式填充(&S)"}, {"formats", "仅填充格式(&F)"}, {"values", "不带格式填充(&O)"}};
        for (const auto &[way, label] : ways) {
            QAction *a = menu->addAction(QString::fromUtf8(label));
            a->setData(QString::fromLatin1(way));
            a->setCheckable(true);
            a->setChecked(m_lastFill.mode == QLatin1String(way));
        }
        connect(menu, &QMenu::triggered, this, [this](QAction *chosen) { refill(chosen->data().toString()); });
        menu->popup(below);
    });

    // A list rule's drop-down: the choice goes into the cell as typed.
    connect(m_view, &SheetView::listButtonPressed, this, [this](const QPoint &below) {
        const QStringList choices = listChoices();
        if (choices.isEmpty())
            return;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("validationList"));
        for (const QString &choice : choices)
            menu.addAction(choice);
        const QAction *chosen = menu.exec(below);
        const QModelIndex current = m_view->currentIndex();
        if (chosen && current.isValid())
            enter(CellRef{current.row(), current.column()}, chosen->text());
    });

    connect(m_view, &SheetView::filterButtonPressed, this, [this](int column, const QPoint &below) {
        const auto &ws = m_editor.book().current();
        const auto range = parseRange(ws.filterRange);
        if (!range)
            return;
        std::vector<velmora::formula::Value> values;
        for (int r = range->first.row + 1; r <= range->last.row; ++r) {
            const auto v = ws.cells.value(CellRef{r, column});
            if (!v.isEmpty() && std::find(values.begin(), values.end(), v) == values.end())
                values.push_back(v);
        }
        // Numbers first in order, then text as sorting orders it.
        std::sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return velmora::formula::compareCells(a, b) < 0; });
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("filterList"));
        QAction *ascending = menu.addAction(QStringLiteral("升序排列"));
        QAction *descending = menu.addAction(QStringLiteral("降序排列"));
        QAction *all = menu.addAction(QStringLiteral("(全部)"));
        QAction *topTen = menu.addAction(QStringLiteral("(前 10 个...)"));
        QAction *custom = menu.addAction(QStringLiteral("(自定义...)"));
        std::vector<std::pair<QAction *, QString>> choices;
        for (const auto &v : values) {
            const QString text = v.isNumber() ? velmora::formula::formatNumber(v.toDouble()) : v.display();
            choices.emplace_back(menu.addAction(text), text);
        }
        QAction *chosen = menu.exec(below);
        const QString letter = columnName(column);
        if (chosen == ascending || chosen == descending) {
            runStep(QStringLiteral("sort %1 header=1 %2:%3").arg(ws.filterRange, letter, chosen == ascending ? QStringLiteral("asc") : QStringLiteral("desc")));
        } else if (chosen == topTen) {
            const QString step = dialogs::topTenFilter(this, column);
            if (!step.isEmpty())
                runStep(step);
        } else if (chosen == all) {
            runStep(QStringLiteral("filter %1").arg(letter));
        } else if (chosen == custom) {
            const QString step = dialogs::customFilter(this, ws, column);
            if (!step.isEmpty())
                runStep(step);
        } else {
            for (const auto &[a, text] : choices) {
                if (a == chosen)
                    runStep(QStringLiteral("filter %1 %2").arg(letter, quoteWord(text)));
            }
        }
    });

    // The format painter takes its second click on the sheet.
    connect(m_view, &SheetView::clicked, this, [this](const QModelIndex &index) {
        if (m_painter.isEmpty() || !index.isValid())
            return;
        const QString from = m_painter;
        m_painter.clear();
        runStep(QStringLiteral("copy %1 %2 formats").arg(from, cellName(CellRef{index.row(), index.column()})));
    });
}

void QuestionWindow::toggleFormat(const char *key)
{
    const QString range = selectedAreas();
    const auto f = m_editor.book().current().format(activeCell());
    const QString k = QLatin1String(key);
    const bool on = k == QLatin1String("bold") ? f.bold : k == QLatin1String("italic") ? f.italic : !f.underline.isEmpty();
    runStep(QStringLiteral("format %1 %2=%3").arg(range, k).arg(on ? 0 : 1));
}

void QuestionWindow::stepDecimals(int by)
{
    const QString range = selectedAreas();
    const velmora::formula::Worksheet &ws = m_editor.book().current();
    const CellRef first = activeCell();
    const QString now = ws.format(first).numberFormat;
    const QString next = velmora::formula::steppedDecimals(now, ws.cells.value(first), by);
    if (next != now)
        runStep(QStringLiteral("format %1 numfmt=%2").arg(range, next));
}

void QuestionWindow::wireContextMenus(QMenuBar *bar)
{
    connect(m_view, &SheetView::contextMenuWanted, this, &QuestionWindow::showSheetMenu);
    // The list of toolbars, on any of them and on the menu bar.
    for (QWidget *w : std::initializer_list<QWidget *>{bar, m_standard, m_formatting}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &at) {
            syncPaneEntries();
            m_commands->popup(commands::toolbarMenu(), w->mapToGlobal(at), QStringLiteral("toolbarMenu"));
        });
    }
}

void QuestionWindow::showSheetMenu(SheetView::Area area, const QPoint &globalPos)
{
    // The view has selected what was pressed outside the selection (a cell,
    // a row, a column); the corner selects the whole sheet.
    commands::Menu menu;
    QString name;
    switch (area) {
    case SheetView::Area::RowHeader:
        menu = commands::rowHeaderMenu();
        name = QStringLiteral("rowHeaderMenu");
        break;
    case SheetView::Area::ColumnHeader:
        menu = commands::columnHeaderMenu();
        name = QStringLiteral("columnHeaderMenu");
        break;
    case SheetView::Area::Corner:
        m_view->selectBlock(QRect(0, 0, m_model->columnCount(), m_model->rowCount()), QPoint(0, 0));
        menu = commands::cornerMenu();
        name = QStringLiteral("cornerMenu");
        break;
    case SheetView::Area::Cells: {
        const QModelIndex current = m_view->currentIndex();
        const CellRef at{current.row(), current.column()};
        const auto &ws = m_editor.book().current();
        const bool comment = current.isValid() && ws.comments.count(at);
        const bool shown = comment && ws.commentLooks.count(at) && ws.commentLooks.at(at).shown;
        menu = commands::cellMenu(comment, shown, current.isValid() && ws.links.count(at));
        name = QStringLiteral("cellMenu");
        break;
    }
    }
    m_commands->popup(menu, globalPos, name);
}

void QuestionWindow::showTabMenu(const QPoint &at)
{
    const int index = m_tabs->tabAt(at);
    if (index >= 0 && m_tabs->tabData(index).toString() != sheetName())
        runStep(QStringLiteral("activate %1").arg(quoteWord(m_tabs->tabData(index).toString())));
    m_commands->popup(commands::sheetTabMenu(m_tabs->selectedTabs().size() > 1), m_tabs->mapToGlobal(at), QStringLiteral("tabMenu"));
}

// A tab dropped before another (or after the last): the sheet moves there, or a copy goes there.
void QuestionWindow::refill(const QString &way)
{
    if (way == m_lastFill.mode)
        return;
    auto range = [](const QRect &r) { return rangeName(Range{CellRef{r.top(), r.left()}, CellRef{r.bottom(), r.right()}}); };
    const Fill fill = m_lastFill;
    if (!m_editor.undo())
        return;
    if (!runStep(QStringLiteral("fill %1 %2 %3").arg(range(fill.source), range(fill.target), way))) {
        m_editor.redo();
        refresh();
        return;
    }
    m_lastFill = {fill.source, fill.target, way};
    m_view->selectBlock(fill.target, QPoint(fill.source.left(), fill.source.top()));
    m_view->showFillOptions(fill.target);
}

void QuestionWindow::showSheetTab(int tab)
{
    const QString name = m_tabs->tabText(tab);
    if (name.isEmpty() || name == sheetName())
        return;
    if (m_view->isEditing()) {
        // Pointing on another sheet: its name goes into the formula, quoted where
        // the formula needs it; back on the formula's own sheet, none.
        const QString home = m_pointHome.isEmpty() ? sheetName() : m_pointHome;
        static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]*$"));
        QString prefix;
        if (name != home) {
            prefix = plain.match(name).hasMatch() && !parseCellRef(name) ? name
                                                                          : QLatin1Char('\'') + QString(name).replace(QStringLiteral("'"), QStringLiteral("''")) + QLatin1Char('\'');
            prefix += QLatin1Char('!');
        }
        if (!m_view->pointToSheet(prefix))
            return;
        m_pointHome = name == home ? QString() : home;
        const QString typed = m_view->editorText();
        runStep(QStringLiteral("activate %1").arg(quoteWord(name)));
        m_formulaBar->setText(typed);
        return;
    }
    runStep(QStringLiteral("activate %1").arg(quoteWord(name)));
}

void QuestionWindow::dropSheet(int tab, int before, bool copy)
{
    const auto &book = m_editor.book();
    const QString name = m_tabs->tabText(tab);
    const int from = book.indexOf(name);
    const int to = before < m_tabs->count() ? book.indexOf(m_tabs->tabText(before)) : book.sheetCount();
    if (from < 0 || to < 0)
        return;
    if (copy) {
        QString copyName;
        for (int n = 2; copyName.isEmpty() || book.indexOf(copyName) >= 0; ++n)
            copyName = QStringLiteral("%1 (%2)").arg(name).arg(n);
        runStep(QStringLiteral("copysheet %1 %2 %3").arg(quoteWord(name), quoteWord(copyName)).arg(to + 1));
    } else {
        // Positions are counted without the sheet that moves.
        runStep(QStringLiteral("movesheet %1 %2").arg(quoteWord(name)).arg(to > from ? to : to + 1));
    }
}

void QuestionWindow::setTaskText(const QString &text)
{
    m_task->setText(QStringLiteral("题目：%1").arg(text));
}

void QuestionWindow::setProblem(const QString &text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

QString QuestionWindow::problem() const
{
    return m_problem->text();
}

void QuestionWindow::setDone(bool done)
{
    m_done->setVisible(done);
}

void QuestionWindow::setVisibleArea(QSize size)
{
    m_visible = size;
    applyLayout();
}

void QuestionWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void QuestionWindow::applyLayout()
{
    if (!m_frame)
        return;
    // Another book's window, or a second window on a book, fills itself.
    if (m_ownedEditor || m_extraWindow) {
        m_frame->setGeometry(rect());
        return;
    }
    // Everything lives in the part the host shows; the rest stays background.
    m_frame->setGeometry(0, 0, std::min(width(), m_visible.width()), std::min(height(), m_visible.height()));
}

void QuestionWindow::placeChart()
{
    m_charts->place();
    m_drawings->place();
}

void QuestionWindow::setCurrentCell(CellRef ref)
{
    const QModelIndex index = m_model->index(ref.row, ref.column);
    if (!index.isValid())
        return;
    m_view->setCurrentIndex(index);
    if (m_view->isVisible())
        m_view->scrollTo(index);
    currentChanged(index);
}

void QuestionWindow::enter(CellRef ref, const QString &input)
{
    setCurrentCell(ref);
    m_model->setData(m_model->index(ref.row, ref.column), input, Qt::EditRole);
}

QString QuestionWindow::sheetNameRefusal(const QString &name) const
{
    static const QRegularExpression bad(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (name.isEmpty() || name.size() > 31 || bad.match(name).hasMatch())
        return QStringLiteral("在工作表或图表名称中，您键入了无效的名称。请确认：\n"
                              "•  名称不多于 31 个字符。\n"
                              "•  名称不包含下列任一字符： : \\ / ? * [ 或 ]\n"
                              "•  名称不为空。");
    return QStringLiteral("不能将工作表重命名为与另一工作表、所引用的对象库或工作簿同名。");
}

void QuestionWindow::refuseEntry(const QString &message)
{
    // As the spreadsheet does: a box to acknowledge, the entry left open for
    // correcting once it is closed. Opened, not run: no event loop of its own.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("entryRefused"));
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QMessageBox::Ok)->setIcon(QIcon()); // plain, as that era's buttons
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Back to the entry the box stood in front of.
    QPointer<QWidget> entry = QApplication::focusWidget();
    connect(box, &QDialog::finished, m_view, [this, entry] {
        // Embedded without a window manager, nothing else gives the keyboard back.
        activateWindow();
        if (entry && entry->isVisible() && (m_view->isEditing() || entry != m_view))
            entry->setFocus();
        else
            m_view->setFocus();
    });
    box->open();
}

QString QuestionWindow::bookName() const
{
    const QString path = m_editor.book().file().path;
    return path.isEmpty() ? m_unsavedName : velmora::formula::FileStore::nameOf(path);
}

bool QuestionWindow::runStep(const QString &step)
{
    // 自动填充选项 belong to the fill just made: any other step puts them away.
    m_view->showFillOptions(QRect());
    QString error;
    if (!m_editor.run(step, &error)) {
        m_stepError = error;
        status(error);
        // Protection speaks with a box to acknowledge, as the spreadsheet does.
        if (error == velmora::formula::lockedCellMessage() || error == velmora::formula::wrongPasswordMessage()
            || error == velmora::formula::multiAreaMessage() || error == velmora::formula::dataTablePartMessage())
            refuseEntry(error);
        return false;
    }
    m_stepError.clear();
    if (m_recording)
        m_recordingMacro.steps << step;
    const QString verb = step.section(u' ', 0, 0);
    if (verb == QLatin1String("saveas") || verb == QLatin1String("save")) {
        m_unsaved = false;
        shareDisk();
    } else if (!velmora::formula::isViewStep(step) || verb == QLatin1String("property")) {
        m_unsaved = true;
    }
    if (!velmora::formula::isViewStep(step)) {
        // As many as the editor keeps.
        m_undoTitles << commands::stepTitle(step);
        while (m_undoTitles.size() > m_editor.undoDepth())
            m_undoTitles.removeFirst();
        m_redoTitles.clear();
    }
    status(QStringLiteral("就绪"));
    refresh();
    emit changed();
    showSiblings();
    return true;
}

void QuestionWindow::undo()
{
    m_view->showFillOptions(QRect());
    if (!m_editor.undo())
        return status(QStringLiteral("无法撤销"));
    if (!m_undoTitles.isEmpty())
        m_redoTitles << m_undoTitles.takeLast();
    refresh();
    emit changed();
    showSiblings();
}

void QuestionWindow::redo()
{
    if (!m_editor.redo())
        return status(QStringLiteral("无法恢复"));
    if (!m_redoTitles.isEmpty())
        m_undoTitles << m_redoTitles.takeLast();
    refresh();
    emit changed();
    showSiblings();
}

void QuestionWindow::refresh()
{
    m_refreshing = true;
    // A reset drops the view's indexes: the selection is kept as cell numbers.
    const QModelIndex current = m_view->currentIndex();
    const CellRef currentCell{current.row(), current.column()};
    const auto selected = parseRange(selectedRange());
    m_model->refreshAll();
    // The view reads merges, sizes, hidden rows and the zoom from the sheet itself.
    const auto &ws = m_editor.book().current();
    // The tabs: visible sheets only, each knowing its sheet's name.
    QList<SheetTabs::Tab> tabs;
    int activeTab = -1;
    const auto &book = m_editor.book();
    for (int i = 0; i < book.sheetCount(); ++i) {
        const auto &s = book.sheet(i);
        if (s.hidden)
            continue;
        if (i == book.active())
            activeTab = int(tabs.size());
        tabs.append({s.name, s.tabColor.isEmpty() ? QColor() : QColor(s.tabColor)});
    }
    m_tabs->setTabs(tabs, activeTab);
    showTitle();
    showGroup();
    if (current.isValid()) {
        // The sheet's own selection (another sheet's, a selection a step made);
        // the current cell stays where it was inside it.
        const Range sel = ws.selection;
        const CellRef at = selected && *selected == sel && sel.contains(currentCell) ? currentCell : sel.first;
        const auto areas = m_view->areas();
        // A selection of several areas the window made stays as it is.
        if (!(areas.size() > 1 && selected && *selected == sel))
            m_view->selectBlock(QRect(sel.first.column, sel.first.row, sel.columns(), sel.rows()), QPoint(at.column, at.row));
    }
    showBars();
    showTaskPane();
    showViewModes();
    showListButton();
    QStringList notes;
    if (ws.freeze != CellRef{0, 0})
        notes << QStringLiteral("已冻结窗格于%1").arg(cellName(ws.freeze));
    if (ws.zoom != 100)
        notes << QStringLiteral("显示比例%1%").arg(ws.zoom);
    if (!ws.charts.empty())
        notes << QStringLiteral("图表%1个（%2）").arg(ws.charts.size()).arg(ws.charts.back().range);
    m_tabs->setToolTip(notes.join(QStringLiteral("，")));
    if (QAction *freeze = m_commands->action(QStringLiteral("actionFreeze")))
        freeze->setText(ws.freeze != CellRef{0, 0} ? QStringLiteral("取消冻结窗格(&F)") : QStringLiteral("冻结窗格(&F)"));
    showToolState();
    m_charts->show(m_editor.book());
    m_drawings->show(m_editor.book());
    chartSelectionChanged();
    m_refreshing = false;
    currentChanged(m_view->currentIndex());
}

// A block the candidate selected, else the table around the current cell.
QString QuestionWindow::selectionOrRegion() const
{
    const QString selected = selectedRange();
    return selected.contains(u':') ? selected : currentRegion();
}

QString QuestionWindow::selectedRange() const
{
    const QRect block = m_view->selectionBlock();
    if (block.width() * qint64(block.height()) <= 1)
        return cellName(CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()});
    return rangeName(Range{CellRef{block.top(), block.left()}, CellRef{block.bottom(), block.right()}});
}

QString QuestionWindow::selectedAreas() const
{
    const QList<QRect> areas = m_view->areas();
    if (areas.size() < 2)
        return selectedRange();
    QStringList names;
    for (const QRect &a : areas)
        names << rangeName(Range{CellRef{a.top(), a.left()}, CellRef{a.bottom(), a.right()}});
    return names.join(u',');
}

CellRef QuestionWindow::activeCell() const
{
    return CellRef{std::max(m_view->currentIndex().row(), 0), std::max(m_view->currentIndex().column(), 0)};
}

QString QuestionWindow::selectedRows() const
{
    const auto r = parseRange(selectedRange());
    return QStringLiteral("%1:%2").arg(r->first.row + 1).arg(r->last.row + 1);
}

QString QuestionWindow::selectedColumns() const
{
    const auto r = parseRange(selectedRange());
    return QStringLiteral("%1:%2").arg(columnName(r->first.column), columnName(r->last.column));
}

QString QuestionWindow::currentRegion() const
{
    const QModelIndex current = m_view->currentIndex();
    const CellRef at{std::max(current.row(), 0), std::max(current.column(), 0)};
    return rangeName(velmora::formula::currentRegion(m_editor.book().current().cells, at));
}

QString QuestionWindow::sheetName() const
{
    return m_editor.book().current().name;
}

void QuestionWindow::status(const QString &text)
{
    m_status->setText(text);
}

void QuestionWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A second window on a book closes alone, and the book has one window fewer.
    if (m_extraWindow) {
        const QList<QuestionWindow *> others = siblings();
        m_editor.run(QStringLiteral("closewindow %1").arg(windowNumber()));
        registry().removeAll(this);
        for (QuestionWindow *w : others) {
            if (w != this) {
                w->showTitle();
                emit w->changed();
            }
        }
        deleteLater();
        return;
    }
    // Another book's window closes with its book's other windows; the question's ends the program.
    if (m_ownedEditor) {
        for (QuestionWindow *w : siblings()) {
            if (w != this) {
                registry().removeAll(w);
                w->deleteLater();
            }
        }
        deleteLater();
        return;
    }
    emit closing();
    // Embedded in another program's window this may not count as the last
    // window closing; the program ends all the same.
    QCoreApplication::quit();
}

bool QuestionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        placeChart();
    // Escape in the formula bar drops what was typed there.
    if (watched == m_formulaBar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        currentChanged(m_view->currentIndex());
        m_view->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QuestionWindow::currentChanged(const QModelIndex &current)
{
    if (!current.isValid() || m_refreshing)
        return;
    const CellRef ref{current.row(), current.column()};
    m_nameBox->setText(cellName(ref));
    // 隐藏 on a protected sheet: the formula stays to itself.
    const bool hidden = velmora::formula::formulaHidden(m_editor.book().current(), ref);
    m_formulaBar->setText(hidden ? QString() : m_editor.book().current().cells.input(ref));
    m_formulaBar->setModified(false);
    m_barRow = -1;
    holdForEntry();
    showToolbarState();
    if (m_pivot)
        m_pivot->follow();
}

// The 有效性 list of the current cell, if its rule is a list with 提供下拉箭头.
QStringList QuestionWindow::listChoices() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return {};
    const auto &ws = m_editor.book().current();
    const Validation *rule = velmora::formula::validationAt(ws, CellRef{current.row(), current.column()});
    if (!rule || !rule->dropdown)
        return {};
    return velmora::formula::validationItems(m_editor.book(), ws, *rule);
}

// The drop-down button beside the current cell while a list rule holds there.
void QuestionWindow::showListButton()
{
    m_view->setListCell(listChoices().isEmpty() ? QModelIndex() : m_view->currentIndex());
    showInputNote();
}

void QuestionWindow::showInputNote()
{
    const QModelIndex current = m_view->currentIndex();
    const Validation *rule = current.isValid()
                                 ? velmora::formula::validationAt(m_editor.book().current(), CellRef{current.row(), current.column()})
                                 : nullptr;
    m_inputNote->showFor(rule, rule ? m_view->visualRect(current) : QRect());
}

bool QuestionWindow::askAboutEntry(CellRef at, const QString &input)
{
    const auto &book = m_editor.book();
    const Validation *rule = velmora::formula::validationAt(book.current(), at);
    if (!rule || !rule->errorShow)
        return false;
    // Read as the enter step reads it, so that "2024/1/5" is the date it means.
    QString entry = input;
    if (input.startsWith(u'='))
        return false;
    if (const auto typed = velmora::formula::readTypedNumber(input, velmora::formula::entryYear()))
        entry = typed->entry;
    if (velmora::formula::validationAllows(book, book.current(), *rule, at, entry))
        return false;
    // The entry stays open behind the box, as typed.
    m_view->keepEditing(input);
    const QString cell = cellName(at);
    askInvalidEntry(this, *rule, windowTitle(), [this, cell, input](InvalidAnswer answer) {
        activateWindow();
        if (answer == InvalidAnswer::Retry) {
            m_view->setFocus();
            return;
        }
        int caret = 0;
        m_view->takeEntry(&caret);
        if (answer == InvalidAnswer::Keep)
            runStep(QStringLiteral("enter %1 %2").arg(cell, input));
        currentChanged(m_view->currentIndex());
        m_view->setFocus();
    });
    return true;
}

void QuestionWindow::selectionMoved()
{
    showListButton();
    showSum();
    if (m_refreshing)
        return;
    const QString range = selectedRange();
    if (range == rangeName(m_editor.book().current().selection))
        return;
    if (m_editor.run(QStringLiteral("select ") + range))
        emit changed();
}

// The status bar's 求和=…: the numbers of every selected area, when more than one cell is selected.
void QuestionWindow::showSum()
{
    const auto &cells = m_editor.book().current().cells;
    const QList<QRect> areas = m_view->areas();
    double sum = 0;
    int numbers = 0;
    const bool several = areas.size() > 1 || (areas.size() == 1 && areas.first().width() * qint64(areas.first().height()) > 1);
    if (several) {
        for (const CellRef at : cells.usedCells()) {
            for (const QRect &a : areas) {
                if (a.contains(at.column, at.row)) {
                    const auto v = cells.value(at);
                    if (v.isNumber()) {
                        sum += v.toDouble();
                        ++numbers;
                    }
                    break;
                }
            }
        }
    }
    m_sum->setText(numbers > 0 ? QStringLiteral("求和=%1").arg(velmora::formula::formatNumber(sum)) : QString());
}

void QuestionWindow::barToggled(const QString &name, bool shown)
{
    if (m_refreshing || m_editor.book().barHidden(name) == !shown)
        return;
    if (m_editor.run(QStringLiteral("bar %1 %2").arg(name, shown ? QStringLiteral("on") : QStringLiteral("off"))))
        emit changed();
}

// The bars as the workbook has them (a task may start with one hidden).
void QuestionWindow::showBars()
{
    const bool was = m_refreshing;
    m_refreshing = true;
    const auto &book = m_editor.book();
    for (const char *id : {"toolbarStandard", "toolbarFormatting", "actionFormulaBar", "actionStatusBar"}) {
        QAction *toggle = m_commands->action(QLatin1String(id));
        // The toolbars are named as their entries; the bars, by the entry's text.
        const QString name = toggle->text().section(u'(', 0, 0);
        toggle->setChecked(!book.barHidden(name));
    }
    m_refreshing = was;
    showToolbars();
}

void QuestionWindow::commitFormulaBar()
{
    if (m_barRow < 0 || !m_formulaBar->isModified())
        return;
    const QModelIndex index = m_model->index(m_barRow, m_barColumn);
    m_barRow = -1;
    m_formulaBar->setModified(false);
    holdForEntry();
    m_model->setData(index, m_formulaBar->text(), Qt::EditRole);
    currentChanged(m_view->currentIndex());
}

bool QuestionWindow::entryOpen() const
{
    return m_view->isEditing() || (m_barRow >= 0 && m_formulaBar->isModified());
}

void QuestionWindow::holdForEntry()
{
    if (m_commands)
        m_commands->hold(entryOpen(), commands::usableWhileEditing);
}

void QuestionWindow::goToNamedCell()
{
    // A cell or a range: the range is selected, its first cell is current.
    // A defined name goes to its cells; any other name is defined for the selection.
    const QString text = m_nameBox->text().trimmed();
    auto r = parseRange(text);
    if (!r && !text.isEmpty()) {
        const velmora::formula::Workbook &book = m_editor.book();
        bool known = false;
        for (const auto &[name, defined] : book.names()) {
            if (name.compare(text, Qt::CaseInsensitive) == 0) {
                known = true;
                if (defined.sheet != book.current().name)
                    runStep(QStringLiteral("activate %1").arg(quoteWord(defined.sheet)));
                r = defined.range;
            }
        }
        if (!known) {
            const bool defined = velmora::formula::isValidDefinedName(text) && runStep(QStringLiteral("name %1 %2").arg(text, selectedRange()));
            if (!velmora::formula::isValidDefinedName(text))
                status(QStringLiteral("输入的名称无效"));
            if (defined)
                m_nameBox->setText(text); // the selection shows its new name
            else
                currentChanged(m_view->currentIndex());
            m_view->setFocus();
            return;
        }
    }
    if (r && m_editor.book().current().cells.contains(r->last)) {
        setCurrentCell(r->first);
        if (r->first != r->last)
            m_view->selectionModel()->select(QItemSelection(m_model->index(r->first.row, r->first.column),
                                                            m_model->index(r->last.row, r->last.column)),
                                             QItemSelectionModel::Select);
    } else {
        currentChanged(m_view->currentIndex());
    }
    m_view->setFocus();
}
