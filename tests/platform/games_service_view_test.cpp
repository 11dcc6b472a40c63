/*
 * Runs the game in a window on a content folder built for the test, lets a script tap the button
 * that opens the achievements view, and then judges the screenshot by its pixels. The fixture's
 * constructor lays out content, saved standings and script before the run, because the program
 * reads them from disk. The layout constants here repeat the view's own measures, so a change to
 * the view's layout has to be made here too.
 */
#include "platform/games_service_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

// A boot scene with the achievements node and a screen-wide button that opens the view, over
// the bundled content's pictures, fonts and achievements.
constexpr const char* bootScene = R"({"nodes": [
  {"name": "Achievements", "components": [{"type": "AchievementScript"}]},
  {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}],
   "children": [{"name": "Open", "size": [1920, 1080], "image": {"color": "#E76F51FF"},
     "on": {"tap": [{"target": "@Achievements#AchievementScript",
                     "call": "ShowAchievement"}]}}]}]})";

// The view's layout: five columns of cards between the heading and the closing hint.
constexpr float margin = 24, header = 120, gap = 12;
// The margins take 48 and the four gaps 48, so a card is (1920 - 96) / 5 = 364.8 wide.
constexpr float cardWidth = (1920 - 2 * margin - 4 * gap) / 5;
// 56 is kept free under the cards for the closing hint: (1080 - 120 - 56 - 48) / 5 = 171.2.
constexpr float cardHeight = (1080 - header - 56 - 4 * gap) / 5;
// The position is cut to a whole pixel: column 1 starts at 24 + 376.8 = 400.8, so 400. The checks
// below leave a few pixels of slack for this.
int cardLeft(int column) {
    return static_cast<int>(margin + static_cast<float>(column) * (cardWidth + gap));
}
int cardTop(int row) {
    return static_cast<int>(header + static_cast<float>(row) * (cardHeight + gap));
}

class GamesServiceViewWindow : public ::testing::Test {
protected:
    GamesServiceViewWindow() {
        const fs::path bundled = fs::path(DV_SOURCE_DIR) / "content";
        fs::create_directories(dir_ / "content" / "scenes");
        // The shared content is linked one entry at a time, so that "scenes" can be a real folder
        // holding just the test's Boot.json.
        for (const char* shared :
             {"sprites", "sounds", "controllers", "fonts.json", "achievements.json"})
            fs::create_symlink(bundled / shared, dir_ / "content" / shared);
        // Each of these streams is a temporary that closes at the end of its statement, so the
        // files are complete before the program starts.
        std::ofstream(dir_ / "content" / "scenes" / "Boot.json") << bootScene;
        // A player who has the lantern's star and three stamps counted.
        fs::create_directories(dir_ / "service");
        std::ofstream(dir_ / "service" / "achievements.json") << R"({"achievements": [
          {"id": "dv-ach-04", "steps": 1, "unlocked": true, "unlockedAtTicks": 639030528000000000},
          {"id": "dv-ach-11", "steps": 3, "unlocked": false}]})";
        // The press lands in the middle of the screen-wide button and is held for two frames
        // before the release.
        std::ofstream(dir_ / "open.script")
            << "wait 0.5\ndown 960 540\nframes 2\nup 960 540\nwait 0.5\n";
    }

    // Must stay above dir_, which is initialised from it; members are set up in the order they are
    // declared.
    TempFolder temp_{"view"};
    fs::path dir_ = temp_.path();
};

TEST_F(GamesServiceViewWindow, TheAchievementsViewCoversTheGameWithEveryCardAndItsTextInside) {
    const fs::path shot = dir_ / "view.png";
    const CommandRun run = runWindow(
        "--content " + (dir_ / "content").string() + " --data-dir " + (dir_ / "data").string() +
        " --games-service " + (dir_ / "service").string() + " --script " +
        (dir_ / "open.script").string() + " --screenshot 60:" + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture pic(shot);
    ASSERT_TRUE(pic.ok()) << IMG_GetError();

    const Rgba backdrop{23, 28, 41};
    const Rgba lockedCard{41, 46, 61};
    const Rgba unlockedCard{61, 54, 36};
    // No coral of the game's button anywhere: the view covers it all.
    for (int x : {2, 960, 1917})
        for (int y : {2, 540, 1077})
            EXPECT_FALSE(pic.at(x, y).near({0xE7, 0x6F, 0x51}, 30)) << x << "," << y;
    EXPECT_TRUE(near(pic, 4, 4, backdrop, 6));
    EXPECT_TRUE(near(pic, 1915, 1075, backdrop, 6));

    const auto light = [](Rgba p) { return p.r > 150 && p.g > 140; };
    // Cards are numbered row by row from 0. Number 4, at the right end of the top row, is the one
    // unlocked in the fixture.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE("card " + std::to_string(row * 5 + column));
            const int left = cardLeft(column);
            const int top = cardTop(row);
            const int right = left + static_cast<int>(cardWidth);
            const int bottom = top + static_cast<int>(cardHeight);
            EXPECT_TRUE(near(pic, right - 4, bottom - 4,
                             row * 5 + column == 4 ? unlockedCard : lockedCard, 8));
            // Its title and description in light text, and its badge.
            EXPECT_GT(pic.count(left + 110, top + 10, right - 10, top + 60, light), 40);
            EXPECT_GT(pic.count(left + 10, top + 110, right - 10, bottom - 6, light), 40);
            const Rgba card = row * 5 + column == 4 ? unlockedCard : lockedCard;
            // The badge is found by what is not card colour: of the 84 by 84 pixels searched, more
            // than 1000 must differ from the card's background.
            EXPECT_GT(pic.count(left + 12, top + 12, left + 96, top + 96,
                                [&](Rgba p) { return !p.near(card, 12); }),
                      1000)
                << "its badge";
            // Nothing spills into the gaps around the card.
            if (column < 4) {
                // The gap is 12 wide and the strip keeps 3 clear of each card: the first card ends
                // at 388, the next starts at 400, and 391 to 397 is examined.
                EXPECT_EQ(pic.count(right + 3, top, right + 9, bottom,
                                    [&](Rgba p) { return !p.near(backdrop, 6); }),
                          0);
            }
            if (row < 4) {
                EXPECT_EQ(pic.count(left, bottom + 3, right, bottom + 9,
                                    [&](Rgba p) { return !p.near(backdrop, 6); }),
                          0);
            }
        }
    }
    // The heading and the count above the cards, the closing hint below them.
    EXPECT_GT(pic.count(24, 20, 700, 100, light), 500) << "Achievements";
    // Gold is told from the light text by its low blue.
    EXPECT_GT(pic.count(1400, 30, 1896, 90, [](Rgba p) { return p.r > 200 && p.b < 150; }), 100)
        << "1 of 25 unlocked, in gold";
    EXPECT_GT(pic.count(600, 1030, 1320, 1075, [](Rgba p) { return p.r > 120; }), 100);
}

}  // namespace
}  // namespace dv::test
