#include "data/ExamData.h"

#include "data/Bank.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace velmora::data {

namespace {
QString paperText(int paper)
{
    return QString::number(paper);
}

QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

const QString kPaperColumns = QStringLiteral("id, th, ti, fw, bs, ks");

PaperQuestion readQuestion(const QSqlQuery &query)
{
    PaperQuestion q;
    q.id = query.value(0).toLongLong();
    q.th = text(query, 1).trimmed();
    q.ti = text(query, 2);
    q.fw = text(query, 3);
    q.bs = text(query, 4);
    q.ks = text(query, 5);
    return q;
}
} // namespace

QList<PaperRecord> examHistory(Bank &bank)
{
    QList<PaperRecord> rows;
    QSqlQuery query = bank.exec(QStringLiteral("SELECT mnkcsort, ksdate, ksscore FROM mnkc ORDER BY id"));
    while (query.next()) {
        PaperRecord row;
        row.mnkcsort = text(query, 0);
        row.ksdate = parseDate(text(query, 1));
        row.ksscore = text(query, 2);
        rows << row;
    }
    query.finish();
    return rows;
}

int paperSourceCount(Bank &bank, int paper)
{
    if (exam::isFixedPaper(paper))
        return bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE gdks = ?"), {paperText(paper)});
    if (paper == exam::kRandomPaper)
        return bank.count(QStringLiteral("SELECT count(*) FROM sbsti"));
    return 0;
}

QString emptyPaperMessage(int paper)
{
    if (paper == exam::kRandomPaper)
        return QStringLiteral("题库中没有试题，无法开始随机考试！");
    return QStringLiteral("试卷%1中没有试题，无法开始考试！").arg(paper);
}

QList<PaperQuestion> assemblePaper(Bank &bank, int paper, QRandomGenerator &random)
{
    QList<PaperQuestion> result;
    bank.transaction([&] {
        // fw too: a new exam's grid and result start from "not visited".
        bank.exec(QStringLiteral("UPDATE sbsti SET xz = '', dqwz = '2', ks = '', bs = '', jc = '', fw = ''")).finish();
        if (exam::isFixedPaper(paper)) {
            bank.exec(QStringLiteral("UPDATE sbsti SET xz = '1' WHERE gdks = ?"), {paperText(paper)}).finish();
        } else if (paper == exam::kRandomPaper) {
            QList<qint64> ids;
            QSqlQuery all = bank.exec(QStringLiteral("SELECT id FROM sbsti ORDER BY id"));
            while (all.next())
                ids << all.value(0).toLongLong();
            all.finish();
            for (int index : exam::drawRandomPaper(ids.size(), random))
                bank.exec(QStringLiteral("UPDATE sbsti SET xz = '1' WHERE id = ?"), {ids.at(index)}).finish();
        }
        result = currentPaper(bank);
        if (result.isEmpty())
            throw DbError(emptyPaperMessage(paper));
        markVisited(bank, result.first().id);
        result.first().fw = QStringLiteral("1");
    });
    return result;
}

QList<PaperQuestion> currentPaper(Bank &bank)
{
    QList<PaperQuestion> rows;
    QSqlQuery query = bank.exec(
        QStringLiteral("SELECT %1 FROM sbsti WHERE xz = '1' ORDER BY id").arg(kPaperColumns));
    while (query.next())
        rows << readQuestion(query);
    query.finish();
    return rows;
}

int currentPaperSize(Bank &bank)
{
    return bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1'"));
}

PaperQuestion questionByNumber(Bank &bank, const QString &th)
{
    PaperQuestion q;
    QSqlQuery query = bank.exec(
        QStringLiteral("SELECT %1 FROM sbsti WHERE th = ? ORDER BY id LIMIT 1").arg(kPaperColumns), {th});
    if (query.next())
        q = readQuestion(query);
    query.finish();
    return q;
}

void markVisited(Bank &bank, qint64 id)
{
    bank.exec(QStringLiteral("UPDATE sbsti SET fw = '1' WHERE id = ?"), {id}).finish();
}

bool flagQuestion(Bank &bank, const QString &th)
{
    const PaperQuestion q = questionByNumber(bank, th);
    if (q.id == 0 || exam::isFlagged(q.bs))
        return false;
    bank.exec(QStringLiteral("UPDATE sbsti SET bs = ? WHERE id = ?"), {exam::kFlag, q.id}).finish();
    return true;
}

exam::Score scorePaper(Bank &bank, int paper, const QDateTime &now)
{
    exam::Score score;
    bank.transaction([&] {
        QList<exam::QuestionState> states;
        QSqlQuery query = bank.exec(QStringLiteral("SELECT id, ks, fw FROM sbsti WHERE xz = '1' ORDER BY id"));
        while (query.next())
            states << exam::QuestionState{query.value(0).toLongLong(), text(query, 1), text(query, 2)};
        query.finish();
        // The paper was read whole first: emptying xz cannot shift positions.
        score = exam::scoreOf(states);
        for (int i = 0; i < states.size(); ++i) {
            if (score.outcomes.at(i) == exam::Outcome::Correct)
                bank.exec(QStringLiteral("UPDATE sbsti SET xz = '' WHERE id = ?"), {states.at(i).id}).finish();
        }
        const QString sort = paperText(paper);
        const QString when = dateText(now);
        const QString points = score.pointsText();
        const QVariant row = bank.scalar(QStringLiteral("SELECT min(id) FROM mnkc WHERE mnkcsort = ?"), {sort});
        if (row.isNull()) {
            bank.exec(QStringLiteral("INSERT INTO mnkc (mnkcsort, ksdate, ksscore) VALUES (?, ?, ?)"),
                      {sort, when, points})
                .finish();
        } else {
            bank.exec(QStringLiteral("UPDATE mnkc SET ksdate = ?, ksscore = ? WHERE id = ?"),
                      {when, points, row})
                .finish();
        }
    });
    return score;
}

void clearPaperFlags(Bank &bank, int paper)
{
    if (!exam::isFixedPaper(paper))
        return;
    bank.exec(QStringLiteral("UPDATE sbsti SET bs = '' WHERE gdks = ?"), {paperText(paper)}).finish();
}

void writeExamPosition(Bank &bank, int jl, int jl1)
{
    bank.writeOneRow(QStringLiteral("jl1"), {QStringLiteral("jl"), QStringLiteral("jl1")}, {jl, jl1});
}

void storeInputMethod(Bank &bank, const QString &name)
{
    bank.writeOneRow(QStringLiteral("srf"), {QStringLiteral("srf")}, {name});
}

QString dateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                                  QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("yyyy/M/d H:mm:ss"), QStringLiteral("yyyy/M/d")}) {
        const QDateTime parsed = QDateTime::fromString(t, format);
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace velmora::data
