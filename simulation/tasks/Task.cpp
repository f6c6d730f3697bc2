#include "Task.h"

#include "Functions.h"

#include "NumberFormat.h"
#include "Steps.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <cmath>

namespace velmora::formula {

namespace {

// An expected value written so that parseConstant reads it back unchanged.
QString valueToText(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Empty:
        return QString();
    case Value::Kind::Number:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Value::Kind::Boolean:
    case Value::Kind::Error:
        return value.display();
    case Value::Kind::Text: {
        const QString text = value.textValue();
        if (parseConstant(text) == value)
            return text;
        return QLatin1Char('\'') + text;
    }
    }
    return QString();
}

// The fact keys a workbook writes (Workbook::facts).
bool isFileFactKey(const QString &rest);

bool isFactKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(sheets"
        "|sheet \\d+ (name|tab|hidden)"
        "|(cell|format|comment) \\d+![A-Z]+\\d+"
        "|(link|commentshow|commentformat) \\d+![A-Z]+\\d+"
        "|object \\d+ \\d+|background \\d+"
        "|orgbox \\d+ \\d+ \\d+"
        "|view comments"
        "|row \\d+ \\d+ (height|hidden)"
        "|outline \\d+ (\\d+:\\d+|[A-Z]+:[A-Z]+|settings)"
        "|col \\d+ [A-Z]+ (width|hidden)"
        "|(merge|condition|validation) \\d+![A-Z]+\\d+(:[A-Z]+\\d+)?"
        "|filter \\d+ (range|[A-Z]+)"
        "|chart \\d+ \\d+( [a-z]+| fmt [a-z0-9]+)?"
        "|advfilter \\d+"
        "|page \\d+ (orientation|scale|paper|margins|header|footer|printarea|titlerows|breaks)"
        "|page \\d+ (fit|quality|firstpage|hfmargins|center|header-left|header-right|footer-left|footer-right"
        "|titlecols|gridlines|mono|draft|headings|comments|errors|order|colbreaks)"
        "|print \\d+"
        "|view \\d+ (freeze|zoom|selection)"
        "|view bar .+"
        "|view \\d+ split|view (taskpane|fullscreen|group|watches|evaluated)|style .+|sheet \\d+ stdwidth"
        "|view (windows|hiddenwindows|arrange|compare)|book shared"
        "|name [^ ]+"
        "|protect (\\d+|book)"
        "|editrange \\d+ .+"
        "|option [a-z]+"
        "|view (arrows|circles|ignored) \\d+|calculate"
        "|property (标题|主题|作者|经理|单位|类别|关键词|备注)"
        "|pivot \\d+ \\d+|macro [^ ]+)$"));
    if (key.startsWith(QLatin1String("file ")))
        return isFileFactKey(key.mid(5));
    return pattern.match(key).hasMatch();
}

// "D:\成绩\期末.xls", then nothing, "text" or one of the saved book's facts.
bool isFileFactKey(const QString &rest)
{
    if (FileStore::normalise(rest))
        return true;
    for (qsizetype space = rest.indexOf(u' '); space > 0; space = rest.indexOf(u' ', space + 1)) {
        const QString fact = rest.mid(space + 1);
        if (FileStore::normalise(rest.left(space))
            && (fact == QLatin1String("text") || (!fact.startsWith(QLatin1String("file ")) && isFactKey(fact))))
            return true;
    }
    return false;
}

// The number format code in a format fact's text ("numfmt=#,##0;[红色]-#,##0;size=14"):
// up to the next key. A code's section never starts with a key and "=", as
// the keys' letters would need quotes in a code.
std::optional<QString> numberFormatOfFact(const QString &text)
{
    qsizetype at = text.startsWith(QLatin1String("numfmt=")) ? 0 : text.indexOf(QLatin1String(";numfmt="));
    if (at < 0)
        return std::nullopt;
    at += text[at] == u';' ? 8 : 7;
    static const QRegularExpression nextKey(QStringLiteral(";(?=[a-z-]*[bcfgijklnopqrtuvwxz][a-z-]*=)"));
    const QRegularExpressionMatch m = nextKey.match(text, at);
    return text.mid(at, m.hasMatch() ? m.capturedStart() - at : -1);
}

// A number format that cannot be used, said as the line's error; empty when fine.
QString codeError(const QString &code)
{
    QString why;
    if (isValidNumberFormat(code, &why))
        return QString();
    return QStringLiteral("数字格式“%1”有误：%2").arg(code, why);
}

QString lineError(int line, const QString &what)
{
    return QStringLiteral("第%1行：%2").arg(line).arg(what);
}

} // namespace

