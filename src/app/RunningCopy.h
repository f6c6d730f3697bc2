#pragma once
// A second start of Velmora brings the running copy's window to the front
// before it ends: it calls the running copy through a local socket named
// after the user's single-instance token.
class QObject;

namespace velmora::running {

// In the running copy: answers calls by bringing the window the candidate
// is in (a modal one first) to the front, restored if it was minimised.
void listenForCalls(QObject *parent);

// In a second start: calls the running copy, waiting a second at most.
// False when nobody answered (a copy without the call, or none at all).
bool callRunningCopy();

} // namespace velmora::running
