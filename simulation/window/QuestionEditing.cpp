// 编辑's fills, 序列, 选择性粘贴, 查找 and 替换, 清除→批注, and the 工作组 of
// sheet tabs selected together.
#include "QuestionWindow.h"

#include "Commands.h"
#include "SheetModel.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "SplitPanes.h"
#include "dialogs/Dialogs.h"

#include "Input.h"

#include <algorithm>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using velmora::formula::CellRef;
using velmora::formula::cellName;
using velmora::formula::parseRange;
using velmora::formula::quoteWord;

void QuestionWindow::bindEditingCommands()
{
    Commands &c = *m_commands;
    auto fill = [this](const char *way) {
        return [this, way] { runStep(QStringLiteral("fillin %1 %2").arg(selectedRange(), QLatin1String(way))); };
    };
    c.bind(QStringLiteral("actionFillDown"), fill("down"));
    c.bind(QStringLiteral("actionFillRight"), fill("right"));
    c.bind(QStringLiteral("actionFillUp"), fill("up"));
    c.bind(QStringLiteral("actionFillLeft"), fill("left"));
    c.bind(QStringLiteral("actionFillSheets"), [this] {
        if (m_tabs->selectedTabs().size() < 2)
            return status(QStringLiteral("请先选定多个工作表组成工作组"));
        const QString how = dialogs::fillAcrossSheets(this);
        if (!how.isEmpty())
            runStep(QStringLiteral("fillsheets %1 %2").arg(selectedRange(), how));
    });
    c.bind(QStringLiteral("actionSeries"), [this] {
        const QString range = selectedRange();
        const auto &ws = m_editor.book().current();
        const QString first = ws.cells.input(parseRange(range)->first);
        const auto typed = velmora::formula::readTypedNumber(first);
        const bool date = typed && typed->entry.contains(u'-');
        const QString step = dialogs::fillSeries(this, range, date);
        if (!step.isEmpty())
            runStep(step);
    });
    c.bind(QStringLiteral("actionPasteSpecial"), [this] {
        if (m_clipboard.isEmpty() || m_cut)
            return status(QStringLiteral("请先复制要粘贴的区域"));
        const QString how = dialogs::pasteSpecial(this);
        if (how.isEmpty())
            return;
        // The copied block names its sheet when it lies on another one.
        const QString from = m_clipboardSheet.isEmpty() || m_clipboardSheet == sheetName()
                                 ? m_clipboard
                                 : QStringLiteral("'%1'!%2").arg(QString(m_clipboardSheet).replace(QStringLiteral("'"), QStringLiteral("''")), m_clipboard);
        // A selected block takes the copy as often as it holds it (one cell: 乘 over a column).
        runStep(QStringLiteral("pastespecial %1 %2 %3").arg(quoteWord(from), selectedRange(), how));
    });
    c.bind(QStringLiteral("actionClearComments"), [this] { runStep(QStringLiteral("clearcomments ") + selectedAreas()); });

    // 查找 and 替换: one dialog that works on the window while it is open.
    dialogs::FindHooks hooks;
    hooks.book = [this]() -> const velmora::formula::Workbook & { return m_editor.book(); };
    hooks.active = [this] {
        return std::pair{m_editor.book().active(), CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}};
    };
    hooks.goTo = [this](int sheet, CellRef at) {
        if (sheet != m_editor.book().active())
            runStep(QStringLiteral("activate %1").arg(quoteWord(m_editor.book().sheet(sheet).name)));
        setCurrentCell(at);
        selectionMoved();
    };
    hooks.run = [this](const QString &step) { return runStep(step); };
    c.bind(QStringLiteral("actionFind"), [this, hooks] { dialogs::findReplace(this, 0, hooks); });
    c.bind(QStringLiteral("actionReplace"), [this, hooks] { dialogs::findReplace(this, 1, hooks); });

    // 工作组.
    connect(m_tabs, &SheetTabs::selectionChanged, this, &QuestionWindow::groupFromTabs);
    c.bind(QStringLiteral("selectAllSheets"), [this] {
        QStringList places;
        const auto &book = m_editor.book();
        for (int i = 0; i < book.sheetCount(); ++i) {
            if (!book.sheet(i).hidden)
                places << QString::number(i + 1);
        }
        runStep(QStringLiteral("group ") + places.join(u','));
    });
    c.bind(QStringLiteral("ungroupSheets"), [this] { runStep(QStringLiteral("group off")); });

    // 格式: 样式 and the fitting sizes.
    c.bind(QStringLiteral("actionStyle"), [this] {
        const QString range = selectedRange();
        const auto &ws = m_editor.book().current();
        for (const QString &step : dialogs::styles(this, m_editor.book(), range, ws.format(parseRange(range)->first)))
            runStep(step);
    });
    c.bind(QStringLiteral("actionAutoFitRows"), [this] { runStep(QStringLiteral("autofitrows ") + selectedRows()); });
    c.bind(QStringLiteral("actionAutoFitColumns"), [this] { runStep(QStringLiteral("autofitcols ") + selectedColumns()); });
    c.bind(QStringLiteral("actionStandardWidth"), [this] {
        const int now = m_editor.book().current().standardWidth;
        const int width = dialogs::askNumber(this, QStringLiteral("标准列宽"), QStringLiteral("标准列宽(S):"), now > 0 ? now : 9, 1, 255);
        if (width)
            runStep(QStringLiteral("stdwidth %1").arg(width));
    });
    connect(m_view, &SheetView::autoFitWanted, this, [this](Qt::Orientation orientation, int section) {
        if (orientation == Qt::Horizontal)
            runStep(QStringLiteral("autofitcols %1").arg(velmora::formula::columnName(section)));
        else
            runStep(QStringLiteral("autofitrows %1").arg(section + 1));
    });

    // 视图 and 窗口.
    // 普通, 分页预览 and 页眉和页脚 are bound with the page commands (QuestionPages.cpp).
    c.bind(QStringLiteral("actionFullScreen"), [this] {
        runStep(m_editor.book().extras().fullScreen ? QStringLiteral("fullscreen off") : QStringLiteral("fullscreen on"));
    });
    c.bind(QStringLiteral("closeFullScreen"), [this] { runStep(QStringLiteral("fullscreen off")); });
    c.bind(QStringLiteral("actionSplit"), [this] {
        const auto &ws = m_editor.book().current();
        if (ws.split != CellRef{0, 0})
            return void(runStep(QStringLiteral("unsplit")));
        CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        // From A1 the window is split in the middle of what it shows.
        if (at == CellRef{0, 0}) {
            const QModelIndex middle = m_view->indexAt(QPoint(m_view->viewport()->width() / 2, m_view->viewport()->height() / 2));
            if (middle.isValid())
                at = CellRef{middle.row(), middle.column()};
        }
        runStep(QStringLiteral("split ") + cellName(at));
    });
    auto *split = new SplitPanes(m_view);
    connect(split, &SplitPanes::splitWanted, this, [this](bool across, int line) {
        CellRef cell = m_editor.book().current().split;
        (across ? cell.row : cell.column) = line;
        runStep(QStringLiteral("split ") + cellName(cell));
    });
    connect(split, &SplitPanes::unsplitWanted, this, [this](bool across, bool down) {
        // A double click on one bar takes that one away; the other stays.
        CellRef cell = m_editor.book().current().split;
        if (across)
            cell.row = 0;
        if (down)
            cell.column = 0;
        runStep(cell == CellRef{0, 0} ? QStringLiteral("unsplit") : QStringLiteral("split ") + cellName(cell));
    });

    // 全屏显示's own small bar with its one button.
    m_fullScreenBar = new QFrame(m_frame);
    m_fullScreenBar->setObjectName(QStringLiteral("fullScreenBar"));
    m_fullScreenBar->setStyleSheet(QStringLiteral("QFrame#fullScreenBar { background: #ece9d8; border: 1px solid #4b4b6f; }"
                                                  "QLabel { background: #0a246a; color: white; font-family: \"宋体\"; font-size: 12px; padding: 1px 4px; }"));
    auto *barLayout = new QVBoxLayout(m_fullScreenBar);
    barLayout->setContentsMargins(1, 1, 1, 1);
    barLayout->setSpacing(1);
    barLayout->addWidget(new QLabel(QStringLiteral("全屏显示"), m_fullScreenBar));
    auto *closeButton = new QToolButton(m_fullScreenBar);
    closeButton->setDefaultAction(m_commands->action(QStringLiteral("closeFullScreen")));
    closeButton->setObjectName(QStringLiteral("closeFullScreenButton"));
    closeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barLayout->addWidget(closeButton);
    m_fullScreenBar->hide();
}