std::optional<Task> parseTask(const QString &text, QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<Task> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    Task task;
    bool haveTarget = false;
    bool haveExpect = false;
    enum class Section { None, Task, Cells, Start, Expect, Solution } section = Section::None;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        const QString trimmed = line.trimmed();
        const int number = i + 1;
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (trimmed.compare(QLatin1String("[task]"), Qt::CaseInsensitive) == 0)
                section = Section::Task;
            else if (trimmed.compare(QLatin1String("[cells]"), Qt::CaseInsensitive) == 0)
                section = Section::Cells;
            else if (trimmed.compare(QLatin1String("[start]"), Qt::CaseInsensitive) == 0)
                section = Section::Start;
            else if (trimmed.compare(QLatin1String("[expect]"), Qt::CaseInsensitive) == 0)
                section = Section::Expect;
            else if (trimmed.compare(QLatin1String("[solution]"), Qt::CaseInsensitive) == 0)
                section = Section::Solution;
            else
                return fail(lineError(number, QStringLiteral("未知的小节 %1").arg(trimmed)));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return fail(lineError(number, QStringLiteral("缺少“=”")));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);

        if (section == Section::Cells) {
            const auto ref = parseCellRef(key);
            if (!ref)
                return fail(lineError(number, QStringLiteral("单元格名称“%1”有误").arg(key)));
            task.cells.emplace_back(*ref, value);
            continue;
        }
        if (section == Section::Start || section == Section::Solution) {
            if (key.compare(QLatin1String("step"), Qt::CaseInsensitive) != 0)
                return fail(lineError(number, QStringLiteral("这一节只能有 step=…，不能有“%1”").arg(key)));
            const QStringList words = splitStep(value);
            if (words.isEmpty())
                return fail(lineError(number, QStringLiteral("空的操作")));
            if (!steps::findStep(words[0]))
                return fail(lineError(number, QStringLiteral("未知的操作“%1”").arg(words[0])));
            for (const QString &word : words) {
                if (words[0] == QLatin1String("format") && word.startsWith(QLatin1String("numfmt="))) {
                    const QString why = codeError(word.mid(7));
                    if (!why.isEmpty())
                        return fail(lineError(number, why));
                }
            }
            (section == Section::Start ? task.start : task.solution) << value.trimmed();
            if (section == Section::Start)
                task.startLines.push_back(number);
            continue;
        }
        if (section == Section::Expect) {
            if (!isFactKey(key))
                return fail(lineError(number, QStringLiteral("未知的期望项目“%1”").arg(key)));
            if (key.startsWith(QLatin1String("format "))) {
                if (const auto code = numberFormatOfFact(value)) {
                    const QString why = codeError(*code);
                    if (!why.isEmpty())
                        return fail(lineError(number, why));
                }
            }
            task.expect.insert(key, value);
            continue;
        }
        if (section != Section::Task)
            return fail(lineError(number, QStringLiteral("内容不在任何小节中")));

        const QString k = key.toLower();
        if (k == QLatin1String("text")) {
            task.text = value.trimmed();
        } else if (k == QLatin1String("target")) {
            const auto ref = parseCellRef(value.trimmed());
            if (!ref)
                return fail(lineError(number, QStringLiteral("目标单元格“%1”有误").arg(value.trimmed())));
            task.target = *ref;
            haveTarget = true;
        } else if (k == QLatin1String("expect")) {
            task.expected = parseConstant(value);
            haveExpect = true;
        } else if (k == QLatin1String("tolerance")) {
            const auto t = parseNumber(value);
            if (!t || *t < 0)
                return fail(lineError(number, QStringLiteral("允许误差“%1”有误").arg(value.trimmed())));
            task.tolerance = *t;
        } else if (k == QLatin1String("function")) {
            task.function = value.trimmed().toUpper();
        } else if (k == QLatin1String("formula")) {
            const QString v = value.trimmed();
            task.formulaRequired = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (k == QLatin1String("answer")) {
            task.answer = value;
        } else if (k == QLatin1String("kind")) {
            task.kind = value.trimmed();
        } else {
            return fail(lineError(number, QStringLiteral("未知的项目“%1”").arg(key)));
        }
    }
    if (task.isOperation()) {
        if (haveTarget || haveExpect)
            return fail(QStringLiteral("操作题不能同时有目标单元格（target/expect）"));
        return task;
    }
    if (!task.start.isEmpty() || !task.solution.isEmpty())
        return fail(QStringLiteral("有[start]或[solution]却没有[expect]：不知道怎样才算答对"));
    if (!haveTarget)
        return fail(QStringLiteral("缺少目标单元格（target）"));
    if (!haveExpect)
        return fail(QStringLiteral("缺少正确结果（expect）"));
    return task;
}

