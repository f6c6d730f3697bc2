/*
 * Checks question numbers and window-handle text before either is used. A number may only be ASCII
 * digits, so nothing else can reach the program path. A handle must be plain decimal in 1..2^32-1.
 */
#include "practice/logic/QuestionProgram.h"

#include <QDir>

namespace velmora::practice {

namespace {
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Only ASCII '0'..'9' pass; signs, blanks and other Unicode digits fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

bool isQuestionNumber(const QString &th)
{
    return allDigits(th.trimmed());
}

QString questionProgramPath(const QString &programFolder, const QString &th)
{
    const QString number = th.trimmed();
    if (!allDigits(number) || programFolder.isEmpty())
        return QString();
    return QDir(programFolder).filePath(QStringLiteral("crvq/excel%1/crv").arg(number));
}

std::optional<quint64> parseWindowHandle(const QString &jc)
{
    const QString text = jc.trimmed();
    // toULongLong alone would take "+12", "0x1f" or " 12" in some forms.
    if (!allDigits(text) || text.size() > 20)
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 10);
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return value;
}

} // namespace velmora::practice
