// The sample question program. Started as crvq/excel<th>/crv, it finds its
// question from its folder, its bank two levels up, publishes its window
// handle in the question's row (jc) as soon as the window exists, before it
// builds and shows anything, and reports
// a right answer: zt = 已完成 in practice, ks = '1' in a mock exam.
#include "QuestionRow.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "Task.h"
#include "app/logic/DisplayPlatform.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>


#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

using velmora::formula::Task;

namespace {

// How long a window waits to be taken in by the shell before it shows itself
// on the desktop (started by hand, or the shell gave up).
constexpr int kEmbedWaitMs = 2000;
constexpr int kShellPollMs = 500;

// Once embedded, the window is a child window to Qt, and Qt says of every menu
// and dialog it owns that their owner "must be a top level window". They are
// placed by where the window really stands all the same: not worth a line.
QtMessageHandler g_nextHandler = nullptr;

void quietAboutEmbedding(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.endsWith(QLatin1String("must be a top level window.")))
        return;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void printLine(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Embedded, the question's window is a child of another program's window, and
// Qt never asks the X server for the keyboard for such a window. Without a
// window manager the keyboard goes to the root when one of our boxes or
// dialogs closes; with one, the manager gives it to the shell's window, and
// the shell offers it back. Taken back here, once the event loop has run:
// a dialog that follows the closed one (插入函数, then 函数参数) is shown by
// then and keeps it. Asked as of our last input, so that a dialog Qt
// activates later (with that time or a later one) still wins.
class KeyboardBack : public QObject {
public:
    explicit KeyboardBack(QWidget *window) : QObject(window), m_window(window)
    {
        // The offers' watch also dates our requests by our last input.
        qApp->installEventFilter(this);
        QPointer<KeyboardBack> self(this);
        velmora::platform::watchKeyboardOffers(window->winId(), [self] {
            if (self)
                self->takeBack(true);
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::WindowType type = widget->windowType();
            // Dialogs and boxes (a window-modal box is a sheet to Qt), not menus or tips.
            if (widget->isWindow() && widget != m_window && (type == Qt::Dialog || type == Qt::Sheet)) {
                // Back to the window the box belonged to (a dialog under it), else the sheet's.
                QWidget *owner = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
                m_owner = owner && owner != m_window ? owner : nullptr;
                QTimer::singleShot(0, this, [this] { takeBack(false); });
            }
        }
        return false;
    }

private:
    void takeBack(bool offered)
    {
        // A dialog or box of ours is up: Qt gives it the keyboard itself.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != m_owner)
            return;
        QWidget *to = m_owner && m_owner->isVisible() ? m_owner.data() : m_window;
        // Another dialog of ours shown, or about to have the keyboard: left to Qt.
        const auto topLevels = QApplication::topLevelWidgets();
        for (QWidget *top : topLevels) {
            const Qt::WindowType type = top->windowType();
            if (top != to && top != m_window && top->isVisible() && (type == Qt::Dialog || type == Qt::Sheet))
                return;
        }
        const auto focus = velmora::platform::keyboardFocusWindow();
        if (focus && ownWindowHolding(focus))
            return;
        // A window manager hands it to a window of its choice, often the
        // shell's, which then offers it back; where it parked it elsewhere,
        // the shell's window is asked for. Without a manager the keyboard
        // is nobody's (the root's) and is taken here.
        if (!offered && !velmora::platform::keyboardAtRoot()) {
            if (!focus || !velmora::platform::isWindowInside(m_window->winId(), focus))
                velmora::platform::activateHostWindow(m_window->winId());
            return;
        }
        velmora::platform::giveKeyboardFocusAsOfLastInput(to->winId());
        // Our last input is older than the manager's hand-over: asked for now.
        const auto now = velmora::platform::keyboardFocusWindow();
        const bool took = velmora::platform::isWindowInside(now, to->winId());
        if (offered && !took && !(now && ownWindowHolding(now)))
            velmora::platform::giveKeyboardFocus(to->winId());
    }

    // One of our windows holds the keyboard (the sheet's, or a dialog's whose
    // activation the host's offer overtook).
    static bool ownWindowHolding(velmora::platform::WindowHandle focus)
    {
        const auto windows = QGuiApplication::allWindows();
        for (QWindow *window : windows) {
            if (window->handle() && window->type() != Qt::ForeignWindow
                && velmora::platform::isWindowInside(focus, window->winId()))
                return true;
        }
        return false;
    }

    QWidget *m_window;
    QPointer<QWidget> m_owner;
};

class Session : public QObject {
public:
    Session(const QString &questionDir, const QStringList &answers, bool printHandle)
        : m_questionDir(questionDir), m_answers(answers), m_printHandle(printHandle), m_window(m_editor)
    {
    }

    void start()
    {
        // The handle first: the native window of an empty window is all the
        // shell needs to take it in, and it does so while the rest is built
        // here. The window is never seen on the desktop before it is shown.
        openRow();
        m_handle = QString::number(quint64(m_window.winId()));
        publishHandle();
        if (m_printHandle)
            printLine(QStringLiteral("handle %1").arg(m_handle));
        m_window.build();
        m_built = true;
        for (const QString &text : std::exchange(m_pendingProblems, {}))
            showProblem(text);
        load();
        presentWhenEmbedded();
        watchShell();
        QObject::connect(&m_window, &QuestionWindow::changed, this, [this] { check(); });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            // The window first: to the shell that is the close handled.
            m_window.release();
            if (m_row)
                m_row->clearHandle(m_handle);
        });
    }

private:
    void problem(const QString &text)
    {
        std::fprintf(stderr, "velmora-question: %s\n", qPrintable(text));
        if (m_built)
            showProblem(text);
        else
            m_pendingProblems << text;
    }

    void showProblem(const QString &text)
    {
        QString all = m_window.problem();
        if (!all.isEmpty())
            all += QLatin1Char('\n');
        m_window.setProblem(all + text);
    }

    // The question's number from its folder, and its row in the bank.
    void openRow()
    {
        const QDir dir(m_questionDir);
        const QString folder = QFileInfo(dir.absolutePath()).fileName();
        const QRegularExpression pattern(QStringLiteral("^excel(\\d+)$"));
        const auto match = pattern.match(folder);
        m_th = match.hasMatch() ? match.captured(1) : QString();
        m_window.setWindowTitle(m_th.isEmpty() ? QStringLiteral("试题") : QStringLiteral("第%1题").arg(m_th));
        if (m_th.isEmpty()) {
            problem(QStringLiteral("无法从文件夹名“%1”得到题号").arg(folder));
            return;
        }
        const QString bank = QDir(dir.absoluteFilePath(QStringLiteral("../.."))).filePath(QStringLiteral("data/crvbank.db"));
        auto row = std::make_unique<QuestionRow>(QDir::cleanPath(bank), m_th);
        QString error;
        if (!row->open(&error)) {
            problem(error);
            return;
        }
        m_row = std::move(row);
    }

    // The task and what the row says of it; the window is built.
    void load()
    {
        const QDir dir(m_questionDir);
        QString error;
        m_task = velmora::formula::loadTaskFile(dir.filePath(QStringLiteral("task.ini")), &error);
        if (m_task) {
            auto book = velmora::formula::startingBook(*m_task, &error);
            if (book) {
                m_editor.reset(*book);
                m_start = book->facts();
                m_window.refresh();
            } else {
                m_task.reset();
                problem(QStringLiteral("题目文件有误：%1").arg(error));
            }
        }
        if (m_task)
            m_window.setTaskText(m_task->text);
        else if (error.size())
            problem(error);

        if (!m_row)
            return;
        const auto data = m_row->read(&error);
        if (!data) {
            problem(error);
            m_row.reset();
            return;
        }
        m_exam = data->dqwz.trimmed() == QLatin1String("2");
        // What the host shows of the window: the viewer 800x598, the exam 800x601.
        m_window.setVisibleArea(m_exam ? QSize(800, 601) : QSize(800, 598));
        if (!data->ti.trimmed().isEmpty())
            m_window.setTaskText(data->ti);
    }

    void publishHandle()
    {
        if (!m_row)
            return;
        QString error;
        if (!m_row->writeHandle(m_handle, &error))
            problem(QStringLiteral("无法写入窗口句柄：%1").arg(error));
    }

    void presentWhenEmbedded()
    {
        const QString system = QGuiApplication::platformName();
        if (system != QLatin1String("xcb") && system != QLatin1String("windows")) {
            show();
            return;
        }
        // Shown once the shell has taken the window in, so it never appears
        // on its own on the desktop first.
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        m_sinceStart.start();
        QObject::connect(timer, &QTimer::timeout, this, [this, timer] {
            if (velmora::platform::hasParentWindow(m_window.winId()) || m_sinceStart.elapsed() > kEmbedWaitMs) {
                timer->stop();
                timer->deleteLater();
                show();
            }
        });
        timer->start();
    }

    void show()
    {
        // Taken in by the shell: shown as the child window it now is (the shell
        // has already mapped it), its menus placed by where it really stands.
        if (velmora::platform::adoptEmbedding(m_window.winId()) && QGuiApplication::platformName() == QLatin1String("xcb"))
            new KeyboardBack(&m_window);
        m_window.show();
        QTimer::singleShot(0, this, [this] { typeAnswers(); });
    }

    // The shell that started this program may die without closing it.
    void watchShell()
    {
        bool ok = false;
        const qint64 pid = qEnvironmentVariable("VELMORA_SHELL_PID").toLongLong(&ok);
        if (!ok || pid <= 0)
            return;
        auto *timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [pid] {
            // exit, not quit: quit asks every window to close first, and Qt
            // refuses to close the embedded one, a child window to it.
            if (!velmora::platform::isProcessAlive(pid))
                QCoreApplication::exit(0);
        });
        timer->start(kShellPollMs);
    }

