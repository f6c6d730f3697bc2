#pragma once
// 数据→分列 and 导入外部数据's 文本导入向导 share this: how a line of text
// splits into fields (separators or fixed widths), and what each column's
// 列数据格式 makes of its field.
#include "Value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora::formula {

struct TextSplit {
    bool fixed = false;         // 固定宽度; otherwise 分隔符号
    QString separators = QStringLiteral("\t"); // any of \t ; , and space, plus 其他's character
    bool merge = false;         // 连续分隔符号视为单个处理
    QChar quote = u'"';         // 文本识别符号: '"', '\'' or none (null)
    std::vector<int> breaks;    // 固定宽度: the characters before each break, rising
    // Per column: general, text, skip, or a date order ymd, mdy, dmy, ydm, myd, dym;
    // columns past the list are general.
    QStringList formats;

    // Reads the step's words "type=delimited|fixed sep=tab,comma,semicolon,space
    // other=| merge=1 quote=\"|'|none breaks=3,8 formats=general,text,ymd,skip";
    // false with why for an unknown key or value.
    bool set(const QString &key, const QString &value, QString *error);
    // The same words, in that order, only what differs from the defaults.
    QStringList words() const;
};

// The fields of one line as the preview shows them (no column skipped).
QStringList splitLine(const QString &line, const TextSplit &split);

// What a field becomes in the cell for its column's format: general as typed
// (the sheet reads numbers and dates in it), text kept as text, a date read
// in the format's order and written yyyy-m-d (left as typed when it is none).
QString columnEntry(const QString &field, const QString &format);

// The text 分列 cuts from a cell: what its value shows in 常规.
QString cellText(const Value &value);

// The rows of entries the lines give, the skipped columns left out.
std::vector<QStringList> splitLines(const QStringList &lines, const TextSplit &split);

// Where 固定宽度 proposes breaks: after each run of spaces that stands in
// every line at the same place.
std::vector<int> proposedBreaks(const QStringList &lines);

} // namespace velmora::formula
