#include "exam/InputMethods.h"

namespace velmora::exam {

namespace {
InputMethodSource systemSource()
{
    return {[] { return QStringList(); }, [](const QString &) { return false; }};
}

InputMethodSource &current()
{
    static InputMethodSource source = systemSource();
    return source;
}
} // namespace

InputMethodSource inputMethodSource()
{
    return current();
}

void setInputMethodSource(InputMethodSource source)
{
    current() = source.list ? std::move(source) : systemSource();
}

} // namespace velmora::exam
