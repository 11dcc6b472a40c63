/*
 * Checks the tutorials and the camera gestures in two ways. The first test plays scripts headless
 * and reads the JSON state dump each run returns; its runs share one data folder, so each starts
 * from what the earlier ones saved and their order matters. The second loads the Compile scene
 * into an engine in the test process, sets the mouse buttons itself, steps the frames and reads
 * the managers' static state directly between the steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "hints/ux_manager.h"
#include "progress/save_fixture.h"
#include "progress/save_load_manager.h"
#include "support/headless_run.h"

namespace dv::test {
namespace {

using Tutorial = PlayerManager::Tutorial;

// The enum value is the index into the saved array, so reordering Tutorial changes which entry is
// read here and in saved() below.
bool shown(const nlohmann::json& dump, Tutorial t) {
    return dump["playerData"]["tutorial"][static_cast<std::size_t>(t)].get<bool>();
}
// Either flag counts as showing, so a false result means that both are clear.
bool tutorialShowing(const nlohmann::json& dump) {
    return dump["flags"]["inTutorial"].get<bool>() || dump["flags"]["waitToDisable"].get<bool>();
}
float zoom(const nlohmann::json& dump) {
    return dump["camera"]["zoom"].get<float>();
}

class CameraPlaythrough : public PlaythroughTest {
protected:
    // The folder must exist before usePinchMode() writes to it: an ofstream creates no directories
    // and would fail without a word.
    void SetUp() override { std::filesystem::create_directories(dir / "data"); }
    [[nodiscard]] std::filesystem::path data() const { return dir / "data"; }
    // Replaces the whole file, so other preferences kept in it are lost. The temporary stream
    // closes at the end of the statement, and the next run finds the file complete.
    void usePinchMode() const {
        std::ofstream(data() / "preferences.json") << R"({"PinchMode": 1})";
    }
};

TEST_F(CameraPlaythrough, ANewSaveTeachesTappingOnceThenPansAndZoomsInBothModes) {
    const auto first = playHeadless("camera_tutorials.script", data());
    EXPECT_TRUE(shown(first, Tutorial::Tap));
    EXPECT_FALSE(tutorialShowing(first)) << "answered by holding";
    EXPECT_GT(zoom(first), 2.5f) << "the hold after it zoomed in";
    EXPECT_NEAR(first["camera"]["pan"][0].get<float>(), 540, 1) << "toward the finger";
    EXPECT_NEAR(first["camera"]["pan"][1].get<float>(), 240, 1);

    const auto again = playHeadless("camera_second_run.script", data());
    // Being in the game scene matters to the next check: a run still in the menu would show no
    // tutorial either.
    EXPECT_TRUE(again["flags"]["gameScene"].get<bool>());
    EXPECT_FALSE(tutorialShowing(again)) << "the same save shows no tutorial again";

    const auto out = playHeadless("camera_zoom_out.script", data());
    EXPECT_NEAR(zoom(out), 1, 0.01f) << "two fingers zoomed back out";
    EXPECT_NEAR(out["camera"]["pan"][0].get<float>(), 0, 1e-3f) << "to the starting view";

    // Switched on only after the two-finger runs, because the preference stays in the shared
    // folder for the runs that follow.
    usePinchMode();
    const auto spread = playHeadless("camera_pinch_spread.script", data());
    EXPECT_TRUE(spread["flags"]["pinchMode"].get<bool>());
    EXPECT_GT(zoom(spread), 2.5f);
    // The zoom is bounded from both sides: spreading must pass 2.5 without exceeding 3, and
    // pinching must come within 0.05 of 1 without falling below it.
    EXPECT_LE(zoom(spread), 3.0f);
    const auto pinched = playHeadless("camera_pinch.script", data());
    EXPECT_NEAR(zoom(pinched), 1, 0.05f);
    EXPECT_GE(zoom(pinched), 1.0f);
}

// The bundled main scene in process, with the three tutorials in their order: tap at the entry,
// zoom-out at the end of a dialogue (as the dialogue runner offers it), move after zooming out.
class BundledTutorials : public SaveTest {
protected:
    void SetUp() override {
        std::ifstream in(DV_SOURCE_DIR "/content/scenes/Compile.json");
        std::stringstream text;
        text << in.rdbuf();
        // loadScene() returns its error text, empty on success. A fatal failure in SetUp keeps the
        // test body from running on a scene that did not load.
        ASSERT_EQ(loadScene(text.str(), "Compile"), "");
    }
    void tap(Vec2 at) {
        engine.input().movePointer(at);
        engine.input().setButton(0, true);
        step(2);
        engine.input().setButton(0, false);
        step();
    }
    /// Runs frames until `done` holds, at most `seconds`.
    template <class F>
    bool runUntil(F done, float seconds) {
        // Seconds become frames at 60 a second, so a limit of 3 allows 180 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done())
                return true;
            step();
        }
        // The loop tests before it steps, so a condition met by the very last step is seen only
        // here.
        return done();
    }
    // Reads the record in memory, not the file, and needs latestData to be set.
    [[nodiscard]] static bool saved(Tutorial t) {
        return SaveLoadManager::statics.latestData->tutorial[static_cast<std::size_t>(t)];
    }
};

TEST_F(BundledTutorials, TheThreeTutorialsRunInOrderAndEachEndsOnItsGesture) {
    run(5);
    tap({960, 460});  // the start button
    ASSERT_TRUE(runUntil([] { return DialogueManager::InDialogue(); }, 10)) << "the tap hint";
    EXPECT_EQ(UXManager::CurrentUX(), UXManager::Type::oneTap);
    EXPECT_TRUE(saved(Tutorial::Tap));
    EXPECT_FALSE(saved(Tutorial::ZoomOut));
    run(1.5f);
    engine.input().setButton(0, true);
    step();
    engine.input().setButton(0, false);
    EXPECT_FALSE(DialogueManager::InDialogue());
    run(0.5f);

    // Started by a direct call, so no dialogue has to be played to its end first.
    PlayerManager::Instance()->RunTutorial(Tutorial::ZoomOut);
    EXPECT_EQ(UXManager::CurrentUX(), UXManager::Type::twoTap);
    run(1.5f);
    // Button 1 stands for the two-finger gesture. It stays down through the wait below, so the
    // move hint comes up while the gesture is still held.
    engine.input().setButton(1, true);
    step();
    EXPECT_FALSE(DialogueManager::InDialogue()) << "two fingers answer the zoom-out hint";
    EXPECT_FALSE(saved(Tutorial::Move));
    ASSERT_TRUE(runUntil([] { return saved(Tutorial::Move); }, 3)) << "then comes the move hint";
    EXPECT_EQ(UXManager::CurrentUX(), UXManager::Type::moveAround);
    EXPECT_TRUE(DialogueManager::InDialogue());
    engine.input().setButton(1, false);
    run(1.5f);
    // This one hold does two jobs: its first frame ends the hint, and the two seconds after it
    // zoom the camera, which shows that the view is no longer locked.
    engine.input().setButton(0, true);
    step();
    EXPECT_FALSE(DialogueManager::InDialogue()) << "a hold answers the move hint";
    EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0);
    run(2);
    EXPECT_GT(CameraControl::ZoomScale(), 1.1f) << "and the camera is free again";
    engine.input().setButton(0, false);
}

}  // namespace
}  // namespace dv::test
