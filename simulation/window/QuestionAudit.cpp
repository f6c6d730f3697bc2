// 工具's 公式审核 (its submenu and floating toolbar), 错误检查 (the dialog and
// the smart tag beside a cell with the green triangle) and 重新计算's keys:
// each sends the workbook a step; a step refused says why in a box.
#include "QuestionWindow.h"

#include "CommandTable.h"
#include "Commands.h"
#include "ToolIcons.h"
#include "dialogs/ErrorCheck.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/SpellingCheck.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

using velmora::formula::CellRef;
using velmora::formula::cellName;

namespace {

// The smart tag's picture: a yellow diamond with an exclamation mark.
QIcon smartTagIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF diamond[] = {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    p.setBrush(QColor(0xff, 0xd8, 0x00));
    p.drawPolygon(diamond, 4);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
    return QIcon(pixmap);
}

// Words 全部忽略 or 添加到词典 took, in lower case: the program's, for as long as it runs.
std::set<QString> &knownWords()
{
    static std::set<QString> words;
    return words;
}

} // namespace

void QuestionWindow::bindAuditCommands()
{
    Commands &c = *m_commands;
    // 拼写检查 (F7): from the active cell on, one word at a time; 更改 sends the entry with the word replaced.
    auto spelling = [this] {
        const CellRef active{std::max(0, m_view->currentIndex().row()), std::max(0, m_view->currentIndex().column())};
        // The first word at or after `cell`, `from` characters into it.
        auto find = [this](CellRef cell, qsizetype from) -> std::optional<velmora::formula::Misspelling> {
            for (const auto &m : velmora::formula::misspellings(m_editor.book().current(), knownWords())) {
                if (cell < m.cell || (m.cell == cell && m.start >= from))
                    return m;
            }
            return std::nullopt;
        };
        auto done = [this](QDialog *open) {
            if (open)
                open->close();
            refuseEntry(QStringLiteral("已完成对整个工作表的拼写检查。"));
        };
        const auto first = find(active, 0);
        if (!first)
            return done(nullptr);
        auto *d = new dialogs::SpellingCheck(this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<dialogs::SpellingCheck> dialog(d);
        auto show = [this, dialog](const velmora::formula::Misspelling &m) {
            setCurrentCell(m.cell);
            dialog->showWord(m, m_editor.book().current().cells.input(m.cell));
        };
        auto next = [dialog, find, show, done](CellRef cell, qsizetype from) {
            const auto m = find(cell, from);
            if (!m)
                return done(dialog);
            show(*m);
        };
        connect(d, &dialogs::SpellingCheck::ignoreOnceWanted, this, [dialog, next] {
            const auto &w = dialog->word();
            next(w.cell, w.start + w.word.size());
        });
        connect(d, &dialogs::SpellingCheck::ignoreAllWanted, this, [dialog, next] {
            knownWords().insert(dialog->word().word.toLower());
            next(dialog->word().cell, dialog->word().start);
        });
        connect(d, &dialogs::SpellingCheck::addWanted, this, [dialog, next] {
            knownWords().insert(dialog->word().word.toLower());
            next(dialog->word().cell, dialog->word().start);
        });
        connect(d, &dialogs::SpellingCheck::changeWanted, this, [this, dialog, next] {
            const auto w = dialog->word();
            const QString by = dialog->replacement();
            QString entry = m_editor.book().current().cells.input(w.cell);
            entry.replace(w.start, w.word.size(), by);
            if (!runStep(QStringLiteral("enter %1 %2").arg(cellName(w.cell), entry)))
                return;
            next(w.cell, w.start + by.size());
        });
        connect(d, &dialogs::SpellingCheck::changeAllWanted, this, [this, dialog, next] {
            const auto w = dialog->word();
            const QString by = dialog->replacement();
            const auto &ws = m_editor.book().current();
            for (const auto &m : velmora::formula::misspellings(ws, knownWords())) {
                if (m.word.compare(w.word, Qt::CaseInsensitive) != 0)
                    continue;
                const QString entry = m_editor.book().current().cells.input(m.cell);
                const QString changed = velmora::formula::replaceWord(entry, w.word, by);
                if (changed != entry && !runStep(QStringLiteral("enter %1 %2").arg(cellName(m.cell), changed)))
                    return;
            }
            next(w.cell, w.start + by.size());
        });
        show(*first);
        d->show();
        d->raise();
    };
    c.bind(QStringLiteral("actionSpelling"), spelling);
    c.bind(QStringLiteral("toolSpelling"), spelling);
    // A trace refused (no formula, no error) says why in a box, as the spreadsheet does.
    auto audit = [this](const QString &what) {
        const QString step = QStringLiteral("audit %1 %2").arg(what, cellName(CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}));
        if (!runStep(step) && !m_stepError.isEmpty())
            refuseEntry(m_stepError);
    };
    c.bind(QStringLiteral("auditPrecedents"), [audit] { audit(QStringLiteral("precedents")); });
    c.bind(QStringLiteral("auditDependents"), [audit] { audit(QStringLiteral("dependents")); });
    c.bind(QStringLiteral("auditError"), [audit] { audit(QStringLiteral("error")); });
    c.bind(QStringLiteral("auditRemovePrecedents"), [audit] { audit(QStringLiteral("removeprecedents")); });
    c.bind(QStringLiteral("auditRemoveDependents"), [audit] { audit(QStringLiteral("removedependents")); });
    c.bind(QStringLiteral("auditRemoveAll"), [this] { runStep(QStringLiteral("audit clear")); });
    c.bind(QStringLiteral("auditCircle"), [this] { runStep(QStringLiteral("audit circles")); });
    c.bind(QStringLiteral("auditClearCircles"), [this] { runStep(QStringLiteral("audit clearcircles")); });
    c.bind(QStringLiteral("calculateNow"), [this] { runStep(QStringLiteral("recalc")); });
    c.bind(QStringLiteral("calculateSheet"), [this] { runStep(QStringLiteral("recalc sheet")); });
    // 公式审核模式 (Ctrl+`) is 选项→视图's 公式.
    c.bind(QStringLiteral("auditFormulas"), [this] {
        const bool on = !m_editor.book().options().on(QStringLiteral("formulas"));
        runStep(QStringLiteral("option formulas %1").arg(on ? 1 : 0));
    });

    // The 公式审核 toolbar floats over the sheet's top right, as it first appears.
    m_auditing = new QToolBar(QStringLiteral("公式审核"), this);
    m_auditing->setObjectName(QStringLiteral("auditingToolbar"));
    m_auditing->setIconSize(QSize(16, 16));
    m_auditing->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_auditing->setAutoFillBackground(true);
    m_auditing->setStyleSheet(QStringLiteral("QToolBar#auditingToolbar { border: 2px solid #0a246a; background: #ece9d8; }"));
    m_commands->fill(m_auditing, commands::auditingToolbar());
    m_auditing->adjustSize();
    m_auditing->hide();
    c.bindToggle(QStringLiteral("toolbarAuditing"), [this](bool on) {
        if (on) {
            const QPoint corner = m_view->mapTo(this, QPoint(m_view->width() - m_auditing->sizeHint().width() - 40, 40));
            m_auditing->resize(m_auditing->sizeHint());
            m_auditing->move(corner);
            m_auditing->raise();
        }
        m_auditing->setVisible(on);
    });
    c.bind(QStringLiteral("auditShowToolbar"), [this] { m_commands->action(QStringLiteral("toolbarAuditing"))->setChecked(true); });

    // 错误检查选项 (the smart tag's and the dialog's): 选项 open at its 错误检查 tab.
    auto errorOptions = [this] {
        for (const QString &step : dialogs::options(this, m_editor.book(), QStringLiteral("错误检查"))) {
            if (!runStep(step))
                return;
        }
        placeSmartTag();
    };
    // 错误检查: from the active cell on, one problem cell at a time.
    c.bind(QStringLiteral("actionErrorCheck"), [this, errorOptions] {
        auto *d = findChild<dialogs::ErrorCheck *>();
        const auto &ws = m_editor.book().current();
        const CellRef active{m_view->currentIndex().row(), m_view->currentIndex().column()};
        auto done = [this](dialogs::ErrorCheck *open) {
            if (open)
                open->close();
            refuseEntry(QStringLiteral("已完成对整个工作表的错误检查。"));
        };
        // The first problem at or after `from` (row by row); backwards before it.
        auto find = [this](CellRef from, bool forward, bool inclusive) -> std::optional<CellRef> {
            const auto cells = velmora::formula::problemCells(m_editor.book().current(), &m_editor.book().options());
            if (forward) {
                for (const CellRef &ref : cells) {
                    if (inclusive ? !(ref < from) : from < ref)
                        return ref;
                }
                return std::nullopt;
            }
            for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
                if (*it < from)
                    return *it;
            }
            return std::nullopt;
        };
        auto show = [this](dialogs::ErrorCheck *dialog, CellRef at) {
            setCurrentCell(at);
            const auto problem = velmora::formula::cellProblem(m_editor.book().current(), at, &m_editor.book().options());
            dialog->showProblem(at, m_editor.book().current().cells.input(at), *problem);
        };
        auto first = find(active, true, true);
        if (!first)
            first = find(CellRef{0, 0}, true, true);
        if (!first)
            return done(d);
        Q_UNUSED(ws);
        if (!d) {
            d = new dialogs::ErrorCheck(this);
            d->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<dialogs::ErrorCheck> dialog(d);
            auto step = [this, dialog, find, show, done](bool forward) {
                const auto at = find(dialog->cell(), forward, false);
                if (!at)
                    return done(dialog);
                show(dialog, *at);
            };
            connect(d, &dialogs::ErrorCheck::nextWanted, this, [step] { step(true); });
            connect(d, &dialogs::ErrorCheck::previousWanted, this, [step] { step(false); });
            // A cell put right (or ignored) is no longer a problem: on to the next.
            auto act = [this, dialog, find, show, done](const QString &step) {
                const CellRef at = dialog->cell();
                if (!runStep(step.arg(cellName(at))))
                    return;
                const auto next = find(at, true, false);
                if (!next)
                    return done(dialog);
                show(dialog, *next);
            };
            connect(d, &dialogs::ErrorCheck::fixWanted, this, [this, dialog, act](int fix) {
                const auto problem = velmora::formula::cellProblem(m_editor.book().current(), dialog->cell(), &m_editor.book().options());
                if (problem && fix < int(problem->fixes.size()))
                    act(problem->fixes[size_t(fix)].step);
            });
            connect(d, &dialogs::ErrorCheck::ignoreWanted, this, [act] { act(QStringLiteral("ignoreerror %1")); });
            connect(d, &dialogs::ErrorCheck::optionsWanted, this, errorOptions);
            connect(d, &dialogs::ErrorCheck::stepsWanted, m_commands->action(QStringLiteral("auditEvaluate")), &QAction::trigger);
            connect(d, &dialogs::ErrorCheck::traceWanted, this, [this, dialog] {
                if (!runStep(QStringLiteral("audit error %1").arg(cellName(dialog->cell()))) && !m_stepError.isEmpty())
                    refuseEntry(m_stepError);
            });
            connect(d, &dialogs::ErrorCheck::editWanted, this, [this, dialog] {
                dialog->close();
                m_formulaBar->setFocus();
                m_formulaBar->end(false);
            });
        }
        show(d, *first);
        d->show();
        d->raise();
    });

    // The smart tag beside the active cell when it breaks a rule.
    m_smartTag = new QToolButton(m_view->viewport());
    m_smartTag->setObjectName(QStringLiteral("errorSmartTag"));
    m_smartTag->setAccessibleName(QStringLiteral("错误检查选项"));
    m_smartTag->setToolTip(QStringLiteral("错误检查选项"));
    m_smartTag->setIcon(smartTagIcon());
    m_smartTag->setAutoRaise(true);
    m_smartTag->setFixedSize(18, 18);
    // Popped up, not run: no event loop of its own.
    auto *menu = new QMenu(m_smartTag);
    menu->setObjectName(QStringLiteral("smartTagMenu"));
    connect(m_smartTag, &QToolButton::clicked, menu,
            [this, menu] { menu->popup(m_smartTag->mapToGlobal(QPoint(0, m_smartTag->height()))); });
    m_smartTag->hide();
    connect(menu, &QMenu::aboutToShow, this, [this, menu, errorOptions] {
        menu->clear();
        const CellRef at{m_view->currentIndex().row(), m_view->currentIndex().column()};
        const auto problem = velmora::formula::cellProblem(m_editor.book().current(), at, &m_editor.book().options());
        if (!problem)
            return;
        QAction *title = menu->addAction(problem->title);
        title->setEnabled(false);
        const QString range = selectedRange();
        // What mends the cell (转换为数字, 从上部复制公式, 更新公式以包含单元格 …), on the whole selection.
        for (const velmora::formula::ProblemFix &fix : problem->fixes) {
            QAction *mend = menu->addAction(fix.text);
            mend->setObjectName(QStringLiteral("smartTagFix"));
            connect(mend, &QAction::triggered, this, [this, step = fix.step, range] {
                if (!runStep(step.arg(range)) && !m_stepError.isEmpty())
                    refuseEntry(m_stepError);
            });
        }
        menu->addAction(QStringLiteral("关于此错误的帮助(&H)"))->setEnabled(false);
        if (problem->rule == QLatin1String("error")) {
            QAction *steps = menu->addAction(QStringLiteral("显示计算步骤(&C)..."));
            connect(steps, &QAction::triggered, m_commands->action(QStringLiteral("auditEvaluate")), &QAction::trigger);
            QAction *trace = menu->addAction(QStringLiteral("追踪错误(&T)"));
            connect(trace, &QAction::triggered, m_commands->action(QStringLiteral("auditError")), &QAction::trigger);
        }
        QAction *ignore = menu->addAction(QStringLiteral("忽略错误(&I)"));
        ignore->setObjectName(QStringLiteral("smartTagIgnore"));
        connect(ignore, &QAction::triggered, this, [this, range] { runStep(QStringLiteral("ignoreerror ") + range); });
        connect(menu->addAction(QStringLiteral("在编辑栏中编辑(&F)")), &QAction::triggered, this, [this] {
            m_formulaBar->setFocus();
            m_formulaBar->end(false);
        });
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("错误检查选项(&O)...")), &QAction::triggered, this, errorOptions);
        connect(menu->addAction(QStringLiteral("显示“公式审核”工具栏(&A)")), &QAction::triggered, this,
                [this] { m_commands->action(QStringLiteral("toolbarAuditing"))->setChecked(true); });
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { placeSmartTag(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSmartTag(); });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSmartTag(); });

    // The status bar says 计算 while a book calculated by hand waits for F9.
    m_calcNote = new QLabel(m_status);
    m_calcNote->setObjectName(QStringLiteral("statusCalculate"));
    if (auto *row = qobject_cast<QHBoxLayout *>(m_status->layout()))
        row->insertWidget(1, m_calcNote);
}

void QuestionWindow::placeSmartTag()
{
    if (!m_smartTag)
        return;
    const QModelIndex current = m_view->currentIndex();
    const CellRef at{current.row(), current.column()};
    const bool problem = current.isValid() && velmora::formula::cellProblem(m_editor.book().current(), at, &m_editor.book().options()).has_value();
    const QRect cell = problem ? m_view->visualRect(current) : QRect();
    if (cell.isEmpty() || m_view->isEditing()) {
        m_smartTag->hide();
        return;
    }
    // Left of the cell, or inside it when the cell is the first in view.
    const int x = cell.left() - m_smartTag->width() - 1;
    m_smartTag->move(std::max(x, cell.left() + 1), cell.top());
    m_smartTag->show();
    m_smartTag->raise();
}

void QuestionWindow::showAuditState()
{
    if (!m_calcNote)
        return;
    const auto &book = m_editor.book();
    m_calcNote->setText(book.needsCalculation() ? QStringLiteral("计算") : QString());
    QAction *formulas = m_commands->action(QStringLiteral("auditFormulas"));
    const QSignalBlocker quiet(formulas);
    formulas->setChecked(book.options().on(QStringLiteral("formulas")));
    placeSmartTag();
}
