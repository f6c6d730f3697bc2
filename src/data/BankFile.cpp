/*
 * Backs the candidate's bank up into one SQLite file, and restores such a file. backupBank
 * snapshots the bank under a .part name with VACUUM INTO. It then adds a velmora_backup table
 * holding the format, a records flag and any unfinished exam, copies the exam records in, leaves
 * WAL and renames the file into place. IncomingBackup works on a copy of the chosen file. Its
 * constructor checks the copy, takes out records and exam state, strips the backup tables and
 * keeps the first problem in m_problem. putInPlace then replaces the bank, the records file and
 * the exam state file.
 */
#include "data/BankFile.h"

#include "data/Bank.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::data {

namespace {
// The backup's own layout; a later version that changes it raises this.
constexpr int kBackupFormat = 1;

// The candidate's files are theirs alone, as the bank.
void ownerOnly(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A database file with whatever SQLite left beside it.
void removeDatabase(const QString &path)
{
    // The -journal, -wal and -shm files go too, so no leftover log is paired with a later file of
    // the same name.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// The plain words of a failure: the first line when it is ours, never the
// driver's English text or a path.
QString plainReason(const DbError &error, const QString &otherwise)
{
    const QString first = error.message().section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const QChar c : first) {
        // Any non-ASCII character marks the line as one of the program's own messages. A
        // pure-ASCII line, such as the driver's English text, yields `otherwise`.
        if (c.unicode() > 0x7f) {
            QString reason = first;
            // The final full stop is dropped because callers place the reason inside parentheses.
            if (reason.endsWith(QStringLiteral("。")))
                reason.chop(1);
            return reason;
        }
    }
    return otherwise;
}

// Removes a file being made unless it was finished.
class Unfinished {
public:
    explicit Unfinished(QString path) : m_path(std::move(path)) {}
    ~Unfinished()
    {
        if (!m_path.isEmpty())
            removeDatabase(m_path);
    }
    // Clearing the path is what stops the destructor from deleting the finished file. Any
    // exception before this call removes the file.
    void finished() { m_path.clear(); }

private:
    QString m_path;
};
} // namespace

void backupBank(const QString &bankPath, const QString &target)
{
    const QString absolute = QFileInfo(target).absoluteFilePath();
    if (QFileInfo::exists(absolute))
        throw DbError(QStringLiteral("%1 已存在，不会覆盖").arg(QDir::toNativeSeparators(absolute)));
    // Made under another name and renamed when whole: a failed backup leaves nothing.
    const QString part = absolute + QStringLiteral(".part");
    // A .part left by an earlier run is refused too, rather than overwritten.
    if (QFileInfo::exists(part))
        throw DbError(QStringLiteral("%1 已存在，不会覆盖").arg(QDir::toNativeSeparators(part)));

    const ExamStateFile stateFile(ExamStateFile::pathBeside(bankPath));
    bool unreadable = false;
    const std::optional<exam::ExamState> state = stateFile.load(&unreadable);
    // A state file that exists but cannot be read stops the backup, so an unfinished exam is never
    // silently left out.
    if (unreadable)
        throw DbError(QStringLiteral("正在进行的模拟考试的进度文件无法读取：%1")
                          .arg(QDir::toNativeSeparators(stateFile.path())));

    Unfinished made(part);
    {
        Bank bank(bankPath);
        bank.open();
        // One read transaction: the copy is the bank as it stood at one moment.
        bank.run(QStringLiteral("VACUUM INTO ?"), {part});
        bank.close();
    }
    const QString records = ExamRecords::pathBeside(bankPath);
    const bool hasRecords = QFileInfo::exists(records);
    {
        Bank copy(part);
        copy.open();
        copy.transaction([&] {
            // A bank that once took a backup back by an older version may still carry one.
            copy.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(ExamRecords::kBackupAnswers)));
            copy.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(ExamRecords::kBackupExams)));
            copy.run(QStringLiteral("DROP TABLE IF EXISTS velmora_backup"));
            copy.run(QStringLiteral("CREATE TABLE velmora_backup (part TEXT PRIMARY KEY, content BLOB)"));
            // format and records are stored as integers in the BLOB column. IncomingBackup reads
            // them back with toInt, and records = 1 tells it to extract the record tables.
            copy.run(QStringLiteral("INSERT INTO velmora_backup (part, content) VALUES ('format', ?)"), {kBackupFormat});
            copy.run(QStringLiteral("INSERT INTO velmora_backup (part, content) VALUES ('records', ?)"), {hasRecords ? 1 : 0});
            if (state)
                copy.run(QStringLiteral("INSERT INTO velmora_backup (part, content) VALUES ('exam', ?)"), {state->toJson()});
        });
        copy.close();
    }
    // Records are added only when the records file exists, matching the flag just written.
    if (hasRecords)
        ExamRecords(records).copyInto(part);
    {
        // One file for the candidate to keep, without a journal beside it.
        Bank copy(part);
        copy.open();
        // The copy was opened in WAL mode. Switching back to DELETE folds the log into the file,
        // so the backup is one self-contained file.
        copy.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        copy.close();
    }
    ownerOnly(part);
    // part is renamed only once complete. If the rename fails, `made` still removes part.
    if (!QFile::rename(part, absolute))
        throw DbError(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(absolute)));
    made.finished();
}

