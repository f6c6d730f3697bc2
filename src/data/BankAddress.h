#pragma once
// How a bank file is named to SQLite, by the shell and by the question
// programs alike: an absolute file URI opened read-write, never created.
// Header-only, so that a question program needs nothing else of the data layer.
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace velmora::data {

// Percent-encoded, so that a '#', '?' or '%' in a folder name cannot cut the
// name short and open (or create) some other file. Open it with the option
// QSQLITE_OPEN_URI.
inline QString bankAddress(const QString &bankPath)
{
    QString absolute = QFileInfo(bankPath).absoluteFilePath();
    if (!absolute.startsWith(QLatin1Char('/')))
        absolute.prepend(QLatin1Char('/')); // C:/... becomes file:///C:/...
    return QStringLiteral("file://%1?mode=rw").arg(QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/:")));
}

} // namespace velmora::data
