// 另存为, 工具→常规选项 and 属性 as a candidate works them, through the X
// server: the places bar and the folder list clicked, names typed, the
// passwords typed twice (and once wrong), a name that exists replaced. The
// step the dialogs give back, run on the question's starting workbook,
// answers the question; and the question program itself saved with Ctrl+S
// and the keyboard alone. Under openbox too.
#include "SimQuestion.h"
#include "Task.h"
#include "XInput.h"
#include "dialogs/FileDialogs.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>
#include <memory>

using namespace velmora::formula;
namespace platform = velmora::platform;
namespace xinput = velmora::test::xinput;

namespace {

// What the candidate does in one window that comes up (a dialog, a box, a
// menu), in the order they come. Each part runs once its window is up, from
// a timer that keeps looking, so a part that opens a window of its own
// (which waits in its own loop) is followed by the next part inside it.
struct Part {
    QString window; // the dialog's or menu's object name
    std::function<void(QWidget *)> presses;
};

class Script {
public:
    explicit Script(QList<Part> parts) : m_state(std::make_shared<State>()) { m_state->parts = std::move(parts); }
    void start() { poll(m_state); }
    bool done() const { return m_state->parts.isEmpty(); }
    QString waitingFor() const { return m_state->parts.isEmpty() ? QString() : m_state->parts.first().window; }

private:
    struct State {
        QList<Part> parts;
    };
    static QWidget *shown(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }
    static void poll(const std::shared_ptr<State> &state)
    {
        QTimer::singleShot(40, [state] {
            if (state->parts.isEmpty())
                return;
            QWidget *w = shown(state->parts.first().window);
            poll(state); // also while this part's presses wait in a window they opened
            // A window manager places and activates a dialog first: pressed before, a click misses it.
            if (w && (qobject_cast<QMenu *>(w) || w == QApplication::activeModalWidget())) {
                const Part part = state->parts.takeFirst();
                QVERIFY(QTest::qWaitForWindowExposed(w));
                if (!qobject_cast<QMenu *>(w)) {
                    w->activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(w));
                }
                part.presses(w);
            }
        });
    }
    std::shared_ptr<State> m_state;
};

template <typename T>
T *child(QWidget *d, const char *name)
{
    T *found = d->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s in %s", name, qPrintable(d->objectName()));
    return found;
}

void clickItem(QWidget *d, const QString &text, bool twice)
{
    auto *list = child<QListWidget>(d, "files");
    QTRY_VERIFY(!list->findItems(text, Qt::MatchExactly).isEmpty());
    QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).first();
    const QPoint at = list->visualItemRect(item).center();
    xinput::click(list->viewport(), Qt::LeftButton, at);
    if (twice)
        xinput::click(list->viewport(), Qt::LeftButton, at);
}

// The name box emptied and `name` typed into it.
void typeName(QWidget *d, const QString &name)
{
    auto *edit = child<QLineEdit>(d, "fileName");
    xinput::click(edit);
    xinput::key(XK_a, Qt::ControlModifier);
    xinput::type(name);
    QTRY_COMPARE(edit->text(), name);
}

// 我的电脑 on the places bar, then 本地磁盘 (D:) and 成绩 opened from the list.
void toScores(QWidget *d)
{
    xinput::click(child<QToolButton>(d, "place3"));
    clickItem(d, QStringLiteral("本地磁盘 (D:)"), true);
    clickItem(d, QStringLiteral("成绩"), true);
    QTRY_COMPARE(child<QComboBox>(d, "location")->currentData().toString(), QStringLiteral("D:\\成绩"));
}

Part openGeneralOptions()
{
    return {QStringLiteral("saveAsDialog"), [](QWidget *d) {
                toScores(d);
                typeName(d, QStringLiteral("期末"));
                xinput::shot(QStringLiteral("files-save-as"));
                xinput::click(child<QToolButton>(d, "tools"));
            }};
}

