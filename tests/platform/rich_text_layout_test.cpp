/*
 * Checks how tagged text is cut into lines and coloured runs, using a measuring function with
 * fixed widths so that the expected positions can be worked out by hand. Most tests lay out a text
 * and then compare its lines, joined again from their runs, or the runs' positions and colours.
 * The later tests cover text typed out behind a transparent span, where the layout has to match
 * that of the finished line.
 */
#include "platform/rich_text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dv::test {
namespace {

// Ten pixels a byte: widths are easy to reason about.
float tenPerByte(const std::string& s) {
    return 10.0f * static_cast<float>(s.size());
}

const Color white{1, 1, 1, 1};

std::vector<std::string> lineTexts(const TextLayout& layout) {
    // Sized from the widths and not from the runs, so a line without any run still shows up as an
    // empty string, as the middle one of "a\n\nb" must.
    std::vector<std::string> lines(layout.lineWidths.size());
    for (const auto& run : layout.runs)
        lines[static_cast<std::size_t>(run.line)] += run.text;
    return lines;
}

TEST(RichTextLayout, BreaksLinesAtNewlinesAndBetweenWordsThatDoNotFit) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A width of 0 means no limit. At 75, "one two" takes 70 and fits, while adding " three" would
    // make 130. Empty text still gives one empty line.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 75, {"one two", "three"}},
        {"one\ntwo", 0, {"one", "two"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"", 100, {""}},
        // A word longer than a line breaks between characters.
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        // Spaces at a break are dropped.
        {"ab     cd", 40, {"ab", "cd"}},
    };
    for (const auto& c : cases) {
        const auto layout = RichTextLayout::layout(c.text, white, c.maxWidth, tenPerByte);
        EXPECT_EQ(lineTexts(layout), c.lines) << "\"" << c.text << "\" in " << c.maxWidth;
    }
}

TEST(RichTextLayout, TrailingSpacesDoNotCountInTheLineWidth) {
    // The first line is 40 pixels with its two spaces and is reported as 20, the width of "ab"
    // alone.
    const auto layout = RichTextLayout::layout("ab  \ncd", white, 0, tenPerByte);
    EXPECT_EQ(layout.lineWidths, (std::vector<float>{20, 20}));
}

TEST(RichTextLayout, ALongWordNeverSplitsACharacter) {
    // Four three-byte characters, each 30 pixels wide here: one per line at a 40-pixel width.
    const auto layout = RichTextLayout::layout("迪里沃迪", white, 40, tenPerByte);
    // Forty pixels have room for four bytes, so a break chosen by bytes would cut the second
    // character after its first byte.
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"迪", "里", "沃", "迪"}));
}

TEST(RichTextLayout, ColourSpansBecomeRunsPlacedAfterTheTextBeforeThem) {
    const Color base{1, 1, 1, 0.5f};
    const auto layout =
        RichTextLayout::layout("ab<color=#FF000080>cd</color>ef", base, 0, tenPerByte);
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].text, "ab");
    EXPECT_EQ(layout.runs[1].text, "cd");
    // Positions follow from the text before: "ab" is 20 pixels wide, and "cd" brings the next run
    // to 40. The tags themselves take no room.
    EXPECT_EQ(layout.runs[1].x, 20);
    EXPECT_EQ(layout.runs[2].x, 40);
    // The span's colour, its alpha scaled by the label's so that a fade reaches it.
    EXPECT_EQ(layout.runs[1].color, (Color{1, 0, 0, 128.0f / 255.0f * 0.5f}));
    EXPECT_EQ(layout.runs[2].color, base);
    EXPECT_EQ(layout.lineWidths[0], 60);
}

TEST(RichTextLayout, ATransparentSpanKeepsItsPlaceInTheLayout) {
    // As text is typed out, the part still to come is transparent and the lines do not move.
    const auto layout =
        RichTextLayout::layout("Hel<color=#00000000>lo there</color>", white, 55, tenPerByte);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Hello", "there"}));
    // The hidden span is split by the line break into "lo" and "there", which with "Hel" makes
    // three runs; the space at the break is in none of them.
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[1].text, "lo");
    EXPECT_EQ(layout.runs[1].color.a, 0);
    EXPECT_EQ(layout.lineWidths[0], 50);
}

