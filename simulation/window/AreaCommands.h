#pragma once
// Commands the spreadsheet refuses while several areas are selected (Ctrl+click):
// they show "不能对多重选定区域使用此命令。" before any dialog opens.
#include <QString>

namespace commands {

bool refusedOnAreas(const QString &id);

} // namespace commands
