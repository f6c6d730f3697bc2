#pragma once
// What a fault test looks at afterwards: is the bank file sound, and did the
// rows change. Each call opens its own connection and closes it again.
#include <QByteArray>
#include <QString>

namespace velmora::test {

// PRAGMA integrity_check of the bank at `path`: "ok" when sound, otherwise
// SQLite's findings (or why the bank could not be opened).
QString integrityCheck(const QString &path);

// A digest of every row and column of `table`, in rowid order (the table
// must exist). Equal digests: the table was not changed.
QByteArray tableDigest(const QString &bankPath, const QString &table);

// A digest of the file's bytes; empty when the file is missing.
QByteArray fileDigest(const QString &path);

} // namespace velmora::test
