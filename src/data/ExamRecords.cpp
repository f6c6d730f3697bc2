/*
 * Keeps a record of each finished exam in its own SQLite file beside the bank, reached through a
 * Qt SQL connection whose name is distinct for each ExamRecords object. open() creates the file
 * for its owner only, refuses files from a newer version and other programs' databases, switches
 * to WAL, and gives an empty file its two-table schema and version in one transaction. add, all,
 * contains, copyInto and takeFrom each open lazily; all and contains first return an empty or
 * false result when the file is missing, without creating it. copyInto and takeFrom move both
 * tables between this file and a backup attached as "backup", under the kBackupExams and
 * kBackupAnswers names.
 */
#include "data/ExamRecords.h"

#include "data/Bank.h"
#include "data/BankAddress.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velmora::data {

namespace {
// The counter makes each connection name distinct, so one object removing its connection never
// takes another's.
QAtomicInt connectionCounter;

// Uses the driver's database text, falling back to the general error text, and puts a plain-words
// line in front when the code is known. The native code may be an extended SQLite code; masking
// with 0xff keeps the primary code, so 261 & 0xff = 5, the busy case. A missing table or column
// with no known code is also read as a damaged file.
QString describe(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    QString plain;
    if (ok) {
        switch (code) {
        case 5:
        case 6: plain = QStringLiteral("成绩记录文件正被其他程序使用。"); break;
        case 8: plain = QStringLiteral("成绩记录文件是只读的。"); break;
        case 10: plain = QStringLiteral("读写成绩记录文件时出错。"); break;
        case 11:
        case 26: plain = QStringLiteral("成绩记录文件已损坏。"); break;
        case 13: plain = QStringLiteral("磁盘已满。"); break;
        case 14: plain = QStringLiteral("无法打开或创建成绩记录文件。"); break;
        default: break;
        }
    }
    if (plain.isEmpty() && (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such column"))))
        plain = QStringLiteral("成绩记录文件已损坏。");
    return plain.isEmpty() ? text : plain + QLatin1Char('\n') + text;
}

// The driver's URI: the same encoding as the bank's, created when asked.
QString address(const QString &path)
{
    // The read-write mode bankAddress produces becomes rwc so that SQLite may create the file. A
    // string without "?mode=rw" is left as bankAddress made it.
    QString uri = bankAddress(path);
    uri.replace(QLatin1String("?mode=rw"), QLatin1String("?mode=rwc"));
    return uri;
}

// The order matters: copyInto takes element 0 as the exams statement and element 1 as the answers
// statement and rewrites their table names as text. add numbers position from 1 within each exam.
const char *const kSchema[] = {
    "CREATE TABLE exams ("
    " id INTEGER PRIMARY KEY,"
    " exam_key TEXT NOT NULL UNIQUE,"
    " paper INTEGER NOT NULL,"
    " finished_at TEXT NOT NULL,"
    " score REAL NOT NULL,"
    " seconds_used INTEGER NOT NULL,"
    " timed_out INTEGER NOT NULL)",
    "CREATE TABLE answers ("
    " exam_id INTEGER NOT NULL REFERENCES exams(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " th TEXT NOT NULL,"
    " chapter TEXT NOT NULL,"
    " correct INTEGER NOT NULL,"
    " PRIMARY KEY (exam_id, position))",
};

// add writes and all reads finished_at with this format, so a stored value in any other form reads
// back as invalid.
const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// These lists name the same columns on both sides of the INSERT … SELECT statements in copyInto
// and takeFrom. Because id and exam_id are included, ids are copied as they are and each answer
// stays linked to its exam.
const char *const kExamColumns = "id, exam_key, paper, finished_at, score, seconds_used, timed_out";
const char *const kAnswerColumns = "exam_id, position, th, chapter, correct";

// Our files hold one candidate's results: for the owner only, as the bank
// (what the owner may do is left as it is: a file made read-only stays so).
void ownerOnly(const QString &path)
{
    // Keeps only the owner's read and write bits, so rw-r--r-- becomes rw------- and a file
    // without owner write stays without it. Permissions are set only when some bit has to go.
    const QFile::Permissions now = QFile::permissions(path);
    const QFile::Permissions owner = now & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (now != owner)
        QFile::setPermissions(path, owner);
}
} // namespace

// These names differ from exams and answers so that the tables can sit in a backup file next to
// the bank's own tables.
const char *const ExamRecords::kBackupExams = "velmora_backup_exams";
const char *const ExamRecords::kBackupAnswers = "velmora_backup_answers";

// Pairs the i-th line with the i-th outcome and stops at the shorter of the two lists. secondsUsed
// truncates, so 59999 ms gives 59.
ExamRecord recordOf(const exam::ExamState &state, const exam::Score &score, const QList<PaperLine> &lines,
                    const QDateTime &finishedAt, qint64 elapsedMs, bool timedOut)
{
    ExamRecord r;
    r.key = state.key();
    r.paper = state.paper;
    r.finishedAt = finishedAt;
    r.score = score.points();
    r.secondsUsed = int(elapsedMs / 1000);
    r.timedOut = timedOut;
    for (int i = 0; i < lines.size() && i < score.outcomes.size(); ++i)
        r.answers << RecordedAnswer{lines.at(i).th, lines.at(i).chapter, score.outcomes.at(i) == exam::Outcome::Correct};
    return r;
}

QString notRecordedMessage(const QString &why)
{
    return QStringLiteral("本次考试的成绩已保存，但没有记入成绩记录：\n") + why;
}

// Turns a failing add into a message instead of an exception. An exam ignored as a repeated key
// also counts as success.
QString ExamRecords::keep(const ExamRecord &record)
{
    try {
        add(record);
        return {};
    } catch (const DbError &e) {
        return notRecordedMessage(e.message());
    }
}

QString ExamRecords::pathIn(const QString &programFolder)
{
    return pathBeside(Bank::pathIn(programFolder));
}

// The records file always has the same name in the bank's folder, so the records follow the bank.
QString ExamRecords::pathBeside(const QString &bankPath)
{
    return QFileInfo(bankPath).dir().filePath(QStringLiteral("velmora-records.db"));
}

// Only registers the QSQLITE connection; nothing is opened or created until the first open().
ExamRecords::ExamRecords(const QString &path)
    : m_path(path), m_name(QStringLiteral("velmora-records-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

ExamRecords::~ExamRecords()
{
    // The connection is closed before it is removed. The QSqlDatabase handles taken in the other
    // methods are locals, so none of them is still alive at this point.
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void ExamRecords::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
}

// Returns at once when the connection is already open. Otherwise it makes the file if needed,
// restricts its permissions, and opens it as a URI with the busy timeout. It then reads
// user_version: a version above kSchemaVersion is refused, version 0 with any object in
// sqlite_master is refused, kSchemaVersion is ready once WAL is set, and an empty file gets the
// schema.
void ExamRecords::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        return;
    const QString where = QDir::toNativeSeparators(m_path);
    // Made empty first with the owner's mode, which SQLite gives its journal too.
    if (!QFileInfo::exists(m_path)) {
        QFile made(m_path);
        if (made.open(QIODevice::WriteOnly))
            made.close();
    }
    ownerOnly(m_path);
    db.setDatabaseName(address(m_path));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw DbError(QStringLiteral("%1\n%2").arg(describe(db.lastError()), where));
    QSqlQuery q(db);
    // Closes the connection on failure, so the next open() starts again from the file checks
    // instead of returning early on a half-checked connection.
    const auto fail = [&] {
        const QString message = describe(q.lastError());
        q.finish();
        db.close();
        throw DbError(QStringLiteral("%1\n%2").arg(message, where));
    };
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        fail();
    const int version = q.value(0).toInt();
    if (version > kSchemaVersion) {
        q.finish();
        db.close();
        throw DbError(QStringLiteral("成绩记录文件来自较新版本的 Velmora（格式 %1），本版本不能使用它。\n%2")
                          .arg(version)
                          .arg(where));
    }
    if (version == 0) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            fail();
        if (q.value(0).toInt() != 0) {
            // Someone else's database under our name: not ours to change.
            q.finish();
            db.close();
            throw DbError(QStringLiteral("成绩记录文件已损坏（不是成绩记录文件）。\n%1").arg(where));
        }
    }
    // WAL is set on every open, for new and existing files alike, before the version decides
    // whether the schema is needed.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        fail();
    if (version == kSchemaVersion) {
        q.finish();
        return;
    }
    // A new (empty) file: the schema and its version in one transaction, so
    // that a crash leaves an empty file, never half a schema.
    const auto failInside = [&] {
        const QString message = describe(q.lastError());
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        db.close();
        throw DbError(QStringLiteral("%1\n%2").arg(message, where));
    };
    // IMMEDIATE takes the write lock at once, so two processes creating the file at the same time
    // run one after the other: the second waits up to the busy timeout, then sees the version the
    // first one set.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail();
    // Another process may have made it meanwhile.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        failInside();
    if (q.value(0).toInt() == 0) {
        for (const char *statement : kSchema) {
            if (!q.exec(QString::fromLatin1(statement)))
                failInside();
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)))
            failInside();
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        failInside();
    q.finish();
}

// Writes the exam and its answers in one write transaction. INSERT OR IGNORE makes a repeated
// exam_key change nothing: numRowsAffected is 0, no answers are written and false is returned.
// Answers get positions 1, 2, 3… in list order.
bool ExamRecords::add(const ExamRecord &record)
{
    open();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    const auto fail = [&] {
        const QString message = describe(q.lastError());
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        throw DbError(QStringLiteral("%1\n%2").arg(message, QDir::toNativeSeparators(m_path)));
    };
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail();
    if (!q.prepare(QStringLiteral("INSERT OR IGNORE INTO exams (exam_key, paper, finished_at, score, seconds_used, timed_out)"
                                  " VALUES (?, ?, ?, ?, ?, ?)")))
        fail();
    q.addBindValue(record.key);
    q.addBindValue(record.paper);
    q.addBindValue(record.finishedAt.toString(kDateFormat));
    q.addBindValue(record.score);
    q.addBindValue(record.secondsUsed);
    q.addBindValue(record.timedOut ? 1 : 0);
    if (!q.exec())
        fail();
    const bool inserted = q.numRowsAffected() == 1;
    if (inserted) {
        // The new exam's id is read right after its insert, before the statement is prepared again
        // for the answers.
        const qint64 id = q.lastInsertId().toLongLong();
        if (!q.prepare(QStringLiteral("INSERT INTO answers (exam_id, position, th, chapter, correct) VALUES (?, ?, ?, ?, ?)")))
            fail();
        for (int i = 0; i < record.answers.size(); ++i) {
            const RecordedAnswer &a = record.answers.at(i);
            q.addBindValue(id);
            q.addBindValue(i + 1);
            q.addBindValue(a.th);
            q.addBindValue(a.chapter);
            q.addBindValue(a.correct ? 1 : 0);
            if (!q.exec())
                fail();
        }
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        fail();
    q.finish();
    return inserted;
}

// Exams are sorted by finished_at, then id. index maps each exam's row id to its place in records,
// so the second query, ordered by exam_id and position, appends answers in position order. Answers
// whose exam_id has no exam are skipped.
QList<ExamRecord> ExamRecords::all()
{
    if (!QFileInfo::exists(m_path))
        return {};
    open();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const auto fail = [&] {
        const QString message = describe(q.lastError());
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        throw DbError(QStringLiteral("%1\n%2").arg(message, QDir::toNativeSeparators(m_path)));
    };
    // One read transaction: exams and their answers from one moment.
    if (!q.exec(QStringLiteral("BEGIN")))
        fail();
    QList<ExamRecord> records;
    QHash<qint64, int> index;
    if (!q.exec(QStringLiteral("SELECT id, exam_key, paper, finished_at, score, seconds_used, timed_out FROM exams ORDER BY finished_at, id")))
        fail();
    while (q.next()) {
        ExamRecord r;
        r.key = q.value(1).toString();
        r.paper = q.value(2).toInt();
        r.finishedAt = QDateTime::fromString(q.value(3).toString(), kDateFormat);
        r.score = q.value(4).toDouble();
        r.secondsUsed = q.value(5).toInt();
        r.timedOut = q.value(6).toInt() != 0;
        index.insert(q.value(0).toLongLong(), int(records.size()));
        records << r;
    }
    if (!q.exec(QStringLiteral("SELECT exam_id, th, chapter, correct FROM answers ORDER BY exam_id, position")))
        fail();
    while (q.next()) {
        const auto at = index.constFind(q.value(0).toLongLong());
        if (at == index.constEnd())
            continue;
        records[*at].answers << RecordedAnswer{q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0};
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        fail();
    q.finish();
    return records;
}

// exam_key is UNIQUE, so the count is 0 or 1.
bool ExamRecords::contains(const QString &key)
{
    if (!QFileInfo::exists(m_path))
        return false;
    open();
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.prepare(QStringLiteral("SELECT count(*) FROM exams WHERE exam_key = ?")))
        throw DbError(describe(q.lastError()));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        throw DbError(describe(q.lastError()));
    const bool found = q.value(0).toInt() > 0;
    q.finish();
    return found;
}

} // namespace velmora::data

namespace velmora::data {

namespace {

// Takes back what a failed copy between the records and a backup began.
void undoCopy(QSqlQuery &q, bool attached)
{
    q.exec(QStringLiteral("ROLLBACK"));
    if (attached)
        q.exec(QStringLiteral("DETACH DATABASE backup"));
    q.finish();
}

} // namespace

// Writes this file's exams and answers into the file target as two new tables. A records file that
// fails integrity_check is refused before the target is touched. The target is then attached
// read-write, the renamed tables are created, and both are filled in one transaction. Finally the
// connection is closed, so no lock on the records remains.
void ExamRecords::copyInto(const QString &target)
{
    open();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    bool attached = false;
    const auto fail = [&] {
        const QString message = describe(q.lastError());
        undoCopy(q, attached);
        throw DbError(QStringLiteral("%1\n%2").arg(message, QDir::toNativeSeparators(m_path)));
    };
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        fail();
    if (q.value(0).toString() != QLatin1String("ok")) {
        q.finish();
        throw DbError(QStringLiteral("成绩记录文件已损坏。\n%1").arg(QDir::toNativeSeparators(m_path)));
    }
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS backup")))
        fail();
    q.addBindValue(bankAddress(target));
    if (!q.exec())
        fail();
    attached = true;
    // The same tables under the backup's names; one transaction reads one moment.
    QString exams = QString::fromLatin1(kSchema[0]);
    exams.replace(QLatin1String("CREATE TABLE exams"), QLatin1String("CREATE TABLE backup.%1").arg(QLatin1String(kBackupExams)));
    QString answers = QString::fromLatin1(kSchema[1]);
    answers.replace(QLatin1String("CREATE TABLE answers"), QLatin1String("CREATE TABLE backup.%1").arg(QLatin1String(kBackupAnswers)));
    // The foreign key has to name the renamed exams table, since the backup holds no table called
    // exams.
    answers.replace(QLatin1String("REFERENCES exams(id)"), QLatin1String("REFERENCES %1(id)").arg(QLatin1String(kBackupExams)));
    if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(exams) || !q.exec(answers)
        || !q.exec(QStringLiteral("INSERT INTO backup.%1 (%2) SELECT %2 FROM main.exams")
                       .arg(QLatin1String(kBackupExams), QLatin1String(kExamColumns)))
        || !q.exec(QStringLiteral("INSERT INTO backup.%1 (%2) SELECT %2 FROM main.answers")
                       .arg(QLatin1String(kBackupAnswers), QLatin1String(kAnswerColumns)))
        || !q.exec(QStringLiteral("COMMIT")))
        fail();
    // Cleared once the COMMIT has succeeded, so that if DETACH then fails, undoCopy does not try a
    // second detach.
    attached = false;
    if (!q.exec(QStringLiteral("DETACH DATABASE backup")))
        fail();
    q.finish();
    close();
}

// Fills a records file that must not exist yet from a backup's kBackupExams and kBackupAnswers
// tables. open() first creates the empty schema, then the source is attached read-only by turning
// mode=rw into mode=ro. Any failure rolls back and closes, which leaves the file with its schema
// but no rows.
void ExamRecords::takeFrom(const QString &source)
{
    if (QFileInfo::exists(m_path))
        throw DbError(QStringLiteral("%1 已存在").arg(QDir::toNativeSeparators(m_path)));
    open();
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    bool attached = false;
    const auto fail = [&] {
        const QString message = describe(q.lastError());
        undoCopy(q, attached);
        close();
        throw DbError(message);
    };
    QString from = bankAddress(source);
    from.replace(QLatin1String("?mode=rw"), QLatin1String("?mode=ro"));
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS backup")))
        fail();
    q.addBindValue(from);
    if (!q.exec())
        fail();
    attached = true;
    // The file's own constraints (keys, NOT NULL, one answer per place) refuse what is not a record.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))
        || !q.exec(QStringLiteral("INSERT INTO main.exams (%2) SELECT %2 FROM backup.%1")
                       .arg(QLatin1String(kBackupExams), QLatin1String(kExamColumns)))
        || !q.exec(QStringLiteral("INSERT INTO main.answers (%2) SELECT %2 FROM backup.%1")
                       .arg(QLatin1String(kBackupAnswers), QLatin1String(kAnswerColumns)))
        || !q.exec(QStringLiteral("SELECT count(*) FROM main.answers WHERE exam_id NOT IN (SELECT id FROM main.exams)"))
        || !q.next())
        fail();
    if (q.value(0).toInt() != 0) {
        undoCopy(q, true);
        close();
        throw DbError(QStringLiteral("成绩记录中有不属于任何一场考试的答题。"));
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        fail();
    attached = false;
    if (!q.exec(QStringLiteral("DETACH DATABASE backup")))
        fail();
    q.finish();
    // Closed at the end, so a later open() checks the file again.
    close();
}

} // namespace velmora::data
