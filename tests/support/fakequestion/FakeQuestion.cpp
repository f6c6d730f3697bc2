// A stand-in question program for the contract's tests. Started as
// crvq/excel<th>/crv with that folder as working directory, it behaves as
// the first argument says:
//   normal                  write the window handle into jc, then show
//   passive                 as normal, but never take keyboard focus itself
//   exit-before-handle      end at once, writing nothing
//   never-write             show a window, never write jc
//   garbage <text>          write <text> into jc, show nothing
//   exit-after-write        write the handle, then end at once
//   ignore-close            as normal, but refuse to close
//   write-foreign-handle <id>  write <id> instead of its own handle, show its window
//   raise-self              as normal, and keeps raising its own window for a
//                           while, as some toolkits do when they are mapped
// It leaves marks in its folder: pid, started-at and written-at (µs since
// the epoch) and close-received when it was asked to close. It ends when the
// shell named by VELMORA_SHELL_PID is gone.
#include "data/Bank.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>

namespace {

void mark(const QString &name, const QByteArray &content = QByteArray())
{
    QFile file(QDir::current().filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content.isEmpty() ? QByteArray::number(qint64(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count()))
                                     : content);
}

QString questionNumber()
{
    QString name = QDir::current().dirName();
    return name.startsWith(QLatin1String("excel")) ? name.mid(5) : QString();
}

void writeHandle(const QString &text)
{
    velmora::data::Bank bank(velmora::data::Bank::pathIn(QDir::current().absoluteFilePath(QStringLiteral("../.."))));
    bank.run(QStringLiteral("UPDATE sbsti SET jc = ? WHERE th = ?"), {text, questionNumber()});
    mark(QStringLiteral("written-at"));
}

class QuestionWindow : public QWidget {
public:
    bool refuseClose = false;
    bool lingerAfterClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        mark(QStringLiteral("close-received"));
        if (refuseClose) {
            event->ignore();
        } else if (lingerAfterClose) {
            // The window goes at once; the process stays on, busy ending.
            event->ignore();
            QTimer::singleShot(0, this, [this] {
                hide();
                destroy();
                mark(QStringLiteral("window-closed"));
            });
        } else {
            event->accept();
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    mark(QStringLiteral("started-at"));
    mark(QStringLiteral("pid"), QByteArray::number(QCoreApplication::applicationPid()));
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0, QStringLiteral("normal"));
    const QString argument = args.value(1);

    if (mode == QLatin1String("exit-before-handle"))
        return 0;

    // Gone with the shell that started us.
    QTimer shellWatch;
    const qint64 shellPid = qEnvironmentVariableIntValue(velmora::platform::kShellPidVariable);
    if (shellPid > 0) {
        QObject::connect(&shellWatch, &QTimer::timeout, &app, [shellPid] {
            if (!velmora::platform::isProcessAlive(shellPid))
                QCoreApplication::quit();
        });
        shellWatch.start(200);
    }

    try {
        if (mode == QLatin1String("garbage")) {
            writeHandle(argument);
            return app.exec();
        }

        QuestionWindow window;
        window.setWindowTitle(QStringLiteral("fake question %1").arg(questionNumber()));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("question %1").arg(questionNumber())));
        auto *entry = new QLineEdit;
        entry->setObjectName(QStringLiteral("entry"));
        layout->addWidget(entry);
        window.resize(400, 300);
        window.refuseClose = mode == QLatin1String("ignore-close");
        window.lingerAfterClose = mode == QLatin1String("linger-after-close");
        if (mode == QLatin1String("passive"))
            window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        // Native window first, handle published, then shown.
        const QString ownHandle = QString::number(window.winId());

        if (mode == QLatin1String("write-foreign-handle"))
            writeHandle(argument);
        else if (mode != QLatin1String("never-write"))
            writeHandle(ownHandle);
        if (mode == QLatin1String("exit-after-write"))
            return 0;
        window.show();
        QTimer raising;
        if (mode == QLatin1String("raise-self")) {
            QObject::connect(&raising, &QTimer::timeout, &window, [&window] { window.raise(); });
            raising.start(50);
            QTimer::singleShot(3000, &raising, &QTimer::stop);
        }
        return app.exec();
    } catch (const velmora::data::DbError &error) {
        mark(QStringLiteral("error"), error.message().toUtf8());
        return 2;
    }
}
