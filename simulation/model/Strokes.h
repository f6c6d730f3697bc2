#pragma once
// 笔划排序: text ordered by the strokes of its characters, as the sort
// dialog's 方法 offers it for lists of names.
#include <QString>

namespace velmora::formula {

// The number of strokes of a common Chinese character (the surnames and the
// characters lists of names use); 0 when the table does not know it.
int strokeCount(QChar c);

// <0, 0 or >0: fewer strokes first, character by character; a character the
// table does not know comes after those it knows; ties go by the ordinary order.
int compareByStrokes(const QString &a, const QString &b);

} // namespace velmora::formula
