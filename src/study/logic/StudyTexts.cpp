/*
 * Builds the study screen's fixed label strings: a chapter title from its position and name, and
 * the three progress-box labels from a total and a done count.
 */
#include "study/logic/StudyTexts.h"

namespace velmora::study {

QString chapterTitle(int position, const QString &chapter)
{
    // Two spaces follow 章: position 3 with chapter 函数 gives 第3章  函数.
    return QStringLiteral("第") + QString::number(position) + QStringLiteral("章  ") + chapter;
}

ProgressTexts progressTexts(ProgressBox box, int total, int done)
{
    // The error book's label has always been written with 題.
    const QString prefix = box == ProgressBox::Chapter      ? QStringLiteral("试  题  量：")
                           : box == ProgressBox::Favourites ? QStringLiteral("总  题  量：")
                                                            : QStringLiteral("总  題  量：");
    // Not done is total minus done: total 40, done 15 gives 未完成：25题.
    return {prefix + QString::number(total) + QStringLiteral("题"),
            QStringLiteral("未完成：") + QString::number(total - done) + QStringLiteral("题"),
            QStringLiteral("已完成：") + QString::number(done) + QStringLiteral("题")};
}

} // namespace velmora::study
