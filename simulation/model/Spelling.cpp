#include "Spelling.h"
#include "Workbook.h"

#include <QRegularExpression>
#include <algorithm>

namespace velmora::formula {

namespace {

// Our own short list of the English words office tables hold, in lower case.
const std::set<QString> &wordList()
{
    static const std::set<QString> words = [] {
        static const char *const list[] = {
        "a", "about", "above", "account", "accounts", "add", "added", "address", "after", "again", "age", "all",
        "also", "amount", "an", "and", "annual", "any", "apple", "april", "are", "area", "art", "as", "at", "august",
        "average", "back", "balance", "banana", "bank", "be", "because", "been", "before", "beijing", "below",
        "best", "between", "bill", "bonus", "book", "books", "both", "bread", "budget", "business", "but", "buy",
        "by", "calculate", "can", "cash", "category", "chair", "chart", "check", "chemistry", "china", "chinese",
        "city", "class", "client", "code", "coffee", "column", "company", "computer", "cost", "costs", "count",
        "customer", "customers", "daily", "data", "date", "day", "days", "december", "department", "design", "desk",
        "dollar", "down", "each", "east", "employee", "employees", "end", "english", "enter", "every", "exam",
        "expense", "expenses", "february", "file", "final", "first", "for", "form", "friday", "from", "fund",
        "geography", "goods", "grade", "group", "has", "have", "he", "her", "here", "high", "his", "history", "home",
        "hour", "hours", "how", "if", "in", "income", "index", "into", "is", "it", "item", "items", "january", "job",
        "july", "june", "just", "keyboard", "last", "less", "list", "loan", "low", "manager", "march", "market",
        "math", "maximum", "may", "meeting", "member", "method", "middle", "milk", "minimum", "monday", "month",
        "monthly", "months", "more", "most", "mouse", "music", "name", "net", "new", "next", "no", "north", "not",
        "note", "november", "number", "october", "of", "office", "on", "one", "only", "or", "orange", "order",
        "orders", "other", "our", "out", "over", "paid", "paper", "part", "pay", "payment", "pen", "pencil", "per",
        "percent", "period", "person", "phone", "physics", "plan", "price", "prices", "printer", "product",
        "products", "profit", "project", "quantity", "quarter", "rate", "rates", "record", "report", "result",
        "return", "revenue", "rice", "room", "salary", "sale", "sales", "saturday", "school", "science", "score",
        "scores", "second", "section", "september", "service", "shanghai", "sheet", "ship", "shop", "should",
        "since", "size", "so", "sold", "south", "sport", "sports", "staff", "start", "state", "status", "stock",
        "store", "student", "students", "subject", "subtotal", "sum", "summary", "sunday", "supply", "table", "tax",
        "tea", "teacher", "team", "test", "than", "that", "the", "their", "them", "then", "there", "these", "they",
        "this", "thursday", "time", "title", "to", "total", "totals", "trade", "travel", "tuesday", "type", "under",
        "unit", "units", "up", "use", "user", "value", "values", "very", "water", "wednesday", "week", "weekly",
        "west", "what", "when", "where", "which", "who", "will", "with", "word", "work", "year", "yearly", "years",
        "yes", "you", "your",
        };
        std::set<QString> out;
        for (const char *w : list)
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return words;
}

const QRegularExpression &wordPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[A-Za-z0-9]+(?:'[A-Za-z]+)?"));
    return pattern;
}

int distance(const QString &a, const QString &b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[size_t(j)];
            row[size_t(j)] = std::min({up + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row.back();
}

} // namespace

bool spelledRight(const QString &word, const std::set<QString> &known)
{
    QString lower = word.toLower();
    if (lower.endsWith(QLatin1String("'s")))
        lower.chop(2);
    return wordList().count(lower) || known.count(lower);
}

std::vector<Misspelling> misspellings(const Worksheet &ws, const std::set<QString> &known)
{
    std::vector<Misspelling> out;
    for (const CellRef &ref : ws.cells.usedCells()) {
        if (ws.cells.isFormula(ref) || !ws.cells.value(ref).isText())
            continue;
        const QString entry = ws.cells.input(ref);
        auto it = wordPattern().globalMatch(entry);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString word = m.captured();
            const bool digits = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
            if (digits || word == word.toUpper() || spelledRight(word, known))
                continue;
            out.push_back({ref, m.capturedStart(), word});
        }
    }
    return out;
}

QStringList spellingSuggestions(const QString &word)
{
    const QString lower = word.toLower();
    std::vector<std::pair<int, QString>> near;
    for (const QString &candidate : wordList()) {
        const int d = distance(lower, candidate);
        if (d <= 2)
            near.emplace_back(d, candidate);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &[d, candidate] : near) {
        if (out.size() == 5)
            break;
        QString shown = candidate;
        if (!word.isEmpty() && word[0].isUpper())
            shown[0] = shown[0].toUpper();
        out << shown;
    }
    return out;
}

QString replaceWord(const QString &entry, const QString &word, const QString &by)
{
    QString out;
    qsizetype last = 0;
    auto it = wordPattern().globalMatch(entry);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured().compare(word, Qt::CaseInsensitive) != 0)
            continue;
        out += entry.mid(last, m.capturedStart() - last) + by;
        last = m.capturedEnd();
    }
    return out + entry.mid(last);
}

} // namespace velmora::formula
