#pragma once
// The sample candidate of the mock exam. The transfer card (a picture drawn
// by tools/artwork) and the 考生信息 dialog show the same one.
#include <QString>

namespace velmora::exam {

inline QString sampleFileNumber()
{
    return QStringLiteral("110100121000028");
}

} // namespace velmora::exam
