#pragma once
// The rows or the columns of a sheet as pixels: a default size and the few
// that differ (0 for hidden ones), so 65,536 rows cost only what is set.
#include <map>

namespace velmora::formula {

class GridAxis {
public:
    GridAxis(int count = 0, int defaultSize = 0) { reset(count, defaultSize); }
    void reset(int count, int defaultSize);
    // 0 hides the row or column.
    void setSize(int index, int size);

    int count() const { return m_count; }
    int defaultSize() const { return m_default; }
    int size(int index) const;
    // Where `index` starts, from the start of the first; position(count()) is the whole length.
    int position(int index) const;
    // The row or column at `pos` pixels from the start (skipping hidden
    // ones); count() past the end, -1 before the start.
    int indexAt(int pos) const;
    // The next shown one from `index` in `step` (+1 or -1) direction,
    // `index` itself when it is shown; -1 or count() when none is.
    int shown(int index, int step) const;

private:
    int m_count = 0;
    int m_default = 0;
    std::map<int, int> m_sizes; // only those that differ from the default
};

} // namespace velmora::formula