TEST(RichTextLayout, SpansNestAndWhatIsNotAColourTagStaysText) {
    struct Case {
        const char* text;
        std::string shown;
    };
    // A tag counts only with six or eight hex digits and its closing bracket. An unclosed span
    // runs to the end of the text, and a closing tag with no span open is shown as it stands,
    // which is why the tag after the bad GG0000 stays too.
    const Case cases[] = {
        {"<color=#00FF00>a<color=#0000FF>b</color>c</color>", "abc"},
        {"<color=#00FF00>unclosed", "unclosed"},
        {"stray</color>", "stray</color>"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
        {"<color=#FF00>x", "<color=#FF00>x"},
        {"<color=#FF0000", "<color=#FF0000"},
        {"<b>bold</b>", "<b>bold</b>"},
    };
    for (const auto& c : cases) {
        const auto layout = RichTextLayout::layout(c.text, white, 0, tenPerByte);
        EXPECT_EQ(lineTexts(layout), std::vector<std::string>{c.shown}) << c.text;
    }
    const auto nested = RichTextLayout::layout("<color=#00FF00>a<color=#0000FF>b</color>c</color>",
                                               white, 0, tenPerByte);
    ASSERT_EQ(nested.runs.size(), 3u);
    EXPECT_EQ(nested.runs[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(nested.runs[1].color, (Color{0, 0, 1, 1}));
    // Closing the inner span returns to the outer span's green, not to the base white.
    EXPECT_EQ(nested.runs[2].color, (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// Where each visible byte is drawn: its line and its pixel from the line's start.
std::vector<std::pair<int, float>> places(const TextLayout& layout) {
    std::vector<std::pair<int, float>> out;
    for (const auto& run : layout.runs) {
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            // Transparent runs are skipped, but their width still shows in the x of later runs.
            // The factor of 10 has to agree with tenPerByte.
            if (run.color.a > 0)
                out.emplace_back(run.line, run.x + 10.0f * static_cast<float>(i));
        }
    }
    return out;
}

TEST(RichTextLayout, TypingALineOutBehindATransparentSpanNeverMovesWhatIsShown) {
    const std::string line = "Come see the lantern";
    // At 90 pixels the line breaks into "Come see", "the" and "lantern", with widths of 80, 30 and
    // 70.
    const auto whole = places(RichTextLayout::layout(line, white, 90, tenPerByte));
    // Every split inside the line is tried, those in the middle of a word included, where a layout
    // that judged each run by itself could break too early or too late.
    for (std::size_t shown = 1; shown < line.size(); ++shown) {
        const std::string typed =
            line.substr(0, shown) + "<color=#00000000>" + line.substr(shown) + "</color>";
        const auto layout = RichTextLayout::layout(typed, white, 90, tenPerByte);
        EXPECT_EQ(layout.lineWidths,
                  RichTextLayout::layout(line, white, 90, tenPerByte).lineWidths);
        const auto visible = places(layout);
        // std::equal with three iterators does not check the length of the second range, so a
        // longer visible list must stop the test here.
        ASSERT_LE(visible.size(), whole.size());
        EXPECT_TRUE(std::equal(visible.begin(), visible.end(), whole.begin())) << typed;
        // Nothing is wrapped here, so a space at a line break is kept: with 9 characters shown the
        // result is "Come see " with its space.
        EXPECT_EQ(RichTextLayout::visibleText(typed), line.substr(0, shown));
    }
}

TEST(RichTextLayout, TheVisibleTextLeavesOutTagsAndTransparentSpansOnly) {
    EXPECT_EQ(RichTextLayout::visibleText("你<color=#00000000>好</color>"), "你");
    // An alpha of 1 out of 255 is already enough to count as visible.
    EXPECT_EQ(RichTextLayout::visibleText("a<color=#FF000001>b</color>c"), "abc");
    EXPECT_EQ(RichTextLayout::visibleText("a<color=#000000>b</color>"), "ab")
        << "six digits are opaque";
    EXPECT_EQ(RichTextLayout::visibleText("stray</color>"), "stray</color>");
}

}  // namespace
}  // namespace dv::test
