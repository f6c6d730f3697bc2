#pragma once
// Statements of the study screen.
namespace velmora::data {

class Bank;

// Empties every handle a question program left in `jc`, touching only the
// rows that hold one.
void clearAllHandles(Bank &bank);

} // namespace velmora::data
