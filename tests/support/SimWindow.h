#pragma once
// The simulation's window built in the test's own process and shown at the
// screen's corner, where the person tests press it through the X server and
// read its state back directly.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"

#include <QStringList>
#include <QTest>
#include <memory>

namespace velmora::test {

// The window over `editor` with `task` above its sheet, shown and exposed:
// its sheet view, or null when the window did not come up.
inline SheetView *showSimWindow(std::unique_ptr<QuestionWindow> &window, velmora::formula::Editor &editor, const QString &task)
{
    window = std::make_unique<QuestionWindow>(editor);
    window->build();
    window->setTaskText(task);
    window->move(0, 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window->findChild<SheetView *>(QStringLiteral("sheet"));
}

// Starts the next test on a fresh book made by `steps`, A1 current, and the
// sheet with the keyboard: false when the sheet never got it.
inline bool restartSimWindow(QuestionWindow &window, velmora::formula::Editor &editor, SheetView *view, const QStringList &steps)
{
    velmora::formula::Editor fresh;
    for (const QString &step : steps) {
        if (!fresh.run(step))
            return false;
    }
    editor.reset(fresh.book());
    window.refresh();
    window.setCurrentCell(velmora::formula::CellRef{0, 0});
    window.activateWindow();
    view->setFocus();
    return QTest::qWaitFor([view] { return view->hasFocus(); });
}

// The centre of a cell (0-based) on the screen, where a person presses it.
inline QPoint simCellOnScreen(QuestionWindow &window, const SheetView *view, int row, int column)
{
    return view->viewport()->mapToGlobal(view->visualRect(window.model()->index(row, column)).center());
}

} // namespace velmora::test
