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

void ProgramStatics::reset() {
    AchievementScript::statics = {};
    SceneManager::instance = nullptr;
    SceneManager::blank = nullptr;
    SceneManager::currentSceneStatic = SceneManager::SceneType::None;
    SceneManager::waitTime = 1;
    SceneManager::startScene = false;
    SceneManager::gameScene = false;
    SceneManager::postcardActive = false;
    SceneManager::isBlank = false;
    SceneManager::blankFloat = 0;
    PlayerManager::instance = nullptr;
    PlayerManager::loadGOStatic = nullptr;
    PlayerManager::skipScene = false;
    PlayerManager::exitGame = false;
    PlayerManager::resetGame = false;
    DialogueManager::instance = nullptr;
    DialogueManager::inDialogue = false;
    DialogueManager::inTutorial = false;
    DialogueManager::pressBeganInDialogue = false;
    CameraControl::cineMode = false;
    CameraControl::isZoom = false;
    CameraControl::canRunDialogue = true;
    CameraControl::pinchMode = false;
    CameraControl::moveMultiplier = 2;
    CameraControl::maxMultiplier = 6;
    CameraControl::startTut = false;
    CameraControl::viewZoom = 1;
    CameraControl::zoomNow = false;
    CameraControl::zoomToPos = nullptr;
    CameraControl::cineModeComplete = false;
    CameraControl::cineHidePosUp = CameraControl::cineHidePosDown = {};
    CameraControl::cineRevealPosUp = CameraControl::cineRevealPosDown = {};
    CameraControl::cineRevealEndPosUp = CameraControl::cineRevealEndPosDown = {};
    CameraControl::cineRevealOriPosUp = CameraControl::cineRevealOriPosDown = {};
    CameraControl::exitScene = false;
    CameraControl::exitSceneMultiply = 1;
    CameraControl::exitSceneWaitTime = 1;
    CameraControl::exitPause = false;
    UXManager::waitToDisable = false;
    UXManager::uxGOTR = nullptr;
    UXManager::tutTxtStatic = nullptr;
    UXManager::oriScales.clear();
    UXManager::uxAnimsStatic.clear();
    UXManager::currentUX = UXManager::Type::None;
    UXManager::currentAnim = nullptr;
    UXManager::waitToDisableType = UXManager::Type::None;
    UXManager::waitTime = 0;
    UXManager::pendingTutorial = UXManager::Type::None;
    UXManager::timedDismissal = false;
    MenuManager::tutTapDescription.clear();
    MenuManager::tutZoomDescription.clear();
    MenuManager::tutMoveDescription.clear();
    MenuManager::statics = {};
    PuzzleManager::instance = nullptr;
    PickUp::draggedNow = nullptr;
    AudioManager::instance = nullptr;
    AudioManager::statics = {};
    LanguageSetting::language = LanguageSetting::Language::EN;
    SaveLoadManager::latestData = nullptr;
    SaveLoadManager::cloudData = nullptr;
    SaveLoadManager::gameStartTime = {};
    SaveLoadManager::probeSite = nullptr;
    SaveLoadManager::probePage = SaveLoadManager::defaultProbePage;
    SaveLoadManager::httpClient = nullptr;
    SaveLoadManager::keptFileProblem.clear();
    SaveLoadManager::lastSaveProblem.clear();
    PlayerDataCodec::library = PlayerDataCodec::defaultLibrary;
    GooglePlayCloudSave::_instance = nullptr;
    GooglePlayCloudSave::intiated = false;
}

}  // namespace dv

namespace dv {

nlohmann::json ProgramStatics::describe() {
    const SceneManager* director = SceneManager::instance.get();
    return {
        {"currentScene",
         enumName(director ? director->currentScene : SceneManager::SceneType::None)},
        {"currentSceneStatic", enumName(SceneManager::currentSceneStatic)},
        {"waitTime", SceneManager::waitTime},
        {"flags",
         {
             {"startScene", SceneManager::startScene},
             {"gameScene", SceneManager::gameScene},
             {"postcardActive", SceneManager::postcardActive},
             {"inDialogue", DialogueManager::inDialogue},
             {"inTutorial", DialogueManager::inTutorial},
             {"cineMode", CameraControl::cineMode},
             {"isZoom", CameraControl::isZoom},
             {"canRunDialogue", CameraControl::canRunDialogue},
             {"pinchMode", CameraControl::pinchMode},
             {"openedInGameMenu", MenuManager::statics.openedInGameMenu},
             {"skipScene", PlayerManager::skipScene},
             {"exitGame", PlayerManager::exitGame},
             {"resetGame", PlayerManager::resetGame},
             {"waitToDisable", UXManager::waitToDisable},
             {"language", enumName(LanguageSetting::language)},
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
