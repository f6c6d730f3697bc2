/*
 * Turns exam records into the figures the history window shows: chart points oldest first, table
 * rows newest first, a summary of the most recent scores, and per-chapter correctness tallies
 * ordered weakest first. Each function copies the records and stable-sorts them by finishedAt
 * itself, so the order the caller passes in does not matter, and records with equal times keep
 * their input order.
 */
#include "study/logic/HistoryFigures.h"

#include "exam/logic/ExamLogic.h"

#include <QHash>
#include <algorithm>

namespace velmora::study {

namespace {
const QString kWhen = QStringLiteral("yyyy-MM-dd HH:mm");
}

QString paperName(int paper)
{
    // The random paper gets a fixed name; every other paper is named by its number.
    return paper == exam::kRandomPaper ? QStringLiteral("随机试卷") : QStringLiteral("试卷%1").arg(paper);
}

QString timeUsedText(int seconds)
{
    // Negative values are clamped to zero. For example, 125 seconds gives 2 minutes and "05"
    // seconds, because the seconds are padded to two digits.
    const int s = std::max(0, seconds);
    return QStringLiteral("%1分%2秒").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QList<TrendPoint> trendSeries(const QList<data::ExamRecord> &records)
{
    QList<data::ExamRecord> sorted = records;
    // Sorted ascending so the chart runs from oldest to newest.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const data::ExamRecord &a, const data::ExamRecord &b) { return a.finishedAt < b.finishedAt; });
    QList<TrendPoint> points;
    for (const data::ExamRecord &r : sorted) {
        TrendPoint p;
        p.when = r.finishedAt;
        p.score = r.score;
        p.random = r.paper == exam::kRandomPaper;
        p.tip = QStringLiteral("%1  %2  %3分").arg(r.finishedAt.toString(kWhen), paperName(r.paper), exam::shortNumber(r.score));
        points << p;
    }
    return points;
}

QString ChapterShare::percentText() const
{
    return QStringLiteral("%1%").arg(qRound(share() * 100));
}

QList<ChapterShare> chapterShares(const QList<data::ExamRecord> &records, int exams)
{
    QList<data::ExamRecord> sorted = records;
    // Newest first, so the first `exams` records in the loop are the latest ones.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const data::ExamRecord &a, const data::ExamRecord &b) { return a.finishedAt > b.finishedAt; });
    QList<ChapterShare> shares;
    QHash<QString, int> index;
    // An `exams` of zero or less gives no shares.
    for (int i = 0; i < sorted.size() && i < exams; ++i) {
        for (const data::RecordedAnswer &a : sorted.at(i).answers) {
            const QString chapter = a.chapter.trimmed();
            // Trimming merges names that differ only in surrounding spaces; answers with a blank
            // chapter are not counted.
            if (chapter.isEmpty())
                continue;
            auto it = index.constFind(chapter);
            if (it == index.constEnd()) {
                // index maps each chapter to its slot in shares, so a chapter gets one tally
                // however many times it appears.
                it = index.insert(chapter, int(shares.size()));
                shares << ChapterShare{chapter, 0, 0};
            }
            ChapterShare &s = shares[*it];
            ++s.asked;
            s.correct += a.correct ? 1 : 0;
        }
    }
    std::sort(shares.begin(), shares.end(), [](const ChapterShare &a, const ChapterShare &b) {
        // Compared as fractions: no rounding decides the order.
        const qint64 left = qint64(a.correct) * b.asked;
        const qint64 right = qint64(b.correct) * a.asked;
        if (left != right)
            return left < right;
        // For equal fractions the chapter with more questions comes first. For example, 2 of 4
        // against 1 of 2 gives 2×2 = 1×4, so the chapter asked 4 times leads; any remaining tie is
        // decided by name.
        if (a.asked != b.asked)
            return a.asked > b.asked;
        return a.chapter < b.chapter;
    });
    return shares;
}

QString trendSummary(const QList<data::ExamRecord> &records)
{
    // Returning early here also keeps the average below from dividing by zero.
    if (records.isEmpty())
        return QStringLiteral("还没有考试记录");
    QList<data::ExamRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const data::ExamRecord &a, const data::ExamRecord &b) { return a.finishedAt > b.finishedAt; });
    // Averages at most kRecentExams of the newest exams, or fewer when fewer exist.
    const int n = int(std::min<qsizetype>(sorted.size(), kRecentExams));
    double sum = 0;
    double best = 0;
    for (int i = 0; i < n; ++i) {
        sum += sorted.at(i).score;
        best = std::max(best, sorted.at(i).score);
    }
    // Rounded to a tenth: scores move in steps of 2.5.
    const double average = qRound(sum / n * 10) / 10.0;
    // For example, scores 80, 77.5 and 80 sum to 237.5; over 3 that is 79.166…, shown as 79.2.
    return QStringLiteral("最近%1次平均分%2分，最高%3分").arg(n).arg(exam::shortNumber(average), exam::shortNumber(best));
}

QList<HistoryRow> historyRows(const QList<data::ExamRecord> &records)
{
    QList<data::ExamRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const data::ExamRecord &a, const data::ExamRecord &b) { return a.finishedAt > b.finishedAt; });
    QList<HistoryRow> rows;
    for (const data::ExamRecord &r : sorted) {
        // A row counts as passed when its score reaches kPassScore, inclusive; the ending column
        // shows 时间到 for a timed-out exam and 交卷 otherwise.
        rows << HistoryRow{r.finishedAt.toString(kWhen), paperName(r.paper), exam::shortNumber(r.score),
                           timeUsedText(r.secondsUsed), r.timedOut ? QStringLiteral("时间到") : QStringLiteral("交卷"),
                           r.score >= kPassScore};
    }
    return rows;
}

} // namespace velmora::study
