/*
 * Holds one process-wide input-method source, the platform's by default, which tests can replace
 * and restore through setInputMethodSource().
 */
#include "exam/InputMethods.h"

#include "platform/Platform.h"

namespace velmora::exam {

namespace {
InputMethodSource systemSource()
{
    return {[] {
                QStringList names;
                for (const std::string &name : platform::inputMethods())
                    names << QString::fromStdString(name);
                return names;
            },
            [](const QString &name) { return platform::activateInputMethod(name.toStdString()); }};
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
    // Only `list` is checked: a source with a list but no activate function is kept as given.
    current() = source.list ? std::move(source) : systemSource();
}

} // namespace velmora::exam
