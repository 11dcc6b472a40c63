#include "frontend/window/copy_clip.h"

#include <gtest/gtest.h>

namespace dv::test {
namespace {

constexpr SDL_FRect view{0, 0, 1280, 720};

TEST(CopyClip, CutsACopyToTheWholeTexelsThatShow) {
    struct Case {
        const char* what;
        SDL_Rect src;
        SDL_FRect dst;
        bool mirrored;
        bool shows;
        SDL_Rect cutSrc;
        SDL_FRect cutDst;
    };
    for (const Case& c : {
             Case{"inside",
                  {0, 0, 100, 50},
                  {10, 10, 200, 100},
                  false,
                  true,
                  {0, 0, 100, 50},
                  {10, 10, 200, 100}},
             Case{"outside", {0, 0, 100, 50}, {-300, 0, 200, 100}, false, false, {}, {}},
             Case{"touching the edge", {0, 0, 100, 50}, {1280, 0, 200, 100}, false, false, {}, {}},
             Case{"the left half cut, at twice the size",
                  {10, 20, 100, 50},
                  {-100, 0, 200, 100},
                  false,
                  true,
                  {60, 20, 50, 50},
                  {0, 0, 100, 100}},
             // The edge falls inside a texel: that texel is kept whole, just past the view.
             Case{"cut inside a texel",
                  {0, 0, 100, 50},
                  {-101, 0, 200, 100},
                  false,
                  true,
                  {50, 0, 50, 50},
                  {-1, 0, 100, 100}},
             Case{"the top cut",
                  {0, 0, 100, 50},
                  {0, -50, 200, 100},
                  false,
                  true,
                  {0, 25, 100, 25},
                  {0, 0, 200, 50}},
             // Mirrored, the part on screen shows the other half of the source.
             Case{"the top cut, mirrored",
                  {0, 0, 100, 50},
                  {0, -50, 200, 100},
                  true,
                  true,
                  {0, 0, 100, 25},
                  {0, 0, 200, 50}},
             Case{"larger than the view on every side",
                  {0, 0, 960, 540},
                  {-1280, -720, 3840, 2160},
                  false,
                  true,
                  {320, 180, 320, 180},
                  {0, 0, 1280, 720}},
         }) {
        SCOPED_TRACE(c.what);
        SDL_Rect src = c.src;
        SDL_FRect dst = c.dst;
        ASSERT_EQ(clipCopy(src, dst, c.mirrored, view), c.shows);
        if (!c.shows)
            continue;
        EXPECT_EQ(src.x, c.cutSrc.x);
        EXPECT_EQ(src.y, c.cutSrc.y);
        EXPECT_EQ(src.w, c.cutSrc.w);
        EXPECT_EQ(src.h, c.cutSrc.h);
        EXPECT_FLOAT_EQ(dst.x, c.cutDst.x);
        EXPECT_FLOAT_EQ(dst.y, c.cutDst.y);
        EXPECT_FLOAT_EQ(dst.w, c.cutDst.w);
        EXPECT_FLOAT_EQ(dst.h, c.cutDst.h);
    }
}

TEST(CopyClip, ATurnedCopyMeetsTheViewWhereItsCircleDoes) {
    // A corner just off the view may turn into it; a copy farther than its half diagonal
    // cannot.
    EXPECT_TRUE(turnedCopyMeets({-120, -120, 100, 100}, view));
    EXPECT_TRUE(turnedCopyMeets({600, 300, 100, 100}, view));
    EXPECT_FALSE(turnedCopyMeets({-200, 0, 100, 100}, view));
    EXPECT_FALSE(turnedCopyMeets({1300, 800, 100, 100}, view));
}

TEST(CopyClip, AnOpaqueCoverLeavesTheRestOfTheViewShowingWhereThatIsARect) {
    struct Case {
        const char* what;
        SDL_FRect cover;
        SDL_FRect showing;
    };
    for (const Case& c : {
             Case{"the whole view", {-10, -10, 1300, 740}, {0, 0, 0, 0}},
             Case{"all but the bottom", {-10, -10, 1300, 690}, {0, 679, 1280, 41}},
             Case{"all but the top", {0, 100, 1280, 620}, {0, 0, 1280, 101}},
             Case{"the right side", {1000, 0, 400, 720}, {0, 0, 1001, 720}},
             Case{"a band across the middle", {0, 300, 1280, 100}, view},
             Case{"a corner", {1000, 600, 400, 200}, view},
         }) {
        SCOPED_TRACE(c.what);
        const SDL_FRect showing = uncovered(view, c.cover);
        EXPECT_FLOAT_EQ(showing.w, c.showing.w);
        EXPECT_FLOAT_EQ(showing.h, c.showing.h);
        if (showing.w * showing.h == 0)
            continue;
        EXPECT_FLOAT_EQ(showing.x, c.showing.x);
        EXPECT_FLOAT_EQ(showing.y, c.showing.y);
    }
}

}  // namespace
}  // namespace dv::test
