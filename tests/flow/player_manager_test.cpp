/*
 * Checks the controller of the overlay: where it puts its nodes, the tutorials it shows once per
 * save, hold-to-skip, the picture and tap prompt, and what survives a scene reload. The fixture
 * loads one scene with the overlay, a canvas and a director, then works on the single instance
 * that PlayerManager hands out. Input set through press() reaches the controller with the next
 * step(), so the tests change the button first and run a frame after it. Skip state and saved
 * progress live in statics, which some tests clear by hand between rounds.
 */
#include "flow/player_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/dialogue_manager.h"
#include "dialogue/language_setting.h"
#include "flow/scene_manager.h"
#include "hints/ux_manager.h"
#include "progress/player_data_codec.h"
#include "progress/save_fixture.h"
#include "progress/save_load_manager.h"
#include "support/game_layout.h"

namespace dv::test {
namespace {

using Tutorial = PlayerManager::Tutorial;

// The overlay as the main scene has it, with the loading indicator in the game's canvas, and a
// one-node hint pool for the tutorial kinds.
const char* const playerScene = R"({"nodes": [
  {"name": "Canvas", "size": [1920, 1080],
   "components": [{"type": "Canvas", "fields": {"mode": "Overlay"}}],
   "children": [
     {"name": "Loading", "position": [860, -440]},
     {"name": "Hints", "children": [
       {"name": "Tutorial", "active": false, "animator": "controllers/hint_tutorial.json",
        "children": [{"name": "TapIcon"}, {"name": "TwoIcon"}, {"name": "MoveIcon"},
                     {"name": "Caption", "text": {"text": ""}}]}]}]},
  {"name": "Overlay", "size": [1920, 1080],
   "components": [
     {"type": "Canvas", "fields": {"mode": "Overlay", "sortOrder": 10}},
     {"type": "PlayerManager", "fields": {
       "uiImage": "@Overlay/Anchors/Picture#Image",
       "dialoguePos": "@Overlay/Dialogue/Pos", "tutPos": "@Overlay/TutPos",
       "cinematicBarUp": "@Overlay/BarUp", "cinematicBarDown": "@Overlay/BarDown",
       "loadGO": "@Canvas/Loading", "skipGO": "@Overlay/Anchors/Skip",
       "skipCircleImg": "@Overlay/Anchors/Skip/Circle#Image",
       "tapNowGO": "@Overlay/Anchors/TapNow"}}],
   "children": [
     {"name": "BarUp"}, {"name": "BarDown"}, {"name": "TutPos"},
     {"name": "Dialogue", "children": [{"name": "Pos"}]},
     {"name": "Anchors", "position": [10, 20], "children": [
       {"name": "Picture", "image": {"sprite": "sprites/panel.png"}},
       {"name": "Skip", "children": [
         {"name": "Circle", "image": {"fillMethod": "Radial360", "fillAmount": 0}}]},
       {"name": "TapNow"}]}]},
  {"name": "Director", "components": [
     {"type": "DialogueManager"},
     {"type": "UXManager", "fields": {"uxGO": "@Canvas/Hints", "uxAnims": [null, null, null,
       null, null, null, "@Canvas/Hints/Tutorial#AnimationController",
       "@Canvas/Hints/Tutorial#AnimationController",
       "@Canvas/Hints/Tutorial#AnimationController", null, null]}}]}
]})";

class PlayerManagerTest : public SaveTest {
protected:
    void SetUp() override {
        // loadScene returns its error text, so an empty string means that the scene loaded.
        ASSERT_EQ(loadScene(playerScene), "");
        player = PlayerManager::Instance();
        ASSERT_NE(player, nullptr);
    }
    // Finds a node by its path below the overlay's root. A missing one is recorded as a failure
    // and the root is returned in its place, so the caller's next access does not follow a null
    // pointer.
    SceneNode& overlay(const std::string& name) {
        SceneNode* n = player->node().find(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : player->node();
    }
    void press(bool down) { engine.input().setButton(0, down); }
    /// Frames of hold-to-skip, as the director runs them while the end scene is current.
    int skipFramesUntilSkipped(int limit) {
        // The step comes before SkipScene so that the call sees this frame's input. The result
        // counts from 1, and -1 means that the limit ran out first.
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            player->SkipScene();
            if (PlayerManager::statics.skipScene)
                return frame;
        }
        return -1;
    }

