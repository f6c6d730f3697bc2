// 数据→有效性 and 分列 as a candidate works them, through the X server: a
// 序列 rule from cells set in the dialog, its 输入信息 note and a choice from
// its drop-down; a value the rule refuses typed and the 警告 box answered 否,
// then 是; the 文本分列向导 by comma over a cell that holds data. Under openbox too.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimValidation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listRuleFromCellsWithNoteAndDropDown();
    void warningAnsweredNoThenYes();
    void stopRefusesAndCancelDropsTheEntry();
    void textColumnsByComma();
    void wholeNumbersByKeyboard();

private:
    QPoint cell(int row, int column) const;
    QString input(const char *ref) const;
    // Runs `work` on the modal widget named `name` once it is on top with the
    // keyboard, from inside its own loop; it is closed afterwards if still open.
    void whenModal(const char *name, const std::function<void(QWidget *)> &work, bool *ran);
    template <typename T>
    T *in(QWidget *d, const char *name) const
    {
        T *found = d->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    void select(const char *from, const char *to);
    void pressTab(QTabWidget *tabs, int index);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimValidation::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("有效性与分列"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimValidation::init()
{
    QVERIFY(velmora::test::restartSimWindow(*m_window, m_editor, m_view,
                                            {"enter A1 姓名", "enter B1 部门", "enter E1 部门列表", "enter E2 销售部",
                                             "enter E3 财务部", "enter E4 人事部"}));
}

void TestPersonSimValidation::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimValidation::cell(int row, int column) const
{
    return velmora::test::simCellOnScreen(*m_window, m_view, row, column);
}

QString TestPersonSimValidation::input(const char *ref) const
{
    return m_editor.book().current().cells.input(*velmora::formula::parseCellRef(QString::fromLatin1(ref)));
}

void TestPersonSimValidation::whenModal(const char *name, const std::function<void(QWidget *)> &work, bool *ran)
{
    auto *poll = new QTimer(this);
    poll->setInterval(20);
    connect(poll, &QTimer::timeout, this, [=] {
        QWidget *d = QApplication::activeModalWidget();
        if (!d || d->objectName() != QLatin1String(name) || !d->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        xinput::settle();
        *ran = true;
        work(d);
        if (d->isVisible())
            d->close();
    });
    poll->start();
}

void TestPersonSimValidation::select(const char *from, const char *to)
{
    const auto a = *velmora::formula::parseCellRef(QString::fromLatin1(from));
    const auto b = *velmora::formula::parseCellRef(QString::fromLatin1(to));
    if (a == b)
        xinput::clickAt(cell(a.row, a.column));
    else
        xinput::drag(cell(a.row, a.column), cell(b.row, b.column), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().current().selection, (velmora::formula::Range{a, b}));
}

void TestPersonSimValidation::pressTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    xinput::click(bar, Qt::LeftButton, bar->tabRect(index).center());
    QTRY_COMPARE(tabs->currentIndex(), index);
}

void TestPersonSimValidation::listRuleFromCellsWithNoteAndDropDown()
{
    select("B2", "B5");
    bool ran = false;
    whenModal("validationDialog", [this](QWidget *d) {
        // 允许 has the keyboard: three down is 序列.
        auto *allow = in<QComboBox>(d, "allow");
        QTRY_VERIFY(allow->hasFocus());
        for (int i = 0; i < 3; ++i)
            xinput::key(XK_Down);
        QTRY_COMPARE(allow->currentText(), QStringLiteral("序列"));
        QVERIFY(in<QCheckBox>(d, "inCellDropdown")->isVisible());
        QVERIFY(in<QCheckBox>(d, "inCellDropdown")->isChecked());
        xinput::click(in<QLineEdit>(d, "source"));
        xinput::type(QStringLiteral("=$E$2:$E$4"));
        QTRY_COMPARE(in<QLineEdit>(d, "source")->text(), QStringLiteral("=$E$2:$E$4"));
        xinput::shot(QStringLiteral("validation-settings"));
        auto *tabs = in<QTabWidget>(d, "validationTabs");
        pressTab(tabs, 1);
        xinput::click(in<QLineEdit>(d, "inputTitle"));
        xinput::type(QStringLiteral("bumen"));
        QTRY_COMPARE(in<QLineEdit>(d, "inputTitle")->text(), QStringLiteral("bumen"));
        xinput::click(in<QPlainTextEdit>(d, "inputText"));
        xinput::type(QStringLiteral("choose one"));
        QTRY_COMPARE(in<QPlainTextEdit>(d, "inputText")->toPlainText(), QStringLiteral("choose one"));
        xinput::shot(QStringLiteral("validation-input"));
        pressTab(tabs, 2);
        xinput::shot(QStringLiteral("validation-error"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("ok")));
    }, &ran);
    xinput::key(XK_d, Qt::AltModifier);
    xinput::key(XK_l);
    QTRY_VERIFY(ran);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("validation 1!B2:B5")),
                 QStringLiteral("type=list;source==$E$2:$E$4;input-title=bumen;input=choose one"));
    // The note beside B3 once it is selected; none on A3.
    xinput::clickAt(cell(2, 1));
    auto *note = m_view->viewport()->findChild<QWidget *>(QStringLiteral("inputNote"));
    QVERIFY(note);
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(note->findChild<QLabel *>(QStringLiteral("inputNoteTitle"))->text(), QStringLiteral("bumen"));
    QVERIFY(note->geometry().left() > m_view->visualRect(m_window->model()->index(2, 1)).left());
    xinput::shot(QStringLiteral("validation-note"));
    // Alt+Down opens the list of the cells (a menu with its own loop); the second is chosen.
    int items = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *list = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!list || list->objectName() != QLatin1String("validationList") || !list->isVisible())
            return;
        poll.stop();
        xinput::settle();
        items = int(list->actions().size());
        xinput::click(list, Qt::LeftButton, list->actionGeometry(list->actions().at(1)).center());
    });
    poll.start();
    xinput::key(XK_Down, Qt::AltModifier);
    QTRY_COMPARE(items, 3);
    QTRY_COMPARE(input("B3"), QStringLiteral("财务部"));
    xinput::clickAt(cell(2, 0));
    QTRY_VERIFY(!note->isVisible());
}

