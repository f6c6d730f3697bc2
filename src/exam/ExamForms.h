#pragma once
// The exam's dialogs that belong to the permanent form set, and the way in.
class TmnksLogin;

namespace velmora::exam {

void createPermanentForms();
void destroyPermanentForms();

// One login at a time: brings the open one forward; false when none is open.
bool raiseOpenLogin();
// Opens the login of `paper`; it frees itself when it closes.
TmnksLogin *openLogin(int paper);

} // namespace velmora::exam