void QuestionWindow::showViewModes()
{
    // 打印预览 has the window's bars put away until it closes.
    if (!m_fullScreenBar || m_preview)
        return;
    const auto &book = m_editor.book();
    const bool full = book.extras().fullScreen;
    // Full screen hides the bars without changing which ones are switched on.
    m_standard->setVisible(!full && !book.barHidden(m_standard->windowTitle()));
    m_formatting->setVisible(!full && !book.barHidden(m_formatting->windowTitle()));
    m_formulaRow->setVisible(!full && !book.barHidden(QStringLiteral("编辑栏")));
    m_status->setVisible(!full && !book.barHidden(QStringLiteral("状态栏")));
    m_commands->action(QStringLiteral("actionFullScreen"))->setChecked(full);
    m_fullScreenBar->setVisible(full);
    if (full) {
        m_fullScreenBar->adjustSize();
        const QPoint corner = m_view->mapTo(m_frame, QPoint(m_view->width() - m_fullScreenBar->width() - 30, 30));
        m_fullScreenBar->move(corner);
        m_fullScreenBar->raise();
    }
    m_commands->action(QStringLiteral("actionSplit"))
        ->setText(book.current().split != CellRef{0, 0} ? QStringLiteral("取消拆分(&S)") : QStringLiteral("拆分(&S)"));
}

void QuestionWindow::groupFromTabs()
{
    const auto &book = m_editor.book();
    QStringList places;
    for (int tab : m_tabs->selectedTabs()) {
        const int index = book.indexOf(m_tabs->tabText(tab));
        if (index >= 0)
            places << QString::number(index + 1);
    }
    QStringList now;
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (book.sheet(i).grouped)
            now << QString::number(i + 1);
    }
    std::sort(places.begin(), places.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    if (places.size() < 2)
        places.clear();
    if (places == now)
        return;
    runStep(places.isEmpty() ? QStringLiteral("group off") : QStringLiteral("group ") + places.join(u','));
}

// The tabs and the title as the book's group has them.
void QuestionWindow::showGroup()
{
    const auto &book = m_editor.book();
    QList<int> tabs;
    bool grouped = false;
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        const int index = book.indexOf(m_tabs->tabText(tab));
        if (index >= 0 && book.sheet(index).grouped) {
            tabs << tab;
            grouped = true;
        }
    }
    m_tabs->setSelectedTabs(tabs);
    const QString mark = QStringLiteral(" [工作组]");
    QString title = windowTitle();
    if (title.endsWith(mark))
        title.chop(mark.size());
    setWindowTitle(grouped ? title + mark : title);
}