Part chooseGeneral()
{
    return {QStringLiteral("toolsMenu"), [](QWidget *w) {
                auto *menu = qobject_cast<QMenu *>(w);
                QAction *general = menu->findChild<QAction *>(QStringLiteral("generalOptions"));
                xinput::click(menu, Qt::LeftButton, menu->actionGeometry(general).center());
            }};
}

Part password(const char *field, const QString &typed, bool ok = true)
{
    return {QStringLiteral("generalOptions"), [field, typed, ok](QWidget *d) {
                auto *edit = child<QLineEdit>(d, field);
                xinput::click(edit);
                xinput::type(typed);
                QTRY_COMPARE(edit->text(), typed);
                xinput::shot(QStringLiteral("files-general-options"));
                xinput::click(child<QWidget>(d, ok ? "ok" : "cancel"));
            }};
}

Part confirm(const QString &typed)
{
    return {QStringLiteral("confirmPassword"), [typed](QWidget *d) {
                xinput::type(typed);
                QTRY_COMPARE(child<QLineEdit>(d, "again")->text(), typed);
                xinput::key(XK_Return);
            }};
}

Part pressSave()
{
    return {QStringLiteral("saveAsDialog"), [](QWidget *d) { xinput::click(child<QPushButton>(d, "accept")); }};
}

// A box answered from the keyboard: its letter with Alt (是(&Y)), or Enter.
Part box(const QString &name, const QString &says, unsigned letter)
{
    return {name, [says, letter](QWidget *w) {
                auto *b = qobject_cast<QMessageBox *>(w);
                QVERIFY2(b && b->text().contains(says), qPrintable(b ? b->text() : QStringLiteral("no box")));
                QVERIFY(QTest::qWaitForWindowActive(b));
                if (letter == XK_Return)
                    xinput::key(XK_Return);
                else
                    xinput::key(letter, Qt::AltModifier);
            }};
}

QString saveTask(const QString &expectText, const QString &start)
{
    return QStringLiteral("[task]\ntext=另存为。\nkind=file.saveas\n[cells]\nA1=姓名\nB1=分数\nA2=张伟\nB2=90\n[start]\n") + start
           + QStringLiteral("[expect]\n") + expectText;
}

} // namespace

Q_DECLARE_METATYPE(QList<Part>)

class TestPersonSimFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saveAsAnswers_data();
    void saveAsAnswers();
    void propertiesTyped();
    void programSavedByKeyboard();
    void programOpensAPlacedFile();
    void cleanupTestCase();

private:
    velmora::test::SimQuestion m_question;
};

void TestPersonSimFiles::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
}

void TestPersonSimFiles::saveAsAnswers_data()
{
    QTest::addColumn<QList<Part>>("parts");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step"); // what the dialog gives back

    const QString scores = QStringLiteral("step=folder D:\\成绩\n");
    QTest::newRow("打开权限密码 typed and confirmed")
        << QList<Part>{openGeneralOptions(), chooseGeneral(), password("openPassword", "123"), confirm("123"), pressSave()} << scores
        << QStringLiteral("saveas D:\\成绩\\期末.xls type=xls password=123");
    QTest::newRow("修改权限密码 confirmed wrong: the box, the options stay open, then cancelled")
        << QList<Part>{openGeneralOptions(),
                       chooseGeneral(),
                       password("modifyPassword", "abc"),
                       confirm("abd"),
                       box(QStringLiteral("fileMessage"), QStringLiteral("确认密码不符"), XK_Return),
                       {QStringLiteral("generalOptions"), [](QWidget *d) { xinput::click(child<QWidget>(d, "cancel")); }},
                       pressSave()}
        << scores << QStringLiteral("saveas D:\\成绩\\期末.xls type=xls");
    QTest::newRow("a name that exists: 是 replaces it")
        << QList<Part>{{QStringLiteral("saveAsDialog"),
                        [](QWidget *d) {
                            toScores(d);
                            clickItem(d, QStringLiteral("旧表.xls"), false);
                            QTRY_COMPARE(child<QLineEdit>(d, "fileName")->text(), QStringLiteral("旧表.xls"));
                            xinput::click(child<QPushButton>(d, "accept"));
                        }},
                       box(QStringLiteral("replaceQuestion"), QStringLiteral("已经存在。\n是否要替换它？"), XK_y)}
        << scores + QStringLiteral("step=file D:\\成绩\\旧表.xls workbook\n") << QStringLiteral("saveas D:\\成绩\\旧表.xls type=xls replace");
    QTest::newRow("a whole path typed, 保存类型 by Alt+T")
        << QList<Part>{{QStringLiteral("saveAsDialog"), [](QWidget *d) {
                            typeName(d, QStringLiteral("d:\\成绩\\名单"));
                            xinput::key(XK_t, Qt::AltModifier);
                            xinput::key(XK_Down, Qt::NoModifier); // 网页
                            xinput::key(XK_Down, Qt::NoModifier); // 模板
                            QTRY_COMPARE(child<QComboBox>(d, "fileType")->currentData().toString(), QStringLiteral("xlt"));
                            xinput::click(child<QPushButton>(d, "accept"));
                        }}}
        << scores << QStringLiteral("saveas D:\\成绩\\名单.xlt type=xlt");
}

