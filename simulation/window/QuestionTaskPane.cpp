// The 任务窗格 of the window and its own pages: 开始工作, 剪贴板 (the items
// copied in this run, any one pasted again), 新建工作簿. Other pages come in
// through taskPane()->addPage().
#include "QuestionWindow.h"

#include "Commands.h"
#include "SheetView.h"
#include "TaskPane.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

using velmora::formula::cellName;
using velmora::formula::CellRef;
using velmora::formula::parseRange;

namespace {

// The Office clipboard keeps this many items, the oldest dropped first.
constexpr int kClipboardItems = 24;

} // namespace

void QuestionWindow::buildTaskPane()
{
    m_taskPane = new TaskPane(m_frame);
    m_taskPane->hide();

    QWidget *start = TaskPane::makePage(QStringLiteral("startPage"));
    TaskPane::addHeading(start, QStringLiteral("搜索"));
    auto *search = new QLineEdit(start);
    search->setObjectName(QStringLiteral("taskSearch"));
    search->setAccessibleName(QStringLiteral("搜索"));
    search->setEnabled(false); // no network in an examination
    start->layout()->addWidget(search);
    TaskPane::addHeading(start, QStringLiteral("打开"));
    connect(TaskPane::addLink(start, QStringLiteral("其他..."), QStringLiteral("taskOpenOther")), &QToolButton::clicked, this,
            [this] { m_commands->action(QStringLiteral("actionOpen"))->trigger(); });
    connect(TaskPane::addLink(start, QStringLiteral("新建工作簿..."), QStringLiteral("taskNewBookPage")), &QToolButton::clicked, this,
            [this] { m_taskPane->showPage(QStringLiteral("newbook")); });
    TaskPane::endPage(start);
    m_taskPane->addPage(QStringLiteral("start"), QStringLiteral("开始工作"), start);

    QWidget *clip = TaskPane::makePage(QStringLiteral("clipboardPage"));
    m_taskPane->addPage(QStringLiteral("clipboard"), QStringLiteral("剪贴板"), clip);
    showClipboardItems();

    QWidget *book = TaskPane::makePage(QStringLiteral("newBookPage"));
    TaskPane::addHeading(book, QStringLiteral("新建"));
    connect(TaskPane::addLink(book, QStringLiteral("空白工作簿"), QStringLiteral("taskBlankBook")), &QToolButton::clicked, this,
            [this] { m_commands->action(QStringLiteral("actionNew"))->trigger(); });
    connect(TaskPane::addLink(book, QStringLiteral("根据现有工作簿..."), QStringLiteral("taskFromExisting")), &QToolButton::clicked, this,
            [this] { m_commands->action(QStringLiteral("actionOpen"))->trigger(); });
    TaskPane::addHeading(book, QStringLiteral("模板"));
    TaskPane::addLink(book, QStringLiteral("本机上的模板..."), QStringLiteral("taskLocalTemplates"))->setEnabled(false);
    TaskPane::endPage(book);
    m_taskPane->addPage(QStringLiteral("newbook"), QStringLiteral("新建工作簿"), book);

    // The workbook keeps which page is open, so a task can ask about it.
    connect(m_taskPane, &TaskPane::pageShown, this, [this](const QString &id) {
        if (!m_refreshing && m_taskPane->isVisible() && m_editor.book().extras().taskPane != id)
            runStep(QStringLiteral("taskpane ") + id);
    });
    connect(m_taskPane, &TaskPane::closeRequested, this, [this] { runStep(QStringLiteral("taskpane off")); });
}

void QuestionWindow::toggleTaskPane()
{
    if (m_editor.book().extras().taskPane.isEmpty())
        runStep(QStringLiteral("taskpane ") + (m_taskPane->currentPage().isEmpty() ? QStringLiteral("start") : m_taskPane->currentPage()));
    else
        runStep(QStringLiteral("taskpane off"));
}

