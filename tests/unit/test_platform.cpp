// The platform layer (Linux, and Windows under Wine): single instance across
// processes, starting programs, the process tree, the input-method list.
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <string>
#include <windows.h>
#endif

namespace platform = velmora::platform;

namespace {

// Helper mode of this binary: holds an instance guard until a line arrives on
// stdin (or it is killed); prints whether it was first.
int holdInstance(int argc, char **argv)
{
    // The guard is built inside a QCoreApplication, as it would be in the real program.
    QCoreApplication app(argc, argv);
    // main only dispatches here when argc >= 3, so argv[2] is the instance name that the test
    // process passes in.
    platform::InstanceGuard guard(argv[2]);
    std::printf("%s\n", guard.isFirst() ? "first" : "second");
    // Flushing matters because stdout is a pipe here. Without it, the parent's waitForReadyRead
    // would time out while this process blocks in getchar.
    std::fflush(stdout);
    // Exit code 3 marks a refused copy. The "refused" check in singleInstanceAcrossProcesses reads
    // only the printed word.
    if (!guard.isFirst())
        return 3;
    // This blocks until a newline or end of input arrives, so the guard stays held until the test
    // writes "\n" or kills the process.
    std::getchar();
    return 0;
}

#ifdef Q_OS_WIN
// On Windows a copy of this program, crv.exe, stands in for a question
// program; role.txt beside it says what it does:
//   report  write "<working folder>|<VELMORA_SHELL_PID>" to out.txt, then wait
//   parent  start another copy that only waits, write its pid to child.txt, wait for it
QString selfPath()
{
    // The buffer is zero-filled and has MAX_PATH wide characters, so the result stays terminated
    // even if GetModuleFileNameW truncates it.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return QString::fromWCharArray(path);
}

bool isStandIn()
{
    // The name is compared without regard to case, because Windows file names are
    // case-insensitive. Only a copy made by writeProgram carries this name.
    return QFileInfo(selfPath()).fileName().compare(QStringLiteral("crv.exe"), Qt::CaseInsensitive) == 0;
}

int standIn(int argc, char **argv)
{
    // "--wait" is the mode the "parent" role starts its child in. That child just sleeps so there
    // is a grandchild process to look for.
    if (argc >= 2 && qstrcmp(argv[1], "--wait") == 0) {
        Sleep(30000);
        return 0;
    }
    // role.txt is looked up next to the executable, not in the working directory, so the role is
    // found wherever the program is started from.
    QFile roleFile(QFileInfo(selfPath()).dir().filePath(QStringLiteral("role.txt")));
    roleFile.open(QIODevice::ReadOnly);
    const QByteArray role = roleFile.readAll().trimmed();
    if (role == "report") {
        QFile out(QStringLiteral("out.txt"));
        out.open(QIODevice::WriteOnly);
        // out.txt is opened relative to the current directory. It therefore lands in whatever
        // working folder startProgram gave the process, and that is what the test checks.
        out.write(QDir::currentPath().toUtf8() + '|' + qgetenv("VELMORA_SHELL_PID"));
        out.close();
        Sleep(30000);
    } else if (role == "parent") {
        // The path is quoted because the test folders contain blanks.
        std::wstring command = L"\"" + selfPath().toStdWString() + L"\" --wait";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION child = {};
        // If CreateProcessW fails, exit code 2 is returned and no child.txt is written, so
        // readWhenThere times out and the test fails on child > 0.
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
            return 2;
        QFile out(QStringLiteral("child.txt"));
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray::number(qint64(child.dwProcessId)));
        out.close();
        // The parent stays alive until its child ends, so both are alive while processTree checks
        // their relationship.
        WaitForSingleObject(child.hProcess, INFINITE);
    }
    return 0;
}
#endif

