#pragma once
// 拼写检查 over a sheet's English words: the words of its text entries that
// a small word list of ours does not hold, and the list's words nearest to
// one of them as suggestions.
#include "Value.h"

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

namespace velmora::formula {

struct Worksheet;

struct Misspelling {
    CellRef cell;
    qsizetype start = 0; // in the cell's entry
    QString word;
    bool operator==(const Misspelling &) const = default;
};

// Whether the word list (or `known`, words added or ignored, in lower case) holds `word`.
bool spelledRight(const QString &word, const std::set<QString> &known = {});
// The words of text entries not in the list, row by row, left to right.
// Formulas, numbers, words in capitals only and words with digits are left alone.
std::vector<Misspelling> misspellings(const Worksheet &ws, const std::set<QString> &known = {});
// Up to five list words nearest to `word` (fewest letters changed), its
// capital first letter kept.
QStringList spellingSuggestions(const QString &word);
// `entry` with every whole `word` (any case) replaced by `by`.
QString replaceWord(const QString &entry, const QString &word, const QString &by);

} // namespace velmora::formula
