#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "dialogue/language_setting.h"
#include "progress/player_data.h"
#include "progress/player_data_codec.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

// The dialogue box in screenshot pixels: its panel, the name's row and the text's rows inside
// it, the speaker's portrait at the right-hand end and the tap prompt beside it.
constexpr int panelLeft = 140, panelRight = 1780, panelTop = 807, panelBottom = 1057;
constexpr int nameTop = 818, nameBottom = 864;
constexpr int textTop = 876, textBottom = 1034;
constexpr Rgba panelBlue{0x2B, 0x2D, 0x42};
constexpr Rgba nameGold{0xE9, 0xC4, 0x6A};
constexpr Rgba portraitCream{0xFF, 0xF6, 0xE4};

bool isWhite(Rgba p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}

class Screens : public ::testing::Test {
protected:
    Screens() { fs::create_directories(dir_ / "data"); }

    // A new player's save in `language`.
    void saveLanguage(LanguageSetting::Language language) const {
        PlayerData data;
        data.language = static_cast<std::int32_t>(language);
        save(data);
    }
    // A save whose last solved puzzle is `stage`, its tutorials seen.
    void saveStage(int stage) const {
        PlayerData data;
        data.puzzleStage = stage;
        for (std::size_t i = 0; i < data.tutorial.size(); ++i)
            data.tutorial.set(i);
        save(data);
    }
    void save(const PlayerData& data) const {
        const auto bytes = PlayerDataCodec::encode(data);
        std::ofstream out(dir_ / "data" / "sp.mrtumnil", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    void savePreferences(const std::string& json) const {
        std::ofstream(dir_ / "data" / "preferences.json") << json;
    }

    // The bundled game, with everything beyond the world in magenta: the back layer and the
    // window's clear colour. A view past the world's edge shows it.
    void markBeyondTheWorld() {
        const fs::path bundled = fs::path(DV_SOURCE_DIR) / "content";
        content_ = dir_ / "content";
        fs::create_directories(content_ / "scenes" / "compile");
        for (const auto& entry : fs::directory_iterator(bundled)) {
            if (entry.path().filename() != "scenes")
                fs::create_symlink(entry.path(), content_ / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(bundled / "scenes" / "compile")) {
            if (entry.path().filename() != "game_background.json")
                fs::create_symlink(entry.path(),
                                   content_ / "scenes" / "compile" / entry.path().filename());
        }
        fs::create_symlink(bundled / "scenes" / "Boot.json", content_ / "scenes" / "Boot.json");
        std::ofstream(content_ / "scenes" / "compile" / "game_background.json")
            << R"({"name": "GameBackground", "size": [5760, 3240],
                   "image": {"color": "#FF00FFFF", "hitTest": false}})";
        std::ifstream in(bundled / "scenes" / "Compile.json");
        std::string scene((std::istreambuf_iterator<char>(in)), {});
        const std::string camera = R"("type": "Camera")";
        scene.replace(scene.find(camera), camera.size(),
                      camera + R"(, "fields": {"background": "#FF00FFFF"})");
        std::ofstream(content_ / "scenes" / "Compile.json") << scene;
    }

    // Plays tests/playthrough/`script` in the offscreen window with a screenshot after each of
    // `frames`, named shot-N.png.
    void play(const std::string& script, std::initializer_list<long> frames) const {
        std::string shots;
        for (long f : frames)
            shots += " --screenshot " + std::to_string(f) + ":" + shot(f).string();
        const std::string content = content_.empty() ? "" : " --content " + content_.string();
        const CommandRun run =
            runWindow("--script " DV_SOURCE_DIR "/tests/playthrough/" + script + " --data-dir " +
                      (dir_ / "data").string() + content + shots);
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    [[nodiscard]] fs::path shot(long frame) const {
        return dir_ / ("shot-" + std::to_string(frame) + ".png");
    }

    TempFolder temp_{"screens"};
    fs::path dir_ = temp_.path();
    fs::path content_;
};

class DialogueBoxScreens : public Screens,
                           public ::testing::WithParamInterface<LanguageSetting::Language> {};

TEST_P(DialogueBoxScreens, TheLineTheNameAndThePortraitSitInThePanelWhichGoesWithTheDialogue) {
    saveLanguage(GetParam());
    // Frame 1300: the drake's second line typed out, the tap prompt up; frame 1650: the
    // dialogue over and the bars gone.
    play("dialogue_box.script", {1300, 1650});
    const Picture during(shot(1300));
    ASSERT_TRUE(during.ok()) << IMG_GetError();
    const auto isPanel = [](Rgba p) { return p.near(panelBlue, 10); };
    // The panel stands under the whole text area, the world shows around it.
    EXPECT_GT(during.count(panelLeft + 40, textTop, panelLeft + 200, textBottom, isPanel), 15000);
    EXPECT_GT(during.count(panelRight - 440, nameTop, panelRight - 260, textBottom, isPanel),
              20000);
    EXPECT_LT(during.count(0, 600, 1920, panelTop - 10, isPanel), 200);
    // The line, in white, on the panel; nothing white just outside the panel, where a line
    // too long for the box would run on.
    EXPECT_GT(during.count(panelLeft, textTop, panelRight - 260, textBottom, isWhite), 1500);
    EXPECT_EQ(during.count(panelLeft, panelTop - 60, panelRight, panelTop, isWhite), 0);
    EXPECT_EQ(during.count(panelLeft, panelBottom + 2, panelRight, 1080, isWhite), 0);
    // The speaker's name in gold over the line.
    EXPECT_GT(during.count(panelLeft, nameTop, panelRight - 260, nameBottom,
                           [](Rgba p) { return p.near(nameGold, 30); }),
              80);
    // The drake's portrait at the right-hand end: his cream disc inside the panel's height.
    EXPECT_GT(during.count(panelRight - 240, panelTop, panelRight, panelBottom,
                           [](Rgba p) { return p.near(portraitCream, 8); }),
              4000);
    // The tap prompt inside the panel, left of the portrait.
    EXPECT_GT(during.count(1484, 976, 1556, 1048, isWhite), 300);

    const Picture after(shot(1650));
    ASSERT_TRUE(after.ok()) << IMG_GetError();
    // Nothing of the box is left: no panel, no portrait, no frame, no prompt at its place.
    EXPECT_EQ(after.count(0, panelTop, 1920, 1080, isPanel), 0);
    EXPECT_EQ(
        after.count(0, panelTop - 120, 1920, 1080, [](Rgba p) { return p.near(portraitCream, 8); }),
        0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogueBoxScreens,
                         ::testing::Values(LanguageSetting::Language::EN,
                                           LanguageSetting::Language::CN),
                         [](const auto& language) {
                             return std::string(enumName(language.param));
                         });

// The view held at each corner of the screen, at the highest sensitivity: in pinch mode a hold only
// pans (zoom 1), in two-finger mode it zooms in to 3 on the way.
class CornerScreens : public Screens, public ::testing::WithParamInterface<int> {};

TEST_P(CornerScreens, TheViewHeldAtACornerStaysInsideTheWorld) {
    savePreferences(R"({"PinchMode": )" + std::to_string(GetParam()) + R"(, "Sensitivity": 6.0})");
    markBeyondTheWorld();
    // The ends of the four seconds held at top left, top right, bottom right and bottom left.
    const long corners[] = {960, 1200, 1440, 1680};
    play("corners.script", {960, 1200, 1440, 1680});
    for (const long frame : corners) {
        SCOPED_TRACE(frame);
        const Picture pic(shot(frame));
        ASSERT_TRUE(pic.ok()) << IMG_GetError();
        // Nothing of what lies beyond the world.
        EXPECT_EQ(pic.count(0, 0, 1920, 1080,
                            [](Rgba p) {
                                return p.near({0xFF, 0x00, 0xFF}, 40);
                            }),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothZoomModes, CornerScreens, ::testing::Values(1, 0),
                         [](const auto& mode) {
                             return std::string(mode.param ? "PinchZoom1" : "TwoFingersZoom3");
                         });

// The colours of the bundled pictures that the valley's screenshots look for.
constexpr Rgba arrowWood{200, 135, 74};
constexpr Rgba lanternGlow{247, 220, 148};
constexpr Rgba darkGlass{85, 96, 107};
constexpr Rgba streamBlue{95, 168, 211};
constexpr Rgba plankWood{176, 122, 69};

// A game continued on a save at each stage looks like the game the player left: the results of
// every puzzle solved before are shown again, and nothing of a later puzzle.
TEST_F(Screens, AContinuedGameShowsWhatEveryPuzzleSolvedBeforeChanged) {
    struct Stage {
        int stage;
        bool lanternLit;  // the lantern, puzzle 3
        bool pointsEast;  // the signpost and the mended bridge, puzzle 4
    };
    for (const Stage& s : {Stage{0, false, false}, Stage{2, false, false}, Stage{4, true, true},
                           Stage{7, true, true}}) {
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        saveStage(s.stage);
        play("valley_continue.script", {720});
        const Picture pic(shot(720));
        ASSERT_TRUE(pic.ok()) << IMG_GetError();
        const auto isArrow = [](Rgba p) { return p.near(arrowWood, 12); };
        // Stage 0 is a new start: the drawing's chalk arrow (puzzle 0) is not on the board yet.
        EXPECT_EQ(pic.count(1350, 930, 1410, 980, isArrow) > 300, s.stage > 0);
        EXPECT_TRUE(near(pic, 300, 330, s.lanternLit ? lanternGlow : darkGlass, 16));
        // The signpost's arrowhead above its shaft, left of the post or right of it, and the plank
        // in the bridge.
        EXPECT_EQ(pic.count(1130, 350, 1190, 380, isArrow) > 100, !s.pointsEast);
        EXPECT_EQ(pic.count(1250, 350, 1310, 380, isArrow) > 100, s.pointsEast);
        EXPECT_TRUE(near(pic, 860, 712, s.pointsEast ? plankWood : streamBlue, 16));
    }
}

// Three puzzles away from the meadow, each seen with a short hold toward its corner of the
// valley on a save that makes it the current one: its object is in view, in the valley.
TEST_F(Screens, ThePuzzlesAcrossTheValleyComeIntoViewTowardTheirCorners) {
    struct Place {
        const char* script;
        int stage;
        int x, y;
        Rgba want;
    };
    const Place places[] = {
        {"valley_north_west.script", 1, 201, 299, {0x6F, 0xAE, 0x6B}},   // the grumbling bush
        {"valley_east.script", 4, 1470, 650, {0xFF, 0xFF, 0xFF}},        // a paper boat
        {"valley_north_east.script", 5, 1514, 560, {0x3B, 0x26, 0x17}},  // the fox's den
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.script);
        saveStage(p.stage);
        play(p.script, {825});
        const Picture pic(shot(825));
        ASSERT_TRUE(pic.ok()) << IMG_GetError();
        EXPECT_TRUE(near(pic, p.x, p.y, p.want, 12));
    }
}

// The whole valley zoomed out: the game world drawn at half its size fills the screen, with the
// meadow in the middle and the places around it to its sides, and nothing beyond its edges.
TEST_F(Screens, TheWholeValleyZoomedOut) {
    const fs::path bundled = fs::path(DV_SOURCE_DIR) / "content";
    const fs::path root = dir_ / "content";
    fs::create_directories(root / "scenes" / "compile");
    for (const char* shared : {"sprites", "sounds", "controllers", "fonts.json"})
        fs::create_symlink(bundled / shared, root / shared);
    for (const auto& part : fs::directory_iterator(bundled / "scenes" / "compile")) {
        if (part.path().filename() != "game_world.json")
            fs::create_symlink(part.path(), root / "scenes" / "compile" / part.path().filename());
    }
    nlohmann::json world;
    std::ifstream(bundled / "scenes" / "compile" / "game_world.json") >> world;
    world["scale"] = 0.5;
    std::ofstream(root / "scenes" / "compile" / "game_world.json") << world;
    std::ofstream(root / "scenes" / "Boot.json")
        << R"({"nodes": [{"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}],
               "children": [{"include": "scenes/compile/game_world.json"}]}]})";
    const CommandRun run =
        runWindow("--content " + root.string() + " --data-dir " + (dir_ / "data").string() +
                  " --frames 3 --screenshot 2:" + shot(2).string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture pic(shot(2));
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    struct Probe {
        const char* what;
        int x, y;
        Rgba want;
        int tolerance;
    };
    const Probe probes[] = {
        {"the sky over the wood", 20, 20, {0x7F, 0xC4, 0xDB}, 12},
        {"the sky over the cottage", 1900, 20, {0x7F, 0xC4, 0xDB}, 12},
        {"the grass in the south-west", 20, 1060, {0x4E, 0x7A, 0x52}, 16},
        {"the grass in the south-east", 1900, 1060, {0x4E, 0x7A, 0x52}, 16},
        {"the meadow's sun in the middle", 1230, 435, {0xFF, 0xF4, 0xD2}, 16},
        {"the pond in the south-east", 1640, 850, {0x7D, 0xB9, 0xDA}, 16},
        {"the fox's den in the north-east", 1635, 322, {0x3B, 0x26, 0x17}, 16},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pic, p.x, p.y, p.want, p.tolerance)) << p.what;
}

}  // namespace
}  // namespace dv::test