    PlayerManager* player = nullptr;
};

TEST_F(PlayerManagerTest, TheOverlaysGatherUnderTheBarsParentAndStartHidden) {
    SceneNode& root = player->node();
    for (const char* name : {"Skip", "Loading", "TapNow"}) {
        SceneNode* n = root.find(name);
        ASSERT_NE(n, nullptr) << name << " moved under the bars' parent";
        EXPECT_FALSE(n->activeSelf()) << name;
    }
    // Skip has no position of its own and takes 10, 20 from Anchors. Moving it under another
    // parent must therefore rewrite its local position, or it would jump on the screen.
    EXPECT_EQ(root.find("Skip")->worldPosition(), (Vec2{10, 20})) << "keeping its place";
    EXPECT_EQ(root.find("Loading")->worldPosition(), (Vec2{860, -440}));
    // dialoguePos points at Dialogue/Pos, and the picture ends up under that node's parent. It is
    // hidden by disabling the image, while the nodes above are hidden by deactivating them.
    SceneNode* picture = root.find("Dialogue/Picture");
    ASSERT_NE(picture, nullptr) << "the picture sits beside the dialogue box";
    EXPECT_FALSE(picture->get<Image>()->enabled);
}

TEST_F(PlayerManagerTest, EachTutorialRunsOncePerSavedGameAndIsSavedAsShownAtOnce) {
    for (const Tutorial t : {Tutorial::Tap, Tutorial::ZoomOut, Tutorial::Move}) {
        SCOPED_TRACE(enumName(t));
        EXPECT_FALSE(player->CheckTutorial(t));
        player->RunTutorial(t);
        // All three kinds share the one Tutorial node of the pool, so a round must release it
        // before the next can show it.
        EXPECT_TRUE(findNode("Overlay/TutPos/Tutorial"))
            << "the hint is pinned at the tutorial spot";
        EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0.25f);
        EXPECT_TRUE(DialogueManager::InDialogue());
        // On disk before the player has answered it.
        SaveLoadManager::statics.latestData = nullptr;
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        EXPECT_TRUE(player->CheckTutorial(t));

        // Hint, dialogue and blank are put back to rest first. If the second RunTutorial did
        // anything, it would show as a change in one of the three.
        UXManager::StopUX(UXManager::Type::None, true);
        DialogueManager::SetTutorial(false);
        SceneManager::SetBlank(0);
        step();
        player->RunTutorial(t);
        EXPECT_FALSE(node("Overlay/TutPos/Tutorial").activeSelf()) << "shown once only";
        EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0);
        EXPECT_FALSE(DialogueManager::InDialogue());
    }
}

TEST_F(PlayerManagerTest, NoneIsNotATutorial) {
    // None has no saved flag to look up, so both calls log a message; RunTutorial starts no
    // dialogue and CheckTutorial answers false.
    player->RunTutorial(Tutorial::None);
    EXPECT_TRUE(
        log().contains("PlayerManager: cannot run tutorial \"None\" (Move, ZoomOut or Tap)"));
    EXPECT_FALSE(DialogueManager::InDialogue());
    EXPECT_FALSE(player->CheckTutorial(Tutorial::None));
    EXPECT_TRUE(log().contains("PlayerManager: no tutorial \"None\" (Move, ZoomOut or Tap)"));
}

