/*
 * Adds frame times in seconds to FrameStats and compares its one-line summary in milliseconds,
 * with no frames, one, two and a hundred.
 */
#include "frontend/window/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace dv::test {
namespace {

TEST(FrameStats, SummarisesByTheNearestRank) {
    struct Case {
        std::vector<double> seconds;
        const char* summary;
    };
    std::vector<double> hundred;
    // Runs from 100 ms down to 1 ms, so a summary that forgot to sort would be wrong.
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i / 1000.0);
    for (const Case& c : {
             // Of two frames, p50 is rank 0.5 * 2 = 1, the faster one, and p99 is rank 1.98
             // rounded up to 2.
             Case{{}, "stats: drawn frames 0"},
             Case{{0.004},
                  "stats: drawn frames 1, frame time p50 4.00 ms, p99 4.00 ms, max 4.00 ms"},
             Case{{0.003, 0.001},
                  "stats: drawn frames 2, frame time p50 1.00 ms, p99 3.00 ms, max 3.00 ms"},
             // Added in any order; p99 of a hundred frames is the second slowest.
             Case{hundred,
                  "stats: drawn frames 100, frame time p50 50.00 ms, p99 99.00 ms, max 100.00 ms"},
         }) {
        FrameStats stats;
        for (double s : c.seconds)
            stats.add(s);
        EXPECT_EQ(stats.summary(), c.summary);
    }
}

}  // namespace
}  // namespace dv::test
