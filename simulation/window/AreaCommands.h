#pragma once
// Commands the spreadsheet refuses while several areas are selected (Ctrl+click):
// they show "不能对多重选定区域使用此命令。" before any dialog opens.
#include <QString>

namespace commands {

bool refusedOnAreas(const QString &id);

// Commands that still work while a cell's entry is open. The others are
// greyed until the entry is finished: the cells could move under it, and
// the entry would then land on another cell's content.
bool usableWhileEditing(const QString &id);

} // namespace commands
