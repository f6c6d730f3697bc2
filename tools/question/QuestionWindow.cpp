/*
 * Wraps one sheet in a window made to look like a classic spreadsheet: the task text, a hidden
 * "done" banner and problem line, a menu, a name box and formula bar, the grid, sheet tabs and a
 * status line. Moving the current cell reloads the name box and formula bar from the sheet's
 * stored input. Text typed into the formula bar belongs to the cell that was current when typing
 * began (m_barRow, m_barColumn). It is written back through the model on Enter or when focus
 * leaves, and Escape throws it away. The host sets the task, problem and done state, may type into
 * cells with enter(), and closing the window ends the program.
 */
#include "QuestionWindow.h"

#include "SheetModel.h"
#include "SheetView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

using velmora::formula::CellRef;
using velmora::formula::cellName;
using velmora::formula::parseCellRef;

namespace {

// Selectors match the object names set in the constructor ("task", "problem", "done", "nameBox"
// and so on); renaming an object drops its styling.
const char kStyle[] = R"(
QuestionWindow { background: #d4d0c8; }
QLabel#task { background: #fffbe6; border: 1px solid #c9b66b; padding: 6px 8px;
              font-family: "微软雅黑"; font-size: 14px; color: #202020; }
QLabel#problem { background: #fde3e1; border: 1px solid #d9534f; padding: 4px 8px;
                 font-family: "宋体"; font-size: 12px; color: #8a1f11; }
QLabel#done { background: #3a9d3a; color: white; padding: 5px 8px;
              font-family: "微软雅黑"; font-size: 14px; font-weight: bold; }
QMenuBar { background: #ece9d8; font-family: "宋体"; font-size: 12px; }
QMenuBar::item { padding: 2px 7px; background: transparent; }
QMenuBar::item:selected { background: #ffeec2; border: 1px solid #4b4b6f; }
QLineEdit#nameBox, QLineEdit#formulaBar { background: white; border: 1px solid #7f9db9;
              font-family: "宋体"; font-size: 12px; padding: 1px 3px; }
QLabel#fx { font-family: "Times New Roman"; font-style: italic; font-size: 14px; padding: 0 6px; }
QTableView { background: white; gridline-color: #c0c0c0; font-family: "宋体"; font-size: 12px;
             selection-background-color: white; selection-color: black; border: 1px solid #808080; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbf8, stop:1 #e4e2d6);
             border: none; border-right: 1px solid #b8b7ac; border-bottom: 1px solid #b8b7ac;
             font-family: "宋体"; font-size: 12px; padding: 0 2px; color: #000000; }
QHeaderView::section:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcdca4, stop:1 #f9c36e); }
QTabBar::tab { background: white; border: 1px solid #808080; border-top: none; padding: 1px 12px;
               font-family: "宋体"; font-size: 12px; }
QTabBar::tab:!selected { background: #ece9d8; }
QLabel#status { font-family: "宋体"; font-size: 12px; padding: 1px 4px; border-top: 1px solid #a0a0a0; }
)";

} // namespace

// m_sheet is a reference, so the sheet must outlive the window. The model and view are owned by
// this widget.
QuestionWindow::QuestionWindow(velmora::formula::Sheet &sheet, QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_model(new SheetModel(sheet, this)), m_view(new SheetView(this))
{
    setObjectName(QStringLiteral("QuestionWindow"));
    setStyleSheet(QString::fromUtf8(kStyle));
    resize(817, 639);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(3);

    m_task = new QLabel(this);
    m_task->setObjectName(QStringLiteral("task"));
    m_task->setWordWrap(true);
    // Plain text, so a task containing "<" is not taken as rich text.
    m_task->setTextFormat(Qt::PlainText);
    // Maximum lets the label grow only to its size hint, so extra height goes to the grid, which
    // has stretch 1.
    m_task->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(m_task);

    // Under the task, not at the foot: hosts may show less than the whole window.
    m_done = new QLabel(QStringLiteral("回答正确，本题已完成"), this);
    m_done->setObjectName(QStringLiteral("done"));
    m_done->hide();
    layout->addWidget(m_done);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->hide();
    layout->addWidget(m_problem);

    // The workbook's menu is there for the look; the task needs only the sheet.
    auto *menu = new QMenuBar(this);
    // Keeps the menu inside the window's layout even on platforms that have a global menu bar.
    menu->setNativeMenuBar(false);
    // The actions are connected to nothing.
    for (const char *title : {"文件(&F)", "编辑(&E)", "视图(&V)", "插入(&I)", "格式(&O)", "工具(&T)", "数据(&D)", "窗口(&W)", "帮助(&H)"})
        menu->addAction(QString::fromUtf8(title));
    layout->addWidget(menu);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(0);
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("nameBox"));
    m_nameBox->setFixedWidth(90);
    auto *fx = new QLabel(QStringLiteral("fx"), this);
    fx->setObjectName(QStringLiteral("fx"));
    m_formulaBar = new QLineEdit(this);
    m_formulaBar->setObjectName(QStringLiteral("formulaBar"));
    bar->addWidget(m_nameBox);
    bar->addWidget(fx);
    bar->addWidget(m_formulaBar, 1);
    layout->addLayout(bar);

    m_view->setModel(m_model);
    layout->addWidget(m_view, 1);

    auto *tabs = new QTabBar(this);
    tabs->setShape(QTabBar::RoundedSouth);
    tabs->setDrawBase(false);
    for (const char *name : {"Sheet1", "Sheet2", "Sheet3"})
        tabs->addTab(QString::fromLatin1(name));
    tabs->setExpanding(false);
    // Any tab switch snaps back to the first tab; the grid shows only the one sheet.
    connect(tabs, &QTabBar::currentChanged, tabs, [tabs] { tabs->setCurrentIndex(0); });
    layout->addWidget(tabs);

    m_status = new QLabel(QStringLiteral("就绪"), this);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
    // Does not reload while the user is typing in a cell editor or in the formula bar, since that
    // would overwrite the unfinished text.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_view->isEditing() && !m_formulaBar->hasFocus())
            currentChanged(m_view->currentIndex());
    });
    connect(m_view->cellDelegate(), &CellDelegate::editorTextChanged, m_formulaBar, &QLineEdit::setText);
    // textEdited fires only for user typing, not setText. It records the target cell so a later
    // commit goes to that cell even if the selection has moved.
    connect(m_formulaBar, &QLineEdit::textEdited, this, [this] {
        m_barRow = m_view->currentIndex().row();
        m_barColumn = m_view->currentIndex().column();
    });
    // Enter commits the text, then moves one row down and hands focus back to the grid.
    connect(m_formulaBar, &QLineEdit::returnPressed, this, [this] {
        commitFormulaBar();
        m_view->moveBy(1, 0);
        m_view->setFocus();
    });
    // editingFinished also fires after Enter; that second commit does nothing because m_barRow is
    // already -1.
    connect(m_formulaBar, &QLineEdit::editingFinished, this, &QuestionWindow::commitFormulaBar);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &QuestionWindow::goToNamedCell);
    m_formulaBar->installEventFilter(this);
    // The status line shows the edited cell's formula error, or "就绪" when there is none.
    connect(m_model, &SheetModel::cellEdited, this, [this](int row, int column) {
        const CellRef ref{row, column};
        const QString error = m_sheet.formulaError(ref);
        m_status->setText(error.isEmpty() ? QStringLiteral("就绪")
                                          : QStringLiteral("%1 的公式有误：%2").arg(cellName(ref), error));
    });

    // Starts on row 0, column 0 so the name box and formula bar are filled from the first paint.
    setCurrentCell(CellRef{0, 0});
    m_view->setFocus();
}

