#pragma once
// Deterministic demo questions: a chapter list and, for every question
// number, a task on a small sheet with its wording. Same number, same
// question, on every run and every machine (own seed, no clock).
#include "Task.h"

#include <QString>
#include <QStringList>

namespace velmora::demobank {

// The chapter names for `count` chapters (the syllabus first, then
// numbered mixed-practice chapters).
QStringList chapterNames(int count);
// How many chapters a bank of `size` questions gets: about 50 per chapter, at least 8.
int chapterCount(int size);
// The chapter (0-based) of question index `index` (0-based) in a bank of `size`.
int chapterOf(int index, int size, int chapters);

struct Question {
    QString ti;
    formula::Task task; // task.expected is filled only when `withExpected` was asked
};

Question generateQuestion(int number, int chapter, bool withExpected = true);

} // namespace velmora::demobank
