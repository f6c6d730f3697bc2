// 重新计算, 公式审核 and 错误检查 worked through the X server as a candidate
// works them: F9 in a book calculated by hand (the status bar's 计算 until
// then), 追踪引用单元格 and 移去所有箭头 from the 工具 menu by its letters, the
// smart tag beside a number stored as text with its 转换为数字, and the
// 错误检查 dialog walking the cells. Outcomes are read off the workbook.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"
#include "Spelling.h"
#include "dialogs/ErrorCheck.h"
#include "dialogs/SpellingCheck.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimAuditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void f9CalculatesAManualBook();
    void traceFromTheMenuAndRemove_data();
    void traceFromTheMenuAndRemove();
    void smartTagConvertsToNumber();
    void smartTagCopiesTheFormulaFromAbove();
    void errorCheckDialogWalksTheCells();
    void spellingF7AndChange();

private:
    // A fresh book from `steps`, the window showing it, the keyboard in the sheet at A1.
    void load(const QStringList &steps);
    QPoint cell(int row, int column) const;
    QString shown(const char *ref) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    // Alt and the menu's letters, one after the other, as a candidate walks the menus.
    void menu(const QString &letters);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimAuditing::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("公式审核"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimAuditing::cleanupTestCase()
{
    m_window.reset();
}

void TestPersonSimAuditing::load(const QStringList &steps)
{
    Editor fresh;
    for (const QString &step : steps)
        QVERIFY2(fresh.run(step), qPrintable(step));
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
}

QPoint TestPersonSimAuditing::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

QString TestPersonSimAuditing::shown(const char *ref) const
{
    return m_editor.book().current().cells.value(*velmora::formula::parseCellRef(QString::fromLatin1(ref))).display();
}

void TestPersonSimAuditing::menu(const QString &letters)
{
    xinput::key(letters.at(0).toLower().unicode(), Qt::AltModifier);
    for (qsizetype i = 1; i < letters.size(); ++i) {
        // Each letter goes to the menu the previous one opened.
        QTRY_VERIFY(QApplication::activePopupWidget());
        xinput::key(letters.at(i).toLower().unicode());
    }
    // The last letter ran its command and the menus closed.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestPersonSimAuditing::f9CalculatesAManualBook()
{
    load({"enter A1 2", "enter B1 =A1*10", "option calc manual"});
    xinput::clickAt(cell(0, 0));
    xinput::type(QStringLiteral("5"));
    xinput::key(XK_Return);
    QTRY_COMPARE(shown("A1"), QStringLiteral("5"));
    // The formula keeps its value and the status bar asks for a calculation.
    QCOMPARE(shown("B1"), QStringLiteral("20"));
    auto *note = m_window->findChild<QLabel *>(QStringLiteral("statusCalculate"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("计算"));
    QVERIFY(note->isVisible());
    xinput::key(XK_F9);
    QTRY_COMPARE(shown("B1"), QStringLiteral("50"));
    QCOMPARE(note->text(), QString());
    QCOMPARE(fact(QStringLiteral("calculate")), QString());
}

void TestPersonSimAuditing::traceFromTheMenuAndRemove_data()
{
    QTest::addColumn<QString>("letters"); // after 工具(T) → 公式审核(U)
    QTest::addColumn<int>("row");         // the cell selected first
    QTest::addColumn<QString>("arrows");
    QTest::newRow("追踪引用单元格 of C1") << "T" << 0 << "A1:B1>C1";
    QTest::newRow("追踪从属单元格 of C1") << "D" << 0 << "C1>D1";
    QTest::newRow("追踪错误 of the #DIV/0! in B2") << "E" << 1 << "A2>B2";
}

void TestPersonSimAuditing::traceFromTheMenuAndRemove()
{
    QFETCH(QString, letters);
    QFETCH(int, row);
    QFETCH(QString, arrows);
    load({"enter A1 1", "enter B1 2", "enter C1 =SUM(A1:B1)", "enter D1 =C1*2", "enter A2 0", "enter B2 =5/A2"});
    const int column = row == 0 ? 2 : 1;
    // The cell is chosen directly: the menus are what is pressed here.
    m_window->setCurrentCell(CellRef{row, column});
    QTRY_COMPARE(m_view->currentIndex(), m_window->model()->index(row, column));
    menu(QStringLiteral("TU") + letters);
    QTRY_COMPARE(fact(QStringLiteral("view arrows 1")), arrows);
    xinput::shot(QStringLiteral("auditing-arrows-") + letters);
    menu(QStringLiteral("TUA"));
    QTRY_COMPARE(fact(QStringLiteral("view arrows 1")), QString());
}

void TestPersonSimAuditing::smartTagConvertsToNumber()
{
    load({"enter A1 '12", "enter A2 '30", "enter A3 =SUM(A1:A2)"});
    QCOMPARE(shown("A3"), QStringLiteral("0"));
    // The active cell A1 shows the tag; both cells selected, it converts them together.
    auto *tag = m_view->viewport()->findChild<QToolButton *>(QStringLiteral("errorSmartTag"));
    QVERIFY(tag);
    QTRY_VERIFY(tag->isVisible());
    xinput::drag(cell(0, 0), cell(1, 0), Qt::LeftButton);
    QTRY_VERIFY(tag->isVisible());
    xinput::click(tag);
    auto *menu = tag->findChild<QMenu *>(QStringLiteral("smartTagMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction *convert = menu->findChild<QAction *>(QStringLiteral("smartTagFix"));
    QVERIFY(convert);
    xinput::shot(QStringLiteral("auditing-smart-tag"));
    xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(convert).center()));
    QTRY_COMPARE(shown("A3"), QStringLiteral("42"));
    QCOMPARE(fact(QStringLiteral("cell 1!A1")), QStringLiteral("12"));
    QCOMPARE(fact(QStringLiteral("cell 1!A2")), QStringLiteral("30"));
    QTRY_VERIFY(!tag->isVisible());
}

void TestPersonSimAuditing::smartTagCopiesTheFormulaFromAbove()
{
    // C2 multiplies where the formulas above and below it add.
    load({"enter A1 1", "enter A2 2", "enter A3 3", "enter B1 10", "enter B2 20", "enter B3 30", "enter C1 =A1+B1",
          "enter C2 =A2*B2", "enter C3 =A3+B3"});
    QCOMPARE(shown("C2"), QStringLiteral("40"));
    auto *tag = m_view->viewport()->findChild<QToolButton *>(QStringLiteral("errorSmartTag"));
    QVERIFY(tag);
    xinput::clickAt(cell(1, 2));
    QTRY_VERIFY(tag->isVisible());
    xinput::click(tag);
    auto *menu = tag->findChild<QMenu *>(QStringLiteral("smartTagMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // The menu as Excel has it: the problem, what mends it, then help and the rest.
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts.mid(0, 5), (QStringList{"公式不一致", "从上部复制公式(&A)", "关于此错误的帮助(&H)", "忽略错误(&I)", "在编辑栏中编辑(&F)"}));
    QAction *copy = menu->findChild<QAction *>(QStringLiteral("smartTagFix"));
    QVERIFY(copy);
    xinput::shot(QStringLiteral("auditing-smart-tag-inconsistent"));
    xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(copy).center()));
    QTRY_COMPARE(fact(QStringLiteral("cell 1!C2")), QStringLiteral("=A2+B2"));
    QCOMPARE(shown("C2"), QStringLiteral("22"));
    QTRY_VERIFY(!tag->isVisible());
}

void TestPersonSimAuditing::errorCheckDialogWalksTheCells()
{
    load({"enter A1 '7", "enter B1 =1/0", "enter A2 '8"});
    menu(QStringLiteral("TK"));
    dialogs::ErrorCheck *dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<dialogs::ErrorCheck *>()) && dialog->isVisible());
    QCOMPARE(dialog->cell(), (CellRef{0, 0}));
    xinput::shot(QStringLiteral("auditing-error-check"));
    // 转换为数字 on A1, then 忽略错误 on B1, then A2 converted: nothing is left.
    xinput::click(dialog->findChild<QPushButton *>(QStringLiteral("fix")));
    QTRY_COMPARE(dialog->cell(), (CellRef{0, 1}));
    QCOMPARE(fact(QStringLiteral("cell 1!A1")), QStringLiteral("7"));
    xinput::click(dialog->findChild<QPushButton *>(QStringLiteral("ignore")));
    QTRY_COMPARE(dialog->cell(), (CellRef{1, 0}));
    QCOMPARE(fact(QStringLiteral("view ignored 1")), QStringLiteral("B1"));
    xinput::click(dialog->findChild<QPushButton *>(QStringLiteral("fix")));
    // The walk ends with its box; Return closes it.
    QTRY_VERIFY(!m_window->findChild<dialogs::ErrorCheck *>());
    QCOMPARE(fact(QStringLiteral("cell 1!A2")), QStringLiteral("8"));
    QWidget *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QWidget *>(QStringLiteral("entryRefused"))) && box->isVisible());
    QTRY_VERIFY(box->isActiveWindow());
    xinput::key(XK_Return);
    QTRY_VERIFY(!m_window->findChild<QWidget *>(QStringLiteral("entryRefused")));
}

