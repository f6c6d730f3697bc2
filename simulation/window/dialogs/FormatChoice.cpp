#include "FormatChoice.h"

#include "Workbook.h"

#include <QStringList>

namespace dialogs {

bool FormatChoice::isEmpty() const
{
    return formatStep(QStringLiteral("A1"), *this).isEmpty();
}

QString formatStep(const QString &range, const FormatChoice &choice)
{
    QStringList parts;
    // Faces (Times New Roman) and number codes hold spaces and quotes: the whole key=value is quoted.
    auto text = [&parts](const char *key, const std::optional<QString> &value) {
        if (value)
            parts << velmora::formula::quoteWord(QLatin1String(key) + u'=' + *value);
    };
    auto flag = [&parts](const char *key, const std::optional<bool> &value) {
        if (value)
            parts << QLatin1String(key) + (*value ? QStringLiteral("=1") : QStringLiteral("=0"));
    };
    auto number = [&parts](const char *key, const std::optional<int> &value) {
        if (value)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(*value);
    };
    text("numfmt", choice.numberFormat);
    text("align", choice.align);
    number("indent", choice.indent);
    text("valign", choice.valign);
    text("rotation", choice.rotation);
    flag("wrap", choice.wrap);
    flag("shrink", choice.shrink);
    text("font", choice.font);
    flag("bold", choice.bold);
    flag("italic", choice.italic);
    if (choice.underline)
        parts << (choice.underline->isEmpty() ? QStringLiteral("underline=0") : QStringLiteral("underline=") + *choice.underline);
    if (choice.size)
        parts << QStringLiteral("size=") + QString::number(*choice.size);
    text("color", choice.color);
    flag("strike", choice.strike);
    text("script", choice.script);
    text("border", choice.border);
    text("outer-top", choice.edgeTop);
    text("outer-bottom", choice.edgeBottom);
    text("outer-left", choice.edgeLeft);
    text("outer-right", choice.edgeRight);
    text("inner-horizontal", choice.insideHorizontal);
    text("inner-vertical", choice.insideVertical);
    text("border-diagonal-down", choice.diagonalDown);
    text("border-diagonal-up", choice.diagonalUp);
    text("fill", choice.fill);
    text("pattern", choice.pattern);
    text("pattern-color", choice.patternColor);
    flag("locked", choice.locked);
    flag("hidden", choice.hidden);
    QStringList steps;
    if (!parts.isEmpty())
        steps << QStringLiteral("format %1 %2").arg(range, parts.join(u' '));
    if (choice.merge)
        steps << QStringLiteral("%1 %2").arg(*choice.merge ? QStringLiteral("merge") : QStringLiteral("unmerge"), range);
    return steps.join(u'\n');
}

} // namespace dialogs
