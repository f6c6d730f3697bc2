#pragma once
// Launchers for the fake question program (tests/support/fakequestion), which
// stands in for a question's simulation program and misbehaves on demand.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Path of the built fake question program.
QString fakeQuestionProgram();

// crvq/excel<th> under `programFolder`.
QString questionFolder(const QString &programFolder, const QString &th);

// Writes crvq/excel<th>/crv under `programFolder`, a launcher that execs the
// fake with `arguments` (its mode first: normal, passive, exit-before-handle,
// never-write, garbage <text>, exit-after-write, ignore-close,
// linger-after-close (closes its window when asked, never ends by itself),
// write-foreign-handle <id>, raise-self). Returns the launcher's path.
QString installFakeQuestion(const QString &programFolder, const QString &th,
                            const QStringList &arguments = {QStringLiteral("normal")});

// A mark the fake left in its folder: "pid", "started-at" and "written-at" (µs since
// the epoch), "close-received", "window-closed". Empty when absent.
QByteArray fakeQuestionMark(const QString &programFolder, const QString &th, const QString &name);
