#pragma once
// Statements of the handshake with the question programs: the window handle
// a program writes into its row's `jc`, and the values the shell leaves for
// the programs before it starts one.
#include <QString>

namespace velmora::data {

class Bank;

// Empties `jc` on the rows of question `th` (before each launch, so the first
// value read afterwards is the new program's).
void clearHandle(Bank &bank, const QString &th);
// The raw `jc` text of question `th`; empty when the row has none or there is
// no such row. The query is finished before returning, so the connection
// stays free for writes.
QString readHandle(Bank &bank, const QString &th);
// `dqwz` on every row: "0" in practice, "2" in a mock exam.
void setProgramMode(Bank &bank, const QString &dqwz);

} // namespace velmora::data
