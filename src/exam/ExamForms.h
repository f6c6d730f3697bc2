#pragma once
// The exam's dialogs that belong to the permanent form set.
namespace velmora::exam {

void createPermanentForms();
void destroyPermanentForms();

} // namespace velmora::exam
