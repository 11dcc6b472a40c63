/*
 * Checks that a reset brings the program's static state back to its starting values, by comparing
 * JSON dumps taken before and after several statics are changed.
 */
#include "flow/program_statics.h"

#include <gtest/gtest.h>

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"

namespace dv {
namespace {

TEST(ProgramStatics, ResetGivesTheDumpOfAFreshProgram) {
    ProgramStatics::reset();
    const nlohmann::json fresh = ProgramStatics::describe();

    SceneManager::statics.currentSceneStatic = SceneManager::SceneType::GameScene;
    SceneManager::statics.waitTime = 4;
    PlayerManager::SetExitGame(true);
    PlayerManager::statics.skipScene = true;
    DialogueManager::SetTutorial(true);
    CameraControl::SetMultiplier(2);
    CameraControl::statics.pinchMode = true;
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    // Without this check the test would also pass if describe() left out all the changed values.
    ASSERT_NE(ProgramStatics::describe(), fresh);

    ProgramStatics::reset();
    EXPECT_EQ(ProgramStatics::describe(), fresh);
}

}  // namespace
}  // namespace dv
