#pragma once
// A worksheet (65,536 rows by 256 columns, kept sparsely): typed entries per
// cell and their computed values.
// Values are computed on demand and cached until the next edit, the cells a
// formula needs first, so that chains as long as the sheet take no deep
// recursion; a cell that takes part in a circular reference evaluates to #REF!.
#include "Parser.h"
#include "Value.h"

#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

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
    // Whether a row of `sheet` is hidden: by a filter, or otherwise (by hand, by the outline).
    enum class RowHidden { No, ByFilter, Otherwise };
    virtual RowHidden rowHidden(const Sheet *sheet, int row) const
    {
        Q_UNUSED(sheet);
        Q_UNUSED(row);
        return RowHidden::No;
    }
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
    // The cells a cell's formula reads, each reference once in the order
    // written: the sheet they are on (null when it does not exist) and the
    // block's corners; a defined name as the cells it stands for.
    struct Reference {
        const Sheet *sheet = nullptr;
        CellRef first;
        CellRef last;
        bool operator==(const Reference &) const = default;
    };
    std::vector<Reference> references(CellRef ref) const;

    // What the cell holds. A formula whose result is an empty cell gives 0;
    // an unreadable formula gives #NAME?.
    Value value(CellRef ref) const;

    // Cells holding an entry, in row-major order.
    std::vector<CellRef> usedCells() const;
    // Those of them inside the block first..last (corners top-left, bottom-right).
    std::vector<CellRef> usedCellsIn(CellRef first, CellRef last) const;

    // Where references to other sheets and defined names are looked up;
    // without links they give #REF! and #NAME?.
    void setLinks(const SheetLinks *links) { m_links = links; }
    const SheetLinks *links() const { return m_links; }
    // Drops computed values, for when a sheet this one refers to changed.
    void forgetValues() const { m_cache.forget(); }

    // 手动重算: holding, the sheet's formulas show the values they had when
    // last calculated. hold() keeps every formula's value as it is now (a
    // formula entered or changed since is computed once, from what the
    // others show); calculate() drops what was held (F9). An entry changed
    // while holding leaves the sheet stale until it is calculated.
    void setHolding(bool on);
    bool holding() const { return m_holding; }
    void hold();
    void calculate();
    bool stale() const { return m_stale; }
    // A sheet read by a stale one's formulas may be stale too: the book marks them all.
    void markStale() { m_stale = m_holding; }

private:
    struct Cell {
        QString input;
        Value constant;
        NodePtr formula;
        QString formulaError;
        bool isFormula = false;
    };

    // Cells in blocks of rows, shared by copies of the sheet until one of them
    // changes a block: the copies the workbook keeps for undo cost a pointer
    // per block, not a copy of every cell.
    static constexpr int kBlockRows = 32;
    using Block = std::map<CellRef, Cell>;

    struct CellHash {
        size_t operator()(CellRef ref) const { return std::hash<int>()(ref.row * kMaxColumns + ref.column); }
    };
    // Computed values; a copy of the sheet starts without them.
    struct ValueCache {
        std::unordered_map<CellRef, Value, CellHash> values;
        ValueCache() = default;
        ValueCache(const ValueCache &) {}
        ValueCache &operator=(const ValueCache &) { forget(); return *this; }
        void forget()
        {
            if (!values.empty())
                values = {};
        }
    };

    friend class Evaluator;
    friend class Arguments;

    // A formula's value as last calculated, kept with the entry it was
    // computed for: a cell whose entry changed (typed, moved, rewritten)
    // is computed afresh.
    struct Held {
        QString input;
        Value value;
    };
    using HeldValues = std::map<CellRef, Held>;
    const Value *heldValue(CellRef ref, const Cell *cell) const;

    const Cell *cell(CellRef ref) const;
    // The block of `row`, made this sheet's own (and made, when there is none).
    Block &ownBlock(int row);

    int m_rows;
    int m_columns;
    std::vector<std::shared_ptr<Block>> m_blocks; // by row / kBlockRows; null when empty
    const SheetLinks *m_links = nullptr;
    mutable ValueCache m_cache;
    // Shared by copies (the undo snapshots) until one of them holds anew.
    std::shared_ptr<const HeldValues> m_held;
    bool m_holding = false;
    bool m_stale = false;
};

} // namespace velmora::formula
