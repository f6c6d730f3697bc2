#include "Collation.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velmora::formula {

namespace {

QCollator makeCollator()
{
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false); // "第10组" before "第2组", as the sheet compares text
    return collator;
}

// QCollator is not safe to share between threads; one per thread.
const QCollator &collator()
{
    static thread_local const QCollator c = makeCollator();
    return c;
}

bool probePinyin()
{
    // Readings a, bo, ci, de, e, fa: 发 comes first by code point.
    const QStringList ordered{QStringLiteral("啊"), QStringLiteral("波"), QStringLiteral("次"),
                              QStringLiteral("的"), QStringLiteral("饿"), QStringLiteral("发")};
    const QCollator c = makeCollator();
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        if (c.compare(ordered[i - 1], ordered[i]) >= 0)
            return false;
    }
    return true;
}

bool isHan(QChar c)
{
    return (c.unicode() >= 0x3400 && c.unicode() <= 0x9fff) || (c.unicode() >= 0xf900 && c.unicode() <= 0xfaff)
           || c.isSurrogate();
}

// The GBK code order of the text (GB 2312's 3,755 common characters are in
// pinyin order), letters compared without case.
int compareGbk(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    auto bytes = [](const QString &text) {
        const QString folded = text.toCaseFolded();
        const int size = WideCharToMultiByte(936, 0, reinterpret_cast<LPCWCH>(folded.utf16()), int(folded.size()),
                                             nullptr, 0, nullptr, nullptr);
        QByteArray out(qMax(size, 0), Qt::Uninitialized);
        if (size > 0)
            WideCharToMultiByte(936, 0, reinterpret_cast<LPCWCH>(folded.utf16()), int(folded.size()), out.data(), size,
                                nullptr, nullptr);
        return out;
    };
    const QByteArray x = bytes(a);
    const QByteArray y = bytes(b);
    if (!x.isEmpty() || !y.isEmpty()) {
        const int c = qstrcmp(x, y); // byte order: ASCII before every GBK character
        if (c != 0)
            return c;
    }
#endif
    return a.toCaseFolded().compare(b.toCaseFolded());
}

} // namespace

int compareCells(const Value &a, const Value &b)
{
    auto rank = [](const Value &v) { return v.isEmpty() ? 3 : v.isNumber() ? 0 : v.isText() ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.isNumber())
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    return compareText(a.display(), b.display());
}

bool systemCollatesPinyin()
{
    static const bool pinyin = probePinyin();
    return pinyin;
}

int compareText(const QString &a, const QString &b)
{
    if (!systemCollatesPinyin()) {
        static const bool warned = [] {
            qWarning("velmora: this system does not order Chinese text by pinyin; sorting by GBK code order");
            return true;
        }();
        Q_UNUSED(warned);
        return compareGbk(a, b);
    }
    // Where one text goes on with a Chinese character and the other with
    // anything else, the other comes first (the zh_CN collation of ICU puts
    // Chinese characters before letters).
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i < a.size() && i < b.size() && isHan(a[i]) != isHan(b[i]))
        return isHan(a[i]) ? 1 : -1;
    return collator().compare(a, b);
}

} // namespace velmora::formula