// A question program in `folder` that does what `role` says (see above for
// Windows); on Linux a shell script with the body given.
QString writeProgram(const QString &folder, [[maybe_unused]] const QString &role, [[maybe_unused]] const QString &body)
{
#ifdef Q_OS_WIN
    // On Windows the program is a copy of this test binary. Its behaviour comes from role.txt, and
    // body is unused.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("crv.exe"));
    QFile roleFile(QDir(folder).filePath(QStringLiteral("role.txt")));
    // An empty return signals failure, and callers check it with isEmpty.
    if (!QFile::copy(selfPath(), path) || !roleFile.open(QIODevice::WriteOnly))
        return QString();
    roleFile.write(role.toUtf8());
    return path;
#else
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("crv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    file.close();
    // The owner-execute bit is what lets startProgram run the script. The "not executable" row of
    // launchFailures writes a script without it.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
#endif
}

QByteArray readWhenThere(const QString &path)
{
    QByteArray content;
    // qWaitFor polls for up to 10 seconds until the file has content. On timeout an empty
    // QByteArray comes back, and the callers' checks then fail.
    if (!QTest::qWaitFor([&] { return QFile(path).size() > 0; }, 10000))
        return content;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll().trimmed();
    return content;
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void singleInstanceAcrossProcesses();
    void launchFailures_data();
    void launchFailures();
    void launchRunsInItsFolderWithShellPid();
    void processTree();
    void inputMethodsFromProfile();

private:
    QString uniqueName() const
    {
        // A fresh UUID per call keeps this test's instance name apart from any other run going on
        // at the same time.
        return QStringLiteral("velmora-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    }
    bool startHolder(QProcess &holder, const QString &name)
    {
        // This relaunches the test binary itself. main sees "--hold-instance" and runs
        // holdInstance instead of the tests.
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-instance"), name});
        if (!holder.waitForStarted(10000) || !holder.waitForReadyRead(10000))
            return false;
        // Success means the helper started, printed its line and reported that it got the name
        // first.
        return holder.readLine().trimmed() == "first";
    }
};

void TestPlatform::singleInstanceAcrossProcesses()
{
    const QString name = uniqueName();
    const std::string key = name.toStdString();

    QProcess holder;
    QVERIFY(startHolder(holder, name));
    {
        // The guard lives in an inner scope so it is destroyed before the next checks.
        platform::InstanceGuard second(key);
        QVERIFY2(!second.isFirst(), "a second copy must be refused while the first runs");
    }

    // A holder killed without any chance to clean up must not block the next start.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    {
        platform::InstanceGuard afterCrash(key);
        QVERIFY(afterCrash.isFirst());
    }

    // A holder that ends normally releases the name as well.
    QProcess orderly;
    QVERIFY(startHolder(orderly, name));
    // The newline ends the helper's getchar, and closing the write channel also covers end of
    // input.
    orderly.write("\n");
    orderly.closeWriteChannel();
    QVERIFY(orderly.waitForFinished(10000));
    QCOMPARE(orderly.exitCode(), 0);
    // afterExit stays alive until the function returns, so the helper started next must report
    // "second".
    platform::InstanceGuard afterExit(key);
    QVERIFY(afterExit.isFirst());

    // While we hold it, another process is refused.
    QProcess refused;
    refused.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-instance"), name});
    QVERIFY(refused.waitForFinished(10000));
    QCOMPARE(refused.readAll().trimmed(), QByteArray("second"));
}

void TestPlatform::launchFailures_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("setup");
    // Each row names a program path under crvq/excelN and a setup that makes it fail in a
    // different way. An empty setup creates nothing at all.
    QTest::newRow("missing file") << "crvq/excel1/crv" << "folder";
    QTest::newRow("missing folder") << "crvq/excel2/crv" << "";
    QTest::newRow("not executable") << "crvq/excel3/crv" << "plain file";
    QTest::newRow("a folder") << "crvq/excel4/crv" << "folder named like the program";
}

void TestPlatform::launchFailures()
{
    QFETCH(QString, relative);
    QFETCH(QString, setup);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(relative);
    const QString folder = QFileInfo(path).absolutePath();
    if (setup == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(folder));
    } else if (setup == QLatin1String("plain file")) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
    } else if (setup == QLatin1String("folder named like the program")) {
        // Here a directory is created at the program path itself, not just its parent folder.
        QVERIFY(QDir().mkpath(path));
    }
    const platform::Launch launch = platform::startProgram(path.toStdString(), 0);
    // The tests treat result values of 31 and below as failure codes and values above 31 as
    // success (see launchRunsInItsFolderWithShellPid). The failing value is printed if the check
    // fails.
    QVERIFY2(launch.result <= 31, qPrintable(QString::number(launch.result)));
    QVERIFY(!launch.ok());
    QCOMPARE(launch.pid, platform::ProcessId(0));
}

