#pragma once

#include <nlohmann/json.hpp>

#include "platform/animation_controller.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"
#include "platform/routine.h"
#include "platform/scene_node.h"

namespace dv {

class MenuManager;

/// The scene director of the main scene: decides which screen shows, fades the blank over
/// everything, and owns the flags that tell where the player is.
class SceneManager : public Component {
public:
    static constexpr const char* typeName = "SceneManager";
    static void describe(TypeBuilder<SceneManager>& t);

    enum class SceneType {
        None = 0,
        EndScene = 1,
        CreditsScene = 2,
        MainMenu = 3,
        SettingsScene = 4,
        GameScene = 5,
        PostCardScene = 6,
        ShowCreditsMainMenu = 7,
    };
    enum class MenuBtnType { Start = 0, Settings = 1, Collections = 2 };

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        Ref<SceneManager> instance;
        Ref<Image> blank;
        SceneType currentSceneStatic = SceneType::None;
        /// Seconds; the shared countdown of the screen routines. 1 at program start.
        float waitTime = 1;
        bool isBlank = false;
        float blankFloat = 0;

    private:
        friend class SceneManager;
        friend struct ProgramStatics;
        bool startScene = false;
        bool gameScene = false;
        bool postcardActive = false;
    };
    static Statics statics;

    Ref<AnimationController> endSceneAnim;
    Ref<AnimationController> creditsAnim;
    Ref<AnimationController> giraffeAnim;
    Ref<AnimationController> mainMenuAnim;
    Ref<AnimationController> settingsAnim;
    Ref<AnimationController> creditsMainMenuAnim;
    Ref<AnimationController> postCardAnim;
    Ref<AnimationController> logoAnim;
    Ref<SceneNode> endSceneGO;
    Ref<SceneNode> creditsAnimGO;
    Ref<SceneNode> settingsAnimGO;
    Ref<SceneNode> creditsMainMenuGO;
    Ref<SceneNode> postCardAnimGO;
    Ref<SceneNode> logoAnimGO;
    Ref<SceneNode> gameSceneGO;
    Ref<SceneNode> altSceneGO;
    Ref<SceneNode> creditsGO;
    Ref<SceneNode> mainMenuGO;
    Ref<SceneNode> settingsGO;
    Ref<SceneNode> startGameButtonsGO;
    Ref<Image> blankImg;
    Ref<AnimationController> startBtnAnim;
    Ref<AnimationController> settingsBtnAnim;
    Ref<AnimationController> collectionsBtnAnim;
    Ref<MenuManager> menuManagerGO;
    SceneType currentScene = SceneType::None;
    bool showTapNow = false;
    bool resetToMainMenu = false;
    bool postCardExited = true;
    bool openCredits = false;
    bool openSettings = false;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    static void StartScene(SceneType type, float setWaitTime = 1);
    void SetScene(SceneType sceneType, bool isFinalScene = false);
    void ActiveScene(SceneType sceneType, bool isFinalScene = false);
    static void SetBlank(float i = 1);
    static void ResetScene();
    static void ResetGame(bool isDestroyPlayer = false);
    Routine WaitAndResetScene(float time);

    [[nodiscard]] static bool IsStartScene() { return statics.startScene; }
    [[nodiscard]] static bool IsGameScene() { return statics.gameScene; }
    [[nodiscard]] static bool IsPostCardActive() { return statics.postcardActive; }
    [[nodiscard]] SceneNode* GetGameSceneGO() const { return gameSceneGO.get(); }
    /// The end of the game as the headless dump shows it: the postcard's and the return's flags
    /// and how far the end scene and the credits have played.
    [[nodiscard]] static nlohmann::json describeState();

    void MenuBtns(bool b);
    void ShowAllMenuButtons(bool b) { MenuBtns(b); }
    void HideMenuBtns();
    void HideMenuBtn(MenuBtnType type);

    /// Hold-to-skip, only while the end scene is the current screen.
    void SkipScene();
    void MainMenuScene();
    /// The entry into the game world after the start button.
    void GameScene();
    /// The end scene after the last puzzle, until it has played through or is skipped.
    void EndScene();
    /// The thanks, the credits and the postcard, then back to the main menu.
    void CreditScene();
    /// Runs whenever the postcard is up, on any screen: dismissed by holding.
    void PostCardScene();

    /// The start or continue button.
    void StartGame();
    /// Toggles the credits panel of the main menu.
    void OpenCredits();
    /// Toggles the settings panel; in the game also the in-game menu behind it.
    void ShowSettings(bool isInGame = false);
    void HideSettings();

    /// The postcard shown from the credits, with `t` seconds of the shared countdown.
    void ShowPostCard(float t = 1);
    /// The postcard shown from a button: on the main menu, or anywhere with `bypass`.
    void ShowPostCard(bool bypass);
    /// Only logs: the postcard is dismissed by holding the screen.
    void HidePostCard();

private:
    /// The screen routines' shared countdown: true while it still runs, after taking this
    /// frame off it.
    bool countingDown();
    /// Shows the postcard with `showState` and brings its stamps up to date.
    void bringUpPostCard(const char* showState);
};

inline SceneManager::Statics SceneManager::statics;

DV_ENUM_NAMES(SceneManager::SceneType, {"None", SceneManager::SceneType::None},
              {"EndScene", SceneManager::SceneType::EndScene},
              {"CreditsScene", SceneManager::SceneType::CreditsScene},
              {"MainMenu", SceneManager::SceneType::MainMenu},
              {"SettingsScene", SceneManager::SceneType::SettingsScene},
              {"GameScene", SceneManager::SceneType::GameScene},
              {"PostCardScene", SceneManager::SceneType::PostCardScene},
              {"ShowCreditsMainMenu", SceneManager::SceneType::ShowCreditsMainMenu});
DV_ENUM_NAMES(SceneManager::MenuBtnType, {"Start", SceneManager::MenuBtnType::Start},
              {"Settings", SceneManager::MenuBtnType::Settings},
              {"Collections", SceneManager::MenuBtnType::Collections});

}  // namespace dv
