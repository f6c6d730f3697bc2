#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests that talk to "the network".
// It runs in the test's own thread: replies go out while the test waits in an
// event loop (QSignalSpy::wait, QTRY_*). Unknown paths get 404.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // extra header lines
        // Announce the body's length (otherwise the end is marked by closing).
        bool contentLength = true;
        // Read the request, then never answer and keep the connection open.
        bool silent = false;
    };

    struct Request {
        QByteArray method;
        QByteArray path;                    // as sent, with any query
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    // Listens on 127.0.0.1 at a free port; QVERIFY(server.isListening()).
    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString baseAddress() const;
    QUrl url(const QString &path) const;

    // The reply for GET `path` (exact match, without the query).
    void setReply(const QString &path, const Reply &reply);
    void setReply(const QString &path, int status, const QByteArray &body);
    void clearReplies();

    // Every request received so far, in order.
    QList<Request> requests() const { return m_requests; }

    // A port on 127.0.0.1 where nothing listens: connections are refused.
    static quint16 closedPort();

signals:
    void requestReceived(const LocalHttpServer::Request &request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
