#include "QuestionWindow.h"

#include "ChartView.h"
#include "dialogs/Dialogs.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "ToolIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <QMenuBar>
#include <QPainter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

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
QTableView { background: white; gridline-color: #c0c0c0; font-family: "宋体"; font-size: 12px;
             selection-background-color: #c6d3ef; selection-color: black; border: 1px solid #808080; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbf8, stop:1 #e4e2d6);
             border: none; border-right: 1px solid #b8b7ac; border-bottom: 1px solid #b8b7ac;
             font-family: "宋体"; font-size: 12px; padding: 0 2px; color: #000000; }
QHeaderView::section:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcdca4, stop:1 #f9c36e); }
QTabBar::tab { background: white; border: 1px solid #808080; border-top: none; padding: 1px 10px;
               font-family: "宋体"; font-size: 12px; }
QTabBar::tab:!selected { background: #ece9d8; }
QLabel#status { font-family: "宋体"; font-size: 12px; padding: 1px 4px; border-top: 1px solid #a0a0a0; }
)";

// Default sizes in the units Excel shows them: points and characters.
constexpr int kRowPixels = 19;
constexpr int kColumnPixels = 72;
int rowPixels(int points) { return std::max(2, points * 4 / 3); }
int columnPixels(int chars) { return std::max(2, chars * 7 + 5); }
int rowPoints(int pixels) { return std::max(1, (pixels * 3 + 2) / 4); }
int columnChars(int pixels) { return std::max(1, (pixels - 5 + 3) / 7); }

} // namespace

QuestionWindow::QuestionWindow(velmora::formula::Editor &editor, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_model(new SheetModel(editor, this)), m_view(nullptr)
{
    setObjectName(QStringLiteral("QuestionWindow"));
    resize(817, 639);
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
    for (QToolBar *bar : {m_standard, m_formatting}) {
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setFixedHeight(22);
        layout->addWidget(bar);
    }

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
    connect(fx, &QToolButton::clicked, this, [this] { findChild<QAction *>(QStringLiteral("actionInsertFunction"))->trigger(); });
    m_formulaBar = new QLineEdit(m_formulaRow);
    m_formulaBar->setObjectName(QStringLiteral("formulaBar"));
    m_formulaBar->setAccessibleName(QStringLiteral("编辑栏"));
    bar->addWidget(m_nameBox);
    bar->addWidget(fx);
    bar->addWidget(m_formulaBar, 1);
    layout->addWidget(m_formulaRow);

    m_view->setModel(m_model);
    m_chart = new ChartView(m_view->viewport());
    m_chart->hide();
    m_view->viewport()->installEventFilter(this);
    // The chart's own context menu, as on a chart object.
    m_chart->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_chart, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const auto &charts = m_editor.book().current().charts;
        if (charts.empty())
            return;
        const int index = int(charts.size());
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("chartMenu"));
        menu.addAction(QStringLiteral("图表类型(&Y)..."), this, [this, index, type = charts.back().type] {
            const QString chosen = dialogs::chartType(this, type);
            if (!chosen.isEmpty())
                runStep(QStringLiteral("charttype %1 %2").arg(index).arg(chosen));
        })->setObjectName(QStringLiteral("chartTypeAction"));
        menu.addAction(QStringLiteral("源数据(&S)..."), this, [this, index, range = charts.back().range] {
            const QString chosen = dialogs::askText(this, QStringLiteral("源数据"), QStringLiteral("数据区域(D):"), range);
            if (!chosen.isEmpty())
                runStep(QStringLiteral("chartrange %1 %2").arg(index).arg(chosen.trimmed()));
        })->setObjectName(QStringLiteral("chartDataAction"));
        menu.exec(m_chart->mapToGlobal(at));
    });
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); selectionMoved(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionMoved(); });
    layout->addWidget(m_view, 1);

    m_tabs = new QTabBar(m_frame);
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs, &QTabBar::customContextMenuRequested, this, &QuestionWindow::showTabMenu);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && !m_refreshing)
            runStep(QStringLiteral("activate %1").arg(quoteWord(m_tabs->tabData(index).toString())));
    });
    // A double click on a tab renames the sheet, as in Excel.
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        if (index >= 0)
            findChild<QAction *>(QStringLiteral("actionRenameSheet"))->trigger();
    });
    layout->addWidget(m_tabs);

    m_status = new QLabel(QStringLiteral("就绪"), m_frame);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);

    buildMenus(menu);
    buildToolbars(m_standard, m_formatting);

    connect(m_model, &SheetModel::entryMade, this, [this](int row, int column, const QString &input) {
        runStep(QStringLiteral("enter %1 %2").arg(cellName(CellRef{row, column}), input));
        const QString error = m_editor.book().current().cells.formulaError(CellRef{row, column});
        if (!error.isEmpty())
            status(QStringLiteral("%1 的公式有误：%2").arg(cellName(CellRef{row, column}), error));
    });
    connect(m_view->cellDelegate(), &CellDelegate::editorTextChanged, m_formulaBar, &QLineEdit::setText);
    connect(m_formulaBar, &QLineEdit::textEdited, this, [this] {
        m_barRow = m_view->currentIndex().row();
        m_barColumn = m_view->currentIndex().column();
    });
    connect(m_formulaBar, &QLineEdit::returnPressed, this, [this] {
        commitFormulaBar();
        m_view->moveBy(1, 0);
        m_view->setFocus();
    });
    connect(m_formulaBar, &QLineEdit::editingFinished, this, &QuestionWindow::commitFormulaBar);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &QuestionWindow::goToNamedCell);
    m_formulaBar->installEventFilter(this);
    // Dragging a header's edge sets the row height or column width.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!m_refreshing && size > 0)
            runStep(QStringLiteral("colwidth %1 %2").arg(columnName(section)).arg(columnChars(size * 100 / m_editor.book().current().zoom)));
    });
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->verticalHeader()->setMinimumSectionSize(4); // rows shrink with the zoom
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!m_refreshing && size > 0)
            runStep(QStringLiteral("rowheight %1 %2").arg(section + 1).arg(rowPoints(size * 100 / m_editor.book().current().zoom)));
    });

    refresh();
    setCurrentCell(CellRef{0, 0});
    m_view->setFocus();
    applyLayout();
}

