#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation_controller.h"
#include "platform/assets.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/field_codec.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

class ChangeFontType;

/// The menu controller of the main scene: the three settings kept in the preferences (music
/// volume, camera sensitivity, zoom mode), the in-game menu on the Back key, the confirmation
/// prompt before quitting, going back to the main menu or resetting the progress, the
/// bug-report mail, and every menu text in English and Traditional Chinese with its font.
class MenuManager : public Component {
public:
    static constexpr const char* typeName = "MenuManager";
    static void describe(TypeBuilder<MenuManager>& t);

    /// The choice waiting for confirmation.
    enum class InputType { None = 0, ExitGame = 1, ResetGame = 2, ResetProgress = 3 };

    Ref<SceneNode> inGameMenu;
    Ref<SceneNode> exitGO;
    Ref<TextLabel> versionTxt;
    Ref<TextLabel> exitGameTxt;
    Ref<TextLabel> pinchTxt;
    Ref<TextLabel> music;
    Ref<TextLabel> sensitivity;
    Ref<AnimationController> logoAnim;
    Ref<SceneNode> settingsGO;
    Ref<SceneNode> postcardBtn;
    std::string mutedENStr = "No";
    std::string mutedCNStr = "無";
    /// 0..1.
    float volume = 1;
    /// 0..5, the level the music row shows.
    float volumeLevel = 5;
    InputType type = InputType::None;
    /// Seconds left of the fade before quitting or reloading.
    float waitTime = 0;

    Ref<TextLabel> startTxt, exitTxt, resetTxt, bugReportTxt;
    Ref<TextLabel> creditsTxt, creditsTitleTxt, thanksTitleTxt;
    Ref<TextLabel> settingsTxt, settingsTitleTxt;
    Ref<TextLabel> yesTxt, noTxt, backTxt;
    Ref<TextLabel> tamsaLetterText, tamsaLetterTextAddress, tamsaLetterTextSign;
    Ref<TextLabel> musicTxt, sensitivityTxt, languageTxt;
    Ref<TextLabel> kelvashContribute, plimoorContribute, dasquilContribute;
    Ref<TextLabel> kelvashEndContribute, plimoorEndContribute, dasquilEndContribute;
    Ref<TextLabel> language, zoom, tutTxt;
    /// The captions of the reset-progress button and the main menu's collections button.
    Ref<TextLabel> resetProgressTxt, collectionsTxt;
    /// The hint under the postcard that tells how to put it away.
    Ref<TextLabel> holdToCloseTxt;
    /// Number of languages − 1; taken at the first language switch.
    int totalLanguages = 0;
    /// One font per language, indexed by the language's value.
    std::vector<FontRef> font;
    /// The labels re-fonted whenever the language is applied.
    std::vector<Ref<ChangeFontType>> setFonts;
    std::string englishStr = "English";
    std::string chineseStr = "繁體中文";
    /// Where the bug-report mail goes.
    std::string supportAddress = "support@dirivodiv.example";

    // The texts of the current language, filled by SetAllTextLanguage.
    std::string startStr, exitStr, creditsStr, creditsTitleStr, settingsStr, settingsTitleStr;
    std::string yesStr, noStr, backStr, resetStr, exitGameStr;
    std::string tamsaLetterStr, tamsaLetterAddressStr, tamsaLetterSignStr, tamsaLetterSignNameStr;
    std::string musicStr, sensitivityStr, languageStr;
    std::string kelvashContributeStr1, kelvashContributeStr2, kelvashContributeStr3;
    std::string plimoorContributeStr1, plimoorContributeStr2, dasquilContributeStr1;
    std::string thanksTitleStr, zoomTitle, bugReport, zoomMode, zoomMode2, tutTitle;
    std::string continueStr, resetGameStr, resetProgressStr, resetProgressBtnStr, collectionsStr;
    std::string holdToCloseStr;
    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// The tutorial hint texts in the current language, shown by the hint indicators.
        std::string tutTapDescription;
        std::string tutZoomDescription;
        std::string tutMoveDescription;