void QuestionWindow::setTaskText(const QString &text)
{
    m_task->setText(QStringLiteral("题目：%1").arg(text));
}

void QuestionWindow::setProblem(const QString &text)
{
    m_problem->setText(text);
    // An empty text hides the line, so clearing a problem removes its space in the layout.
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

void QuestionWindow::setCurrentCell(CellRef ref)
{
    const QModelIndex index = m_model->index(ref.row, ref.column);
    // A reference outside the model gives an invalid index and is ignored.
    if (!index.isValid())
        return;
    m_view->setCurrentIndex(index);
    // Scrolling happens only when the view is visible, so this is safe to call before the window
    // is shown.
    if (m_view->isVisible())
        m_view->scrollTo(index);
    // Called directly because setting the index that is already current emits no currentChanged
    // signal.
    currentChanged(index);
}

void QuestionWindow::enter(CellRef ref, const QString &input)
{
    setCurrentCell(ref);
    // Goes through setData on the model, the same path as a hand edit in the grid.
    m_model->setData(m_model->index(ref.row, ref.column), input, Qt::EditRole);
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
    // Escape in the formula bar drops what was typed there.
    if (watched == m_formulaBar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        currentChanged(m_view->currentIndex());
        m_view->setFocus();
        // Returning true consumes Escape so the line edit does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QuestionWindow::currentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const CellRef ref{current.row(), current.column()};
    m_nameBox->setText(cellName(ref));
    m_formulaBar->setText(m_sheet.input(ref));
    m_formulaBar->setModified(false);
    // -1 marks that the formula bar holds no pending edit.
    m_barRow = -1;
}

void QuestionWindow::commitFormulaBar()
{
    if (m_barRow < 0 || !m_formulaBar->isModified())
        return;
    const QModelIndex index = m_model->index(m_barRow, m_barColumn);
    // Cleared before setData so that any re-entry during the write finds nothing to commit.
    m_barRow = -1;
    m_formulaBar->setModified(false);
    m_model->setData(index, m_formulaBar->text(), Qt::EditRole);
    // Reloads the bar from what the sheet actually stored for the current cell.
    currentChanged(m_view->currentIndex());
}

void QuestionWindow::goToNamedCell()
{
    const auto ref = parseCellRef(m_nameBox->text().trimmed());
    // A name that does not parse or lies outside the sheet only restores the name box to the
    // current cell.
    if (ref && m_sheet.contains(*ref))
        setCurrentCell(*ref);
    else
        currentChanged(m_view->currentIndex());
    m_view->setFocus();
}