std::optional<Task> loadTaskFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取题目文件 %1：%2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Task files are small; anything huge is not one.
    const QByteArray bytes = file.read(1 << 20);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("题目文件 %1 不是UTF-8文本").arg(path);
        return std::nullopt;
    }
    QString why;
    auto task = parseTask(text, &why);
    if (!task && error)
        *error = QStringLiteral("题目文件 %1 有误：%2").arg(path, why);
    return task;
}

QString taskToText(const Task &task)
{
    auto clean = [](QString s) { return s.replace(u'\n', u' ').remove(u'\r'); };
    QString out;
    out += QStringLiteral("[task]\n");
    out += QStringLiteral("text=%1\n").arg(clean(task.text));
    if (task.isOperation()) {
        if (!task.kind.isEmpty())
            out += QStringLiteral("kind=%1\n").arg(clean(task.kind));
        if (!task.answer.isEmpty())
            out += QStringLiteral("answer=%1\n").arg(clean(task.answer));
        out += QStringLiteral("[cells]\n");
        for (const auto &[ref, input] : task.cells)
            out += QStringLiteral("%1=%2\n").arg(cellName(ref), clean(input));
        if (!task.start.isEmpty()) {
            out += QStringLiteral("[start]\n");
            for (const QString &step : task.start)
                out += QStringLiteral("step=%1\n").arg(clean(step));
        }
        out += QStringLiteral("[expect]\n");
        for (auto it = task.expect.begin(); it != task.expect.end(); ++it)
            out += QStringLiteral("%1=%2\n").arg(it.key(), clean(it.value()));
        out += QStringLiteral("[solution]\n");
        for (const QString &step : task.solution)
            out += QStringLiteral("step=%1\n").arg(clean(step));
        return out;
    }
    out += QStringLiteral("target=%1\n").arg(cellName(task.target));
    out += QStringLiteral("expect=%1\n").arg(clean(valueToText(task.expected)));
    out += QStringLiteral("tolerance=%1\n").arg(QString::number(task.tolerance, 'g', QLocale::FloatingPointShortest));
    if (!task.function.isEmpty())
        out += QStringLiteral("function=%1\n").arg(task.function);
    if (task.formulaRequired)
        out += QStringLiteral("formula=1\n");
    if (!task.answer.isEmpty())
        out += QStringLiteral("answer=%1\n").arg(clean(task.answer));
    out += QStringLiteral("[cells]\n");
    for (const auto &[ref, input] : task.cells)
        out += QStringLiteral("%1=%2\n").arg(cellName(ref), clean(input));
    return out;
}

void fillSheet(const Task &task, Sheet &sheet)
{
    for (const auto &[ref, input] : task.cells)
        sheet.setInput(ref, input);
}

namespace {

bool answerIsVolatile(const Task &task)
{
    if (!task.answer.startsWith(u'='))
        return false;
    const QStringList used = functionsIn(parseFormula(task.answer.mid(1)).root);
    return std::any_of(used.begin(), used.end(), [](const QString &name) {
        const FunctionInfo *f = findFunctionInfo(name);
        return f && f->isVolatile;
    });
}

} // namespace

bool isAnswered(const Task &task, const Sheet &sheet)
{
    const CellRef target = task.target;
    if (!task.function.isEmpty()) {
        if (!sheet.isFormula(target) || !sheet.functionsUsed(target).contains(task.function))
            return false;
    }
    if (task.formulaRequired && !sheet.formulaRefersToCells(target))
        return false;
    const Value got = sheet.value(target);
    Value want = task.expected;
    if (answerIsVolatile(task)) {
        // TODAY or NOW: the model answer worked out on the day it is checked.
        Sheet model = sheet;
        model.setInput(target, task.answer);
        want = model.value(target);
    }
    if (want.isNumber()) {
        return got.isNumber() && std::abs(got.toDouble() - want.toDouble()) <= task.tolerance;
    }
    return got == want;
}

std::optional<Workbook> startingBook(const Task &task, QString *error)
{
    Workbook book;
    fillSheet(task, book.sheet(0).cells);
    for (int i = 0; i < task.start.size(); ++i) {
        QString why;
        if (!book.run(task.start[i], &why)) {
            if (error) {
                *error = QStringLiteral("起始操作“%1”无法执行：%2").arg(task.start[i], why);
                if (i < int(task.startLines.size()))
                    *error = lineError(task.startLines[size_t(i)], *error);
            }
            return std::nullopt;
        }
    }
    return book;
}

bool isAnswered(const Task &task, const Workbook &book, const QMap<QString, QString> &start, QString *why)
{
    if (!task.isOperation())
        return book.sheetCount() > 0 && isAnswered(task, book.sheet(0).cells);
    return matchesExpected(book, start, task.expect, why);
}

} // namespace velmora::formula
