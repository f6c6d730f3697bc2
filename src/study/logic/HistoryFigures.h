#pragma once
// The figures of the history window, from the recorded exams: the trend of
// the scores, the table of past exams, each chapter's share answered
// correctly over the last exams, and the summary read to screen readers.
#include "data/ExamRecords.h"

#include <QList>
#include <QString>

namespace velmora::study {

inline constexpr int kRecentExams = 5;
inline constexpr double kPassScore = 60;

struct TrendPoint {
    QDateTime when;
    double score = 0;
    bool random = false;
    QString tip; // "2026-03-04 09:40  试卷3  87.5分"
};
// Oldest first.
QList<TrendPoint> trendSeries(const QList<data::ExamRecord> &records);

struct ChapterShare {
    QString chapter;
    int correct = 0;
    int asked = 0;
    double share() const { return asked ? double(correct) / asked : 0; }
    QString percentText() const; // "67%"
};
// Over the `exams` most recent records: weakest first (equal shares: the
// chapter asked more often first, then by name). Questions without a
// chapter are left out.
QList<ChapterShare> chapterShares(const QList<data::ExamRecord> &records, int exams = kRecentExams);

// "最近5次平均分72.5分，最高90分" (fewer exams: their number); none: "还没有考试记录".
QString trendSummary(const QList<data::ExamRecord> &records);

struct HistoryRow {
    QString when;     // "2026-03-04 09:40"
    QString paper;    // "试卷3" / "随机试卷"
    QString score;    // "87.5"
    QString timeUsed; // "32分05秒"
    QString ending;   // "交卷" / "时间到"
    bool passed = false;
};
// Newest first.
QList<HistoryRow> historyRows(const QList<data::ExamRecord> &records);

QString paperName(int paper);
QString timeUsedText(int seconds);

} // namespace velmora::study