QString bankFileProblem(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("找不到文件");
    try {
        Bank bank(path);
        bank.open();
        const QString check = bank.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        // integrity_check returns the single row 'ok' when it finds nothing wrong; any other text
        // is a reported problem.
        if (check != QLatin1String("ok"))
            return QStringLiteral("文件已损坏，完整性检查没有通过");
        if (bank.count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sbsti'")) != 1)
            return QStringLiteral("文件中没有试题表");
    } catch (const DbError &error) {
        return plainReason(error, QStringLiteral("文件无法作为题库打开"));
    }
    return QString();
}

IncomingBackup::IncomingBackup(const QString &source, const QString &bankPath) : m_bank(bankPath)
{
    const QDir folder = QFileInfo(bankPath).dir();
    // Fixed temporary names beside the bank, cleared first so that leftovers from an earlier run
    // are never taken for this one.
    m_incoming = folder.filePath(QStringLiteral("crvbank-restore.tmp"));
    m_records = folder.filePath(QStringLiteral("velmora-records-restore.tmp"));
    removeDatabase(m_incoming);
    removeDatabase(m_records);

    // The copy is checked and taken apart, not the candidate's own file
    // (opening a bank may change it).
    if (!QFileInfo(source).isFile() || !QFile::copy(source, m_incoming)) {
        m_problem = QStringLiteral("无法读取这个文件");
        return;
    }
    ownerOnly(m_incoming);
    if (const QString problem = bankFileProblem(m_incoming); !problem.isEmpty()) {
        m_problem = QStringLiteral("不是可用的题库（%1）").arg(problem);
        return;
    }
    bool hasRecords = false;
    try {
        Bank in(m_incoming);
        in.open();
        // Only a file made by backupBank has velmora_backup. A plain bank leaves m_carriesRecords
        // false, so putInPlace leaves the records file alone.
        if (in.count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'velmora_backup'")) == 1) {
            m_carriesRecords = true;
            bool ok = false;
            const int format = in.scalar(QStringLiteral("SELECT content FROM velmora_backup WHERE part = 'format'")).toInt(&ok);
            // A missing or non-numeric format row leaves ok false. Format 2 against kBackupFormat
            // 1, for instance, is refused as coming from a newer version.
            if (!ok || format < 1)
                m_problem = QStringLiteral("不是可用的备份（备份的说明部分已损坏）");
            else if (format > kBackupFormat)
                m_problem = QStringLiteral("是较新版本的 Velmora 做的备份，本版本不能恢复它");
            // These reads continue after a format problem, but only the first problem is kept,
            // because the exam message is set only when m_problem is empty.
            hasRecords = in.scalar(QStringLiteral("SELECT content FROM velmora_backup WHERE part = 'records'")).toInt() == 1;
            const QVariant exam = in.scalar(QStringLiteral("SELECT content FROM velmora_backup WHERE part = 'exam'"));
            // A missing 'exam' row gives an invalid QVariant from scalar, and a NULL content
            // counts as no exam too.
            if (exam.isValid() && !exam.isNull()) {
                m_state = exam::ExamState::fromJson(exam.toByteArray());
                if (!m_state && m_problem.isEmpty())
                    m_problem = QStringLiteral("不是可用的备份（其中未交卷的模拟考试进度已损坏）");
            }
        }
        in.close();
    } catch (const DbError &error) {
        m_problem = QStringLiteral("不是可用的题库（%1）").arg(plainReason(error, QStringLiteral("文件无法读取")));
    }
    if (!m_problem.isEmpty())
        return;
    if (hasRecords) {
        try {
            // The records are taken out into their own file before the block below drops the
            // backup tables they are stored in.
            ExamRecords(m_records).takeFrom(m_incoming);
            m_hasRecordsFile = true;
        } catch (const DbError &) {
            m_problem = QStringLiteral("不是可用的备份（其中的成绩记录已损坏）");
            return;
        }
    }
    // The bank goes back as a bank: the parts are taken out of it.
    try {
        Bank in(m_incoming);
        in.open();
        in.transaction([&] {
            in.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(ExamRecords::kBackupAnswers)));
            in.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(ExamRecords::kBackupExams)));
            in.run(QStringLiteral("DROP TABLE IF EXISTS velmora_backup"));
        });
        in.close();
    } catch (const DbError &error) {
        m_problem = QStringLiteral("不是可用的题库（%1）").arg(plainReason(error, QStringLiteral("文件无法写入")));
    }
}

IncomingBackup::~IncomingBackup()
{
    removeDatabase(m_incoming);
    removeDatabase(m_records);
}

QString IncomingBackup::putInPlace()
{
    if (!m_problem.isEmpty())
        return m_problem;
    // The old bank and its journals are removed first, because QFile::rename does not replace an
    // existing file.
    removeDatabase(m_bank);
    if (!QFile::rename(m_incoming, m_bank))
        return QStringLiteral("无法写入题库文件 %1").arg(QDir::toNativeSeparators(m_bank));
    ownerOnly(m_bank);
    // With records flag 0, a backup removes the current records file and puts nothing in its
    // place.
    if (m_carriesRecords) {
        const QString records = ExamRecords::pathBeside(m_bank);
        removeDatabase(records);
        if (m_hasRecordsFile && !QFile::rename(m_records, records))
            return QStringLiteral("无法写入成绩记录文件 %1").arg(QDir::toNativeSeparators(records));
    }
    // A running exam belongs to the bank it was assembled in.
    const ExamStateFile state(ExamStateFile::pathBeside(m_bank));
    // The old exam state is removed even when there is none to restore, since it belongs to the
    // bank just replaced.
    if (!state.remove())
        return QStringLiteral("无法删除 %1").arg(QDir::toNativeSeparators(state.path()));
    if (m_state) {
        if (const QString error = state.save(*m_state); !error.isEmpty())
            return QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(state.path()));
    }
    return {};
}

} // namespace velmora::data
