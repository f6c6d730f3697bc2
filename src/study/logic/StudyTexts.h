#pragma once
// The texts of the study screen's progress boxes and the chapter title.
#include <QString>

namespace velmora::study {

// "第" + position (from 1) + "章  " + chapter name.
QString chapterTitle(int position, const QString &chapter);

// The three labels of a progress box.
struct ProgressTexts {
    QString total;
    QString notDone;
    QString done;
};

enum class ProgressBox { Chapter, Favourites, ErrorBook };

ProgressTexts progressTexts(ProgressBox box, int total, int done);

} // namespace velmora::study