QAction *QuestionWindow::action(const QString &text, const char *name, std::function<void()> run, const QKeySequence &keys)
{
    auto *a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

void QuestionWindow::buildMenus(QMenuBar *bar)
{
    auto noop = [this](const QString &what) { return [this, what] { status(QStringLiteral("练习中不能%1").arg(what)); }; };

    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(action(QStringLiteral("新建(&N)..."), "actionNew", noop(QStringLiteral("新建工作簿")), QKeySequence(QStringLiteral("Ctrl+N"))));
    file->addAction(action(QStringLiteral("打开(&O)..."), "actionOpen", noop(QStringLiteral("打开其他文件")), QKeySequence(QStringLiteral("Ctrl+O"))));
    file->addAction(action(QStringLiteral("保存(&S)"), "actionSave", noop(QStringLiteral("保存，题目会自动检查结果")), QKeySequence(QStringLiteral("Ctrl+S"))));
    file->addAction(action(QStringLiteral("另存为(&A)..."), "actionSaveAs", noop(QStringLiteral("另存为"))));
    file->addSeparator();
    file->addAction(action(QStringLiteral("页面设置(&U)..."), "actionPageSetup", [this] {
        const QString step = dialogs::pageSetup(this, m_editor.book().current().page);
        if (!step.isEmpty())
            runStep(step);
    }));
    QMenu *area = file->addMenu(QStringLiteral("打印区域(&T)"));
    area->addAction(action(QStringLiteral("设置打印区域(&S)"), "actionSetPrintArea",
                           [this] { runStep(QStringLiteral("page printarea=%1").arg(selectedRange())); }));
    area->addAction(action(QStringLiteral("取消打印区域(&C)"), "actionClearPrintArea", [this] { runStep(QStringLiteral("page printarea=")); }));
    file->addAction(action(QStringLiteral("打印预览(&V)"), "actionPrintPreview", [this] { dialogs::printPreview(this, m_editor.book().current()); }));
    file->addAction(action(QStringLiteral("打印(&P)..."), "actionPrint", noop(QStringLiteral("打印")), QKeySequence(QStringLiteral("Ctrl+P"))));

    QMenu *edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addAction(action(QStringLiteral("撤销(&U)"), "actionUndo", [this] { undo(); }, QKeySequence(QStringLiteral("Ctrl+Z"))));
    edit->addAction(action(QStringLiteral("恢复(&R)"), "actionRedo", [this] { redo(); }, QKeySequence(QStringLiteral("Ctrl+Y"))));
    edit->addSeparator();
    edit->addAction(action(QStringLiteral("剪切(&T)"), "actionCut", [this] {
        m_clipboard = selectedRange();
        m_cut = true;
        status(QStringLiteral("选定目标区域，然后按 ENTER 或选择“粘贴”"));
    }, QKeySequence(QStringLiteral("Ctrl+X"))));
    edit->addAction(action(QStringLiteral("复制(&C)"), "actionCopy", [this] {
        m_clipboard = selectedRange();
        m_cut = false;
        status(QStringLiteral("选定目标区域，然后按 ENTER 或选择“粘贴”"));
    }, QKeySequence(QStringLiteral("Ctrl+C"))));
    edit->addAction(action(QStringLiteral("粘贴(&P)"), "actionPaste", [this] {
        if (m_clipboard.isEmpty())
            return status(QStringLiteral("剪贴板是空的"));
        const QString target = cellName(parseRange(selectedRange())->first);
        if (runStep(QStringLiteral("%1 %2 %3").arg(m_cut ? QStringLiteral("move") : QStringLiteral("copy"), m_clipboard, target)) && m_cut)
            m_clipboard.clear();
    }, QKeySequence(QStringLiteral("Ctrl+V"))));
    edit->addAction(action(QStringLiteral("选择性粘贴(&S)..."), "actionPasteSpecial", [this] {
        if (m_clipboard.isEmpty() || m_cut)
            return status(QStringLiteral("请先复制要粘贴的区域"));
        const QString how = dialogs::pasteSpecial(this);
        if (!how.isEmpty())
            runStep(QStringLiteral("copy %1 %2 %3").arg(m_clipboard, cellName(parseRange(selectedRange())->first), how));
    }));
    edit->addSeparator();
    QMenu *fill = edit->addMenu(QStringLiteral("填充(&I)"));
    fill->addAction(action(QStringLiteral("向下填充(&D)"), "actionFillDown", [this] {
        const auto r = parseRange(selectedRange());
        if (r->rows() < 2)
            return status(QStringLiteral("请选定要填充的区域"));
        runStep(QStringLiteral("copy %1 %2").arg(rangeName(Range{r->first, CellRef{r->first.row, r->last.column}}),
                                                  rangeName(Range{CellRef{r->first.row + 1, r->first.column}, r->last})));
    }, QKeySequence(QStringLiteral("Ctrl+D"))));
    fill->addAction(action(QStringLiteral("序列(&S)..."), "actionSeries", [this] {
        const QString step = dialogs::fillSeries(this, selectedRange());
        if (!step.isEmpty())
            runStep(step);
    }));
    QMenu *clear = edit->addMenu(QStringLiteral("清除(&A)"));
    clear->addAction(action(QStringLiteral("全部(&A)"), "actionClearAll", [this] { runStep(QStringLiteral("clearall ") + selectedRange()); }));
    clear->addAction(action(QStringLiteral("格式(&F)"), "actionClearFormats", [this] { runStep(QStringLiteral("clearformats ") + selectedRange()); }));
    clear->addAction(action(QStringLiteral("内容(&C)"), "actionClearContents", [this] { runStep(QStringLiteral("clear ") + selectedRange()); }));
    QMenu *remove = edit->addMenu(QStringLiteral("删除(&D)"));
    remove->addAction(action(QStringLiteral("整行(&R)"), "actionDeleteRows", [this] { runStep(QStringLiteral("deleterows ") + selectedRows()); }));
    remove->addAction(action(QStringLiteral("整列(&C)"), "actionDeleteColumns", [this] { runStep(QStringLiteral("deletecols ") + selectedColumns()); }));
    edit->addAction(action(QStringLiteral("删除工作表(&L)"), "actionDeleteSheet", [this] { runStep(QStringLiteral("deletesheet ") + sheetName()); }));
    edit->addAction(action(QStringLiteral("移动或复制工作表(&M)..."), "actionMoveSheet", [this] {
        const QString step = dialogs::moveOrCopySheet(this, m_editor.book());
        if (!step.isEmpty())
            runStep(step);
    }));
    edit->addSeparator();
    edit->addAction(action(QStringLiteral("替换(&E)..."), "actionReplace", [this] {
        const QString step = dialogs::findReplace(this);
        if (!step.isEmpty())
            runStep(step);
    }, QKeySequence(QStringLiteral("Ctrl+H"))));
    edit->addAction(action(QStringLiteral("定位(&G)..."), "actionGoTo", [this] {
        const QString where = dialogs::askText(this, QStringLiteral("定位"), QStringLiteral("引用位置(R):"), QString());
        const auto r = parseRange(where);
        if (!where.isEmpty() && !r)
            return status(QStringLiteral("引用无效"));
        if (r) {
            setCurrentCell(r->first);
            m_view->selectionModel()->select(QItemSelection(m_model->index(r->first.row, r->first.column),
                                                            m_model->index(r->last.row, r->last.column)),
                                             QItemSelectionModel::Select);
        }
    }, QKeySequence(QStringLiteral("Ctrl+G"))));

    QMenu *view = bar->addMenu(QStringLiteral("视图(&V)"));
    view->setObjectName(QStringLiteral("menuView"));
    QMenu *toolbars = view->addMenu(QStringLiteral("工具栏(&T)"));
    for (QToolBar *tb : {m_standard, m_formatting}) {
        QAction *toggle = tb->toggleViewAction();
        toggle->setText(tb->windowTitle());
        toggle->setObjectName(tb->objectName() + QStringLiteral("Action"));
        connect(toggle, &QAction::toggled, this, [this, name = tb->windowTitle()](bool on) { barToggled(name, on); });
        toolbars->addAction(toggle);
    }
    QAction *formulaBar = action(QStringLiteral("编辑栏(&F)"), "actionFormulaBar", [] {});
    formulaBar->setCheckable(true);
    formulaBar->setChecked(true);
    connect(formulaBar, &QAction::toggled, m_formulaRow, &QWidget::setVisible);
    connect(formulaBar, &QAction::toggled, this, [this](bool on) { barToggled(QStringLiteral("编辑栏"), on); });
    view->addAction(formulaBar);
    QAction *statusBar = action(QStringLiteral("状态栏(&S)"), "actionStatusBar", [] {});
    statusBar->setCheckable(true);
    statusBar->setChecked(true);
    connect(statusBar, &QAction::toggled, this, [this](bool on) { m_status->setVisible(on); });
    connect(statusBar, &QAction::toggled, this, [this](bool on) { barToggled(QStringLiteral("状态栏"), on); });
    view->addAction(statusBar);
    view->addAction(action(QStringLiteral("显示比例(&Z)..."), "actionZoom", [this] {
        const int zoom = dialogs::askNumber(this, QStringLiteral("显示比例"), QStringLiteral("自定义(C) %:"), m_editor.book().current().zoom, 10, 400);
        if (zoom)
            runStep(QStringLiteral("zoom %1").arg(zoom));
    }));

    QMenu *insert = bar->addMenu(QStringLiteral("插入(&I)"));
    insert->setObjectName(QStringLiteral("menuInsert"));
    insert->addAction(action(QStringLiteral("行(&R)"), "actionInsertRows", [this] { runStep(QStringLiteral("insertrows ") + selectedRows()); }));
    insert->addAction(action(QStringLiteral("列(&C)"), "actionInsertColumns", [this] { runStep(QStringLiteral("insertcols ") + selectedColumns()); }));
    insert->addAction(action(QStringLiteral("工作表(&W)"), "actionInsertSheet", [this] {
        QString name;
        for (int n = 1; name.isEmpty() || m_editor.book().indexOf(name) >= 0; ++n)
            name = QStringLiteral("Sheet%1").arg(n);
        runStep(QStringLiteral("insertsheet ") + name);
    }));
    insert->addAction(action(QStringLiteral("图表(&H)..."), "actionChart", [this] {
        const QString step = dialogs::chartWizard(this, selectionOrRegion());
        if (!step.isEmpty())
            runStep(step);
    }));
    insert->addAction(action(QStringLiteral("函数(&F)..."), "actionInsertFunction", [this] {
        const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        const QString entry = dialogs::insertFunction(this);
        if (!entry.isEmpty())
            runStep(QStringLiteral("enter %1 %2").arg(cellName(at), entry));
    }, QKeySequence(QStringLiteral("Shift+F3"))));
    QMenu *names = insert->addMenu(QStringLiteral("名称(&N)"));
    names->setObjectName(QStringLiteral("menuName"));
    names->addAction(action(QStringLiteral("定义(&D)..."), "actionDefineName", [this] {
        const QStringList steps = dialogs::defineName(this, m_editor.book(),
                                                      dialogs::referenceText(sheetName(), *parseRange(selectedRange())));
        for (const QString &step : steps)
            runStep(step);
    }, QKeySequence(QStringLiteral("Ctrl+F3"))));
    insert->addSeparator();
    insert->addAction(action(QStringLiteral("分页符(&B)"), "actionPageBreak", [this] {
        runStep(QStringLiteral("pagebreak %1").arg(m_view->currentIndex().row() + 1));
    }));
    insert->addAction(action(QStringLiteral("批注(&M)"), "actionComment", [this] {
        const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        const auto &comments = m_editor.book().current().comments;
        const QString text = dialogs::askText(this, QStringLiteral("批注"), cellName(at),
                                              comments.count(at) ? comments.at(at) : QString());
        if (!text.isNull())
            runStep(QStringLiteral("comment %1 %2").arg(cellName(at), quoteWord(text)));
    }));

    QMenu *format = bar->addMenu(QStringLiteral("格式(&O)"));
    format->setObjectName(QStringLiteral("menuFormat"));
    format->addAction(action(QStringLiteral("单元格(&E)..."), "actionFormatCells", [this] {
        const QString range = selectedRange();
        const QString step = dialogs::formatCells(this, range, m_editor.book().current().format(parseRange(range)->first));
        if (!step.isEmpty())
            runStep(step);
    }, QKeySequence(QStringLiteral("Ctrl+1"))));
    format->addAction(action(QStringLiteral("自动套用格式(&A)..."), "actionAutoFormat", [this] {
        // A single cell stands for the table around it.
        const QString step = dialogs::autoFormat(this, selectionOrRegion());
        if (!step.isEmpty())
            runStep(step);
    }));
    format->addAction(action(QStringLiteral("条件格式(&D)..."), "actionConditionalFormat", [this] {
        const QString step = dialogs::conditionalFormat(this, selectedRange());
        if (!step.isEmpty())
            runStep(step);
    }));
    QMenu *row = format->addMenu(QStringLiteral("行(&R)"));
    row->addAction(action(QStringLiteral("行高(&E)..."), "actionRowHeight", [this] {
        const int h = dialogs::askNumber(this, QStringLiteral("行高"), QStringLiteral("行高(R):"), 14, 1, 409);
        if (h)
            runStep(QStringLiteral("rowheight %1 %2").arg(selectedRows()).arg(h));
    }));
    row->addAction(action(QStringLiteral("隐藏(&H)"), "actionHideRows", [this] { runStep(QStringLiteral("hiderows ") + selectedRows()); }));
    row->addAction(action(QStringLiteral("取消隐藏(&U)"), "actionUnhideRows", [this] { runStep(QStringLiteral("unhiderows ") + selectedRows()); }));
    QMenu *column = format->addMenu(QStringLiteral("列(&C)"));
    column->addAction(action(QStringLiteral("列宽(&E)..."), "actionColumnWidth", [this] {
        const int w = dialogs::askNumber(this, QStringLiteral("列宽"), QStringLiteral("列宽(C):"), 9, 1, 255);
        if (w)
            runStep(QStringLiteral("colwidth %1 %2").arg(selectedColumns()).arg(w));
    }));
    column->addAction(action(QStringLiteral("隐藏(&H)"), "actionHideColumns", [this] { runStep(QStringLiteral("hidecols ") + selectedColumns()); }));
    column->addAction(action(QStringLiteral("取消隐藏(&U)"), "actionUnhideColumns", [this] { runStep(QStringLiteral("unhidecols ") + selectedColumns()); }));
    QMenu *sheet = format->addMenu(QStringLiteral("工作表(&H)"));
    sheet->addAction(action(QStringLiteral("重命名(&R)"), "actionRenameSheet", [this] {
        const QString name = dialogs::askText(this, QStringLiteral("重命名工作表"), QStringLiteral("工作表名称:"), sheetName());
        if (!name.isNull())
            runStep(QStringLiteral("renamesheet %1 %2").arg(quoteWord(sheetName()), quoteWord(name)));
    }));
    sheet->addAction(action(QStringLiteral("隐藏(&H)"), "actionHideSheet", [this] { runStep(QStringLiteral("hidesheet ") + quoteWord(sheetName())); }));
    sheet->addAction(action(QStringLiteral("取消隐藏(&U)..."), "actionUnhideSheet", [this] {
        const QString step = dialogs::unhideSheet(this, m_editor.book());
        if (!step.isEmpty())
            runStep(step);
    }));
    sheet->addAction(action(QStringLiteral("工作表标签颜色(&T)..."), "actionTabColour", [this] {
        const QString colour = dialogs::pickColour(this, QStringLiteral("设置工作表标签颜色"));
        if (!colour.isEmpty())
            runStep(QStringLiteral("tabcolor %1 %2").arg(quoteWord(sheetName()), colour));
    }));

    QMenu *tools = bar->addMenu(QStringLiteral("工具(&T)"));
    tools->setObjectName(QStringLiteral("menuTools"));
    tools->addAction(action(QStringLiteral("选项(&O)..."), "actionOptions", noop(QStringLiteral("更改选项"))));

    QMenu *data = bar->addMenu(QStringLiteral("数据(&D)"));
    data->setObjectName(QStringLiteral("menuData"));
    data->addAction(action(QStringLiteral("排序(&S)..."), "actionSort", [this] {
        const QString range = selectionOrRegion();
        const QString step = dialogs::sort(this, m_editor.book().current(), range);
        if (!step.isEmpty())
            runStep(step);
    }));
    data->addAction(action(QStringLiteral("分类汇总(&B)..."), "actionSubtotal", [this] {
        const QString step = dialogs::subtotal(this, m_editor.book().current(), currentRegion());
        if (!step.isEmpty())
            runStep(step);
    }));
    QMenu *filter = data->addMenu(QStringLiteral("筛选(&F)"));
    filter->addAction(action(QStringLiteral("自动筛选(&F)"), "actionAutoFilter", [this] {
        if (m_editor.book().current().filterRange.isEmpty())
            runStep(QStringLiteral("autofilter ") + currentRegion());
        else
            runStep(QStringLiteral("autofilter off"));
    }));
    filter->addAction(action(QStringLiteral("自定义筛选(&C)..."), "actionCustomFilter", [this] {
        if (m_editor.book().current().filterRange.isEmpty())
            return status(QStringLiteral("请先选择“自动筛选”"));
        const QString step = dialogs::customFilter(this, m_editor.book().current());
        if (!step.isEmpty())
            runStep(step);
    }));
    filter->addAction(action(QStringLiteral("高级筛选(&A)..."), "actionAdvancedFilter", [this] {
        const QString list = selectionOrRegion();
        const QString step = dialogs::advancedFilter(this, list);
        if (!step.isEmpty())
            runStep(step);
    }));
    filter->addAction(action(QStringLiteral("全部显示(&S)"), "actionShowAll", [this] {
        // Read before the first step changes the sheet.
        const bool advanced = !m_editor.book().current().advancedList.isEmpty();
        const QString autoFilter = m_editor.book().current().filterRange;
        if (advanced)
            runStep(QStringLiteral("advancedfilter off"));
        if (!autoFilter.isEmpty())
            runStep(QStringLiteral("autofilter ") + autoFilter);
    }));

    data->addAction(action(QStringLiteral("数据透视表和数据透视图(&P)..."), "actionPivot", [this] {
        const QString range = selectionOrRegion();
        const QString step = dialogs::pivotTable(this, m_editor.book().current(), range);
        if (!step.isEmpty())
            runStep(step);
    }));
    data->addAction(action(QStringLiteral("有效性(&L)..."), "actionValidation", [this] {
        const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        const Validation *current = nullptr;
        for (const Validation &v : m_editor.book().current().validations) {
            if (v.range.contains(at))
                current = &v;
        }
        const QString step = dialogs::dataValidation(this, selectedRange(), current);
        if (!step.isEmpty())
            runStep(step);
    }));

    QMenu *window = bar->addMenu(QStringLiteral("窗口(&W)"));
    window->setObjectName(QStringLiteral("menuWindow"));
    // One entry that reads 取消冻结窗格 while the panes are frozen.
    window->addAction(action(QStringLiteral("冻结窗格(&F)"), "actionFreeze", [this] {
        if (m_editor.book().current().freeze != CellRef{0, 0})
            runStep(QStringLiteral("unfreeze"));
        else
            runStep(QStringLiteral("freeze ") + cellName(CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}));
    }));

    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(action(QStringLiteral("关于(&A)"), "actionAbout", [this] { status(QStringLiteral("Velmora 练习用电子表格")); }));
}

