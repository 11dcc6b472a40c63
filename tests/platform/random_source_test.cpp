/*
 * Checks that a seed fixes the sequence of draws and that int and float ranges keep to their
 * bounds. The seeds are constants, so a run gives the same result every time.
 */
#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace dv::test {
namespace {

std::vector<int> draws(RandomSource& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(r.range(0, 1000));
    return out;
}

TEST(RandomSource, TheSameSeedGivesTheSameDraws) {
    RandomSource a(42);
    RandomSource b(7);
    b.setSeed(42);
    EXPECT_EQ(draws(a, 20), draws(b, 20));
    RandomSource c(43);
    // Already 20 draws in, so it is seeded again to compare both sequences from their start.
    a.setSeed(42);
    EXPECT_NE(draws(a, 20), draws(c, 20));
    for (const std::int32_t seed : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        RandomSource r(seed);
        EXPECT_EQ(draws(r, 50).size(), 50u) << "every seed draws, zero and negative ones too";
    }
}

TEST(RandomSource, IntRangesLeaveOutTheirMaximum) {
    RandomSource r(1);
    std::set<int> seen;
    // With five possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 4), 5) << "an empty range gives its minimum";
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which overflows an int if computed as one.
        const int wide = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(wide, std::numeric_limits<int>::max());
    }
}

TEST(RandomSource, FloatRangesIncludeBothEnds) {
    RandomSource r(3);
    float lowest = 10;
    float highest = -10;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.range(1.1f, 1.4f);
        ASSERT_GE(v, 1.1f);
        ASSERT_LE(v, 1.4f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float unit = r.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // Each margin is about a thirtieth of the range, so 5000 draws should land in both.
    EXPECT_LT(lowest, 1.11f);
    EXPECT_GT(highest, 1.39f);
    EXPECT_FLOAT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace dv::test
