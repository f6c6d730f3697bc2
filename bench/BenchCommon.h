#pragma once
// Small helpers the benchmark programs share.
#include <algorithm>
#include <chrono>
#include <vector>

#include <QtGlobal>

namespace bench {

// Wall-clock microseconds since the epoch: comparable with the marks that
// other processes (question programs, the shell) print.
inline qint64 nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The median, which a machine shared with other work needs more than a mean.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
