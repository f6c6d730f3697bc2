#pragma once
// The task file of one sample question (crvq/excel<th>/task.ini), UTF-8 text:
//
//   ; comment (also '#')
//   [task]
//   text=在B8单元格中使用SUM函数计算……   the wording (the bank's ti is what is shown)
//   target=B8                            the cell the candidate fills
//   expect=7410                          the value wanted there: a number, TRUE/FALSE,
//                                        or text ('7410 keeps a number-like text as text)
//   tolerance=0.000001                   allowed difference for a number (default 1e-6)
//   function=SUM                         optional: the entry must be a formula calling it
//   formula=1                            optional: the entry must be a formula naming cells
//   answer==SUM(B2:B7)                   a model answer, for demonstrations and tests
//   [cells]
//   A1=姓名                              the sheet's starting entries, as typed:
//   B2=1250                              numbers, text, or formulas starting with '='
//
// Every line is "key=value" (split at the first '='); the value is taken as
// it stands, so a cell entry may itself start with '='.
//
// An operation task (formatting, sheets, sorting, charts, page setup …) has
// no target; it adds [start] (steps that finish the starting workbook),
// [expect] (the facts that differ from the start once answered) and
// [solution] (the model solution's steps). docs/question-tasks.md has it all.
#include "Checking.h"
#include "Sheet.h"
#include "Value.h"
#include "Workbook.h"

#include <QMap>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::formula {

struct Task {
    QString text;
    CellRef target;
    Value expected;
    double tolerance = 1e-6;
    QString function;          // upper case; empty when none is required
    bool formulaRequired = false;
    QString answer;
    std::vector<std::pair<CellRef, QString>> cells;
    // Operation tasks.
    QString kind;                     // e.g. format.bold, for people reading the bank
    QStringList start;                // steps after [cells]
    std::vector<int> startLines;      // the file's line of each, where it came from a file
    QMap<QString, QString> expect;    // fact -> value ("" = gone)
    QStringList solution;             // model solution steps

    bool isOperation() const { return !expect.isEmpty(); }
};

// Reads a task file's text; on failure returns nullopt and says why (with the line).
std::optional<Task> parseTask(const QString &text, QString *error);
// Reads and parses a file; a missing file or bytes that are not UTF-8 are errors too.
std::optional<Task> loadTaskFile(const QString &path, QString *error);
// The file text for a task; parseTask(taskToText(t)) gives t back.
QString taskToText(const Task &task);

// Puts the task's starting entries into a sheet (cells outside it are left out).
void fillSheet(const Task &task, Sheet &sheet);
// Whether the sheet's target cell answers the task (cell tasks only).
bool isAnswered(const Task &task, const Sheet &sheet);

// The workbook the candidate starts from; nullopt (with why) when a start step fails.
std::optional<Workbook> startingBook(const Task &task, QString *error);
// Whether the workbook answers the task; `start` is startingBook's facts.
bool isAnswered(const Task &task, const Workbook &book, const QMap<QString, QString> &start, QString *why = nullptr);

} // namespace velmora::formula
