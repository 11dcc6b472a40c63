#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "frontend/options.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

class WindowRun : public ::testing::Test {
protected:
    // Runs the bundled game for `frames` frames with a screenshot at `shotFrame`.
    CommandRun shoot(long frames, long shotFrame, const std::string& extra = "") {
        return runWindow("--frames " + std::to_string(frames) + " --data-dir " +
                         (dir_ / "data").string() + " --screenshot " + std::to_string(shotFrame) +
                         ":" + shot().string() + " " + extra);
    }
    [[nodiscard]] fs::path shot() const { return dir_ / "shot.png"; }

    // A content folder whose boot scene is `bootScene`, with the bundled sprites and fonts.
    fs::path contentWith(const std::string& bootScene) {
        const fs::path root = dir_ / "content";
        const fs::path bundled = fs::path(DV_SOURCE_DIR) / "content";
        fs::create_directories(root / "scenes");
        for (const char* shared : {"sprites", "sounds", "controllers", "fonts.json"})
            fs::create_symlink(bundled / shared, root / shared);
        fs::create_directory_symlink(bundled / "scenes" / "compile", root / "scenes" / "compile");
        std::ofstream(root / "scenes" / "Boot.json") << bootScene;
        return root;
    }

    TempFolder temp_{"window"};
    fs::path dir_ = temp_.path();
};

TEST_F(WindowRun, TheBootLogoShowsTheBadgeAndTheGamesName) {
    const CommandRun run = shoot(60, 50);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture pic(shot());
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    ASSERT_EQ(pic.width(), 1920);
    ASSERT_EQ(pic.height(), 1080);
    EXPECT_TRUE(near(pic, 40, 40, {0x2B, 0x1E, 0x2F}));    // backdrop
    EXPECT_TRUE(near(pic, 960, 400, {0xFF, 0xF4, 0xD2}));  // the sun on the badge
    EXPECT_TRUE(near(pic, 960, 740, {0x3F, 0x6B, 0x4E}));  // the meadow at its foot
    // The name, in cream on the red ribbon across the badge.
    int cream = 0;
    int ribbon = 0;
    for (int x = 700; x < 1220; ++x) {
        const Rgba p = pic.at(x, 540);
        cream += p.r > 220 && p.g > 200 && p.b > 150;
        ribbon +=
            std::abs(p.r - 0xB4) < 24 && std::abs(p.g - 0x47) < 24 && std::abs(p.b - 0x3A) < 24;
    }
    EXPECT_GT(cream, 40);
    EXPECT_GT(ribbon, 100);
}

TEST_F(WindowRun, TheMainMenuShowsItsButtonsWhereTheSceneHasThemAndTheBlankIsClear) {
    const CommandRun run = shoot(600, 600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture pic(shot());
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    // Buttons 110 pixels high, 420 wide, centred at x 960: Start at y 620 in coral, Settings
    // at 750 and Collections at 880 in teal; the backdrop shows between them.
    struct Probe {
        int x, y;
        Rgba want;
    };
    const Probe probes[] = {
        {790, 610, {0xE7, 0x6F, 0x51}},
        {1130, 610, {0xE7, 0x6F, 0x51}},
        {790, 740, {0x3C, 0x6E, 0x71}},
        {790, 870, {0x3C, 0x6E, 0x71}},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(pic, p.x, p.y, p.want, 30));
    for (int y : {685, 815}) {
        const Rgba gap = pic.at(790, y);
        EXPECT_FALSE(std::abs(gap.r - 0xE7) < 30 && std::abs(gap.g - 0x6F) < 30) << y;
        EXPECT_FALSE(std::abs(gap.r - 0x3C) < 20 && std::abs(gap.g - 0x6E) < 20) << y;
    }
    // Under a black blank nothing would be this bright: the evening sky over the hills.
    const Rgba sky = pic.at(100, 650);
    EXPECT_GT(sky.r, 150) << sky.g << "," << sky.b;
    // The button's label, white on coral.
    int white = 0;
    for (int x = 900; x < 1020; ++x) {
        const Rgba p = pic.at(x, 620);
        white += p.r > 235 && p.g > 235 && p.b > 235;
    }
    EXPECT_GT(white, 5);
}

TEST_F(WindowRun, TheGameWorldShowsTheMeadowUnderItsClouds) {
    const auto content = contentWith(R"({"nodes": [{"name": "Canvas", "size": [1920, 1080],
        "components": [{"type": "Canvas"}],
        "children": [{"include": "scenes/compile/game_world.json"}]}]})");
    const CommandRun run = shoot(3, 2, "--content " + content.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture pic(shot());
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    // Spots the scenery keeps clear of the objects placed in it.
    EXPECT_TRUE(near(pic, 1500, 330, {0xFF, 0xF4, 0xD2}));       // the sun
    EXPECT_TRUE(near(pic, 1720, 180, {0xFF, 0xFF, 0xFF}, 16));   // a cloud over the sky
    EXPECT_TRUE(near(pic, 1800, 1000, {0x67, 0x96, 0x65}, 30));  // grass
}