void TestPersonSimFiles::saveAsAnswers()
{
    QFETCH(QList<Part>, parts);
    QFETCH(QString, start);
    QFETCH(QString, step);
    QString error;
    const auto task = parseTask(saveTask(QStringLiteral("sheets=3\n"), start), &error);
    QVERIFY2(task, qPrintable(error));
    const auto book = startingBook(*task, &error);
    QVERIFY2(book, qPrintable(error));

    Script script(parts);
    script.start();
    // Whatever is left up after a failed press, or a window that never
    // came, is closed, so the test goes on to say so.
    QTimer guard;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QTest::currentTestFailed() || waited.elapsed() > 30000) {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        }
    });
    guard.start(200);
    const QString given = dialogs::saveAs(nullptr, *book, QStringLiteral("Book1"));
    QVERIFY2(script.done(), qPrintable(QStringLiteral("never came: ") + script.waitingFor()));
    QCOMPARE(given, step);
    Workbook after = *book;
    QVERIFY2(after.run(given, &error), qPrintable(error));
    QVERIFY(after.disk().find(step.section(u' ', 1, 1)));
}

void TestPersonSimFiles::propertiesTyped()
{
    Workbook book;
    QVERIFY(book.run(QStringLiteral("property 作者 王芳"), nullptr));
    Script script({{QStringLiteral("propertiesDialog"), [](QWidget *d) {
                        auto *title = child<QLineEdit>(d, "title");
                        xinput::click(title);
                        xinput::type(QStringLiteral("期末成绩"));
                        QTRY_COMPARE(title->text(), QStringLiteral("期末成绩"));
                        auto *author = child<QLineEdit>(d, "author");
                        xinput::click(author);
                        QTRY_VERIFY(author->hasFocus());
                        xinput::key(XK_End);
                        xinput::key(XK_BackSpace);
                        xinput::key(XK_BackSpace);
                        QTRY_COMPARE(author->text(), QString());
                        xinput::key(XK_Tab); // 经理
                        xinput::type(QStringLiteral("李娜"));
                        QTRY_COMPARE(child<QLineEdit>(d, "manager")->text(), QStringLiteral("李娜"));
                        xinput::shot(QStringLiteral("files-properties"));
                        xinput::click(child<QWidget>(d, "ok"));
                    }}});
    script.start();
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QTest::currentTestFailed()) {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        }
    });
    guard.start(200);
    const QStringList steps = dialogs::properties(nullptr, book, QStringLiteral("Book1"));
    QVERIFY(script.done());
    QCOMPARE(steps, (QStringList{"property 标题 期末成绩", "property 作者 \"\"", "property 经理 李娜"}));
    for (const QString &step : steps)
        QVERIFY(book.run(step, nullptr));
    const auto facts = book.facts();
    QCOMPARE(facts.value("property 标题"), QStringLiteral("期末成绩"));
    QVERIFY(!facts.contains("property 作者"));
}