void QuestionWindow::buildToolbars(QToolBar *standard, QToolBar *formatting)
{
    auto button = [this](QToolBar *bar, const QString &text, const QString &tip, const char *name, std::function<void()> run) {
        QAction *a = action(text, name, std::move(run));
        a->setToolTip(tip);
        a->setIcon(toolIcon(QLatin1String(name)));
        bar->addAction(a);
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
            b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
            b->setAccessibleName(tip);
        }
        return a;
    };
    auto same = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    auto trigger = [same](const char *name) { return [same, name] { same(name)->trigger(); }; };

    button(standard, QStringLiteral("新建"), QStringLiteral("新建"), "toolNew", trigger("actionNew"));
    button(standard, QStringLiteral("保存"), QStringLiteral("保存"), "toolSave", trigger("actionSave"));
    button(standard, QStringLiteral("预览"), QStringLiteral("打印预览"), "toolPreview", trigger("actionPrintPreview"));
    standard->addSeparator();
    button(standard, QStringLiteral("剪切"), QStringLiteral("剪切"), "toolCut", trigger("actionCut"));
    button(standard, QStringLiteral("复制"), QStringLiteral("复制"), "toolCopy", trigger("actionCopy"));
    button(standard, QStringLiteral("粘贴"), QStringLiteral("粘贴"), "toolPaste", trigger("actionPaste"));
    button(standard, QStringLiteral("格式刷"), QStringLiteral("格式刷"), "toolPainter", [this] {
        m_painter = selectedRange();
        status(QStringLiteral("格式刷：单击要套用格式的单元格"));
    });
    standard->addSeparator();
    button(standard, QStringLiteral("撤销"), QStringLiteral("撤销"), "toolUndo", [this] { undo(); });
    button(standard, QStringLiteral("恢复"), QStringLiteral("恢复"), "toolRedo", [this] { redo(); });
    standard->addSeparator();
    button(standard, QStringLiteral("Σ"), QStringLiteral("自动求和"), "toolAutoSum", [this] {
        // The numbers right above the current cell.
        const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        const auto &cells = m_editor.book().current().cells;
        int top = at.row;
        while (top > 0 && cells.value(CellRef{top - 1, at.column}).isNumber())
            --top;
        if (top == at.row)
            return status(QStringLiteral("上方没有可求和的数字"));
        runStep(QStringLiteral("enter %1 =SUM(%2:%3)").arg(cellName(at), cellName(CellRef{top, at.column}), cellName(CellRef{at.row - 1, at.column})));
    });
    auto quickSort = [this](bool desc) {
        const QString region = currentRegion();
        runStep(QStringLiteral("sort %1 header=1 %2:%3").arg(region, columnName(m_view->currentIndex().column()),
                                                            desc ? QStringLiteral("desc") : QStringLiteral("asc")));
    };
    button(standard, QStringLiteral("升序"), QStringLiteral("升序排序"), "toolSortAscending", [quickSort] { quickSort(false); });
    button(standard, QStringLiteral("降序"), QStringLiteral("降序排序"), "toolSortDescending", [quickSort] { quickSort(true); });
    button(standard, QStringLiteral("图表"), QStringLiteral("图表向导"), "toolChart", trigger("actionChart"));

    QAction *b = button(formatting, QStringLiteral("B"), QStringLiteral("加粗"), "toolBold", [this] { toggleFormat("bold"); });
    b->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    addAction(b);
    QAction *i = button(formatting, QStringLiteral("I"), QStringLiteral("倾斜"), "toolItalic", [this] { toggleFormat("italic"); });
    i->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    addAction(i);
    QAction *u = button(formatting, QStringLiteral("U"), QStringLiteral("下划线"), "toolUnderline", [this] { toggleFormat("underline"); });
    u->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    addAction(u);
    formatting->addSeparator();
    button(formatting, QStringLiteral("左"), QStringLiteral("左对齐"), "toolAlignLeft", [this] { runStep(QStringLiteral("format %1 align=left").arg(selectedRange())); });
    button(formatting, QStringLiteral("中"), QStringLiteral("居中"), "toolAlignCenter", [this] { runStep(QStringLiteral("format %1 align=center").arg(selectedRange())); });
    button(formatting, QStringLiteral("右"), QStringLiteral("右对齐"), "toolAlignRight", [this] { runStep(QStringLiteral("format %1 align=right").arg(selectedRange())); });
    button(formatting, QStringLiteral("合并居中"), QStringLiteral("合并及居中"), "toolMerge", [this] { runStep(QStringLiteral("merge ") + selectedRange()); });
    formatting->addSeparator();
    button(formatting, QStringLiteral("¥"), QStringLiteral("货币样式"), "toolCurrency", [this] { runStep(QStringLiteral("format %1 numfmt=¥#,##0.00").arg(selectedRange())); });
    button(formatting, QStringLiteral("%"), QStringLiteral("百分比样式"), "toolPercent", [this] { runStep(QStringLiteral("format %1 numfmt=0%").arg(selectedRange())); });
    button(formatting, QStringLiteral(","), QStringLiteral("千位分隔样式"), "toolThousands", [this] { runStep(QStringLiteral("format %1 numfmt=#,##0.00").arg(selectedRange())); });
    button(formatting, QStringLiteral("+.0"), QStringLiteral("增加小数位数"), "toolMoreDecimals", [this] { stepDecimals(1); });
    button(formatting, QStringLiteral("-.0"), QStringLiteral("减少小数位数"), "toolFewerDecimals", [this] { stepDecimals(-1); });
    formatting->addSeparator();
    button(formatting, QStringLiteral("边框"), QStringLiteral("边框（所有框线）"), "toolBorders", [this] { runStep(QStringLiteral("format %1 border=all").arg(selectedRange())); });
    button(formatting, QStringLiteral("填充"), QStringLiteral("填充颜色（黄色）"), "toolFill", [this] { runStep(QStringLiteral("format %1 fill=#ffff00").arg(selectedRange())); });
    button(formatting, QStringLiteral("字色"), QStringLiteral("字体颜色（红色）"), "toolFontColour", [this] { runStep(QStringLiteral("format %1 color=#ff0000").arg(selectedRange())); });

    // The fill handle: the cells it covers are selected afterwards.
    connect(m_view, &SheetView::fillDragged, this, [this](const QRect &source, const QRect &target, bool series) {
        auto range = [](const QRect &r) { return rangeName(Range{CellRef{r.top(), r.left()}, CellRef{r.bottom(), r.right()}}); };
        if (!runStep(QStringLiteral("fill %1 %2%3").arg(range(source), range(target), series ? QStringLiteral(" series") : QString())))
            return;
        m_view->selectionModel()->select(QItemSelection(m_model->index(target.top(), target.left()), m_model->index(target.bottom(), target.right())),
                                         QItemSelectionModel::ClearAndSelect);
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
        // Numbers first in order, then text.
        std::sort(values.begin(), values.end(), [](const auto &a, const auto &b) {
            if (a.isNumber() != b.isNumber())
                return a.isNumber();
            return a.isNumber() ? a.toDouble() < b.toDouble() : a.display() < b.display();
        });
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("filterList"));
        QAction *all = menu.addAction(QStringLiteral("(全部)"));
        QAction *custom = menu.addAction(QStringLiteral("(自定义...)"));
        std::vector<std::pair<QAction *, QString>> choices;
        for (const auto &v : values) {
            const QString text = v.isNumber() ? velmora::formula::formatNumber(v.toDouble()) : v.display();
            choices.emplace_back(menu.addAction(text), text);
        }
        QAction *chosen = menu.exec(below);
        const QString letter = columnName(column);
        if (chosen == all) {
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
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_painter.isEmpty() || !index.isValid())
            return;
        const QString from = m_painter;
        m_painter.clear();
        runStep(QStringLiteral("copy %1 %2 formats").arg(from, cellName(CellRef{index.row(), index.column()})));
    });
}