void TestPersonSimAuditing::spellingF7AndChange()
{
    load({"enter A1 Totl salse", "enter A2 销售 report"});
    xinput::key(XK_F7);
    dialogs::SpellingCheck *dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<dialogs::SpellingCheck *>()) && dialog->isVisible());
    QCOMPARE(dialog->word().word, QStringLiteral("Totl"));
    xinput::shot(QStringLiteral("auditing-spelling"));
    // 更改 takes the first suggestion; the walk goes on to the next word of the entry.
    xinput::click(dialog->findChild<QPushButton *>(QStringLiteral("change")));
    QTRY_COMPARE(dialog->word().word, QStringLiteral("salse"));
    QCOMPARE(fact(QStringLiteral("cell 1!A1")), QStringLiteral("Total salse"));
    xinput::click(dialog->findChild<QPushButton *>(QStringLiteral("change")));
    QTRY_VERIFY(!m_window->findChild<dialogs::SpellingCheck *>());
    QCOMPARE(fact(QStringLiteral("cell 1!A1")),
             QStringLiteral("Total ") + velmora::formula::spellingSuggestions(QStringLiteral("salse")).value(0));
    QCOMPARE(fact(QStringLiteral("cell 1!A2")), QStringLiteral("销售 report"));
    QWidget *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QWidget *>(QStringLiteral("entryRefused"))) && box->isVisible());
    QTRY_VERIFY(box->isActiveWindow());
    xinput::key(XK_Return);
    QTRY_VERIFY(!m_window->findChild<QWidget *>(QStringLiteral("entryRefused")));
}

QTEST_MAIN(TestPersonSimAuditing)
#include "test_person_sim_auditing.moc"
