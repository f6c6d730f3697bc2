#pragma once
// 公式求值: a cell's formula worked out one part at a time, as the dialog
// shows it. The parts go innermost and leftmost first: a cell reference,
// then an operation or function whose operands are all values. Each part's
// value comes from the engine working out that part as written (with its
// references), so the last value is always the one the cell shows.
// 步入 opens the formula of the cell a reference names; 步出 returns its value.
#include "Parser.h"

#include <QString>
#include <map>
#include <vector>

namespace velmora::formula {

class Workbook;

class FormulaEvaluation {
public:
    FormulaEvaluation(const Workbook &book, int sheet, CellRef cell);

    // The cell holds a formula the parser reads.
    bool valid() const { return m_root != nullptr; }
    // The 引用 box: "Sheet1!$D$2".
    QString reference() const;
    // The formula as worked out so far ("=12+C2"); the part 求值 works out
    // next is at [markStart, markStart + markLength) (underlined).
    QString text() const;
    int markStart() const { text(); return m_markStart; }
    int markLength() const { text(); return m_markLength; }
    bool finished() const;
    // 求值: the marked part becomes its value.
    void evaluate();
    // The marked part is a reference to one cell (步入 may open it).
    bool nextIsCell(int *sheet, CellRef *cell) const;
    // The value the cell shows, as 求值 writes values ("abc" quoted).
    QString result() const;

    static QString literal(const Value &value);

private:
    const Node *nextPart() const;
    void render(const Node *node, QString &out, int parentPrecedence, bool right) const;
    QString written(const Node *node) const; // the part as a formula of its own, references kept
    Value valueOf(const Node *node) const;

    const Workbook *m_book;
    int m_sheet;
    CellRef m_cell;
    NodePtr m_root;
    std::vector<const Node *> m_parts; // in the order they are worked out
    std::map<const Node *, QString> m_done;
    mutable int m_markStart = 0;
    mutable int m_markLength = 0;
};

// The dialog's stack: the formula evaluated and the cells stepped into.
class EvaluationStack {
public:
    EvaluationStack(const Workbook &book, int sheet, CellRef cell);
    const std::vector<FormulaEvaluation> &levels() const { return m_levels; }
    FormulaEvaluation &current() { return m_levels.back(); }
    const FormulaEvaluation &current() const { return m_levels.back(); }
    void evaluate(); // 求值 (at the end: 重新启动 from the start)
    bool canStepIn() const;
    void stepIn();
    bool canStepOut() const { return m_levels.size() > 1; }
    void stepOut();
    // The first formula worked out to its value.
    bool finished() const { return m_levels.size() == 1 && m_levels.front().finished(); }

private:
    const Workbook *m_book;
    int m_sheet;
    CellRef m_cell;
    std::vector<FormulaEvaluation> m_levels;
};

} // namespace velmora::formula