void QuestionWindow::toggleFormat(const char *key)
{
    const QString range = selectedRange();
    const auto f = m_editor.book().current().format(parseRange(range)->first);
    const QString k = QLatin1String(key);
    const bool on = k == QLatin1String("bold") ? f.bold : k == QLatin1String("italic") ? f.italic : f.underline;
    runStep(QStringLiteral("format %1 %2=%3").arg(range, k).arg(on ? 0 : 1));
}

void QuestionWindow::stepDecimals(int by)
{
    const QString range = selectedRange();
    const QString now = m_editor.book().current().format(parseRange(range)->first).numberFormat;
    QString base = now.isEmpty() ? QStringLiteral("0") : now;
    const bool percent = base.endsWith(u'%');
    if (percent)
        base.chop(1);
    const qsizetype dot = base.indexOf(u'.');
    int decimals = dot < 0 ? 0 : int(base.size() - dot - 1);
    if (dot >= 0)
        base.truncate(dot);
    decimals = std::clamp(decimals + by, 0, 3);
    runStep(QStringLiteral("format %1 numfmt=%2").arg(range, base + (decimals ? QStringLiteral(".") + QString(decimals, u'0') : QString())
                                                              + (percent ? QStringLiteral("%") : QString())));
}

void QuestionWindow::showTabMenu(const QPoint &at)
{
    const int index = m_tabs->tabAt(at);
    if (index >= 0 && m_tabs->tabData(index).toString() != sheetName())
        runStep(QStringLiteral("activate %1").arg(quoteWord(m_tabs->tabData(index).toString())));
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("tabMenu"));
    menu.addAction(QStringLiteral("插入(&I)..."), this, [this] { findChild<QAction *>(QStringLiteral("actionInsertSheet"))->trigger(); })
        ->setObjectName(QStringLiteral("tabInsert"));
    menu.addAction(QStringLiteral("删除(&D)"), this, [this] { findChild<QAction *>(QStringLiteral("actionDeleteSheet"))->trigger(); })
        ->setObjectName(QStringLiteral("tabDelete"));
    menu.addAction(QStringLiteral("重命名(&R)"), this, [this] { findChild<QAction *>(QStringLiteral("actionRenameSheet"))->trigger(); })
        ->setObjectName(QStringLiteral("tabRename"));
    menu.addAction(QStringLiteral("移动或复制工作表(&M)..."), this, [this] { findChild<QAction *>(QStringLiteral("actionMoveSheet"))->trigger(); })
        ->setObjectName(QStringLiteral("tabMove"));
    menu.addAction(QStringLiteral("工作表标签颜色(&T)..."), this, [this] { findChild<QAction *>(QStringLiteral("actionTabColour"))->trigger(); })
        ->setObjectName(QStringLiteral("tabColour"));
    menu.exec(m_tabs->mapToGlobal(at));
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
    // Everything lives in the part the host shows; the rest stays background.
    m_frame->setGeometry(0, 0, std::min(width(), m_visible.width()), std::min(height(), m_visible.height()));
}