    private:
        friend class MenuManager;
        friend struct ProgramStatics;
        /// The in-game menu is open; false at creation.
        bool openedInGameMenu = false;
        /// The fonts of the last menu controller created, for GetFont().
        std::vector<FontRef> fontstatic;
    };
    static Statics statics;

    // Every text in both languages.
    static constexpr const char* startENStr = "start";
    static constexpr const char* startCNStr = "開始";
    static constexpr const char* exitENStr = "exit";
    static constexpr const char* exitCNStr = "結束";
    static constexpr const char* creditsENStr = "credits";
    static constexpr const char* creditsCNStr = "製作團隊";
    static constexpr const char* creditsTitleENStr = "Credits";
    static constexpr const char* creditsTitleCNStr = "製作團隊";
    static constexpr const char* settingsENStr = "settings";
    static constexpr const char* settingsCNStr = "設定";
    static constexpr const char* settingsTitleENStr = "Settings";
    static constexpr const char* settingsTitleCNStr = "設定";
    static constexpr const char* yesENStr = "yes";
    static constexpr const char* yesCNStr = "是";
    static constexpr const char* noENStr = "no";
    static constexpr const char* noCNStr = "否";
    static constexpr const char* backENStr = "back";
    static constexpr const char* backCNStr = "返回";
    static constexpr const char* resetENStr = "menu";
    static constexpr const char* resetCNStr = "主頁";
    static constexpr const char* exitGameENStr = "Would you like to exit the game?";
    static constexpr const char* exitGameCNStr = "確定退出遊戲?";
    static constexpr const char* tamsaLetterENStr =
        "Greetings dear old friend!\nI hope you enjoyed the poem. It is carved on the stone "
        "right here in Dirivodiv!";
    static constexpr const char* tamsaLetterCNStr =
        "你看看，這些都是我在劍橋時去到的地方哦！下次你也跟著來遊玩吧！";
    static constexpr const char* tamsaLetterAddressENStr = "Dear Mr Vevedu,";
    static constexpr const char* tamsaLetterAddressCNStr = "親愛的dud，";
    static constexpr const char* tamsaLetterSignENStr = "Best Wishes";
    static constexpr const char* tamsaLetterSignCNStr = "祝你每晚都有滿天星";
    static constexpr const char* tamsaLetterSignNameENStr = "Tamsey";
    static constexpr const char* tamsaLetterSignNameCNStr = "譚茜";
    static constexpr const char* musicENStr = "music";
    static constexpr const char* musicCNStr = "音樂";
    static constexpr const char* sensitivityENStr = "sensitivity";
    static constexpr const char* sensitivityCNStr = "敏感度";
    static constexpr const char* languageENStr = "language";
    static constexpr const char* languageCNStr = "語言";
    static constexpr const char* kelvashContributeENStr1 = "game development,";
    static constexpr const char* kelvashContributeCNStr1 = "遊戲製作，";
    static constexpr const char* kelvashContributeENStr2 = "animation,";
    static constexpr const char* kelvashContributeCNStr2 = "動畫，";
    static constexpr const char* kelvashContributeENStr3 = "scenario design";
    static constexpr const char* kelvashContributeCNStr3 = "故事腳本";
    static constexpr const char* plimoorContributeENStr1 = "original artwork,";
    static constexpr const char* plimoorContributeCNStr1 = "原圖設計,";
    static constexpr const char* plimoorContributeENStr2 = "creator of Tamsey and Mr Tumnil";
    static constexpr const char* plimoorContributeCNStr2 = "譚茜與圖尼爾先生的原創者";
    static constexpr const char* dasquilContributeENStr1 = "music";
    static constexpr const char* dasquilContributeCNStr1 = "音樂";
    static constexpr const char* thanksTitleENStr = "Thanks for playing!";
    static constexpr const char* thanksTitleCNStr = "遊戲完成！";
    static constexpr const char* zoomTitleEN = "zoom";
    static constexpr const char* zoomTitleCN = "放大操作";
    static constexpr const char* bugReportEN = "Report Bugs";
    static constexpr const char* bugReportCN = "報告錯誤";
    static constexpr const char* zoomModeEN = "Two\nFingers";
    static constexpr const char* zoomModeCN = "雙點按著";
    static constexpr const char* zoomMode2EN = "Pinch";
    static constexpr const char* zoomMode2CN = "雙指拉大";
    static constexpr const char* tutTitleEN = "Tutorial";
    static constexpr const char* tutTitleCN = "教學";
    static constexpr const char* continueENStr = "continue";
    static constexpr const char* continueCNStr = "繼續";
    static constexpr const char* resetGameENStr = "Would you like to exit to \nthe Main Menu?";
    static constexpr const char* resetGameCNStr = "確定結束當前進度，前往主頁？";
    static constexpr const char* resetProgressENStr =
        "Would you like to reset \nthe current progress?";
    static constexpr const char* resetProgressCNStr = "確定重啟遊玩記錄？";
    static constexpr const char* resetProgressBtnENStr = "reset progress";
    static constexpr const char* resetProgressBtnCNStr = "重啟記錄";
    static constexpr const char* collectionsENStr = "collections";
    static constexpr const char* collectionsCNStr = "收藏";
    static constexpr const char* holdToCloseENStr = "Hold to close";
    static constexpr const char* holdToCloseCNStr = "按住關閉";
    static constexpr const char* tutTapDescriptionEN = "Tap on objects to interact.";
    static constexpr const char* tutTapDescriptionCN = "點擊場景物品互動";
    static constexpr const char* tutZoomDescriptionEN = "Hold two fingers to zoom out.";
    static constexpr const char* tutZoomDescriptionCN = "雙點按著，\n放大看地圖。";
    static constexpr const char* tutMoveDescriptionEN = "Tap and hold to navigate the area.";
    static constexpr const char* tutMoveDescriptionCN = "單點按著，\n移動視角。";

    [[nodiscard]] static bool IsInGameMenuOpened() { return statics.openedInGameMenu; }
    /// The current language's font; none before a menu controller has been created.
    [[nodiscard]] static FontRef GetFont();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    void SetMusicVolume();
    void SetSensitivity();
    void SetPinchMode();
    /// Switches to the next language and saves it.
    void SetLanguage();
    void SetLanguageAll();
    void SetAllTextLanguage();
    void SetAllFonts();
    /// Opens the confirmation prompt over the menus.
    void HitBackBtn();
    void ExitGame();
    void BackToMainMenu();
    void ResetProgress();
    void Yes();
    void No();
    /// Closes the in-game menu.
    void Back();
    void ShowAchievements();
    void ReportBugs();
    /// The bug-report mail as a "mailto:" URL.
    [[nodiscard]] std::string BugReportUrl() const;

    /// The menu's settings, prompt and label texts as a player sees them, for the state dump.
    [[nodiscard]] static nlohmann::json describeState();

private:
    void showMuted();
    void openInGameMenu();
    /// One frame of the fade before quitting or reloading; true once it has run out.
    bool fadeOut();
};

inline MenuManager::Statics MenuManager::statics;

DV_ENUM_NAMES(MenuManager::InputType, {"None", MenuManager::InputType::None},
              {"ExitGame", MenuManager::InputType::ExitGame},
              {"ResetGame", MenuManager::InputType::ResetGame},
              {"ResetProgress", MenuManager::InputType::ResetProgress});

}  // namespace dv