void TestPersonSimValidation::warningAnsweredNoThenYes()
{
    QVERIFY(m_editor.run(QStringLiteral("validate C2:C9 type=whole op=between min=1 max=100 error-style=warning error-title=数量有误 error=只能是1到100")));
    m_window->refresh();
    xinput::clickAt(cell(1, 2));
    xinput::type(QStringLiteral("500"));
    xinput::key(XK_Return);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) != nullptr && box->isActiveWindow());
    QCOMPARE(box->objectName(), QStringLiteral("validationAlert"));
    QCOMPARE(box->windowTitle(), QStringLiteral("数量有误"));
    QCOMPARE(box->text(), QStringLiteral("只能是1到100\n\n是否继续？"));
    xinput::settle();
    xinput::shot(QStringLiteral("validation-warning-box"));
    // 否: back to the entry, still as typed, nothing in the cell.
    xinput::click(box->findChild<QPushButton *>(QStringLiteral("no")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(m_view->isEditing());
    QCOMPARE(m_view->editorText(), QStringLiteral("500"));
    QCOMPARE(input("C2"), QString());
    // Entered again: 是 keeps it.
    xinput::key(XK_Return);
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) != nullptr && box->isActiveWindow());
    xinput::settle();
    xinput::click(box->findChild<QPushButton *>(QStringLiteral("yes")));
    QTRY_COMPARE(input("C2"), QStringLiteral("500"));
    QVERIFY(!m_view->isEditing());
    // An allowed value brings no box.
    xinput::clickAt(cell(2, 2));
    xinput::type(QStringLiteral("50"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input("C3"), QStringLiteral("50"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPersonSimValidation::stopRefusesAndCancelDropsTheEntry()
{
    QVERIFY(m_editor.run(QStringLiteral("validate D2 type=length op=<= min=3")));
    m_window->refresh();
    xinput::clickAt(cell(1, 3));
    xinput::type(QStringLiteral("abcdef"));
    xinput::key(XK_Return);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) != nullptr && box->isActiveWindow());
    // No title or message of its own: the window's and the standard text.
    QCOMPARE(box->windowTitle(), m_window->windowTitle());
    QVERIFY2(box->text().startsWith(QStringLiteral("输入值非法。")), qPrintable(box->text()));
    QVERIFY(box->findChild<QPushButton *>(QStringLiteral("retry")));
    xinput::settle();
    xinput::click(box->findChild<QPushButton *>(QStringLiteral("cancel")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(!m_view->isEditing());
    QCOMPARE(input("D2"), QString());
}

void TestPersonSimValidation::textColumnsByComma()
{
    for (const char *step : {"enter A2 张三,销售部,5000", "enter A3 李四,财务部,4200", "enter C3 旧值"})
        QVERIFY(m_editor.run(QString::fromUtf8(step)));
    m_window->refresh();
    select("A2", "A3");
    bool wizard = false;
    bool replace = false;
    whenModal("textWizard", [this](QWidget *d) {
        QVERIFY(in<QRadioButton>(d, "delimited")->isChecked());
        xinput::shot(QStringLiteral("textcolumns-step1"));
        xinput::click(in<QPushButton>(d, "next"));
        auto *comma = in<QCheckBox>(d, "sepComma");
        QTRY_VERIFY(comma->isVisible());
        xinput::click(comma, Qt::LeftButton, QPoint(8, comma->height() / 2));
        QTRY_VERIFY(comma->isChecked());
        auto *preview = in<QWidget>(d, "splitPreview");
        QTRY_COMPARE(preview->property("columnCount").toInt(), 3);
        xinput::shot(QStringLiteral("textcolumns-step2"));
        xinput::click(in<QPushButton>(d, "next"));
        QTRY_VERIFY(in<QLineEdit>(d, "destination")->isVisible());
        QCOMPARE(in<QLineEdit>(d, "destination")->text(), QStringLiteral("=$A$2"));
        xinput::shot(QStringLiteral("textcolumns-step3"));
        xinput::click(in<QPushButton>(d, "finish"));
    }, &wizard);
    // C3 holds data of its own: asked before it is written over.
    whenModal("textDataBox", [](QWidget *box) {
        QCOMPARE(qobject_cast<QMessageBox *>(box)->text(), QStringLiteral("是否替换目标单元格内容？"));
        xinput::click(qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok));
    }, &replace);
    xinput::key(XK_d, Qt::AltModifier);
    xinput::key(XK_e);
    QTRY_VERIFY(wizard);
    QTRY_VERIFY(replace);
    QTRY_COMPARE(input("C3"), QStringLiteral("4200"));
    QCOMPARE(input("A2"), QStringLiteral("张三"));
    QCOMPARE(input("B2"), QStringLiteral("销售部"));
    QCOMPARE(input("C2"), QStringLiteral("5000"));
    QCOMPARE(input("B3"), QStringLiteral("财务部"));
}

// 整数 介于 by the keyboard alone, 确定 by Return: the bounds typed go into the rule.
void TestPersonSimValidation::wholeNumbersByKeyboard()
{
    select("C2", "C6");
    bool ran = false;
    whenModal("validationDialog", [this](QWidget *d) {
        xinput::key(XK_Down); // 允许: 整数
        xinput::key(XK_Tab);  // 数据: 介于
        xinput::key(XK_Tab);
        xinput::type(QStringLiteral("4"));
        xinput::key(XK_Tab);
        xinput::type(QStringLiteral("70"));
        QTRY_COMPARE(in<QLineEdit>(d, "maximum")->text(), QStringLiteral("70"));
        xinput::key(XK_Return);
    }, &ran);
    xinput::key(XK_d, Qt::AltModifier);
    xinput::key(XK_l);
    QTRY_VERIFY(ran);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_editor.book().facts().value(QStringLiteral("validation 1!C2:C6")), QStringLiteral("type=whole;op=between;min=4;max=70"));
}

QTEST_MAIN(TestPersonSimValidation)
#include "test_person_sim_validation.moc"
