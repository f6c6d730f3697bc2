#include "GridAxis.h"

namespace velmora::formula {

void GridAxis::reset(int count, int defaultSize)
{
    m_count = count;
    m_default = defaultSize;
    m_sizes.clear();
}

void GridAxis::setSize(int index, int size)
{
    if (index < 0 || index >= m_count)
        return;
    if (size == m_default)
        m_sizes.erase(index);
    else
        m_sizes[index] = size < 0 ? 0 : size;
}

int GridAxis::size(int index) const
{
    if (index < 0 || index >= m_count)
        return 0;
    const auto it = m_sizes.find(index);
    return it == m_sizes.end() ? m_default : it->second;
}

int GridAxis::position(int index) const
{
    if (index <= 0)
        return 0;
    if (index > m_count)
        index = m_count;
    int pos = index * m_default;
    for (auto it = m_sizes.begin(); it != m_sizes.end() && it->first < index; ++it)
        pos += it->second - m_default;
    return pos;
}

int GridAxis::indexAt(int pos) const
{
    if (pos < 0)
        return -1;
    int start = 0;
    int index = 0;
    for (const auto &[at, size] : m_sizes) {
        const int run = (at - index) * m_default;
        if (pos < start + run)
            return index + (pos - start) / m_default;
        start += run;
        if (pos < start + size)
            return at;
        start += size;
        index = at + 1;
    }
    if (m_default <= 0)
        return m_count;
    const int found = index + (pos - start) / m_default;
    return found < m_count ? found : m_count;
}

int GridAxis::shown(int index, int step) const
{
    while (index >= 0 && index < m_count && size(index) == 0)
        index += step;
    return index < 0 ? -1 : index >= m_count ? m_count : index;
}

} // namespace velmora::formula
