// 公式审核's 公式求值 and 监视窗口: the dialog over the active cell's
// formula, and the window of watched cells beside the sheet. What they
// leave is a step (evaluate, watch).
#include "QuestionWindow.h"

#include "Commands.h"
#include "SheetView.h"
#include "dialogs/EvaluateFormula.h"
#include "dialogs/WatchWindow.h"

#include <QPointer>

using velmora::formula::CellRef;
using velmora::formula::cellName;

void QuestionWindow::bindEvaluateCommands()
{
    Commands &c = *m_commands;
    c.bind(QStringLiteral("auditEvaluate"), [this] {
        const CellRef at = activeCell();
        auto *d = new dialogs::EvaluateFormula(this, m_editor.book(), m_editor.book().active(), at);
        d->setAttribute(Qt::WA_DeleteOnClose);
        connect(d, &dialogs::EvaluateFormula::workedOut, this, [this, at] { runStep(QStringLiteral("evaluate ") + cellName(at)); });
        d->open();
    });

    // The one 监视窗口, made on first showing and kept up to date after.
    auto watchWindow = [this]() -> dialogs::WatchWindow * {
        if (auto *open = findChild<dialogs::WatchWindow *>())
            return open;
        auto *w = new dialogs::WatchWindow(this, bookName());
        w->setModal(false);
        QPointer<dialogs::WatchWindow> window(w);
        connect(this, &QuestionWindow::changed, w, [this, window] {
            if (window)
                window->showWatches(m_editor.book());
        });
        connect(w, &dialogs::WatchWindow::removeWanted, this, [this](const QStringList &cells) {
            for (const QString &cell : cells) {
                const qsizetype bang = cell.lastIndexOf(u'!');
                const QString sheet = cell.left(bang);
                const QString prefix = sheet.contains(u' ') ? u'\'' + sheet + QStringLiteral("'!") : sheet + u'!';
                if (!runStep(QStringLiteral("watch remove ") + prefix + cell.mid(bang + 1)))
                    return;
            }
        });
        connect(w, &dialogs::WatchWindow::addWanted, this, [this] { m_commands->action(QStringLiteral("addWatch"))->trigger(); });
        return w;
    };
    c.bind(QStringLiteral("auditWatch"), [this, watchWindow] {
        dialogs::WatchWindow *w = watchWindow();
        w->showWatches(m_editor.book());
        w->show();
        w->raise();
    });
    // 添加监视点 (the cell's context menu, the window's 添加监视...): the selection offered.
    c.bind(QStringLiteral("addWatch"), [this, watchWindow] {
        const QString offered = QStringLiteral("=%1!%2").arg(m_editor.book().current().name, selectedRange());
        const QStringList steps = dialogs::askWatch(this, m_editor.book(), offered);
        for (const QString &step : steps) {
            if (!runStep(step))
                return;
        }
        if (!steps.isEmpty()) {
            dialogs::WatchWindow *w = watchWindow();
            w->showWatches(m_editor.book());
            w->show();
            w->raise();
        }
    });
}
