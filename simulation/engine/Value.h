#pragma once
// Cell values and cell addresses of the sample question program's sheet,
// with the conversions a spreadsheet applies between numbers and text.
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

namespace velmora::formula {

// The worksheet limits of the imitated spreadsheet: columns A..IV, rows 1..65536.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

struct CellRef {
    int row = 0;    // 0-based
    int column = 0; // 0-based
    auto operator<=>(const CellRef &) const = default;
};

QString columnName(int column);
QString cellName(CellRef ref);
// "B7", "$B$7", "b7" (dollar signs ignored); nullopt outside the sheet limits.
std::optional<CellRef> parseCellRef(QStringView text);

enum class ErrorCode { Null, Div0, Value, Ref, Name, Num, NA };
QString errorText(ErrorCode code);
// "#DIV/0!", "#value!" ...; nullopt when the text is no error value.
std::optional<ErrorCode> parseErrorText(QStringView text);

class Value {
public:
    enum class Kind { Empty, Number, Text, Boolean, Error };

    Value() = default;
    // A NaN or infinite result becomes #NUM!.
    static Value number(double v);
    static Value text(const QString &t);
    static Value boolean(bool b);
    static Value error(ErrorCode code);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isBoolean() const { return m_kind == Kind::Boolean; }
    bool isError() const { return m_kind == Kind::Error; }

    double toDouble() const { return m_number; } // Number, or 0/1 for Boolean
    QString textValue() const { return m_text; }
    bool boolValue() const { return m_number != 0; }
    ErrorCode errorCode() const { return m_error; }

    // What the cell shows: general number format, TRUE/FALSE, the error value.
    QString display() const;
    // Exact equality of kind and content (text compared case-sensitively).
    bool operator==(const Value &other) const;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    QString m_text;
    ErrorCode m_error = ErrorCode::Value;
};

// General number format with at most `significant` digits ("1250", "0.3", "1.5E+20").
QString formatNumber(double v, int significant = 15);
// A number as a spreadsheet reads typed text: "12", "-1.5", ".5", "1e3", "50%".
std::optional<double> parseNumber(QStringView text);
// What a typed entry that is not a formula holds: empty, number (also as
// readTypedNumber reads "1,234", "¥12.5", "2006-1-5", "13:30"), TRUE/FALSE,
// an error value, or text; a leading apostrophe keeps the rest as text.
Value parseConstant(const QString &input);

} // namespace velmora::formula
