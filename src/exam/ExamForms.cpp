#include "exam/ExamForms.h"

namespace velmora::exam {

void createPermanentForms() {}
void destroyPermanentForms() {}

} // namespace velmora::exam
