#pragma once
// At start-up: a mock exam that a crash interrupted is taken up once, before
// anything else is used. A hand-in that landed is only finished; an exam
// whose time ran out is scored with the time-out message; otherwise the
// candidate is asked: 继续考试 or 交卷.
#include <functional>

class Tmnks3;

namespace velmora::exam {

// An interrupted exam's state is waiting beside the bank.
bool hasInterruptedExam();
// `examOpened` receives every exam window opened here, before it can end
// (the form set wires its end). Returns at once; the question, if any, is
// an application-modal window.
void takeUpInterruptedExam(const std::function<void(Tmnks3 *)> &examOpened);

} // namespace velmora::exam
