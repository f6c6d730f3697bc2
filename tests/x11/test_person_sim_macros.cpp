// 宏 as a candidate records and runs one, through the X server: 工具→宏→
// 录制新宏 from the keyboard with a name and a Ctrl+ shortcut, a cell made
// bold while recording, the 停止录制 toolbar's button pressed, then the macro
// run by its shortcut on another cell and from the 宏 list (Alt+F8, 执行).
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimMacros : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordThenRunByShortcutAndList();

private:
    QPoint cell(int row, int column) const
    {
        return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
    }
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    void clickCell(int row, int column)
    {
        xinput::clickAt(cell(row, column));
        QTRY_VERIFY(m_view->currentIndex().row() == row && m_view->currentIndex().column() == column);
    }
    // Runs `presses` on the modal dialog called `name` once it is up, while `open` goes through the server.
    bool inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimMacros::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    for (const char *step : {"enter A1 姓名", "enter C3 陈静", "enter D4 王芳"})
        m_editor.run(QString::fromUtf8(step));
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("宏"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 2));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimMacros::cleanupTestCase()
{
    m_window.reset();
}

bool TestPersonSimMacros::inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses)
{
    bool done = false;
    auto *poll = new QTimer(this);
    poll->setInterval(30);
    connect(poll, &QTimer::timeout, this, [&, poll] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d->objectName() != QLatin1String(name) || !d->isVisible())
            return;
        poll->stop();
        QTimer::singleShot(20000, d, [d] { d->reject(); }); // a failed press must not leave it waiting
        if (QTest::qWaitForWindowExposed(d))
            xinput::settle(150);
        presses(d);
        done = true;
    });
    poll->start();
    open();
    const bool ok = QTest::qWaitFor([&] { return done && !QApplication::activeModalWidget(); }, 20000);
    poll->stop();
    poll->deleteLater();
    return ok;
}

void TestPersonSimMacros::recordThenRunByShortcutAndList()
{
    clickCell(0, 0);
    const bool recorded = inDialog(
        "recordMacroDialog",
        [] {
            xinput::key(XK_t, Qt::AltModifier); // 工具
            xinput::key(XK_m);                  // 宏
            xinput::key(XK_r);                  // 录制新宏
        },
        [](QDialog *d) {
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("macroName"));
            QCOMPARE(name->text(), QStringLiteral("宏1"));
            QVERIFY(d->findChild<QLineEdit *>(QStringLiteral("macroDescription"))->text().startsWith(QStringLiteral("宏由 ")));
            xinput::type(QStringLiteral("加粗")); // over the proposed name, selected
            QTRY_COMPARE(name->text(), QStringLiteral("加粗"));
            xinput::key(XK_k, Qt::AltModifier); // 快捷键
            xinput::type(QStringLiteral("q"));
            QTRY_COMPARE(d->findChild<QLineEdit *>(QStringLiteral("macroKey"))->text(), QStringLiteral("q"));
            xinput::key(XK_Return);
        });
    QVERIFY(recorded);
    auto *stop = m_window->findChild<QToolButton *>(QStringLiteral("stopRecording"));
    QVERIFY(stop);
    QTRY_VERIFY(stop->isVisible());
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    xinput::key(XK_b, Qt::ControlModifier); // 加粗, recorded
    QTRY_COMPARE(fact(QStringLiteral("format 1!A1")), QStringLiteral("bold=1"));
    xinput::shot(QStringLiteral("macro-recording"));
    xinput::click(stop);
    QTRY_COMPARE(fact(QStringLiteral("macro 加粗")), QStringLiteral("key=q"));
    QTRY_VERIFY(!stop->isVisible());

    // Its shortcut on another cell does what was recorded there.
    clickCell(2, 2);
    xinput::key(XK_q, Qt::ControlModifier);
    QTRY_COMPARE(fact(QStringLiteral("format 1!C3")), QStringLiteral("bold=1"));

    // From the list: Alt+F8, the macro chosen, 执行.
    clickCell(3, 3);
    const bool ran = inDialog(
        "macroDialog", [] { xinput::key(XK_F8, Qt::AltModifier); },
        [](QDialog *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("macroList"));
            QCOMPARE(list->count(), 1);
            xinput::click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(0)).center());
            QTRY_COMPARE(d->findChild<QLineEdit *>(QStringLiteral("macroName"))->text(), QStringLiteral("加粗"));
            xinput::shot(QStringLiteral("macro-list"));
            xinput::click(d->findChild<QWidget *>(QStringLiteral("macroRun")));
        });
    QVERIFY(ran);
    QTRY_COMPARE(fact(QStringLiteral("format 1!D4")), QStringLiteral("bold=1"));
    QCOMPARE(fact(QStringLiteral("format 1!B2")), QString()); // nothing else touched
}

QTEST_MAIN(TestPersonSimMacros)
#include "test_person_sim_macros.moc"