void QuestionWindow::placeChart()
{
    // The newest chart, beside the data (a chart sheet fills the view).
    const auto &charts = m_editor.book().current().charts;
    if (charts.empty())
        return;
    const QRect room = m_view->viewport()->rect();
    m_chart->setGeometry(charts.back().asSheet ? room.adjusted(4, 4, -4, -4)
                                               : QRect(std::max(0, room.width() - 370), 4, 360, std::max(60, std::min(230, room.height() - 8))));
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

bool QuestionWindow::runStep(const QString &step)
{
    QString error;
    if (!m_editor.run(step, &error)) {
        status(error);
        return false;
    }
    status(QStringLiteral("就绪"));
    refresh();
    emit changed();
    return true;
}

void QuestionWindow::undo()
{
    if (!m_editor.undo())
        return status(QStringLiteral("无法撤销"));
    refresh();
    emit changed();
}

void QuestionWindow::redo()
{
    if (!m_editor.redo())
        return status(QStringLiteral("无法恢复"));
    refresh();
    emit changed();
}

void QuestionWindow::refresh()
{
    m_refreshing = true;
    // A reset drops the view's indexes: the selection is kept as cell numbers.
    const QModelIndex current = m_view->currentIndex();
    const CellRef currentCell{current.row(), current.column()};
    const auto selected = parseRange(selectedRange());
    m_model->refreshAll();
    const auto &ws = m_editor.book().current();
    m_view->clearSpans();
    for (const Range &m : ws.merges)
        m_view->setSpan(m.first.row, m.first.column, m.rows(), m.columns());
    // Only what differs is touched: every header change lays the view out again.
    for (int r = 0; r < ws.cells.rowCount(); ++r) {
        const bool hidden = ws.hiddenRows.count(r) || ws.filteredOut(r);
        if (m_view->isRowHidden(r) != hidden)
            m_view->setRowHidden(r, hidden);
        const auto h = ws.rowHeights.find(r);
        const int size = (h == ws.rowHeights.end() ? kRowPixels : rowPixels(h->second)) * ws.zoom / 100;
        if (!hidden && m_view->verticalHeader()->sectionSize(r) != size)
            m_view->verticalHeader()->resizeSection(r, size);
    }
    for (int c = 0; c < ws.cells.columnCount(); ++c) {
        const bool hidden = ws.hiddenColumns.count(c) > 0;
        if (m_view->isColumnHidden(c) != hidden)
            m_view->setColumnHidden(c, hidden);
        const auto w = ws.columnWidths.find(c);
        const int size = (w == ws.columnWidths.end() ? kColumnPixels : columnPixels(w->second)) * ws.zoom / 100;
        if (!hidden && m_view->horizontalHeader()->sectionSize(c) != size)
            m_view->horizontalHeader()->resizeSection(c, size);
    }
    // The tabs: visible sheets only, each knowing its sheet's name.
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    const auto &book = m_editor.book();
    for (int i = 0; i < book.sheetCount(); ++i) {
        const auto &s = book.sheet(i);
        if (s.hidden)
            continue;
        const int tab = m_tabs->addTab(s.name);
        m_tabs->setTabData(tab, s.name);
        if (!s.tabColor.isEmpty()) {
            QPixmap swatch(10, 10);
            swatch.fill(QColor(s.tabColor));
            m_tabs->setTabIcon(tab, QIcon(swatch));
        }
        if (i == book.active())
            m_tabs->setCurrentIndex(tab);
    }
    if (current.isValid()) {
        // The sheet's own selection (another sheet's, a selection a step made);
        // the current cell stays where it was inside it.
        const Range sel = ws.selection;
        const CellRef at = selected && *selected == sel && sel.contains(currentCell) ? currentCell : sel.first;
        m_view->setCurrentIndex(m_model->index(at.row, at.column));
        if (sel.first != sel.last)
            m_view->selectionModel()->select(QItemSelection(m_model->index(sel.first.row, sel.first.column),
                                                            m_model->index(sel.last.row, sel.last.column)),
                                             QItemSelectionModel::Select);
    }
    showBars();
    showListButton();
    QStringList notes;
    if (ws.freeze != CellRef{0, 0})
        notes << QStringLiteral("已冻结窗格于%1").arg(cellName(ws.freeze));
    if (ws.zoom != 100)
        notes << QStringLiteral("显示比例%1%").arg(ws.zoom);
    if (!ws.charts.empty())
        notes << QStringLiteral("图表%1个（%2）").arg(ws.charts.size()).arg(ws.charts.back().range);
    m_tabs->setToolTip(notes.join(QStringLiteral("，")));
    if (auto *freeze = findChild<QAction *>(QStringLiteral("actionFreeze")))
        freeze->setText(ws.freeze != CellRef{0, 0} ? QStringLiteral("取消冻结窗格(&F)") : QStringLiteral("冻结窗格(&F)"));
    // A chart sheet shows its chart alone, without row and column headers.
    m_view->horizontalHeader()->setVisible(!ws.chartSheet);
    m_view->verticalHeader()->setVisible(!ws.chartSheet);
    if (ws.charts.empty()) {
        m_chart->hide();
    } else {
        const auto &chart = ws.charts.back();
        // A chart sheet draws the cells of the sheet it was made from.
        const velmora::formula::Sheet *data = chart.source.isEmpty() ? &ws.cells : m_editor.book().sheetNamed(chart.source);
        m_chart->show(data ? velmora::formula::chartData(*data, chart) : velmora::formula::ChartData{}, chart);
        placeChart();
        m_chart->raise();
    }
    // 显示比例: the sheet's type and rows scale with it (the window's style sheet sets the size).
    if (m_shownZoom != ws.zoom) {
        m_shownZoom = ws.zoom;
        m_view->setStyleSheet(ws.zoom == 100 ? QString() : QStringLiteral("QTableView { font-size: %1px; }").arg(std::max(6, 12 * ws.zoom / 100)));
    }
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
    const QModelIndexList indexes = m_view->selectionModel()->selectedIndexes();
    QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        current = m_model->index(0, 0);
    if (indexes.size() <= 1)
        return cellName(CellRef{current.row(), current.column()});
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex &i : indexes) {
        top = std::min(top, i.row());
        left = std::min(left, i.column());
        bottom = std::max(bottom, i.row());
        right = std::max(right, i.column());
    }
    return rangeName(Range{CellRef{top, left}, CellRef{bottom, right}});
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
    // The table the current cell belongs to: the used cells' bounding box.
    const auto &cells = m_editor.book().current().cells;
    const auto used = cells.usedCells();
    if (used.empty())
        return selectedRange();
    Range r{used.front(), used.front()};
    for (CellRef c : used) {
        r.first.row = std::min(r.first.row, c.row);
        r.first.column = std::min(r.first.column, c.column);
        r.last.row = std::max(r.last.row, c.row);
        r.last.column = std::max(r.last.column, c.column);
    }
    return rangeName(r);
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
    m_formulaBar->setText(m_editor.book().current().cells.input(ref));
    m_formulaBar->setModified(false);
    m_barRow = -1;
}

