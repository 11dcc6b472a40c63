/*
 * Compares FlagArray with a plain std::vector<bool> at several lengths, then checks sharing and
 * moving. A change made through one sharing array, be it a single flag, growth or a whole new
 * content, is read back through its partner.
 */
#include "progress/flag_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace dv::test {
namespace {

// Lengths on both sides of what an array keeps in place, and growth across it.
TEST(FlagArray, KeepsEveryFlagAtAnyLengthAndWhenItGrows) {
    for (const std::size_t length : {0u, 1u, 32u, 33u, 300u}) {
        SCOPED_TRACE(length);
        FlagArray flags(length);
        std::vector<bool> expected(length);
        // Sets every third flag; length 0 skips the loop, leaving just the out-of-range checks
        // below.
        for (std::size_t i = 0; i < length; i += 3) {
            EXPECT_TRUE(flags.set(i));
            expected[i] = true;
        }
        EXPECT_FALSE(flags.set(length));
        EXPECT_FALSE(flags[length]);
        EXPECT_EQ(flags.values(), expected);

        flags.growTo(length + 40);
        expected.resize(length + 40);
        EXPECT_EQ(flags.values(), expected);
        // Growing to a smaller length keeps the size: 300 grown to 340 stays 340.
        flags.growTo(1);
        EXPECT_EQ(flags.size(), length + 40);
        EXPECT_TRUE(flags == FlagArray(expected));
    }
}

TEST(FlagArray, SharedFlagsAreOneArrayThroughEveryChange) {
    FlagArray cloud(std::vector<bool>{false, true});
    FlagArray local(5);
    local.share(cloud);
    ASSERT_TRUE(local.shares(cloud));
    EXPECT_EQ(local.values(), (std::vector<bool>{false, true}));

    cloud.set(0);
    EXPECT_TRUE(local[0]);
    local.growTo(40);
    local.set(39);
    EXPECT_TRUE(cloud[39]);
    const std::vector<std::uint8_t> bytes = {0, 0, 1};
    cloud.assign(bytes);
    EXPECT_EQ(local.values(), (std::vector<bool>{false, false, true}));

    // A third array joining keeps the other two together; a new array leaves the group.
    FlagArray third;
    third.share(local);
    third.set(1);
    EXPECT_TRUE(cloud[1]);
    // Assignment takes local alone out of the group, so the remaining two still share.
    local = FlagArray(2);
    EXPECT_FALSE(local.shares(cloud));
    EXPECT_TRUE(third.shares(cloud));
}

TEST(FlagArray, AMovedFromArrayHasNoFlags) {
    FlagArray flags(300);
    flags.set(299);
    const FlagArray moved(std::move(flags));
    EXPECT_TRUE(moved[299]);
    // Reading the source after the move is intended: it must be empty and refuse writes.
    EXPECT_EQ(flags.size(), 0u);
    EXPECT_FALSE(flags.set(0));
}

}  // namespace
}  // namespace dv::test
