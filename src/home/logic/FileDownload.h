#pragma once
// One HTTP GET into a file, without blocking the caller: the reply is kept in
// memory and written (atomically) only when all of it has arrived with a
// success status and passed the caller's check.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace velmora::update {

struct DownloadOptions {
    int timeoutMs = 10000;            // for the whole transfer, not per read
    qint64 maxBytes = 64 * 1024;      // a larger reply is refused
    // Optional: the body must pass this before it replaces the file.
    std::function<bool(const QByteArray &body)> accept;
};

class FileDownload : public QObject {
    Q_OBJECT
public:
    explicit FileDownload(QObject *parent = nullptr);
    ~FileDownload() override;

    // Starts fetching `address` into `file`; finished() follows exactly once
    // (unless abort() is called first). A running transfer is aborted first.
    void DownLoadFile(const QUrl &address, const QString &file, const DownloadOptions &options = {});
    // Drops a running transfer without writing and without finished().
    void abort();
    bool isRunning() const { return !m_reply.isNull(); }

    // Why the last transfer failed (empty after success); for diagnostics.
    QString lastError() const { return m_error; }

signals:
    void finished(bool ok);

private:
    void onReadyRead();
    void onMetaData();
    void onFinished();
    void fail(const QString &reason);
    void done(bool ok, const QString &reason);

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_deadline;
    QByteArray m_body;
    QString m_file;
    DownloadOptions m_options;
    QString m_error;
};

} // namespace velmora::update
