#pragma once
// Statements of the study screen: chapters, question lists by status, the
// progress counts, the favourites and the error book, the chapter reset and
// the search in question texts. Every value is a bound parameter.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace velmora::data {

class Bank;

// One row of a question list: the stored values, untouched.
struct QuestionRow {
    qint64 id = 0;
    QString th;
    QString ti;
    QString zt;
};

// One chapter of sbslist; the name as stored (blanks kept).
struct Chapter {
    qint64 id = 0;
    QString name;
};

// The filter of a question list: all, done (zt is "已完成"), not done (zt is
// null or empty). A zt holding other text is in neither of the last two.
enum class StatusFilter { All = 0, Done = 1, NotDone = 2 };

// The marks that make the favourites (sc) and the error book (xz). Only the
// exact text '1' sets a mark.
enum class Mark { Favourite, ErrorBook };

struct Progress {
    int total = 0;
    int done = 0;
    int notDone() const { return total - done; }
};

// Empties every handle a question program left in `jc`, in one statement.
void clearAllHandles(Bank &bank);

// The chapters in id order.
QList<Chapter> chapters(Bank &bank);

// The questions of a chapter (name compared exactly; callers trim it), in id order.
QList<QuestionRow> chapterQuestions(Bank &bank, const QString &chapter, StatusFilter filter);
// The whole chapter: every question, and the ones done. Filters do not apply.
Progress chapterProgress(Bank &bank, const QString &chapter);

// The marked questions, ordered by th as text ("10" before "9").
QList<QuestionRow> markedQuestions(Bank &bank, Mark mark, StatusFilter filter);
Progress markedProgress(Bank &bank, Mark mark);
// Removes the mark from the question(s) numbered `th`; other fields stay.
void clearMark(Bank &bank, Mark mark, const QString &th);

// Empties zt and dycs of every question of the chapter, all or nothing.
void resetChapter(Bank &bank, const QString &chapter);

// Questions of every chapter whose text contains `text` literally (quotes,
// %, _ and backslashes are plain characters), in id order.
QList<QuestionRow> searchQuestions(Bank &bank, const QString &text);

} // namespace velmora::data
