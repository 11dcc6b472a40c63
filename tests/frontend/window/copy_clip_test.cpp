/*
 * Checks the geometry that decides how much of a texture copy needs drawing in a 1280 by 720 view.
 * clipCopy trims an upright copy to whole texels, turnedCopyMeets decides whether a rotated copy
 * can show at all, and uncovered gives the part of the view left beside an opaque cover. The
 * results are rectangles, which the text helper turns into short strings so that a table can hold
 * them and a failure is easy to read.
 */
#include "frontend/window/copy_clip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace dv::test {
namespace {

constexpr SDL_FRect view{0, 0, 1280, 720};

// %g drops trailing zeros, so 50.0 prints as "50". With six significant digits a number takes at
// most about a dozen characters, so four of them fit well within the buffer.
std::string text(const SDL_FRect& r) {
    char out[96];
    std::snprintf(out, sizeof out, "%g %g %g %g", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.w), static_cast<double>(r.h));
    return out;
}

// What of the copy of `src` onto `dst` shows in the view: "SRC onto DST", or "nothing".
std::string clipped(SDL_Rect src, SDL_FRect dst, bool mirrored) {
    // clipCopy trims both rectangles in place. They are parameters taken by value here, so the
    // case table keeps its originals.
    if (!clipCopy(src, dst, mirrored, view))
        return "nothing";
    const SDL_FRect texels{static_cast<float>(src.x), static_cast<float>(src.y),
                           static_cast<float>(src.w), static_cast<float>(src.h)};
    return text(texels) + " onto " + text(dst);
}

TEST(CopyClip, CutsACopyToTheWholeTexelsThatShow) {
    struct Case {
        const char* what;
        SDL_Rect src;
        SDL_FRect dst;
        bool mirrored;
        const char* shows;
    };
    // In "the left half cut", 200 pixels show 100 texels, so the 100 pixels off the view are 50
    // texels: the source starts at 10 + 50 = 60 and is 50 wide. With the left edge at -101 the cut
    // falls at 50.5 texels, which rounds down to 50, and the copy starts at -101 + 100 = -1. In
    // the largest case a texel covers 4 pixels, so 1280 / 4 = 320 texels are skipped on the left
    // and 320 remain.
    for (const Case& c : {
             Case{"inside",
                  {0, 0, 100, 50},
                  {10, 10, 200, 100},
                  false,
                  "0 0 100 50 onto 10 10 200 100"},
             Case{"outside", {0, 0, 100, 50}, {-300, 0, 200, 100}, false, "nothing"},
             Case{"touching the edge", {0, 0, 100, 50}, {1280, 0, 200, 100}, false, "nothing"},
             Case{"the left half cut, at twice the size",
                  {10, 20, 100, 50},
                  {-100, 0, 200, 100},
                  false,
                  "60 20 50 50 onto 0 0 100 100"},
             // The edge falls inside a texel: that texel is kept whole, just past the view.
             Case{"cut inside a texel",
                  {0, 0, 100, 50},
                  {-101, 0, 200, 100},
                  false,
                  "50 0 50 50 onto -1 0 100 100"},
             Case{"the top cut",
                  {0, 0, 100, 50},
                  {0, -50, 200, 100},
                  false,
                  "0 25 100 25 onto 0 0 200 50"},
             // Mirrored, the part on screen shows the other half of the source.
             Case{"the top cut, mirrored",
                  {0, 0, 100, 50},
                  {0, -50, 200, 100},
                  true,
                  "0 0 100 25 onto 0 0 200 50"},
             Case{"larger than the view on every side",
                  {0, 0, 960, 540},
                  {-1280, -720, 3840, 2160},
                  false,
                  "320 180 320 180 onto 0 0 1280 720"},
         }) {
        EXPECT_EQ(clipped(c.src, c.dst, c.mirrored), c.shows) << c.what;
    }
}

// The reach counts along x and y separately. The first copy has its centre at (-70, -70) and a
// half diagonal of about 70.7, so it passes both edges by 0.7 and must be kept, although the
// view's corner is 99 away in a straight line.
TEST(CopyClip, ATurnedCopyMeetsTheViewWhereItsCircleDoes) {
    // A corner just off the view may turn into it; a copy farther than its half diagonal
    // cannot.
    EXPECT_TRUE(turnedCopyMeets({-120, -120, 100, 100}, view));
    EXPECT_TRUE(turnedCopyMeets({600, 300, 100, 100}, view));
    EXPECT_FALSE(turnedCopyMeets({-200, 0, 100, 100}, view));
    // The centre is (1350, 850). The half diagonal reaches back to 1279.3 in x, just inside the
    // view, but to 779.3 in y, still below 720, and missing on one axis is enough.
    EXPECT_FALSE(turnedCopyMeets({1300, 800, 100, 100}, view));
}

TEST(CopyClip, AnOpaqueCoverLeavesTheRestOfTheViewShowingWhereThatIsARect) {
    struct Case {
        const char* what;
        SDL_FRect cover;
        const char* showing;
    };
    for (const Case& c : {
             // The strip left over runs one pixel under the cover: a cover ending at y = 680
             // leaves 679 to 720, which is 41 high. A band leaves two strips and a corner leaves
             // an L shape. Neither is one rectangle, so the answer is the whole view.
             Case{"all but the bottom", {-10, -10, 1300, 690}, "0 679 1280 41"},
             Case{"all but the top", {0, 100, 1280, 620}, "0 0 1280 101"},
             Case{"the right side", {1000, 0, 400, 720}, "0 0 1001 720"},
             Case{"a band across the middle", {0, 300, 1280, 100}, "0 0 1280 720"},
             Case{"a corner", {1000, 600, 400, 200}, "0 0 1280 720"},
         }) {
        EXPECT_EQ(text(uncovered(view, c.cover)), c.showing) << c.what;
    }
    const SDL_FRect none = uncovered(view, {-10, -10, 1300, 740});
    // The area is tested instead of the sides, since a rectangle is empty as soon as either its
    // width or its height is 0.
    EXPECT_EQ(none.w * none.h, 0) << text(none);
}

}  // namespace
}  // namespace dv::test
