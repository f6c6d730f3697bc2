#include "Macros.h"

#include "Value.h"

#include <QRegularExpression>

namespace velmora::formula {

QString Macro::toText() const
{
    return key.isEmpty() ? QStringLiteral("1") : QStringLiteral("key=") + key;
}

bool isValidMacroName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255 || !(name[0].isLetter()))
        return false;
    for (QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    }
    // "A1" or "R1C1" would read as a cell.
    if (parseCellRef(name))
        return false;
    static const QRegularExpression r1c1(QStringLiteral("^[Rr]\\d*[Cc]\\d*$"));
    return !r1c1.match(name).hasMatch();
}

bool isValidMacroKey(const QString &key)
{
    return key.size() == 1 && key[0].unicode() < 128 && key[0].isLetter();
}

QString nextMacroName(const QStringList &taken)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("宏%1").arg(n);
        if (!taken.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

} // namespace velmora::formula