TEST_F(WindowRun, TheStartButtonLeadsIntoTheMeadow) {
    {
        std::ofstream script(dir_ / "start.script");
        script << "wait 7\ndown 960 620\nframes 2\nup 960 620\nwait 6\n";
    }
    const CommandRun run = shoot(780, 780,
                                 "--script " + (dir_ / "start.script").string() + " --dump-state " +
                                     (dir_ / "dump.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::ifstream dump(dir_ / "dump.json");
    const std::string state((std::istreambuf_iterator<char>(dump)), {});
    EXPECT_NE(state.find("\"gameScene\": true"), std::string::npos) << state;
    const Picture pic(shot());
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    // The menu is gone: no coral button where Start was, the meadow's sun and grass instead
    // (dimmed or not, under a tutorial hint).
    const Rgba startSpot = pic.at(790, 610);
    EXPECT_FALSE(std::abs(startSpot.r - 0xE7) < 30 && std::abs(startSpot.g - 0x6F) < 30);
    const Rgba sun = pic.at(1500, 330);
    EXPECT_GT(sun.r, 170);
    EXPECT_GT(sun.g, 160);
    const Rgba grass = pic.at(1800, 1000);
    EXPECT_GT(grass.g, grass.r + 20);
    EXPECT_GT(grass.g, grass.b + 20);
}

// How many pixels of the rectangle [x0, x1) × [y0, y1) are near `want`, sampled every 4 pixels.
int countNear(const Picture& pic, int x0, int y0, int x1, int y1, Rgba want, int tolerance = 24) {
    int n = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4)
            n += static_cast<bool>(near(pic, x, y, want, tolerance));
    return n;
}

TEST_F(WindowRun, TheEndSceneTheCreditsAndThePostcardAreDrawnInTurn) {
    // The shots are timed from the end of the chain, however long the chain grows.
    const auto chain = playHeadless("first_chain.script", dir_ / "chain-data");
    const long end = chain["frame"].get<long>();
    joinScripts({"first_chain.script", "end_of_game.script"}, dir_ / "end.script");
    const fs::path scene = dir_ / "end_scene.png", credits = dir_ / "credits.png",
                   postcard = dir_ / "postcard.png";
    // The end scene 2 s after the chain's end, the credits once their rows are in (the thanks are
    // tapped 17 s after the chain's end, the credits 6 s later), the postcard when it is up.
    const CommandRun run = runWindow(
        "--script " + (dir_ / "end.script").string() + " --data-dir " + (dir_ / "data").string() +
        " --screenshot " + std::to_string(end + 120) + ":" + scene.string() + " --screenshot " +
        std::to_string(end + 1260) + ":" + credits.string() + " --screenshot " +
        std::to_string(end + 1560) + ":" + postcard.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Rgba black{0, 0, 0}, night{0x26, 0x2B, 0x50}, cream{0xFF, 0xF8, 0xE7};
    const int samples = (1920 / 4) * (1080 / 4);

    const Picture dusk(scene);
    ASSERT_TRUE(dusk.ok()) << IMG_GetError();
    EXPECT_LT(countNear(dusk, 0, 0, 1920, 1080, black, 8), samples / 5) << "only the thin bars";
    EXPECT_TRUE(near(dusk, 1380, 600, {0xFF, 0xE4, 0xB0}, 30)) << "the sun going down";
    const Rgba water = dusk.at(1600, 1000);
    EXPECT_GT(water.b, water.r) << "the river in front";
    EXPECT_GT(countNear(dusk, 500, 650, 1400, 950, {0xA0, 0x52, 0x2D}, 30), 500) << "the boat";

    const Picture roll(credits);
    ASSERT_TRUE(roll.ok()) << IMG_GetError();
    EXPECT_LT(countNear(roll, 0, 0, 1920, 1080, black, 8), samples / 5);
    EXPECT_GT(countNear(roll, 0, 300, 1920, 900, night, 24), samples / 5) << "the night behind";
    EXPECT_GT(countNear(roll, 400, 100, 1400, 950, {0xF4, 0xE3, 0xB5}, 30), 200) << "the names";
    EXPECT_GT(countNear(roll, 400, 100, 1400, 950, {0xFF, 0xFF, 0xFF}, 20), 200) << "the roles";

    const Picture card(postcard);
    ASSERT_TRUE(card.ok()) << IMG_GetError();
    // The card covers the middle of the credits: on its stamps' side, where the letter's dark
    // text does not reach, none of their night or their white text shows through.
    EXPECT_GT(countNear(card, 1000, 120, 1620, 900, cream, 16), (620 / 4) * (780 / 4) / 2);
    EXPECT_EQ(countNear(card, 1000, 120, 1620, 900, night, 16), 0);
    EXPECT_EQ(countNear(card, 1000, 120, 1620, 900, {0xFF, 0xFF, 0xFF}, 6), 0);
    EXPECT_GT(countNear(card, 1000, 300, 1620, 900, {0xC0, 0x57, 0x3E}, 30), 100)
        << "the stamps' slots";
}

TEST_F(WindowRun, FillsClipImagesAlongTheirMethod) {
    // Four 400-pixel squares: radial a quarter, radial three quarters, horizontal and
    // vertical halves.
    const auto content = contentWith(R"({"nodes": [{"name": "Canvas", "size": [1920, 1080],
      "components": [{"type": "Canvas"}], "children": [
        {"name": "Quarter", "position": [-600, 0], "size": [400, 400],
         "image": {"color": "#FF0000FF", "fillMethod": "Radial360", "fillAmount": 0.25}},
        {"name": "Most", "position": [-150, 0], "size": [400, 400],
         "image": {"color": "#FF0000FF", "fillMethod": "Radial360", "fillAmount": 0.75}},
        {"name": "Left", "position": [300, 200], "size": [400, 300],
         "image": {"color": "#FF0000FF", "fillMethod": "Horizontal", "fillAmount": 0.5}},
        {"name": "Low", "position": [300, -250], "size": [400, 300],
         "image": {"color": "#FF0000FF", "fillMethod": "Vertical", "fillAmount": 0.5}}]}]})");
    const CommandRun run = shoot(2, 1, "--content " + content.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture pic(shot());
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    struct Probe {
        int x, y;
        bool red;
        const char* where;
    };
    // Square centres in screenshot pixels: Quarter (360, 540), Most (810, 540),
    // Left (1260, 340), Low (1260, 790).
    const Probe probes[] = {
        {460, 440, true, "quarter: upper right"},  {260, 440, false, "quarter: upper left"},
        {460, 640, false, "quarter: lower right"}, {910, 640, true, "most: lower right"},
        {710, 640, true, "most: lower left"},      {710, 440, false, "most: upper left"},
        {1160, 340, true, "left half: left"},      {1360, 340, false, "left half: right"},
        {1260, 870, true, "low half: bottom"},     {1260, 710, false, "low half: top"},
    };
    for (const auto& p : probes) {
        const Rgba got = pic.at(p.x, p.y);
        EXPECT_EQ(got.r > 200 && got.g < 60, p.red) << p.where;
    }
}

