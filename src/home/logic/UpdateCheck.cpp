/*
 * Decides whether the update server has a newer release than the installed one, and finds and
 * starts the updater. start() drops any earlier run, then either queues a NoConnection answer
 * (manual mode, offline) or has FileDownload fetch the server's release file into tmp.ini, keeping
 * only a body isReleaseFile accepts. fetched() turns the transfer's result into an Outcome,
 * reading both files through compareFiles(). m_run numbers the runs so that a queued answer of a
 * cancelled run is dropped, and m_running lets finish() emit only once per run.
 */
#include "home/logic/UpdateCheck.h"

#include "app/logic/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QProcess>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>
#include <optional>

namespace velmora::update {

namespace {
// Shared by the default date, the date check in isReleaseFile and nothing else, so all three agree
// on the shape.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// An empty folder stays empty, so the names joined to it become relative paths; "/opt/app" becomes
// "/opt/app/".
QString withSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Section and key names are matched without regard to case, as files written
// on Windows spell them either way.
std::optional<QString> readValue(const QString &iniFile, const QString &section, const QString &key)
{
    if (!QFileInfo(iniFile).isFile())
        return std::nullopt;
    QSettings ini(iniFile, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return std::nullopt;
    // Groups and keys are compared by hand rather than looked up by name. A group that matches but
    // lacks the key is left again with endGroup() and the search goes on, so a later group of
    // another spelling can still answer.
    const QStringList groups = ini.childGroups();
    for (const QString &group : groups) {
        if (group.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        ini.beginGroup(group);
        const QStringList keys = ini.childKeys();
        for (const QString &name : keys) {
            if (name.compare(key, Qt::CaseInsensitive) == 0) {
                const QVariant value = ini.value(name);
                // A value with commas comes back as a list; keep the text as written.
                if (value.typeId() == QMetaType::QStringList)
                    return value.toStringList().join(QLatin1Char(','));
                return value.toString();
            }
        }
        ini.endGroup();
    }
    return std::nullopt;
}

bool isHttpAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

QString compiledVersion()
{
#ifdef VELMORA_VERSION
    return QStringLiteral(VELMORA_VERSION);
#else
    return QString();
#endif
}

QString FileVersion(const QString &compiled)
{
    const QString text = compiled.trimmed();
    if (text.isEmpty())
        return QStringLiteral("unknown");
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return QStringLiteral("0.0.0.0");
    QStringList numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        // Each field of a version is a 16-bit number.
        if (!ok || value > 65535 || part.startsWith(QLatin1Char('+')))
            return QStringLiteral("0.0.0.0");
        numbers << QString::number(value);
    }
    while (numbers.size() < 4)
        numbers << QStringLiteral("0");
    return numbers.join(QLatin1Char('.'));
}

QString FileVersion()
{
    return FileVersion(compiledVersion());
}

QString sChkURL(const QString &baseAddress, const QString &version)
{
    QString base = baseAddress;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/velnet/excel60/") + version + QStringLiteral("/tmp.txt");
}

QString defaultBaseAddress()
{
    return QStringLiteral("http://update.velmora.cn");
}

QString baseAddress(const QString &programFolder)
{
    const auto value = readValue(withSeparator(programFolder) + QStringLiteral("update.ini"),
                                 QStringLiteral("Server"), QStringLiteral("Address"));
    if (!value)
        return defaultBaseAddress();
    // The text is trimmed and parsed strictly; a malformed or non-http(s) value falls back to the
    // default rather than reaching the download.
    const QString text = value->trimmed();
    if (!isHttpAddress(QUrl(text, QUrl::StrictMode)))
        return defaultBaseAddress();
    return text;
}

QString readReleaseDate(const QString &iniFile, const QDate &today)
{
    const auto value = readValue(iniFile, QStringLiteral("File1"), QStringLiteral("Date"));
    return value ? *value : today.toString(kDateFormat);
}

bool isNewer(const QString &serverDate, const QString &installedDate)
{
    // For two zero-padded yyyy-MM-dd strings the text order is the date order; any other text is
    // compared character by character, and equal dates are not newer.
    return QString::compare(serverDate, installedDate, Qt::CaseSensitive) > 0;
}

bool isReleaseFile(const QByteArray &body)
{
    // The same 64 KiB bound as DownloadOptions' default maxBytes.
    if (body.isEmpty() || body.size() > 64 * 1024)
        return false;
    // Read back exactly as the comparison will read it later.
    QTemporaryFile probe;
    if (!probe.open() || probe.write(body) != body.size() || !probe.flush())
        return false;
    probe.close();
    const auto value = readValue(probe.fileName(), QStringLiteral("File1"), QStringLiteral("Date"));
    return value && value->size() == 10 && QDate::fromString(*value, kDateFormat).isValid();
}

bool NetCheckMacAttachNet()
{
    // Static, so the backend is loaded only on the first call. Without a backend or instance the
    // state is unknown and counts as online.
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QString updaterPath(const QString &programFolder)
{
#ifdef Q_OS_WIN
    return withSeparator(programFolder) + QStringLiteral("app_upd.exe");
#else
    return withSeparator(programFolder) + QStringLiteral("app_upd");
#endif
}

bool startUpdater(const QString &programFolder)
{
    const QString path = updaterPath(programFolder);
    if (!QFileInfo(path).isFile())
        return false;
    // No arguments; it runs with the program folder as its working directory.
    return QProcess::startDetached(path, {}, withSeparator(programFolder));
}

UpdateCheck::UpdateCheck(QObject *parent)
    : QObject(parent),
      m_today([] { return QDate::currentDate(); }),
      m_online([] { return NetCheckMacAttachNet(); })
{
    connect(&m_download, &FileDownload::finished, this, &UpdateCheck::fetched);
}

QString UpdateCheck::folder() const
{
    // An explicit folder wins over programFolder(); the result ends with a separator, so file
    // names can be appended directly.
    return withSeparator(m_folder.isEmpty() ? programFolder() : m_folder);
}

QString UpdateCheck::address() const
{
    return sChkURL(baseAddress(folder()), FileVersion());
}

void UpdateCheck::start(Mode mode)
{
    // cancel() increments m_run before it is captured below, so only this run's queued answer can
    // match.
    cancel();
    m_mode = mode;
    m_running = true;
    // Only the manual mode asks first; an automatic run simply tries the fetch and reports
    // Unreachable if it fails.
    if (mode == Mode::Manual && !m_online()) {
        const quint64 run = m_run;
        QMetaObject::invokeMethod(
            this, [this, run] { if (run == m_run) finish(Outcome::NoConnection); }, Qt::QueuedConnection);
        return;
    }
    DownloadOptions options;
    options.timeoutMs = m_timeoutMs;
    options.accept = isReleaseFile;
    m_download.DownLoadFile(QUrl(address()), folder() + QStringLiteral("tmp.ini"), options);
}

void UpdateCheck::cancel()
{
    // abort() emits no finished(), so the run is ended here by hand.
    m_download.abort();
    m_running = false;
    ++m_run;
}

UpdateCheck::Outcome UpdateCheck::compareFiles() const
{
    // One date for both reads, so two missing dates are equal and give Current.
    const QDate today = m_today();
    const QString server = readReleaseDate(folder() + QStringLiteral("tmp.ini"), today);
    const QString installed = readReleaseDate(folder() + QStringLiteral("predate.ini"), today);
    return isNewer(server, installed) ? Outcome::NewVersion : Outcome::Current;
}

void UpdateCheck::fetched(bool ok)
{
    // A finished() arriving after cancel() is ignored.
    if (!m_running)
        return;
    if (!ok) {
        if (m_mode == Mode::Automatic) {
            finish(Outcome::Unreachable);
            return;
        }
        // The manual check falls back to the file of an earlier fetch; with
        // none there is nothing to compare and no reason to claim a release.
        if (!QFileInfo(folder() + QStringLiteral("tmp.ini")).isFile()) {
            finish(Outcome::NoConnection);
            return;
        }
    }
    // Also reached by a failed manual fetch when an earlier tmp.ini exists: that older file is
    // compared instead.
    finish(compareFiles());
}

void UpdateCheck::finish(Outcome outcome)
{
    // Makes finish() emit at most once per run, whichever path calls it first.
    if (!m_running)
        return;
    m_running = false;
    emit finished(outcome);
}

} // namespace velmora::update
