/*
 * Feeds argument lists to parseOptions and checks the Options it returns or the message it leaves.
 * The local parse helper stands in for main by adding the program name. A good list gives a filled
 * value, while a bad one gives an empty optional and an error text that is compared in full.
 */
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace dv::test {
namespace {

// The list is taken by value, so adding the program name at index 0 changes just this copy. The
// array has no null pointer at its end as main's argv does, so parseOptions has to go by the
// count.
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "dirivodiv");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, ReadsEveryOption) {
    std::string error;
    const auto o = parse({"--headless", "--content", "c", "--data-dir", "d", "--script", "s",
                          "--frames", "120", "--dt", "0.02", "--dump-state", "out.json",
                          "--games-service", "g", "--games-faults", "open=timeout", "--stats"},
                         error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_FALSE(o->help);
    EXPECT_EQ(o->contentDir, "c");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->scriptFile, "s");
    EXPECT_EQ(o->frames, 120);
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
    EXPECT_EQ(o->dumpStateFile, "out.json");
    EXPECT_EQ(o->gamesServiceDir, "g");
    EXPECT_EQ(o->gamesFaults, "open=timeout");
    EXPECT_TRUE(o->stats);

    // No arguments at all is a valid command line, and it shows the defaults.
    const auto plain = parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->headless);
    EXPECT_FALSE(plain->frames);
    EXPECT_FALSE(plain->stats);
    EXPECT_FLOAT_EQ(plain->dt, 1.0f / 60.0f);
    for (const char* help : {"--help", "-h"})
        EXPECT_TRUE(parse({help}, error)->help) << help;
}

TEST(Options, BadOptionsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    for (const Case& c : {
             // "10x" catches a number parser that stops at the first bad character and accepts 10.
             // "nan" needs its own case because it compares false with both 0 and 1, so a check
             // that merely rejects values outside the range would let it through.
             Case{{"--fly"}, "unknown option \"--fly\" (see --help)"},
             Case{{"headless"}, "unknown option \"headless\" (see --help)"},
             Case{{"--script"}, "option --script needs a value"},
             Case{{"--headless", "--data-dir"}, "option --data-dir needs a value"},
             Case{{"--frames", "ten"}, "--frames needs a whole number of frames, not \"ten\""},
             Case{{"--frames", "-1"}, "--frames needs a whole number of frames, not \"-1\""},
             Case{{"--frames", "10x"}, "--frames needs a whole number of frames, not \"10x\""},
             Case{{"--dt", "0"}, "--dt needs seconds per frame above 0 and at most 1, not \"0\""},
             Case{{"--dt", "2"}, "--dt needs seconds per frame above 0 and at most 1, not \"2\""},
             Case{{"--dt", "nan"},
                  "--dt needs seconds per frame above 0 and at most 1, not \"nan\""},
             Case{{"--dt", "-0.5"},
                  "--dt needs seconds per frame above 0 and at most 1, not \"-0.5\""},
             Case{{"--games-faults", "open=soon"},
                  "--games-faults: games fault \"open=soon\": unknown fault \"soon\" (faults: "
                  "refused, cancelled, timeout, internal, auth, bad-input)"},
         }) {
        // A fresh string for each case keeps a message from the case before from satisfying the
        // comparison.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace dv::test
