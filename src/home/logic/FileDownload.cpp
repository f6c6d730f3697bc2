/*
 * Downloads one HTTP(S) address into a file. DownLoadFile checks the address, sends a GET and
 * starts an overall deadline. Reply data accumulates up to one byte past maxBytes. onFinished
 * checks the network error, the status, the size and the optional accept predicate before writing
 * through QSaveFile. Every ending goes through done, which aborts the reply and emits finished
 * once. A new call aborts any transfer still running.
 */
#include "home/logic/FileDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace velmora::update {

FileDownload::FileDownload(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_deadline(new QTimer(this))
{
    // A plain GET straight to the server: no proxy, no credentials.
    m_manager->setProxy(QNetworkProxy::NoProxy);
    m_deadline->setSingleShot(true);
    // The deadline covers the whole transfer, not idle time between reads.
    connect(m_deadline, &QTimer::timeout, this, [this] { fail(QStringLiteral("timed out")); });
}

FileDownload::~FileDownload()
{
    // No reply outlives the object still connected to it.
    abort();
}

void FileDownload::DownLoadFile(const QUrl &address, const QString &file, const DownloadOptions &options)
{
    // The previous reply is disconnected first, so its late signals cannot touch this transfer.
    abort();
    m_body.clear();
    m_error.clear();
    m_file = file;
    m_options = options;

    const QString scheme = address.scheme().toLower();
    // Rejects invalid or host-less addresses and any scheme other than http or https, e.g. ftp or
    // file.
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // m_error holds the reason when the queued finished(false) arrives.
        m_error = QStringLiteral("not an http address: %1").arg(address.toString());
        // finished() never fires from inside the call that started the transfer.
        QMetaObject::invokeMethod(this, [this] { emit finished(false); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(address);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // Every call goes to the network and leaves nothing in a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &FileDownload::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
    m_deadline->start(m_options.timeoutMs);
}

void FileDownload::abort()
{
    m_deadline->stop();
    if (QNetworkReply *reply = m_reply.data()) {
        // m_reply is cleared before abort, so any handler that still runs sees no reply and
        // returns.
        m_reply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body.clear();
}

void FileDownload::onMetaData()
{
    if (!m_reply)
        return;
    bool known = false;
    // Without the header known stays false and no early size check is made.
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_options.maxBytes)
        fail(QStringLiteral("reply too large (%1 bytes announced)").arg(announced));
}

void FileDownload::onReadyRead()
{
    if (!m_reply)
        return;
    // Reads at most one byte past the limit, e.g. maxBytes 1000 with 990 held reads up to 11;
    // holding 1001 then fails.
    m_body += m_reply->read(m_options.maxBytes + 1 - m_body.size());
    if (m_body.size() > m_options.maxBytes)
        fail(QStringLiteral("reply larger than %1 bytes").arg(m_options.maxBytes));
}

void FileDownload::onFinished()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply.data();
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        fail(QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    // Collects bytes that arrived but were not yet read before finished.
    onReadyRead();
    // A failure in onReadyRead cleared m_reply through done and abort.
    if (!m_reply)
        return; // too large
    // Without an accept predicate any body within the size limit is written.
    if (m_options.accept && !m_options.accept(m_body)) {
        fail(QStringLiteral("reply is not a release file"));
        return;
    }
    // A temporary file renamed over the old one: never half a file.
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly) || out.write(m_body) != m_body.size() || !out.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(m_file, out.errorString()));
        return;
    }
    // An empty reason clears m_error on success.
    done(true, QString());
}

void FileDownload::fail(const QString &reason)
{
    done(false, reason);
}

void FileDownload::done(bool ok, const QString &reason)
{
    // abort also clears m_body, so the body is gone once finished is emitted; m_error is set after
    // it because abort leaves it alone.
    abort();
    m_error = reason;
    emit finished(ok);
}

} // namespace velmora::update