    void check()
    {
        const bool right = answered();
        if (!m_exam)
            m_window.setDone(right);
        if (right == m_lastRight || !m_row) {
            m_lastRight = right;
            return;
        }
        QString error;
        bool written = true;
        if (m_exam)
            written = m_row->setExamMark(right, &error); // a right answer spoilt takes ks back
        else if (right)
            written = m_row->markDone(&error);
        if (written)
            m_lastRight = right;
        else
            problem(QStringLiteral("无法保存答题结果：%1").arg(error));
    }

    bool answered() const
    {
        return m_task && velmora::formula::isAnswered(*m_task, m_editor.book(), m_start);
    }

    // Test seam: each --answer is typed into the target cell in turn (the
    // current cell of an operation task); "@solution" replays the model solution.
    void typeAnswers()
    {
        for (int i = 0; i < m_answers.size(); ++i) {
            if (m_task && m_answers[i] == QLatin1String("@solution")) {
                for (const QString &step : m_task->solution)
                    m_window.runStep(step);
            } else if (m_task) {
                m_window.enter(m_task->isOperation() ? velmora::formula::CellRef{0, 0} : m_task->target, m_answers[i]);
            }
            const bool right = answered();
            printLine(QStringLiteral("answer %1: %2").arg(i + 1).arg(right ? QStringLiteral("right") : QStringLiteral("wrong")));
        }
    }