// The program: Ctrl+S on a book never saved opens 另存为 with the keyboard in
// 文件名; a whole path typed and Enter save it, and the bank counts it done.
void TestPersonSimFiles::programSavedByKeyboard()
{
    const QString problem = m_question.prepare();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString task = velmora::test::SimQuestion::taskFile(
        QStringLiteral("A1=姓名\n"),
        QStringLiteral("file D:\\成绩\\期末.xls=type=xls\nfile D:\\成绩\\期末.xls sheets=3\nfile D:\\成绩\\期末.xls sheet 1 name=Sheet1\n"
                       "file D:\\成绩\\期末.xls sheet 2 name=Sheet2\nfile D:\\成绩\\期末.xls sheet 3 name=Sheet3\n"
                       "file D:\\成绩\\期末.xls cell 1!A1=姓名\n"),
        QStringLiteral("step=folder D:\\成绩\n"));
    QVERIFY2(m_question.start(task), "the question program did not show its window");
    QVERIFY(m_question.nameBox(QStringLiteral("A1")));
    xinput::key(XK_s, Qt::ControlModifier);
    QVERIFY2(xinput::waitForKeyboardToLeave(m_question.window()), "另存为 did not take the keyboard");
    xinput::type(QStringLiteral("D:\\成绩\\期末"));
    xinput::shot(QStringLiteral("files-save-as-program"));
    xinput::key(XK_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_question.state(), QStringLiteral("已完成"), 10000);
}

// 打开 (Ctrl+O) of a file the task placed, its 打开权限密码 typed, a number
// entered in the book's own window and 保存 (Ctrl+S) there: the file holds it.
void TestPersonSimFiles::programOpensAPlacedFile()
{
    // The keys go to windows of another program that open one after the
    // other; a window manager maps each a little later, with nothing here to wait on.
    if (velmora::test::windowManagerRunning())
        QSKIP("the 密码 box and the book's window of the program cannot be waited for under a window manager yet");
    // Each next window is the one that has the keyboard once `before` has lost it (and the question's window never had it back).
    auto next = [this](quintptr before) {
        const bool moved = QTest::qWaitFor([&] {
            const auto focus = platform::keyboardFocusWindow();
            return focus && !platform::isWindowInside(focus, platform::WindowHandle(before))
                && !platform::isWindowInside(focus, platform::WindowHandle(m_question.window()));
        }, 10000);
        xinput::settle(100);
        return moved ? quintptr(platform::keyboardFocusWindow()) : quintptr(0);
    };
    m_question.stop();
    const QString task = velmora::test::SimQuestion::taskFile(
        QStringLiteral("A1=题目\n"), QStringLiteral("file D:\\成绩\\销售.xls cell 1!B1=90\n"),
        QStringLiteral("step=folder D:\\成绩\nstep=file D:\\成绩\\销售.xls workbook password=123\n"
                       "step=infile D:\\成绩\\销售.xls enter A1 姓名\n"));
    QVERIFY2(m_question.start(task), "the question program did not show its window");
    QVERIFY(m_question.nameBox(QStringLiteral("A1")));
    xinput::key(XK_o, Qt::ControlModifier);
    const quintptr open = next(m_question.window());
    QVERIFY2(open, "打开 did not take the keyboard");
    xinput::type(QStringLiteral("D:\\成绩\\销售.xls"));
    xinput::key(XK_Return);
    const quintptr password = next(open);
    QVERIFY2(password, "the 密码 box did not take the keyboard");
    xinput::shot(QStringLiteral("files-open-password"));
    xinput::type(QStringLiteral("123"));
    xinput::key(XK_Return);
    QVERIFY2(next(password), "the opened book's window did not take the keyboard");
    // The book's own window: B1 gets 90, then 保存.
    xinput::shot(QStringLiteral("files-opened"));
    xinput::key(XK_Right);
    xinput::type(QStringLiteral("90"));
    xinput::key(XK_Return);
    xinput::key(XK_s, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(m_question.state(), QStringLiteral("已完成"), 10000);
}

void TestPersonSimFiles::cleanupTestCase()
{
    m_question.stop();
}

QTEST_MAIN(TestPersonSimFiles)
#include "test_person_sim_files.moc"