// The pane as the workbook has it (a step, undo, a task's start).
void QuestionWindow::showTaskPane()
{
    if (!m_taskPane)
        return;
    const QString page = m_editor.book().extras().taskPane;
    if (!page.isEmpty() && m_taskPane->currentPage() != page)
        m_taskPane->showPage(page);
    m_taskPane->setVisible(!page.isEmpty());
    if (QAction *a = m_commands->action(QStringLiteral("actionTaskPane")))
        a->setChecked(!page.isEmpty());
}

void QuestionWindow::collectCopy(const QString &range)
{
    const auto r = parseRange(range);
    if (!r)
        return;
    // What the item shows: the block's entries as they look, in reading order.
    const auto &cells = m_editor.book().current().cells;
    QStringList words;
    for (int row = r->first.row; row <= r->last.row && words.size() < 12; ++row) {
        for (int col = r->first.column; col <= r->last.column && words.size() < 12; ++col) {
            const auto v = cells.value(CellRef{row, col});
            if (!v.isEmpty())
                words << (v.isNumber() ? velmora::formula::formatNumber(v.toDouble()) : v.display());
        }
    }
    ClipItem item{sheetName(), range, words.join(u' ')};
    m_officeClipboard.removeAll(item);
    m_officeClipboard.prepend(item);
    while (m_officeClipboard.size() > kClipboardItems)
        m_officeClipboard.removeLast();
    showClipboardItems();
}

void QuestionWindow::showClipboardItems()
{
    QWidget *page = m_taskPane ? m_taskPane->page(QStringLiteral("clipboard")) : nullptr;
    if (!page)
        return;
    QLayout *layout = page->layout();
    while (QLayoutItem *old = layout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    auto *pasteAll = TaskPane::addLink(page, QStringLiteral("全部粘贴"), QStringLiteral("clipPasteAll"));
    auto *clearAll = TaskPane::addLink(page, QStringLiteral("全部清空"), QStringLiteral("clipClearAll"));
    pasteAll->setEnabled(!m_officeClipboard.isEmpty());
    clearAll->setEnabled(!m_officeClipboard.isEmpty());
    connect(pasteAll, &QToolButton::clicked, this, [this] {
        // Oldest first, one under the other, from the active cell down.
        CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        for (auto it = m_officeClipboard.crbegin(); it != m_officeClipboard.crend(); ++it) {
            if (!pasteClipItem(*it, at))
                return;
            at.row += parseRange(it->range)->rows();
        }
    });
    connect(clearAll, &QToolButton::clicked, this, [this] {
        m_officeClipboard.clear();
        showClipboardItems();
    });
    auto *note = new QLabel(m_officeClipboard.isEmpty() ? QStringLiteral("剪贴板为空。\n复制或剪切以收集项目。")
                                                        : QStringLiteral("单击要粘贴的项目:"),
                            page);
    note->setObjectName(QStringLiteral("clipNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("font-family: \"宋体\"; font-size: 12px; padding: 6px 2px;"));
    layout->addWidget(note);
    for (int i = 0; i < m_officeClipboard.size(); ++i) {
        const ClipItem item = m_officeClipboard[i];
        QString text = item.text.isEmpty() ? QStringLiteral("（空白）") : item.text;
        if (text.size() > 40)
            text = text.left(39) + u'…';
        auto *link = TaskPane::addLink(page, text, QStringLiteral("clipItem%1").arg(i + 1));
        link->setToolTip(QStringLiteral("%1!%2").arg(item.sheet, item.range));
        connect(link, &QToolButton::clicked, this, [this, item] {
            pasteClipItem(item, CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()});
        });
    }
    TaskPane::endPage(page);
}

bool QuestionWindow::pasteClipItem(const ClipItem &item, CellRef at)
{
    // Copied on another sheet: its cells are pasted as they were when copied.
    if (item.sheet != sheetName()) {
        status(QStringLiteral("该项目复制自工作表“%1”，请在该工作表上粘贴").arg(item.sheet));
        return false;
    }
    return runStep(QStringLiteral("copy %1 %2").arg(item.range, cellName(at)));
}