TEST_F(WindowRun, AScreenshotTheRunNeverReachesIsAnError) {
    const CommandRun run = shoot(5, 9);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("no screenshot " + shot().string() + ": the run ended at frame 5"),
              std::string::npos)
        << run.out;
}

TEST_F(WindowRun, WithoutADisplayTheMessageSaysWhatToDo) {
    // With x11 asked for, and with no driver asked for at all: never a game played unseen.
    for (const char* env : {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                            "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}) {
        SCOPED_TRACE(env);
        const CommandRun run = runWindow("--frames 1 --data-dir " + (dir_ / "data").string(), env);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_EQ(run.out.rfind("dirivodiv: no display", 0), 0) << "the first line: " << run.out;
        EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << run.out;
    }
}

TEST_F(WindowRun, WithoutASoundDeviceOurWarningIsTheOnlyWord) {
    // ALSA is the driver a machine without a sound server ends up with.
    const CommandRun run = runCommand(
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa "
        "AUDIODEV=no-such-device " +
        std::string(DV_BINARY) + " --frames 2 --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("ALSA lib"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("dirivodiv: warning: no audio device", 0), 0) << run.out;
}

TEST_F(WindowRun, ScreenshotsAndStatsNeedTheWindow) {
    for (const std::string& option :
         {"--screenshot 1:" + shot().string(), std::string("--stats")}) {
        const CommandRun run = runWindow("--headless --frames 1 " + option);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        const std::string name = option.substr(0, option.find(' '));
        EXPECT_NE(run.out.find(name + " needs the window"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("stats:"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(shot()));
}

TEST_F(WindowRun, StatsPrintTheDrawnFramesTimesAtExit) {
    // Offscreen, --stats draws every frame; a scripted run ends with its script.
    const fs::path script = dir_ / "wait.script";
    std::ofstream(script) << "frames 20\n";
    struct Case {
        std::string args;
        long frames;
    };
    for (const Case& c : {Case{"--frames 30", 30}, Case{"--script " + script.string(), 20}}) {
        SCOPED_TRACE(c.args);
        const CommandRun run =
            runWindow(c.args + " --stats --data-dir " + (dir_ / "data").string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::regex line(
            R"(stats: drawn frames (\d+), frame time p50 (\d+\.\d\d) ms, p99 (\d+\.\d\d) ms, )"
            R"(max (\d+\.\d\d) ms\n)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, line)) << run.out;
        EXPECT_EQ(std::stol(m[1]), c.frames);
        const double p50 = std::stod(m[2]);
        const double p99 = std::stod(m[3]);
        const double max = std::stod(m[4]);
        EXPECT_GT(p50, 0);
        EXPECT_LE(p50, p99);
        EXPECT_LE(p99, max);
        // A frame never takes longer than the whole run.
        EXPECT_LT(max, 60'000.0);
    }
}

TEST(WindowOptions, ScreenshotsAreFrameColonFileAndRepeatable) {
    const char* argv[] = {"dirivodiv", "--screenshot", "1:a.png", "--screenshot",
                          "300:/tmp/b:c.png"};
    std::string error;
    const auto o = parseOptions(5, argv, error);
    ASSERT_TRUE(o) << error;
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[0].frame, 1);
    EXPECT_EQ(o->screenshots[0].file, "a.png");
    EXPECT_EQ(o->screenshots[1].frame, 300);
    EXPECT_EQ(o->screenshots[1].file, "/tmp/b:c.png");
    EXPECT_FALSE(o->dtGiven);
}

TEST(WindowOptions, ABadScreenshotIsRefusedNamingIt) {
    for (const char* bad :
         {"a.png", "0:a.png", "-3:a.png", "x:a.png", "5:", "5a:b.png", ":a.png"}) {
        const char* argv[] = {"dirivodiv", "--screenshot", bad};
        std::string error;
        EXPECT_FALSE(parseOptions(3, argv, error)) << bad;
        EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
    }
    const char* missing[] = {"dirivodiv", "--screenshot"};
    std::string error;
    EXPECT_FALSE(parseOptions(2, missing, error));
    EXPECT_NE(error.find("--screenshot needs a value"), std::string::npos) << error;
}

TEST(WindowOptions, AGivenFrameTimeIsMarked) {
    const char* argv[] = {"dirivodiv", "--dt", "0.02"};
    std::string error;
    const auto o = parseOptions(3, argv, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->dtGiven);
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// Light pixels of a white label, in a box of the screenshot.
int whitePixels(const Picture& pic, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = pic.at(x, y);
            n += p.r > 225 && p.g > 225 && p.b > 225;
        }
    return n;
}

// A main menu button, 420 × 110 centred at x 960: its label shows inside it and leaves its
// rounded ends clear.
void expectButtonLabel(const Picture& pic, int centreY, const char* name) {
    EXPECT_GT(whitePixels(pic, 800, centreY - 30, 1120, centreY + 30), 150) << name;
    EXPECT_EQ(whitePixels(pic, 752, centreY - 20, 790, centreY + 20), 0) << name;
    EXPECT_EQ(whitePixels(pic, 1130, centreY - 20, 1168, centreY + 20), 0) << name;
}

class MenuScreens : public WindowRun {
protected:
    // The screenshot of `frames` frames of `script` (or of no input) on the data folder.
    Picture shootMenu(const std::string& script, long frames, const char* keepAs) {
        const fs::path file = dir_ / (std::string(keepAs) + ".script");
        std::ofstream(file) << script;
        const CommandRun run = shoot(frames, frames, "--script " + file.string());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
        if (const char* keep = std::getenv("DV_KEEP_SCREENSHOTS"))
            fs::copy_file(shot(), fs::path(keep) / (std::string(keepAs) + ".png"),
                          fs::copy_options::overwrite_existing);
        return Picture(shot());
    }
};

TEST_F(MenuScreens, TheMainMenuInChineseShowsItsLabelsInsideTheButtonsAndTheChineseLogo) {
    const Picture english = shootMenu("wait 10\n", 600, "main_menu");
    ASSERT_TRUE(english.ok());
    // Settings, the language row's button, then back: the choice is saved for the next start.
    const CommandRun switched =
        runGame("--headless --data-dir " + (dir_ / "data").string() +
                " --script " DV_SOURCE_DIR "/tests/frontend/window/switch_language.script");
    ASSERT_EQ(switched.exitCode, 0) << switched.out;
    const Picture chinese = shootMenu("wait 10\n", 600, "main_menu_cn");
    ASSERT_TRUE(chinese.ok());

    for (const Picture* pic : {&english, &chinese}) {
        expectButtonLabel(*pic, 620, "start");
        expectButtonLabel(*pic, 750, "settings");
        expectButtonLabel(*pic, 880, "collections");
    }
    // The labels changed with the language, and the logo put the Chinese name first: its
    // cream title stands higher and larger where the English name stood.
    int changed = 0;
    for (int y = 590; y < 650; ++y)
        for (int x = 800; x < 1120; ++x) {
            const Rgba a = english.at(x, y);
            const Rgba b = chinese.at(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) > 120;
        }
    EXPECT_GT(changed, 100);
    const auto cream = [](const Picture& pic, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 560; x < 1360; ++x) {
                const Rgba p = pic.at(x, y);
                n += p.r > 225 && p.g > 205 && p.b > 160 && p.b < 200;
            }
        return n;
    };
    EXPECT_GT(cream(chinese, 240, 400), 2 * cream(chinese, 400, 470))
        << "the large Chinese name above the small English one";
    EXPECT_GT(cream(english, 400, 470), 1000) << "the Chinese name below the English one";
    EXPECT_LT(cream(chinese, 400, 470), cream(english, 400, 470));
}

TEST_F(MenuScreens, TheInGameMenuShowsTheSettingsRowsAndItsButtonsOverTheDimmedGame) {
    const Picture pic = shootMenu(
        "wait 6\ndown 960 620\nframes 2\nup 960 620\nwait 4\ndown 1700 100\nframes 2\n"
        "up 1700 100\nwait 1\nkey Escape\nwait 1\n",
        720, "in_game_menu");
    ASSERT_TRUE(pic.ok());
    // The cream panel with its four rows: a dark caption on the left, a teal value button on
    // the right with its white value inside.
    EXPECT_TRUE(near(pic, 700, 240, {0xFF, 0xF7, 0xE6}, 30));
    for (int y : {310, 430, 550, 670}) {
        EXPECT_TRUE(near(pic, 1020, y - 30, {0x3C, 0x6E, 0x71}, 40)) << y;
        EXPECT_GT(whitePixels(pic, 1050, y - 25, 1290, y + 25), 60) << y;
        int dark = 0;
        for (int x = 530; x < 800; ++x)
            for (int dy = -20; dy < 20; ++dy) {
                const Rgba p = pic.at(x, y + dy);
                dark += p.r < 80 && p.g < 90 && p.b < 120;
            }
        EXPECT_GT(dark, 100) << y;
    }
    // The menu's buttons along the bottom, each with its label or icon inside.
    for (int x : {420, 780}) {
        EXPECT_GT(whitePixels(pic, x - 120, 980, x + 120, 1025), 80) << x;
        EXPECT_EQ(whitePixels(pic, x - 158, 990, x - 145, 1015), 0) << x;
    }
    // The game around the panel is dimmed: the sky at the left is darker than it plays.
    const Rgba sky = pic.at(40, 330);
    EXPECT_LT(sky.r + sky.g + sky.b, 3 * 170);
}

}  // namespace
}  // namespace dv::test
