/*
 * Starts the program-wide state over and dumps it as JSON. Both functions reach straight into the
 * `statics` struct of the owner classes: reset() writes it, describe() reads it and adds what the
 * owners' own describeState() calls return. Resetting also drops SceneManager's instance, so a
 * dump taken before a new director registers itself in onCreate() shows None as the current scene
 * and null under `director`.
 */
#include "flow/program_statics.h"

#include "achievements/achievement_script.h"
#include "audio/audio_manager.h"
#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "hints/ux_manager.h"
#include "menu/menu_manager.h"
#include "progress/google_play_cloud_save.h"
#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"
#include "puzzles/pick_up.h"
#include "puzzles/puzzle_manager.h"

namespace dv {

// Replaces each struct whole, so a field added to one of these owners is covered without a change
// here. A live SceneManager keeps its own members, such as currentScene; only the shared values go
// back to their defaults, for example waitTime to 1.
void ProgramStatics::reset() {
    SceneManager::statics = {};
    PlayerManager::statics = {};
    DialogueManager::statics = {};
    CameraControl::statics = {};
    UXManager::statics = {};
    MenuManager::statics = {};
    PuzzleManager::statics = {};
    PickUp::statics = {};
    AudioManager::statics = {};
    LanguageSetting::statics = {};
    SaveLoadManager::statics = {};
    PlayerDataCodec::statics = {};
    GooglePlayCloudSave::statics = {};
    AchievementScript::statics = {};
}

nlohmann::json ProgramStatics::describe() {
    // currentScene is what SetScene() last put up, currentSceneStatic what StartScene() asked for;
    // the two differ while a requested screen still waits out its countdown.
    const SceneManager* director = SceneManager::statics.instance.get();
    return {
        {"currentScene",
         enumName(director ? director->currentScene : SceneManager::SceneType::None)},
        {"currentSceneStatic", enumName(SceneManager::statics.currentSceneStatic)},
        {"waitTime", SceneManager::statics.waitTime},
        {"flags",
         {
             {"startScene", SceneManager::statics.startScene},
             {"gameScene", SceneManager::statics.gameScene},
             {"postcardActive", SceneManager::statics.postcardActive},
             {"inDialogue", DialogueManager::statics.inDialogue},
             {"inTutorial", DialogueManager::statics.inTutorial},
             {"cineMode", CameraControl::statics.cineMode},
             {"isZoom", CameraControl::statics.isZoom},
             {"canRunDialogue", CameraControl::statics.canRunDialogue},
             {"pinchMode", CameraControl::statics.pinchMode},
             {"openedInGameMenu", MenuManager::statics.openedInGameMenu},
             {"skipScene", PlayerManager::statics.skipScene},
             {"exitGame", PlayerManager::statics.exitGame},
             {"resetGame", PlayerManager::statics.resetGame},
             {"waitToDisable", UXManager::statics.waitToDisable},
             {"language", enumName(LanguageSetting::statics.language)},
         }},
        {"director", SceneManager::describeState()},
        {"puzzleChain", PuzzleManager::describeState()},
        {"dialogue", DialogueManager::describeState()},
        {"camera", CameraControl::describeState()},
        {"achievements", AchievementScript::describeState()},
        {"audio", AudioManager::describeState()},
        {"menu", MenuManager::describeState()},
        {"cloudSave", GooglePlayCloudSave::describeState()},
    };
}

}  // namespace dv
