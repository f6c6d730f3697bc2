#pragma once
// The permanent form set, created once at start-up in a fixed order and kept
// (shown and hidden) until the program ends.
namespace velmora {

// Creates every permanent form, hidden; reports a bank that cannot be opened
// (once per connection) and goes on. The two halves below, at once.
void createFormSet();
// The home screen alone, so that it can be on screen before the rest is built.
void createHomeScreen();
// The other permanent forms, and the wiring between them all. Does nothing
// the second time; a module chosen before it ran runs it first.
void completeFormSet();
// Shows the home screen centred on the desktop, as at start-up.
void showHomeScreen();
// After a crash during a mock exam: finishes, scores or offers it (once, at
// start-up, over the home screen). Needs the whole set.
void takeUpInterruptedExam();
// Frees them again (tests create and destroy the set several times).
void destroyFormSet();

} // namespace velmora