TEST_F(PlayerManagerTest, HoldingSkipsAfterTheCircleFillsAndTheWaitRunsOut) {
    struct Case {
        const char* name;
        bool releasedFirst;
        float expectedSeconds;  // 0.5 s filling, then the wait
    };
    // Filling takes 0.5 s in both cases and only the wait differs. A button already down in the
    // first end-scene frame waits another 0.5 s, 1.0 s in all; one pressed after a frame with the
    // button up waits 1 s, 1.5 s in all.
    for (const Case c : {Case{"held from the first end-scene frame", false, 1.0f},
                         Case{"any later hold", true, 1.5f}}) {
        SCOPED_TRACE(c.name);
        // The flag stays set from the round before, and the frame count would stop at 1 if it were
        // not cleared.
        PlayerManager::statics.skipScene = false;
        // One call with the button up is enough to turn the next press into a later hold.
        if (c.releasedFirst) {
            step();
            player->SkipScene();
        }
        press(true);
        // The longer case needs about 90 frames, so 200 is ample. A result of -1 also fails the
        // comparison below, which allows two and a half frames either way.
        const int frames = skipFramesUntilSkipped(200);
        EXPECT_NEAR(static_cast<float>(frames) / 60, c.expectedSeconds, 2.5f / 60);
        EXPECT_FALSE(overlay("Skip").activeSelf());
        EXPECT_FLOAT_EQ(player->skipCircleImg->fillAmount, 0);
        // Holding on after the skip shows nothing.
        for (int i = 0; i < 10; ++i) {
            step();
            player->SkipScene();
        }
        EXPECT_FALSE(overlay("Skip").activeSelf());
        // The release needs a frame of its own, so that the next round begins with the button up.
        press(false);
        step();
    }
}

TEST_F(PlayerManagerTest, ReleasingBeforeTheCircleIsFullEmptiesIt) {
    press(true);
    for (int i = 0; i < 10; ++i) {
        step();
        player->SkipScene();
    }
    EXPECT_TRUE(overlay("Skip").activeSelf());
    // The circle fills at 2 per second, which is 2/60 a frame: ten frames give 20/60, and 30
    // frames would fill it.
    EXPECT_NEAR(player->skipCircleImg->fillAmount, 20.0f / 60, 1e-4f);
    press(false);
    step();
    player->SkipScene();
    EXPECT_FALSE(overlay("Skip").activeSelf());
    EXPECT_FLOAT_EQ(player->skipCircleImg->fillAmount, 0);
    press(true);
    step();
    player->SkipScene();
    // A circle that had kept its value would stand at 22/60 here. One frame from empty gives 2/60.
    EXPECT_NEAR(player->skipCircleImg->fillAmount, 2.0f / 60, 1e-4f) << "starts again from 0";
}

TEST_F(PlayerManagerTest, ThePictureAndThePromptHideAtAPressThatBeginsWhileTheyShow) {
    SceneNode& tapNow = overlay("TapNow");
    const Image* picture = player->uiImage.get();
    // The button goes down a frame before anything shows, so by then it is a hold and no longer a
    // new press.
    press(true);
    step();
    player->ShowInvestigateImage(picture->sprite);
    player->ShowTapNow();
    EXPECT_TRUE(player->IsInvestigating());
    EXPECT_TRUE(picture->enabled);
    // ShowInvestigateImage also resizes the node to fit the sprite.
    EXPECT_EQ(player->uiImage->node().size, (Vec2{900, 700})) << "the sprite's native size";
    step(5);
    EXPECT_TRUE(player->IsInvestigating()) << "a hold from before does not hide them";
    EXPECT_TRUE(tapNow.activeSelf());
    // Letting go hides nothing either. The release is needed so that the next press counts as a
    // new one.
    press(false);
    step();
    EXPECT_TRUE(player->IsInvestigating());
    press(true);
    step();
    EXPECT_FALSE(player->IsInvestigating());
    EXPECT_FALSE(picture->enabled);
    EXPECT_FALSE(tapNow.activeSelf());
}