    QString m_questionDir;
    QString m_th;
    bool m_built = false;
    QStringList m_pendingProblems; // found before the window was built
    QStringList m_answers;
    bool m_printHandle;
    velmora::formula::Editor m_editor;
    QMap<QString, QString> m_start;
    QuestionWindow m_window;
    std::optional<Task> m_task;
    std::unique_ptr<QuestionRow> m_row;
    bool m_exam = false;
    bool m_lastRight = false;
    QString m_handle;
    QElapsedTimer m_sinceStart;
};

} // namespace

int main(int argc, char *argv[])
{
    velmora::askForX11Platform(argc, argv); // embedding needs X11, XWayland under Wayland
    g_nextHandler = qInstallMessageHandler(quietAboutEmbedding);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-question"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sample question program: one task on a small sheet."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("question-dir"), QStringLiteral("The question's folder crvq/excel<th>."),
                                       QStringLiteral("folder"));
    const QCommandLineOption answerOption(QStringLiteral("answer"),
                                          QStringLiteral("Types this entry into the target cell after start-up (repeatable)."),
                                          QStringLiteral("text"));
    const QCommandLineOption printHandleOption(QStringLiteral("print-handle"), QStringLiteral("Prints the window handle."));
    parser.addOptions({dirOption, answerOption, printHandleOption});
    parser.process(app);

    const QString dir = parser.isSet(dirOption) ? parser.value(dirOption) : QCoreApplication::applicationDirPath();
    Session session(dir, parser.values(answerOption), parser.isSet(printHandleOption));
    session.start();
    return app.exec();
}
