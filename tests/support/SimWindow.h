#pragma once
// The simulation's window built in the test's own process and shown at the
// screen's corner, where the person tests press it through the X server and
// read its state back directly.
#include "QuestionWindow.h"
#include "SheetView.h"
#include "Workbook.h"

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

} // namespace velmora::test
