#pragma once
// The system's input methods, as the exam toolbar offers them.
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::exam {

struct InputMethodSource {
    std::function<QStringList()> list;                 // installed, in the system's order
    std::function<bool(const QString &name)> activate; // empty name: the default layout
};

InputMethodSource inputMethodSource();
// Tests put a fixed list in; an empty source restores the system's.
void setInputMethodSource(InputMethodSource source);

} // namespace velmora::exam
