/*
 * Checks the flags that decide whether the player may act on the scene, and who owns a press that
 * outlives a dialogue. SetUp creates the components that own the flags; the tests change them
 * through static calls and read them back. Press ownership follows the input as frames run, so a
 * step comes between a button change and its check.
 */
#include "flow/interaction_guard.h"

#include <gtest/gtest.h>

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/program_statics.h"
#include "flow/scene_manager.h"
#include "menu/menu_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

class InteractionGuardTest : public EngineTest {
protected:
    // The guard reads the flags through their owners; a scene with the owners sets them up.
    void SetUp() override {
        SceneNode* n = engine.createNode("Owners");
        n->add<DialogueManager>();
        n->add<CameraControl>();
        n->add<MenuManager>();
    }
};

TEST_F(InteractionGuardTest, StartsClosedUntilTheGameSceneShows) {
    // Refused although no dialogue, cinematic mode or menu is active: the game scene is not
    // showing yet.
    EXPECT_FALSE(InteractionAllowed());
    EXPECT_FALSE(SceneManager::IsGameScene());
    EXPECT_FALSE(DialogueManager::InDialogue());
    EXPECT_FALSE(CameraControl::isCineMode());
    EXPECT_FALSE(MenuManager::IsInGameMenuOpened());
}

TEST_F(InteractionGuardTest, ATutorialCountsAsADialogueAndCinematicModeClosesItToo) {
    DialogueManager::SetTutorial(true);
    EXPECT_TRUE(DialogueManager::InDialogue());
    DialogueManager::SetTutorial(false);
    CameraControl::CineMode(true, false);
    EXPECT_FALSE(InteractionAllowed());
}

TEST_F(InteractionGuardTest, APressBegunInADialogueStaysTheDialoguesUntilItEnds) {
    // The tap that ends a dialogue is released after it ended: it must not land on the scene.
    Input& input = engine.input();
    // Cinematic mode is enough to claim a press, with no dialogue running. The claim outlasts the
    // mode and is dropped one frame after the release.
    CameraControl::CineMode(true, false);
    input.setButton(0, true);
    step();
    CameraControl::CineMode(false, false);
    step();
    EXPECT_TRUE(DialogueManager::PressBeganInDialogue()) << "held";
    input.setButton(0, false);
    step();
    EXPECT_TRUE(DialogueManager::PressBeganInDialogue()) << "released: its tap is sent now";
    step();
    EXPECT_FALSE(DialogueManager::PressBeganInDialogue());
    input.setButton(0, true);
    step();
    EXPECT_FALSE(DialogueManager::PressBeganInDialogue()) << "a new press is the scene's";
}

TEST_F(InteractionGuardTest, CanRunDialogueIsTrueBeforeAnyCameraAndFalseOnceOneIsCreated) {
    // SetUp has already created a camera, so the statics are cleared first.
    ProgramStatics::reset();
    EXPECT_TRUE(CameraControl::IsCanRunDialogue());
    engine.createNode("Camera")->add<CameraControl>();
    EXPECT_FALSE(CameraControl::IsCanRunDialogue());
}

}  // namespace
}  // namespace dv::test
