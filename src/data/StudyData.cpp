#include "data/StudyData.h"

#include "data/Bank.h"

namespace velmora::data {

void clearAllHandles(Bank &bank)
{
    bank.exec(QStringLiteral("UPDATE sbsti SET jc = '' WHERE jc <> ''")).finish();
}

} // namespace velmora::data
