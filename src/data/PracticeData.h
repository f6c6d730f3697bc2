#pragma once
// Statements of the practice viewer: the question row it shows, read again
// at every page change so its marks are current, and the favourite mark.
// On opening it empties every handle (clearAllHandles, StudyData.h) and sets
// the practice mode (setProgramMode, QuestionProgramData.h). Every value is a
// bound parameter.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace velmora::data {

class Bank;

// The fields of a question the viewer shows and changes.
struct PracticeQuestion {
    qint64 id = 0;
    QString th;
    QString ti;
    QString sc;
    QString zt;
    bool isFavourite() const { return sc == QLatin1String("1"); }
};

// The question numbered `th` exactly as stored (the first row in id order
// should a broken bank hold the number twice); nullopt when there is none.
std::optional<PracticeQuestion> practiceQuestion(Bank &bank, const QString &th);

// Marks the row `id` as a favourite (sc = '1'); other fields stay.
void markFavourite(Bank &bank, qint64 id);

// Where the practice viewer will stand, for its question programs: the
// one row of jl (x + 2000, y + the list's offset).
void writePracticePosition(Bank &bank, int jl, int jl1);

} // namespace velmora::data
