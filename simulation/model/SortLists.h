#pragma once
// The lists the fill handle and 排序选项's 自定义排序次序 know before any of the user's own:
// those a Chinese installation has under 工具→选项→自定义序列.
#include <QStringList>
#include <vector>

namespace velmora::formula {

const std::vector<QStringList> &builtInLists();

} // namespace velmora::formula
