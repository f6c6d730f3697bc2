// Several areas selected with Ctrl as a candidate does it, through the X
// server: the formatting buttons act on every area, a command that needs one
// block shows the multiple-selection box and changes nothing, and the keys
// typed right after the box go to the sheet again.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimAreas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void buttonsActOnEveryArea();
    void thousandsStyleButton();
    void oneBlockCommandsAreRefused_data();
    void oneBlockCommandsAreRefused();
    void addModeWithShiftF8_data();
    void addModeWithShiftF8();

private:
    QPoint cell(int row, int column) const;
    QString format(const char *at) const;
    QString input(int row, int column) const { return m_editor.book().current().cells.input(CellRef{row, column}); }
    // A1:B2, then D4:E5 dragged with Ctrl held.
    void selectTwoAreas();

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimAreas::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("多重选定区域"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimAreas::init()
{
    // A1:E5 hold numbers (row * 10 + column), the rest is empty.
    QStringList steps;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            steps << QStringLiteral("enter %1 %2").arg(velmora::formula::cellName(CellRef{r, c})).arg(r * 10 + c);
    QVERIFY(velmora::test::restartSimWindow(*m_window, m_editor, m_view, steps));
}

void TestPersonSimAreas::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimAreas::cell(int row, int column) const
{
    return velmora::test::simCellOnScreen(*m_window, m_view, row, column);
}

QString TestPersonSimAreas::format(const char *at) const
{
    return m_editor.book().current().format(*velmora::formula::parseCellRef(QString::fromLatin1(at))).toText();
}

void TestPersonSimAreas::selectTwoAreas()
{
    xinput::drag(cell(0, 0), cell(1, 1), Qt::LeftButton);
    xinput::drag(cell(3, 3), cell(4, 4), Qt::LeftButton, Qt::ControlModifier);
    QTRY_COMPARE(m_view->areas(), (QList<QRect>{QRect(0, 0, 2, 2), QRect(3, 3, 2, 2)}));
}

void TestPersonSimAreas::buttonsActOnEveryArea()
{
    selectTwoAreas();
    xinput::click(m_window->findChild<QToolButton *>(QStringLiteral("toolBoldButton")));
    for (const char *at : {"A1", "B2", "D4", "E5"})
        QTRY_COMPARE(format(at), QStringLiteral("bold=1"));
    for (const char *at : {"C3", "C1", "A4"})
        QCOMPARE(format(at), QString());
    // The areas stay selected, as the spreadsheet keeps them, and the shot shows them shaded.
    QCOMPARE(m_view->areas().size(), 2);
    xinput::shot(QStringLiteral("sim-areas-two"));
    // The button again takes bold off every area, as the active cell had it.
    xinput::click(m_window->findChild<QToolButton *>(QStringLiteral("toolBoldButton")));
    for (const char *at : {"A1", "E5"})
        QTRY_COMPARE(format(at), QString());
    // Delete empties both areas as one step: one undo brings both back.
    xinput::key(XK_Delete);
    QTRY_VERIFY(input(0, 0).isEmpty());
    QVERIFY(input(4, 4).isEmpty());
    QCOMPARE(input(2, 2), QStringLiteral("22"));
    xinput::key(XK_z, Qt::ControlModifier);
    QTRY_COMPARE(input(0, 0), QStringLiteral("0"));
    QCOMPARE(input(4, 4), QStringLiteral("44"));
}

// 千位分隔样式 on both areas: the accounting code without a symbol, zero shown as "-".
void TestPersonSimAreas::thousandsStyleButton()
{
    m_editor.run(QStringLiteral("enter E5 -1234567"));
    m_window->refresh();
    selectTwoAreas();
    xinput::click(m_window->findChild<QToolButton *>(QStringLiteral("toolThousandsButton")));
    const QString code = QStringLiteral("numfmt=_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"??_ ;_ @_ ");
    for (const char *at : {"A1", "B2", "D4", "E5"})
        QTRY_COMPARE(format(at), code);
    QCOMPARE(format("C3"), QString());
    const auto shown = [this](int row, int column) { return m_window->model()->index(row, column).data().toString(); };
    QCOMPARE(shown(0, 0).trimmed(), QStringLiteral("-"));
    QCOMPARE(shown(1, 1).trimmed(), QStringLiteral("11.00"));
    QCOMPARE(shown(4, 4).trimmed(), QStringLiteral("-1,234,567.00"));
}

void TestPersonSimAreas::oneBlockCommandsAreRefused_data()
{
    QTest::addColumn<unsigned>("keysym");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("复制 by Ctrl+C") << unsigned(XK_c) << int(Qt::ControlModifier);
    QTest::newRow("剪切 by Ctrl+X") << unsigned(XK_x) << int(Qt::ControlModifier);
    QTest::newRow("向下填充 by Ctrl+D") << unsigned(XK_d) << int(Qt::ControlModifier);
}

void TestPersonSimAreas::oneBlockCommandsAreRefused()
{
    QFETCH(unsigned, keysym);
    QFETCH(int, modifiers);
    selectTwoAreas();
    const auto before = m_editor.book().facts();
    xinput::key(keysym, Qt::KeyboardModifiers(modifiers));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QMessageBox *>(QStringLiteral("entryRefused"))) && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("不能对多重选定区域使用此命令。"));
    QTRY_VERIFY(QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget()));
    xinput::key(XK_Return); // 确定
    QTRY_VERIFY(!m_window->findChild<QMessageBox *>(QStringLiteral("entryRefused")));
    // Nothing was copied or changed; no marching ants.
    QCOMPARE(m_editor.book().facts(), before);
    QVERIFY(m_view->marquee().isEmpty());
    // The keyboard is the sheet's again: typing enters into the active cell.
    xinput::type(QStringLiteral("7"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(3, 3), QStringLiteral("7"));
}

