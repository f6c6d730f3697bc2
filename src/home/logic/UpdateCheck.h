#pragma once
// Whether a newer release exists: the release date the update server
// publishes for this version (saved as tmp.ini) against the installed one
// (predate.ini), both in the program folder.
#include "home/logic/FileDownload.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

namespace velmora::update {

// The version compiled into this build (empty when it carries none).
QString compiledVersion();
// Four numbers joined by dots without leading zeros ("1.0.0.0"); "unknown"
// when `compiled` is empty, "0.0.0.0" when it cannot be read as a version.
QString FileVersion(const QString &compiled);
// This build's version text.
QString FileVersion();

// Where the update server publishes the release file of `version`.
QString sChkURL(const QString &baseAddress, const QString &version);
// The server's base address: update.ini in the program folder, section
// [Server], key Address; defaultBaseAddress() when absent or not an http(s) address.
QString defaultBaseAddress();
QString baseAddress(const QString &programFolder);

// [File1] Date of an INI file; today ("yyyy-MM-dd") when the file or key is missing.
QString readReleaseDate(const QString &iniFile, const QDate &today);
// The dates compare as plain text: newer only when the server's is greater.
bool isNewer(const QString &serverDate, const QString &installedDate);
// A server reply worth keeping: a small INI text with a real yyyy-MM-dd date in [File1] Date.
bool isReleaseFile(const QByteArray &body);

// True when the system reports a connection (QNetworkInformation); true also
// when no backend can tell.
bool NetCheckMacAttachNet();

// The updater in the program folder ("app_upd", "app_upd.exe" on Windows).
QString updaterPath(const QString &programFolder);
// Starts it detached; false (and nothing else) when it cannot be started.
bool startUpdater(const QString &programFolder);

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class Mode { Manual, Automatic };
    enum class Outcome {
        NoConnection, // manual only: offline, or nothing to compare with
        Unreachable,  // automatic only: the fetch failed (silent)
        NewVersion,
        Current,
    };
    Q_ENUM(Outcome)

    explicit UpdateCheck(QObject *parent = nullptr);

    // Seams; the defaults are the real clock, NetCheckMacAttachNet and 10 s.
    void setProgramFolder(const QString &folder) { m_folder = folder; }
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    void setOnlineCheck(std::function<bool()> online) { m_online = std::move(online); }
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Fetches the server's file into tmp.ini and compares; finished() follows
    // (from the event loop, never inside start()). A running check is dropped.
    void start(Mode mode);
    void cancel();
    bool isRunning() const { return m_running; }
    Mode mode() const { return m_mode; }
    QString address() const;

    // The comparison of the two files as they lie in the folder now.
    Outcome compareFiles() const;

signals:
    void finished(velmora::update::UpdateCheck::Outcome outcome);

private:
    QString folder() const;
    void fetched(bool ok);
    void finish(Outcome outcome);

    FileDownload m_download;
    QString m_folder;
    std::function<QDate()> m_today;
    std::function<bool()> m_online;
    int m_timeoutMs = 10000;
    Mode m_mode = Mode::Manual;
    bool m_running = false;
    quint64 m_run = 0; // drops a queued answer of a cancelled run
};

} // namespace velmora::update