// The 有效性 list of the current cell, if its rule is a list.
QStringList QuestionWindow::listChoices() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return {};
    const auto &ws = m_editor.book().current();
    const CellRef at{current.row(), current.column()};
    // The last rule over the cell is the one that holds, as entries find it.
    for (auto v = ws.validations.rbegin(); v != ws.validations.rend(); ++v) {
        if (v->range.contains(at))
            return v->type == QLatin1String("list") ? v->source.split(u',', Qt::SkipEmptyParts) : QStringList();
    }
    return {};
}

// The drop-down button beside the current cell while a list rule holds there.
void QuestionWindow::showListButton()
{
    m_view->setListCell(listChoices().isEmpty() ? QModelIndex() : m_view->currentIndex());
}

void QuestionWindow::selectionMoved()
{
    showListButton();
    if (m_refreshing)
        return;
    const QString range = selectedRange();
    if (range == rangeName(m_editor.book().current().selection))
        return;
    if (m_editor.run(QStringLiteral("select ") + range))
        emit changed();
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
    for (QToolBar *tb : {m_standard, m_formatting}) {
        const bool hidden = book.barHidden(tb->windowTitle());
        tb->setHidden(hidden);
        tb->toggleViewAction()->setChecked(!hidden);
    }
    if (auto *formulaBar = findChild<QAction *>(QStringLiteral("actionFormulaBar")))
        formulaBar->setChecked(!book.barHidden(QStringLiteral("编辑栏")));
    if (auto *statusBar = findChild<QAction *>(QStringLiteral("actionStatusBar")))
        statusBar->setChecked(!book.barHidden(QStringLiteral("状态栏")));
    m_refreshing = was;
}

void QuestionWindow::commitFormulaBar()
{
    if (m_barRow < 0 || !m_formulaBar->isModified())
        return;
    const QModelIndex index = m_model->index(m_barRow, m_barColumn);
    m_barRow = -1;
    m_formulaBar->setModified(false);
    m_model->setData(index, m_formulaBar->text(), Qt::EditRole);
    currentChanged(m_view->currentIndex());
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
