/*
 * Saves an exam in progress as indented JSON and reads it back. fromJson rejects anything with
 * another format number or that could not be resumed. The free functions decide what a restart
 * does with a saved state: charge the unknown gap since the last save, check whether the hand-in
 * already reached the bank, or declare a time-out. They also build the resume question.
 */
#include "exam/logic/ExamState.h"

#include "exam/logic/ExamLogic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace velmora::exam {

namespace {
constexpr int kFormat = 1;
// Millisecond precision keeps startedAt, and so key(), identical after a round trip through JSON.
const QString kTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
} // namespace

QString ExamState::key() const
{
    // The start time to the millisecond, a slash and the paper number.
    return QStringLiteral("%1/%2").arg(startedAt.toString(kTime)).arg(paper);
}

QByteArray ExamState::toJson() const
{
    QJsonArray ids;
    for (qint64 id : questions)
        ids.append(double(id));
    QJsonObject o{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("paper"), paper},
        {QStringLiteral("seat"), seat},
        {QStringLiteral("candidateId"), candidateId},
        {QStringLiteral("startedAt"), startedAt.toString(kTime)},
        {QStringLiteral("questions"), ids},
        {QStringLiteral("shown"), shown},
        {QStringLiteral("position"), position},
        {QStringLiteral("elapsedMs"), double(elapsedMs)},
        {QStringLiteral("phase"), phase == Phase::Scoring ? QStringLiteral("scoring") : QStringLiteral("answering")},
        {QStringLiteral("scoredAt"), scoredAt},
        {QStringLiteral("previousDate"), previousDate},
        {QStringLiteral("timedOut"), timedOut},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<ExamState> ExamState::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // A missing or non-numeric format reads as 0 and is rejected.
    if (o.value(QStringLiteral("format")).toInt() != kFormat)
        return std::nullopt;
    ExamState s;
    s.paper = o.value(QStringLiteral("paper")).toInt();
    s.seat = o.value(QStringLiteral("seat")).toString();
    s.candidateId = o.value(QStringLiteral("candidateId")).toString();
    s.startedAt = QDateTime::fromString(o.value(QStringLiteral("startedAt")).toString(), kTime);
    for (const QJsonValue &v : o.value(QStringLiteral("questions")).toArray())
        s.questions << qint64(v.toDouble());
    s.shown = o.value(QStringLiteral("shown")).toInt();
    // position defaults to 1 when absent. elapsedMs defaults to -1, so a missing time fails the
    // check below.
    s.position = o.value(QStringLiteral("position")).toInt(1);
    s.elapsedMs = qint64(o.value(QStringLiteral("elapsedMs")).toDouble(-1));
    const QString phase = o.value(QStringLiteral("phase")).toString();
    // An unknown phase string maps to Answering here but is rejected by the check below.
    s.phase = phase == QLatin1String("scoring") ? Phase::Scoring : Phase::Answering;
    s.scoredAt = o.value(QStringLiteral("scoredAt")).toString();
    s.previousDate = o.value(QStringLiteral("previousDate")).toString();
    s.timedOut = o.value(QStringLiteral("timedOut")).toBool();
    // What cannot be resumed is no state at all.
    if (!isKnownPaper(s.paper) || !s.startedAt.isValid() || s.questions.isEmpty() || s.elapsedMs < 0
        || (phase != QLatin1String("scoring") && phase != QLatin1String("answering"))
        || s.position < 1 || s.position > s.questions.size())
        return std::nullopt;
    return s;
}

qint64 resumedElapsedMs(const ExamState &state, qint64 examMs)
{
    // E.g. 120000 saved in a 3000000 exam resumes at 125000; 2998000 is clamped to 3000000.
    return std::clamp<qint64>(state.elapsedMs + kSaveIntervalMs, 0, examMs);
}

int remainingMinutes(qint64 elapsedMs, qint64 minuteMs, int minutes)
{
    // E.g. 125000 ms with 60000 ms minutes is 2 whole minutes, leaving 48 of 50.
    const qint64 whole = std::max<qint64>(0, elapsedMs) / std::max<qint64>(1, minuteMs);
    return int(std::max<qint64>(0, minutes - whole));
}

bool handInLanded(const ExamState &state, const QString &storedDate)
{
    // Requiring scoredAt to differ from previousDate means a matching row can only hold the date
    // because the hand-in wrote it; the stored date is trimmed before comparing.
    return state.phase == ExamState::Phase::Scoring && !state.scoredAt.isEmpty()
           && state.scoredAt != state.previousDate && storedDate.trimmed() == state.scoredAt;
}

Pending pendingExam(const ExamState &state, const QString &storedDate, qint64 examMs)
{
    // A landed hand-in wins over a time-out, so an exam scored just before running out is not
    // scored again.
    if (handInLanded(state, storedDate))
        return Pending::AlreadyScored;
    // E.g. 2996000 saved of 3000000 becomes 3001000, clamped to 3000000, which is TimedOut.
    if (state.timedOut || resumedElapsedMs(state, examMs) >= examMs)
        return Pending::TimedOut;
    return Pending::Offer;
}

QString resumeQuestion(int paper, int minutesLeft)
{
    const QString which = paper == kRandomPaper ? QStringLiteral("随机试卷") : QStringLiteral("试卷%1").arg(paper);
    return QStringLiteral("上次的模拟考试（%1）没有交卷，剩余%2分钟。是否继续考试？").arg(which).arg(minutesLeft);
}

} // namespace velmora::exam