TEST_F(PlayerManagerTest, AReloadOfTheMainSceneKeepsTheFirstControllerAndItsOverlays) {
    const DateTime started = SaveLoadManager::statics.gameStartTime;
    SaveLoadManager::statics.latestData->puzzleStage = 7;  // held only: a second load would drop it
    PlayerManager::Loading(true);
    player->ShowTapNow();
    player->Skip(true);
    // The clock moves on so that a start time taken again by the reload would differ from the
    // first.
    clock_->advance(5);

    ASSERT_EQ(loadScene(playerScene), "");
    EXPECT_EQ(PlayerManager::Instance(), player);
    // The count covers the root nodes of all loaded scenes, since the kept controller need not
    // belong to the scene just loaded.
    int controllers = 0;
    for (const Scene* s : engine.loadedScenes()) {
        for (const auto& r : s->roots)
            controllers += r->get<PlayerManager>() ? 1 : 0;
    }
    EXPECT_EQ(controllers, 1) << "the second controller went with its node";
    // All three were switched on before the reload, so finding them inactive shows that the reload
    // hid them.
    for (const char* name : {"Skip", "Loading", "TapNow"})
        EXPECT_FALSE(overlay(name).activeSelf()) << name;
    EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 7) << "progress is loaded once";
    EXPECT_EQ(SaveLoadManager::statics.gameStartTime.ticks, started.ticks);
    EXPECT_EQ(findNode("Canvas/Loading"), nullptr) << "the new scene's loading indicator is gone";
    PlayerManager::Loading(true);
    EXPECT_TRUE(overlay("Loading").activeSelf()) << "the kept one still answers";
}

using PlayerManagerLoadTest = SaveTest;

// Works on the bare save fixture, because the save has to be written before any controller exists.
// The camera asks for the instance during its own creation, and the controller must still load the
// progress, once and in time.
TEST_F(PlayerManagerLoadTest, TheFirstControllerLoadsTheProgressEvenIfAskedForBeforeItsCreation) {
    PlayerData saved;
    saved.language = static_cast<std::int32_t>(LanguageSetting::Language::CN);
    writeSave(PlayerDataCodec::encode(saved));
    // The camera's creation hook, which runs first, asks for the controller to find its bars.
    ASSERT_EQ(loadScene(std::string(R"({"nodes": [)") + cameraAndLayers + R"(,
  {"name": "Director", "components": [{"type": "CameraControl", "fields": {
     "cameraRt": "@Canvas/Content", "bgRt": "@Canvas/Bg", "fgRt": "@Canvas/Fg"}}]},
  {"name": "Overlay", "size": [1920, 1080],
   "components": [{"type": "PlayerManager", "fields": {"cinematicBarUp": "@Overlay/BarUp",
     "cinematicBarDown": "@Overlay/BarDown"}}],
   "children": [{"name": "BarUp"}, {"name": "BarDown"}]}]})"),
              "");
    EXPECT_EQ(LanguageSetting::statics.language, LanguageSetting::Language::CN);
    // The start time is taken together with the first load, so a value other than zero shows that
    // this ran as well.
    EXPECT_NE(SaveLoadManager::statics.gameStartTime.ticks, 0);
}

TEST_F(PlayerManagerTest, ResettingAllTriggersLeavesOtherParametersAlone) {
    std::string error;
    auto data = AnimationControllerData::parse(
        nlohmann::json::parse(R"({"default": "Idle", "states": [{"name": "Idle"}],
          "parameters": [{"name": "wave", "type": "trigger"}, {"name": "happy", "type": "bool"},
                         {"name": "jump", "type": "trigger"}]})"),
        "test", error);
    ASSERT_TRUE(data) << error;
    auto* animator = engine.createNode("Companion")->add<AnimationController>();
    animator->controller = std::make_shared<const AnimationControllerData>(std::move(*data));
    // No frame runs between setting and checking, so no transition can use up the triggers and
    // only the reset can clear them. getBool reads a trigger as true while it is pending.
    animator->setTrigger("wave");
    animator->setTrigger("jump");
    animator->setBool("happy", true);
    PlayerManager::ResetAllAnimatorTriggers(*animator);
    EXPECT_FALSE(animator->getBool("wave"));
    EXPECT_FALSE(animator->getBool("jump"));
    EXPECT_TRUE(animator->getBool("happy"));
}

}  // namespace
}  // namespace dv::test
