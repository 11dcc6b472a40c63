/*
 * Checks how parseScript turns the text of an input script into a list of ScriptEvent values. The
 * first test takes a script through every command and looks at the fields each kind fills. The
 * second puts one bad line at a time into an otherwise good script and compares the whole message,
 * including file name and line number. The last tells a script without events from a refused one.
 */
#include "frontend/script.h"

#include <gtest/gtest.h>

#include <limits>

namespace dv::test {
namespace {

using Kind = ScriptEvent::Kind;

TEST(Script, ReadsEveryCommandWithCommentsAndBlankLines) {
    std::string error;
    // The text also mixes in what real files contain: a comment after a command, a Windows line
    // ending after "up 0 1080", spaces around "up2", and a last line without a newline.
    const auto events = parseScript(
        "# a whole game\n"
        "\n"
        "wait 1.5   # seconds\n"
        "frames 10\n"
        "down 960 540\n"
        "move 970.5 -3\n"
        "up 0 1080\r\n"
        "down2\n"
        "  up2  \n"
        "touch begin 7 10 20\n"
        "touch move 7 30 40\n"
        "touch end 7\n"
        "key Escape\n"
        "key Back\n"
        "key Enter\n"
        "key Space",
        "s.script", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 14u);
    const auto& e = *events;
    EXPECT_EQ(e[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(e[0].seconds, 1.5);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, Kind::WaitFrames);
    EXPECT_EQ(e[1].frames, 10);
    EXPECT_EQ(e[2].kind, Kind::Down);
    EXPECT_EQ(e[2].position, (Vec2{960, 540}));
    EXPECT_EQ(e[3].kind, Kind::Move);
    // Positions may have fractions and may lie off the canvas: -3 is kept as it is, not clamped to
    // 0.
    EXPECT_EQ(e[3].position, (Vec2{970.5f, -3}));
    EXPECT_EQ(e[4].kind, Kind::Up);
    EXPECT_EQ(e[5].kind, Kind::SecondDown);
    EXPECT_EQ(e[6].kind, Kind::SecondUp);
    EXPECT_EQ(e[7].kind, Kind::TouchBegin);
    // The id is the script's own number and is passed through unchanged.
    EXPECT_EQ(e[7].touchId, 7);
    EXPECT_EQ(e[7].position, (Vec2{10, 20}));
    EXPECT_EQ(e[8].kind, Kind::TouchMove);
    EXPECT_EQ(e[9].kind, Kind::TouchEnd);
    EXPECT_EQ(e[10].key, Key::Escape);
    EXPECT_EQ(e[11].key, Key::Escape) << "Back is the phone's name for Escape";
    EXPECT_EQ(e[12].key, Key::Enter);
    EXPECT_EQ(e[13].key, Key::Space);
    EXPECT_EQ(e[13].line, 16);
}

TEST(Script, ABadLineIsNamedWithItsFileAndNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c : {
             // Several cases sit just past a limit: a day has 86400 seconds, so 86401 is refused,
             // and 10000001 is one frame too many. Others do not fit the number type at all: 1e999
             // overflows a double, and twenty nines exceed 64 bits. Both must be refused with the
             // ordinary message instead of being clamped or wrapped.
             Case{"jump 3",
                  "unknown command \"jump\" (known: wait, frames, down, move, up, down2, "
                  "up2, touch, key)"},
             Case{"wait", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait 1 2", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait -1", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait 1s", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait nan", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait inf", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait 1e999", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"wait 86401", "\"wait\" takes seconds up to a day, e.g. \"wait 1.5\""},
             Case{"frames 10000001",
                  "\"frames\" takes a whole number up to 10000000, e.g. \"frames 10\""},
             Case{"frames 2.5",
                  "\"frames\" takes a whole number up to 10000000, e.g. \"frames 10\""},
             Case{"frames -3",
                  "\"frames\" takes a whole number up to 10000000, e.g. \"frames 10\""},
             Case{"frames 99999999999999999999",
                  "\"frames\" takes a whole number up to 10000000, e.g. \"frames 10\""},
             Case{"down 1", "\"down\" takes a position X Y in canvas pixels"},
             Case{"move 1 2 3", "\"move\" takes a position X Y in canvas pixels"},
             Case{"up x 2", "\"up\" takes a position X Y in canvas pixels"},
             Case{"down2 now", "\"down2\" takes nothing"},
             Case{"touch begin",
                  "\"touch\" takes begin|move|end, an id and (for begin and move) X Y"},
             Case{"touch begin one 1 2",
                  "\"touch\" takes begin|move|end, an id and (for begin and move) X Y"},
             Case{"touch move 1 2", "\"touch move\" takes an id and a position X Y"},
             Case{"touch end 1 2 3", "\"touch end\" takes only an id"},
             Case{"touch lift 1", "\"touch\" takes begin, move or end, not \"lift\""},
             Case{"key", "\"key\" takes a key name: Escape, Enter or Space"},
             Case{"key Home", "unknown key \"Home\" (known: Escape, Back, Enter, Space)"},
         }) {
        std::string error;
        // The bad line comes third, after a command and a comment, so the expected number 3 shows
        // that comment lines are counted. The good line after it must not rescue the script.
        EXPECT_FALSE(parseScript(std::string("wait 1\n# fine so far\n") + c.line + "\nwait 1\n",
                                 "play.script", error))
            << c.line;
        EXPECT_EQ(error, std::string("play.script:3: ") + c.message) << c.line;
    }
}

TEST(Script, AnEmptyScriptHasNoEvents) {
    std::string error;
    const auto events = parseScript("\n# nothing\n   \n", "e.script", error);
    // An empty list is still a value. This separates "nothing to do" from the empty optional that
    // a bad script gives, and the error text stays untouched.
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->empty());
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace dv::test