void TestPersonSimAreas::addModeWithShiftF8_data()
{
    QTest::addColumn<unsigned>("leaveKey");
    QTest::addColumn<int>("leaveModifiers");
    QTest::newRow("Shift+F8 again leaves 添加") << unsigned(XK_F8) << int(Qt::ShiftModifier);
    QTest::newRow("Esc leaves 添加") << unsigned(XK_Escape) << int(Qt::NoModifier);
}

void TestPersonSimAreas::addModeWithShiftF8()
{
    QFETCH(unsigned, leaveKey);
    QFETCH(int, leaveModifiers);
    auto *note = m_window->findChild<QLabel *>(QStringLiteral("statusAdd"));
    QVERIFY(note);
    xinput::clickAt(cell(0, 0));
    QTRY_COMPARE(m_view->areas(), (QList<QRect>{QRect(0, 0, 1, 1)}));
    xinput::key(XK_F8, Qt::ShiftModifier);
    QTRY_COMPARE(note->text(), QStringLiteral("添加"));
    // The arrows go to C1 while A1 stays selected; Shift+Down stretches the new area.
    xinput::key(XK_Right);
    xinput::key(XK_Right);
    xinput::key(XK_Down, Qt::ShiftModifier);
    QTRY_COMPARE(m_view->areas(), (QList<QRect>{QRect(0, 0, 1, 1), QRect(2, 0, 1, 2)}));
    // A click adds the cell as a Ctrl+click would.
    xinput::clickAt(cell(3, 4));
    QTRY_COMPARE(m_view->areas(), (QList<QRect>{QRect(0, 0, 1, 1), QRect(2, 0, 1, 2), QRect(4, 3, 1, 1)}));
    xinput::shot(QStringLiteral("sim-areas-add-mode"));
    xinput::click(m_window->findChild<QToolButton *>(QStringLiteral("toolBoldButton")));
    for (const char *at : {"A1", "C1", "C2", "E4"})
        QTRY_COMPARE(format(at), QStringLiteral("bold=1"));
    for (const char *at : {"B1", "D4", "E3"})
        QCOMPARE(format(at), QString());
    xinput::key(leaveKey, Qt::KeyboardModifiers(leaveModifiers));
    QTRY_COMPARE(note->text(), QString());
    // Out of it, an arrow selects one cell again.
    xinput::key(XK_Left);
    QTRY_COMPARE(m_view->areas(), (QList<QRect>{QRect(3, 3, 1, 1)}));
}

QTEST_MAIN(TestPersonSimAreas)
#include "test_person_sim_areas.moc"
