#pragma once
// The delivered schema. Only the demo builder and test fixtures create banks;
// the program never creates tables or columns in a bank it opens.
#include <QString>

namespace velmora::data {

class Bank;

// Creates an empty bank file with every table (and the indexes the
// system's statements need). Throws DbError; refuses to overwrite a file.
void createBank(const QString &path);

// Adds the indexes to an existing bank (demo builder only).
void createIndexes(Bank &bank);

} // namespace velmora::data
