/*
 * Writes a shell launcher that execs the fake question program with its arguments, and reads back
 * the marks the fake leaves in its folder. installFakeQuestion creates the folder, replaces any
 * old launcher and makes it executable. It also removes marks from an earlier run, so a test only
 * sees fresh ones. fakeQuestionMark returns an empty array for a missing or unreadable mark.
 */
#include "FakeQuestion.h"

#include <QDir>
#include <QFile>

namespace {
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

QString fakeQuestionProgram()
{
    return QStringLiteral(VELMORA_FAKE_QUESTION);
}

QString questionFolder(const QString &programFolder, const QString &th)
{
    return QDir(programFolder).filePath(QStringLiteral("crvq/excel%1").arg(th));
}

QString installFakeQuestion(const QString &programFolder, const QString &th, const QStringList &arguments)
{
    const QString folder = questionFolder(programFolder, th);
    QDir().mkpath(folder);
    const QString launcher = QDir(folder).filePath(QStringLiteral("crv"));
    QStringList words{QStringLiteral("exec"), shellQuoted(fakeQuestionProgram())};
    for (const QString &argument : arguments)
        words << shellQuoted(argument);
    QFile file(launcher);
    // The old launcher is removed first, so the new one never keeps leftover bytes.
    file.remove();
    if (file.open(QIODevice::WriteOnly)) {
        // exec: the launcher's pid becomes the program's, as a real launcher's must.
        file.write("#!/bin/sh\n" + words.join(QLatin1Char(' ')).toUtf8() + "\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    for (const char *mark : {"pid", "started-at", "written-at", "close-received"})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(mark)));
    return launcher;
}

QByteArray fakeQuestionMark(const QString &programFolder, const QString &th, const QString &name)
{
    QFile file(QDir(questionFolder(programFolder, th)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
