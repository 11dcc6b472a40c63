#include "frontend/window/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace dv {

std::string FrameStats::summary() const {
    if (times_.empty())
        return "stats: drawn frames 0";
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // The nearest rank: the smallest time that at least `percent` % of the frames do not exceed.
    const auto percentile = [&](std::size_t percent) {
        const std::size_t rank = std::max<std::size_t>(1, (sorted.size() * percent + 99) / 100);
        return sorted[rank - 1] * 1000.0;
    };
    char line[160];
    std::snprintf(line, sizeof line,
                  "stats: drawn frames %zu, frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms",
                  sorted.size(), percentile(50), percentile(99), sorted.back() * 1000.0);
    return line;
}

}  // namespace dv