void TestPlatform::launchRunsInItsFolderWithShellPid()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Blanks and Chinese in the path: program folders live anywhere.
    const QString folder = dir.filePath(QStringLiteral("程序 目录/crvq/excel12"));
    const QString out = QDir(folder).filePath(QStringLiteral("out.txt"));
    const QString program = writeProgram(folder, QStringLiteral("report"),
                                         QStringLiteral("echo \"$(pwd)|$VELMORA_SHELL_PID\" > out.txt\nexec sleep 30"));
    QVERIFY(!program.isEmpty());

    // Started from elsewhere: the working directory must still be the program's.
    QDir::setCurrent(dir.path());
    const platform::Launch launch = platform::startProgram(program.toStdString(), 5);
    QVERIFY(launch.ok());
    QVERIFY(launch.result > 31);
    QVERIFY(launch.pid > 0);
    QVERIFY(platform::isProcessAlive(launch.pid));

    const QList<QByteArray> fields = readWhenThere(out).split('|');
    QCOMPARE(fields.size(), 2);
    // Both sides are canonicalised so that symbolic links in the temporary path do not make equal
    // folders compare unequal.
    QCOMPARE(QFileInfo(QString::fromUtf8(fields.at(0))).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
    // The started program must see this test process's pid in VELMORA_SHELL_PID.
    QCOMPARE(fields.at(1).toLongLong(), QCoreApplication::applicationPid());

    QVERIFY(platform::killProcess(launch.pid));
    // Detached programs may stay unreaped for a while; they count as gone.
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(launch.pid), 10000);
}

void TestPlatform::processTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The script starts sleep in the background, records its pid ($!) and waits, giving a parent
    // and a child to inspect.
    const QString program = writeProgram(dir.filePath(QStringLiteral("p")), QStringLiteral("parent"),
                                         QStringLiteral("sleep 30 &\necho $! > child.txt\nwait"));
    const platform::Launch launch = platform::startProgram(program.toStdString(), 0);
    QVERIFY(launch.ok());
    // child.txt is read from inside "p" because the program runs in its own folder.
    const platform::ProcessId child = readWhenThere(dir.filePath(QStringLiteral("p/child.txt"))).toLongLong();
    QVERIFY(child > 0);

    // The checks cover a process against itself (true), the parent against its child (false), and
    // pid 0 on either side (false).
    QVERIFY(platform::isSameOrDescendant(launch.pid, launch.pid));
    QVERIFY(platform::isSameOrDescendant(child, launch.pid));
    QVERIFY(!platform::isSameOrDescendant(launch.pid, child));
    // Linux starts it detached, not as our child; Windows as our child.
#ifdef Q_OS_WIN
    QVERIFY(platform::isSameOrDescendant(launch.pid, platform::currentProcessId()));
#else
    QVERIFY(!platform::isSameOrDescendant(launch.pid, platform::currentProcessId()));
#endif
    QVERIFY(!platform::isSameOrDescendant(platform::currentProcessId(), launch.pid));
    QVERIFY(!platform::isSameOrDescendant(0, launch.pid));
    QVERIFY(!platform::isSameOrDescendant(child, 0));

    // The child is killed first, and the wait afterwards accepts either process ending in any
    // order.
    platform::killProcess(child);
    platform::killProcess(launch.pid);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(launch.pid) && !platform::isProcessAlive(child), 10000);
    // killProcess must refuse to end the calling process.
    QVERIFY(!platform::killProcess(platform::currentProcessId()));
}

void TestPlatform::inputMethodsFromProfile()
{
#ifdef Q_OS_WIN
    QSKIP("the fcitx5 profile is Linux's; Windows lists its keyboard layouts");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The old value is saved so it can be restored at the end, because this process's environment
    // is shared with the tests that run after this one.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());

    // With XDG_CONFIG_HOME pointing at an empty folder there is no fcitx5 profile, and the list
    // comes back empty.
    QVERIFY(platform::inputMethods().empty());

    QDir().mkpath(dir.filePath(QStringLiteral("fcitx5")));
    QFile profile(dir.filePath(QStringLiteral("fcitx5/profile")));
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
                  "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                  "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
                  "[Groups/0/Items/2]\nName=wbx\nLayout=\n\n"
                  "[GroupOrder]\n0=Default\n");
    profile.close();
    const std::vector<std::string> expected{"pinyin", "wbx"};
    // Only pinyin and wbx are expected; the group's keyboard-us item is not listed.
    QVERIFY(platform::inputMethods() == expected);

    // isNull tells "was unset" apart from "was set to empty", so the variable is restored exactly
    // as it was.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // The file-name check runs before anything else, so a copy named crv.exe acts as a question
    // program and never runs the tests.
    if (isStandIn())
        return standIn(argc, argv);
#endif
    if (argc >= 3 && qstrcmp(argv[1], "--hold-instance") == 0)
        return holdInstance(argc, argv);
    // No helper mode was asked for, so the test slots run normally with the command-line
    // arguments.
    QCoreApplication app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_platform.moc"
