#pragma once

#include <string>
#include <vector>

namespace dv {

/// The times of a run's drawn frames, for --stats: each the time from the start of one frame's
/// work to the start of the next, less any wait the game adds to keep its pace.
class FrameStats {
public:
    /// Adds one frame that took `seconds`.
    void add(double seconds) { times_.push_back(seconds); }

    /// "stats: drawn frames N, frame time p50 A ms, p99 B ms, max C ms", the percentiles by the
    /// nearest rank; "stats: drawn frames 0" for a run without one.
    [[nodiscard]] std::string summary() const;

private:
    std::vector<double> times_;
};

}  // namespace dv
