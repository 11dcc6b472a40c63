/*
 * Drives the game's screens from one request and one timer. StartScene() stores the wanted screen
 * in currentSceneStatic and a delay in waitTime; each frame onFrame() calls the screen routines,
 * and the one whose type matches waits out the delay, calls ActiveScene() and, once its animation
 * is far enough, clears the request with ResetScene(). The end scene hands on to the credits and
 * the credits to the main menu, which then reloads the whole scene. The postcard runs beside them
 * on its own flags but shares waitTime.
 */
#include "flow/scene_manager.h"

#include "audio/audio_manager.h"
#include "camera/camera_control.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "menu/menu_manager.h"
#include "platform/engine.h"
#include "platform/missing_safe.h"
#include "progress/save_load_manager.h"
#include "puzzles/puzzle_manager.h"

namespace dv {

// ShowPostCard has a bool and a float overload, so its bare address would be ambiguous; the cast
// binds the entry to the bool one, which obeys startScene.
void SceneManager::describe(TypeBuilder<SceneManager>& t) {
    t.field("endSceneAnim", &SceneManager::endSceneAnim)
        .required()
        .field("creditsAnim", &SceneManager::creditsAnim)
        .required()
        .field("giraffeAnim", &SceneManager::giraffeAnim)
        .required()
        .field("mainMenuAnim", &SceneManager::mainMenuAnim)
        .required()
        .field("settingsAnim", &SceneManager::settingsAnim)
        .required()
        .field("creditsMainMenuAnim", &SceneManager::creditsMainMenuAnim)
        .required()
        .field("postCardAnim", &SceneManager::postCardAnim)
        .required()
        .field("logoAnim", &SceneManager::logoAnim)
        .required()
        .field("endSceneGO", &SceneManager::endSceneGO)
        .required()
        .field("creditsAnimGO", &SceneManager::creditsAnimGO)
        .required()
        .field("settingsAnimGO", &SceneManager::settingsAnimGO)
        .required()
        .field("creditsMainMenuGO", &SceneManager::creditsMainMenuGO)
        .required()
        .field("postCardAnimGO", &SceneManager::postCardAnimGO)
        .required()
        .field("logoAnimGO", &SceneManager::logoAnimGO)
        .required()
        .field("gameSceneGO", &SceneManager::gameSceneGO)
        .required()
        .field("altSceneGO", &SceneManager::altSceneGO)
        .required()
        .field("creditsGO", &SceneManager::creditsGO)
        .required()
        .field("mainMenuGO", &SceneManager::mainMenuGO)
        .required()
        .field("settingsGO", &SceneManager::settingsGO)
        .required()
        .field("startGameButtonsGO", &SceneManager::startGameButtonsGO)
        .required()
        .field("blankImg", &SceneManager::blankImg)
        .required()
        .field("startBtnAnim", &SceneManager::startBtnAnim)
        .required()
        .field("settingsBtnAnim", &SceneManager::settingsBtnAnim)
        .required()
        .field("collectionsBtnAnim", &SceneManager::collectionsBtnAnim)
        .required()
        .field("menuManagerGO", &SceneManager::menuManagerGO)
        .required()
        .entry("StartGame", &SceneManager::StartGame)
        .entry("OpenCredits", &SceneManager::OpenCredits)
        .entry("ShowSettings", &SceneManager::ShowSettings)
        .entry("HideSettings", &SceneManager::HideSettings)
        .entry("ShowPostCard",
               static_cast<void (SceneManager::*)(bool)>(&SceneManager::ShowPostCard))
        .entry("HidePostCard", &SceneManager::HidePostCard);
}
DV_REGISTER_COMPONENT(SceneManager);

namespace {
void trigger(const Ref<AnimationController>& anim, const char* name) {
    if (AnimationController* a = anim.get())
        a->setTrigger(name);
}
// The controller's current state has played through once, and it is not blending into another.
bool settledIn(const AnimationController& anim, const char* state) {
    return anim.isCurrentState(state) && !anim.inTransition();
}
bool activeInHierarchy(const Ref<SceneNode>& node) {
    const SceneNode* n = node.get();
    return n && n->activeInHierarchy();
}
}  // namespace

// The statics outlive a reload through ResetGame(), so flags left by the previous run are cleared
// here before a frame can act on them. A startScene left true would let the menu's buttons work
// before the logo intro is over.
void SceneManager::onCreate() {
    statics.instance = this;
    statics.currentSceneStatic = SceneType::None;
    postCardExited = false;
    statics.postcardActive = false;
    statics.startScene = false;
    statics.gameScene = false;
    statics.blank = blankImg;
    SetBlank(0);
}

// The main menu must be hidden before it is requested: ActiveScene() takes an active mainMenuGO as
// already set up and would skip the logo intro. The delay of 0 lets the next MainMenuScene() call
// build it at once.
void SceneManager::onFirstFrame() {
    show(gameSceneGO, true);
    show(altSceneGO, false);
    show(mainMenuGO, false);
    show(endSceneGO, false);
    show(creditsAnimGO, false);
    show(endSceneAnim, false);
    show(creditsGO, false);
    show(postCardAnimGO, false);
    PlayerManager::Loading(false);
    show(logoAnimGO, false);
    MenuBtns(false);
    StartScene(SceneType::MainMenu, 0);
}

// SkipScene() comes before EndScene(), which reads the skip flag. When EndScene() asks for the
// credits, CreditScene() already takes this same frame off their 1.5 seconds.
void SceneManager::onFrame() {
    SkipScene();
    GameScene();
    MainMenuScene();
    EndScene();
    CreditScene();
    PostCardScene();

    if (Image* img = blankImg.get()) {
        const float a = img->color.a;
        const float target = statics.isBlank ? statics.blankFloat : 0;
        // Covers a share of the remaining distance each frame. At 1/60 s the share is 10/60, about
        // 0.167: from 0 towards 1 the alpha goes 0.167, then 0.306. From 0.1 s a frame upwards the
        // share is capped at 1, so a long frame lands on the target and not past it.
        const float t = clamp01(10 * engine().frameTime());
        img->color = {0, 0, 0, a + (target - a) * t};
    }
}

// Only files the request; no screen is put up until the matching routine has counted waitTime
// down. There is one slot, so a second call replaces the first. In this class EndScene,
// CreditsScene, MainMenu and GameScene have a routine that answers to currentSceneStatic. None
// ignores the given delay and takes 1 second.
void SceneManager::StartScene(SceneType type, float setWaitTime) {
    statics.currentSceneStatic = type;
    if (type == SceneType::EndScene) {
        statics.gameScene = false;
        CameraControl::ExitScene(setWaitTime, true);
    } else if (type != SceneType::None) {
        CameraControl::ExitScene(setWaitTime, false);
    } else {
        setWaitTime = 1;
    }
    statics.waitTime = setWaitTime;
}

// Hides the wanted screen along with the others, so the caller has to show its own nodes
// afterwards. Of the two worlds one is shown, altSceneGO for the final scenes. The timer restarts
// at 1 second, so this must not run on every frame.
void SceneManager::SetScene(SceneType sceneType, bool isFinalScene) {
    currentScene = sceneType;
    statics.waitTime = 1;
    show(altSceneGO, isFinalScene);
    show(gameSceneGO, !isFinalScene);
    show(endSceneGO, false);
    show(endSceneAnim, false);
    show(creditsGO, false);
    show(creditsAnim, false);
    show(settingsGO, false);
    show(settingsAnimGO, false);
    show(mainMenuGO, false);
    show(postCardAnimGO, false);
}

// The routines call this on each frame after their delay, so the first three cases return when
// their node is already active. Without that, SetScene() would keep putting waitTime back to 1 and
// the end scene would never get past its second countdown. The settings and the menu's credits
// have no such check and replay their clip at each call.
void SceneManager::ActiveScene(SceneType sceneType, bool isFinalScene) {
    switch (sceneType) {
        case SceneType::EndScene:
            if (activeInHierarchy(endSceneGO))
                return;
            SetScene(SceneType::EndScene, isFinalScene);
            show(endSceneGO, true);
            show(endSceneAnim, true);
            CameraControl::CineMode(true, false);
            return;
        case SceneType::CreditsScene:
            if (activeInHierarchy(creditsGO))
                return;
            SetScene(SceneType::CreditsScene, isFinalScene);
            show(creditsGO, true);
            show(creditsAnim, true);
            play(creditsAnim, "ShowThanks");
            play(giraffeAnim, "ShowPostCard");
            CameraControl::ExitScene(1.5f, false);
            showTapNow = true;
            return;
        case SceneType::MainMenu:
            if (activeInHierarchy(mainMenuGO))
                return;
            // On the way back from the credits the menu is only laid over what is there, with no
            // SetScene() and no logo intro, since MainMenuScene() schedules a reload that brings
            // the menu up afresh.
            if (resetToMainMenu) {
                show(mainMenuGO, true);
                show(mainMenuAnim, true);
                CameraControl::StopExitScene(false);
                CameraControl::CineMode(true, false);
                return;
            }
            SetScene(SceneType::MainMenu, false);
            show(mainMenuGO, true);
            show(mainMenuAnim, true);
            play(mainMenuAnim, "ShowMainMenu");
            show(logoAnim, true);
            play(logoAnim, LanguageSetting::statics.language != LanguageSetting::Language::EN
                               ? "LogoIntroCN"
                               : "LogoIntro");
            return;
        case SceneType::SettingsScene:
            show(settingsGO, true);
            show(settingsAnimGO, true);
            play(settingsAnim, "ShowSettings");
            return;
        case SceneType::ShowCreditsMainMenu:
            show(creditsMainMenuGO, true);
            play(creditsMainMenuAnim, "ShowCredits");
            return;
        case SceneType::None:
        case SceneType::GameScene:
        case SceneType::PostCardScene:
            return;
    }
}

void SceneManager::SetBlank(float i) {
    statics.isBlank = i != 0;
    statics.blankFloat = i;
}

// Clears the request so no screen routine answers, and drops a pending skip so it cannot cut short
// a later end scene. Call it before StartScene(), not after, or the new request is wiped.
// currentScene is left alone; routines done with their screen set it to None themselves.
void SceneManager::ResetScene() {
    statics.currentSceneStatic = SceneType::None;
    statics.waitTime = 1;
    PlayerManager::statics.skipScene = false;
}

void SceneManager::ResetGame(bool isDestroyPlayer) {
    Engine& engine = Engine::current();
    if (isDestroyPlayer) {
        if (PlayerManager* player = PlayerManager::Instance())
            engine.destroy(&player->node());
    }
    engine.loadScene(engine.activeScene()->name);
}

Routine SceneManager::WaitAndResetScene(float time) {
    co_await Seconds{time};
    ResetGame(false);
}

nlohmann::json SceneManager::describeState() {
    const SceneManager* director = statics.instance.get();
    if (!director)
        return nullptr;
    const AnimationController* end = director->endSceneAnim.get();
    const AnimationController* credits = director->creditsAnim.get();
    return {
        {"postCardExited", director->postCardExited},
        {"resetToMainMenu", director->resetToMainMenu},
        {"endSceneTime", end ? end->normalizedTime() : 0},
        {"creditsState", credits ? credits->currentStateName() : ""},
    };
}

void SceneManager::MenuBtns(bool b) {
    show(startBtnAnim, b);
    show(settingsBtnAnim, b);
    show(collectionsBtnAnim, b);
}

void SceneManager::HideMenuBtns() {
    play(startBtnAnim, "Hide");
    play(settingsBtnAnim, "Hide");
    play(collectionsBtnAnim, "Hide");
}

void SceneManager::HideMenuBtn(MenuBtnType type) {
    switch (type) {
        case MenuBtnType::Start:
            play(startBtnAnim, "Hide");
            return;
        case MenuBtnType::Settings:
            play(settingsBtnAnim, "Hide");
            return;
        case MenuBtnType::Collections:
            play(collectionsBtnAnim, "Hide");
            return;
    }
}

// Returns true even on the frame that uses up the rest: with 0.01 left and a frame of 0.016 it
// stores -0.006, and the caller goes on at its next call. The timer is shared, so while the
// postcard is up during the credits two routines take each frame off it, and 5 seconds last about
// 2.5.
bool SceneManager::countingDown() {
    if (statics.waitTime <= 0)
        return false;
    statics.waitTime -= engine().frameTime();
    return true;
}

// Looks at currentScene, not currentSceneStatic: it becomes EndScene only when SetScene() has put
// the end scene up, so holding during the delay before that does not reach the player's skip.
void SceneManager::SkipScene() {
    if (currentScene != SceneType::EndScene)
        return;
    if (PlayerManager* player = PlayerManager::Instance())
        player->SkipScene();
}

void SceneManager::MainMenuScene() {
    if (statics.currentSceneStatic != SceneType::MainMenu || countingDown())
        return;
    ActiveScene(SceneType::MainMenu, resetToMainMenu);
    if (resetToMainMenu) {
        statics.waitTime -= 10 * engine().frameTime();
        if (statics.waitTime > 0)
            return;
        CameraControl::ExitScene(0, false);
        startRoutine(WaitAndResetScene(5));
        currentScene = SceneType::None;
        ResetScene();
        resetToMainMenu = false;
        return;
    }
    // startScene opens the menu to taps: until the logo intro has played through, StartGame(),
    // OpenCredits() and the menu's settings button do nothing.
    if (AnimationController* logo = logoAnim.get(); logo && logo->normalizedTime() > 1) {
        MenuBtns(true);
        statics.startScene = true;
        ResetScene();
    }
}

// ActiveScene() does nothing for GameScene, as the world is already showing under the menu. The
// wait is for the logo exit clip that StartGame() begins; only then is the menu taken away and
// IsGameScene() true.
void SceneManager::GameScene() {
    if (statics.currentSceneStatic != SceneType::GameScene || countingDown())
        return;
    ActiveScene(SceneType::GameScene, false);
    // The entry ends once the logo exit is past 60 %.
    if (const AnimationController* logo = logoAnim.get(); logo && logo->normalizedTime() <= 0.6f)
        return;
    if (!engine().input().held(0) && !CameraControl::isCineMode()) {
        if (PlayerManager* player = PlayerManager::Instance())
            player->RunTutorial(PlayerManager::Tutorial::Tap);
    }
    PlayerManager::Loading(false);
    show(mainMenuGO, false);
    MenuBtns(false);
    statics.gameScene = true;
    ResetScene();
    CameraControl::StopExitScene(false);
}

void SceneManager::EndScene() {
    if (statics.currentSceneStatic != SceneType::EndScene || countingDown())
        return;
    ActiveScene(SceneType::EndScene, true);
    // ActiveScene() sets waitTime to 1 on the frame it shows the screen. This second check stops
    // there, so the clip's time is first read about a second later and not on the frame it was
    // switched on.
    if (countingDown())
        return;
    const AnimationController* end = endSceneAnim.get();
    if ((end && end->normalizedTime() > 1) || PlayerManager::statics.skipScene) {
        currentScene = SceneType::None;
        ResetScene();
        StartScene(SceneType::CreditsScene, 1.5f);
    }
}

// Steps through three states of creditsAnim. ShowThanks and ShowCredits each have to play through
// and then need a tap; the second tap also brings up the postcard. ExitCredits needs its clip
// finished and postCardExited set by PostCardScene(). showTapNow lets the prompt appear once per
// state and is armed again at each tap.
void SceneManager::CreditScene() {
    if (statics.currentSceneStatic != SceneType::CreditsScene || countingDown())
        return;
    ActiveScene(SceneType::CreditsScene, true);
    if (countingDown())
        return;
    AnimationController* credits = creditsAnim.get();
    if (!credits || credits->normalizedTime() <= 1)
        return;
    if (!credits->inTransition() && showTapNow) {
        showTapNow = false;
        // The prompt after the credits' exit asks for the postcard to be dismissed. If it
        // already was (the exit plays longer than the postcard's show and hide), clearing the
        // dismissal here would leave the credits waiting for it for ever: go straight on.
        if (!(credits->isCurrentState("ExitCredits") && postCardExited)) {
            play(giraffeAnim, "Sway");
            if (PlayerManager* player = PlayerManager::Instance())
                player->ShowTapNow(true);
            postCardExited = false;
        }
    }
    if (engine().input().pressed(0)) {
        if (settledIn(*credits, "ShowThanks")) {
            credits->setTrigger("exitThanks");
            trigger(giraffeAnim, "happy");
            statics.waitTime = 5;
            showTapNow = true;
            return;
        }
        if (settledIn(*credits, "ShowCredits")) {
            // The float argument picks the overload that ignores startScene, which StartGame() has
            // turned off. Its 1 second is overwritten by the 5 below.
            ShowPostCard(1.0f);
            trigger(giraffeAnim, "showPostCard");
            credits->setTrigger("exitCredits");
            statics.waitTime = 5;
            showTapNow = true;
            return;
        }
    }
    if (!postCardExited)
        return;
    if (settledIn(*credits, "ExitCredits") && credits->normalizedTime() > 1) {
        currentScene = SceneType::None;
        ResetScene();
        resetToMainMenu = true;
        StartScene(SceneType::MainMenu, 1.5f);
        postCardExited = false;
    }
}

// Dismissal takes two passes. In a show state a hold starts the matching hide clip and sets 1
// second, so the check after it returns. Later, with the hide clip played through and the timer
// out, the show test fails and the end of the method sets postCardExited, which CreditScene()
// waits for.
void SceneManager::PostCardScene() {
    if (!activeInHierarchy(postCardAnimGO) || countingDown())
        return;
    AnimationController* card = postCardAnim.get();
    if (!card || card->normalizedTime() <= 1)
        return;
    if (card->isCurrentState("ShowPostCard") || card->isCurrentState("ShowPostCard2")) {
        // A hold counts even when the press began before the postcard was up.
        if (!engine().input().held(0))
            return;
        card->play(card->isCurrentState("ShowPostCard2") ? "HidePostCard2" : "HidePostCard");
        statics.waitTime = 1;
    }
    if (countingDown())
        return;
    trigger(giraffeAnim, "happy");
    postCardExited = true;
    statics.postcardActive = false;
    show(postCardAnimGO, false);
}

void SceneManager::ShowPostCard(float t) {
    statics.waitTime = t;
    bringUpPostCard("ShowPostCard");
}

void SceneManager::ShowPostCard(bool bypass) {
    if (bypass || statics.startScene)
        bringUpPostCard("ShowPostCard2");
}

void SceneManager::bringUpPostCard(const char* showState) {
    show(postCardAnimGO, true);
    postCardExited = false;
    statics.postcardActive = true;
    play(postCardAnim, showState);
    if (PlayerManager* player = PlayerManager::Instance())
        player->CheckPostCard();
}

void SceneManager::HidePostCard() {
    logInfo("Hide postcard now");
}

void SceneManager::StartGame() {
    if (!statics.startScene)
        return;
    play(logoAnim, LanguageSetting::statics.language != LanguageSetting::Language::EN ? "LogoExitCN"
                                                                                      : "LogoExit");
    HideMenuBtns();
    // Must come before StartScene() below: HideSettings() runs ResetScene() even with no settings
    // open, and would wipe the request for the game.
    HideSettings();
    play(mainMenuAnim, "StartGame");
    if (PuzzleManager* chain = PuzzleManager::statics.instance.get()) {
        // No save, or a save at stage 0, starts at puzzle 0; any other stage resumes.
        const PlayerData* saved = SaveLoadManager::statics.latestData.get();
        if (saved && saved->puzzleStage != 0)
            chain->ContinuePuzzle();
        else
            chain->ActiveCurrentPuzzle(0);
    }
    PlayerManager::Loading(true);
    StartScene(SceneType::GameScene, 1);
    // The menu's credits panel goes with the menu; left open, it would stay over the game.
    show(creditsMainMenuGO, false);
    openCredits = false;
    openSettings = false;
    AudioManager::ChangeBGMusic(AudioManager::BGMType::InGame, false);
    statics.startScene = false;
}

void SceneManager::OpenCredits() {
    if (!statics.startScene)
        return;
    openSettings = false;
    openCredits = !openCredits;
    if (!openCredits) {
        show(creditsMainMenuGO, false);
        return;
    }
    ActiveScene(SceneType::ShowCreditsMainMenu, false);
    show(creditsMainMenuGO, true);
}

void SceneManager::ShowSettings(bool isInGame) {
    if (!isInGame && !statics.startScene)
        return;
    openCredits = false;
    // A panel hidden by another screen (the reset prompt of the main menu) opens at the next tap.
    openSettings = !openSettings || !activeInHierarchy(settingsAnimGO);
    if (!openSettings) {
        show(settingsAnimGO, false);
    } else {
        ActiveScene(SceneType::SettingsScene, false);
        show(settingsAnimGO, true);
    }
    if (MenuManager* menu = menuManagerGO.get())
        show(menu->inGameMenu, isInGame && openSettings);
}

void SceneManager::HideSettings() {
    ResetScene();
    if (!activeInHierarchy(settingsGO))
        return;
    show(settingsGO, false);
    show(settingsAnimGO, false);
    show(startGameButtonsGO, true);
    // Closed now, so the settings button opens it again at the next tap, not at the second.
    openSettings = false;
}

}  // namespace dv
