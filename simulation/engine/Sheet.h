#pragma once
// A worksheet (65,536 rows by 256 columns, kept sparsely): typed entries per
// cell and their computed values.
// Values are computed on demand and cached until the next edit; a cell that
// takes part in a circular reference evaluates to #REF!.
#include "Parser.h"
#include "Value.h"

#include <QStringList>
#include <map>
#include <set>

namespace velmora::formula {

class Sheet;

// What a sheet's formulas reach beyond it: the other sheets of its workbook
// by name, and the workbook's defined names.
class SheetLinks {
public:
    virtual ~SheetLinks() = default;
    virtual const Sheet *sheetNamed(const QString &name) const = 0;
    // The sheet and cells a defined name stands for; null when no such name.
    virtual const Sheet *definedName(const QString &name, CellRef *first, CellRef *last) const = 0;
};

class Sheet {
public:
    Sheet(int rows = kMaxRows, int columns = kMaxColumns);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    bool contains(CellRef ref) const;

    // Sets what was typed into a cell; an entry starting with '=' is a formula.
    // Returns false (and changes nothing) outside the grid.
    bool setInput(CellRef ref, const QString &input);
    QString input(CellRef ref) const;
    void clear();

    bool isFormula(CellRef ref) const;
    // Why the cell's formula could not be read; empty when it could.
    QString formulaError(CellRef ref) const;
    QStringList functionsUsed(CellRef ref) const;
    bool formulaRefersToCells(CellRef ref) const;

    // What the cell holds. A formula whose result is an empty cell gives 0;
    // an unreadable formula gives #NAME?.
    Value value(CellRef ref) const;

    // Cells holding an entry, in row-major order.
    std::vector<CellRef> usedCells() const;

    // Where references to other sheets and defined names are looked up;
    // without links they give #REF! and #NAME?.
    void setLinks(const SheetLinks *links) { m_links = links; }
    // Drops computed values, for when a sheet this one refers to changed.
    void forgetValues() const { m_cache.clear(); }

private:
    struct Cell {
        QString input;
        Value constant;
        NodePtr formula;
        QString formulaError;
        bool isFormula = false;
    };

    friend class Evaluator;

    const Cell *cell(CellRef ref) const;

    int m_rows;
    int m_columns;
    std::map<CellRef, Cell> m_cells;
    const SheetLinks *m_links = nullptr;
    mutable std::map<CellRef, Value> m_cache;
};

} // namespace velmora::formula
