#pragma once
// Moving through a paper: where 上一题/下一题 and the selection grid land.
// Positions are 1-based, as the toolbar's caption shows them.
#include <QString>
#include <QStringList>

namespace velmora::exam {

struct PaperMove {
    enum class Kind {
        To,         // `position` is the question to show
        AtEdge,     // already on the first (backwards) or last (forwards) question
        NotOnPaper, // the question on screen is not on the paper (or the paper is empty)
    };
    Kind kind = Kind::NotOnPaper;
    int position = 0;
};

// One step (`delta` -1 or +1) from question number `current` through the
// paper's question numbers, in paper order.
PaperMove stepThrough(const QStringList &numbers, const QString &current, int delta);

// A grid button names a question of the paper only inside 1..size.
inline bool isOnPaper(int position, int size)
{
    return position >= 1 && position <= size;
}

} // namespace velmora::exam
