/*
 * Drives the in-game and settings menus: it loads and stores preferences, switches texts and fonts
 * between English and Chinese, and asks for confirmation before leaving or resetting. The
 * confirmation is a small state machine: ExitGame, BackToMainMenu and ResetProgress record the
 * question in `type`, Yes or No answers it, and a Yes raises a flag in PlayerManager that onFrame
 * acts on after fading the sound. A language switch first sets LanguageSetting's value, then
 * refills the string fields, and then writes them to the labels. Tutorial captions and fonts are
 * kept in statics so that other components can read them without holding a menu.
 */
#include "menu/menu_manager.h"

#include <iterator>

#include "audio/audio_manager.h"
#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "menu/change_font_type.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/float_text.h"
#include "platform/missing_safe.h"
#include "progress/save_load_manager.h"

namespace dv {

void MenuManager::describe(TypeBuilder<MenuManager>& t) {
    t.field("inGameMenu", &MenuManager::inGameMenu)
        .field("exitGO", &MenuManager::exitGO)
        .field("versionTxt", &MenuManager::versionTxt)
        .field("exitGameTxt", &MenuManager::exitGameTxt)
        .field("pinchTxt", &MenuManager::pinchTxt)
        .field("music", &MenuManager::music)
        .field("sensitivity", &MenuManager::sensitivity)
        .field("logoAnim", &MenuManager::logoAnim)
        .field("settingsGO", &MenuManager::settingsGO)
        .field("postcardBtn", &MenuManager::postcardBtn)
        .field("mutedENStr", &MenuManager::mutedENStr)
        .field("mutedCNStr", &MenuManager::mutedCNStr)
        .field("startTxt", &MenuManager::startTxt)
        .field("exitTxt", &MenuManager::exitTxt)
        .field("resetTxt", &MenuManager::resetTxt)
        .field("bugReportTxt", &MenuManager::bugReportTxt)
        .field("creditsTxt", &MenuManager::creditsTxt)
        .field("creditsTitleTxt", &MenuManager::creditsTitleTxt)
        .field("thanksTitleTxt", &MenuManager::thanksTitleTxt)
        .field("settingsTxt", &MenuManager::settingsTxt)
        .field("settingsTitleTxt", &MenuManager::settingsTitleTxt)
        .field("yesTxt", &MenuManager::yesTxt)
        .field("noTxt", &MenuManager::noTxt)
        .field("backTxt", &MenuManager::backTxt)
        .field("tamsaLetterText", &MenuManager::tamsaLetterText)
        .field("tamsaLetterTextAddress", &MenuManager::tamsaLetterTextAddress)
        .field("tamsaLetterTextSign", &MenuManager::tamsaLetterTextSign)
        .field("musicTxt", &MenuManager::musicTxt)
        .field("sensitivityTxt", &MenuManager::sensitivityTxt)
        .field("languageTxt", &MenuManager::languageTxt)
        .field("kelvashContribute", &MenuManager::kelvashContribute)
        .field("plimoorContribute", &MenuManager::plimoorContribute)
        .field("dasquilContribute", &MenuManager::dasquilContribute)
        .field("kelvashEndContribute", &MenuManager::kelvashEndContribute)
        .field("plimoorEndContribute", &MenuManager::plimoorEndContribute)
        .field("dasquilEndContribute", &MenuManager::dasquilEndContribute)
        .field("language", &MenuManager::language)
        .field("zoom", &MenuManager::zoom)
        .field("tutTxt", &MenuManager::tutTxt)
        .field("resetProgressTxt", &MenuManager::resetProgressTxt)
        .field("collectionsTxt", &MenuManager::collectionsTxt)
        .field("holdToCloseTxt", &MenuManager::holdToCloseTxt)
        .field("font", &MenuManager::font)
        .field("setFonts", &MenuManager::setFonts)
        .field("englishStr", &MenuManager::englishStr)
        .field("chineseStr", &MenuManager::chineseStr)
        .field("supportAddress", &MenuManager::supportAddress)
        .entry("SetMusicVolume", &MenuManager::SetMusicVolume)
        .entry("SetSensitivity", &MenuManager::SetSensitivity)
        .entry("SetPinchMode", &MenuManager::SetPinchMode)
        .entry("SetLanguage", &MenuManager::SetLanguage)
        .entry("ExitGame", &MenuManager::ExitGame)
        .entry("BackToMainMenu", &MenuManager::BackToMainMenu)
        .entry("ResetProgress", &MenuManager::ResetProgress)
        .entry("Yes", &MenuManager::Yes)
        .entry("No", &MenuManager::No)
        .entry("Back", &MenuManager::Back)
        .entry("ShowAchievements", &MenuManager::ShowAchievements)
        .entry("ReportBugs", &MenuManager::ReportBugs);
}
DV_REGISTER_COMPONENT(MenuManager);

namespace {

using Language = LanguageSetting::Language;

/// A string field of the menu with its text in each language.
struct LocalisedText {
    std::string MenuManager::*field;
    const char* en;
    const char* cn;
};

// Each row names the target field and its two source constants; the macro adds the class scope to
// each of them. A text added here still needs its own write in SetAllTextLanguage to reach a
// label.
#define DV_TEXT(field, en, cn) \
    { &MenuManager::field, MenuManager::en, MenuManager::cn }
constexpr LocalisedText localisedTexts[] = {
    DV_TEXT(startStr, startENStr, startCNStr),
    DV_TEXT(exitStr, exitENStr, exitCNStr),
    DV_TEXT(creditsStr, creditsENStr, creditsCNStr),
    DV_TEXT(creditsTitleStr, creditsTitleENStr, creditsTitleCNStr),
    DV_TEXT(settingsStr, settingsENStr, settingsCNStr),
    DV_TEXT(settingsTitleStr, settingsTitleENStr, settingsTitleCNStr),
    DV_TEXT(yesStr, yesENStr, yesCNStr),
    DV_TEXT(noStr, noENStr, noCNStr),
    DV_TEXT(backStr, backENStr, backCNStr),
    DV_TEXT(resetStr, resetENStr, resetCNStr),
    DV_TEXT(exitGameStr, exitGameENStr, exitGameCNStr),
    DV_TEXT(tamsaLetterStr, tamsaLetterENStr, tamsaLetterCNStr),
    DV_TEXT(tamsaLetterAddressStr, tamsaLetterAddressENStr, tamsaLetterAddressCNStr),
    DV_TEXT(tamsaLetterSignStr, tamsaLetterSignENStr, tamsaLetterSignCNStr),
    DV_TEXT(tamsaLetterSignNameStr, tamsaLetterSignNameENStr, tamsaLetterSignNameCNStr),
    DV_TEXT(musicStr, musicENStr, musicCNStr),
    DV_TEXT(sensitivityStr, sensitivityENStr, sensitivityCNStr),
    DV_TEXT(languageStr, languageENStr, languageCNStr),
    DV_TEXT(kelvashContributeStr1, kelvashContributeENStr1, kelvashContributeCNStr1),
    DV_TEXT(kelvashContributeStr2, kelvashContributeENStr2, kelvashContributeCNStr2),
    DV_TEXT(kelvashContributeStr3, kelvashContributeENStr3, kelvashContributeCNStr3),
    DV_TEXT(plimoorContributeStr1, plimoorContributeENStr1, plimoorContributeCNStr1),
    DV_TEXT(plimoorContributeStr2, plimoorContributeENStr2, plimoorContributeCNStr2),
    DV_TEXT(dasquilContributeStr1, dasquilContributeENStr1, dasquilContributeCNStr1),
    DV_TEXT(thanksTitleStr, thanksTitleENStr, thanksTitleCNStr),
    DV_TEXT(zoomTitle, zoomTitleEN, zoomTitleCN),
    DV_TEXT(bugReport, bugReportEN, bugReportCN),
    DV_TEXT(zoomMode, zoomModeEN, zoomModeCN),
    DV_TEXT(zoomMode2, zoomMode2EN, zoomMode2CN),
    DV_TEXT(tutTitle, tutTitleEN, tutTitleCN),
    DV_TEXT(continueStr, continueENStr, continueCNStr),
    DV_TEXT(resetGameStr, resetGameENStr, resetGameCNStr),
    DV_TEXT(resetProgressStr, resetProgressENStr, resetProgressCNStr),
    DV_TEXT(resetProgressBtnStr, resetProgressBtnENStr, resetProgressBtnCNStr),
    DV_TEXT(collectionsStr, collectionsENStr, collectionsCNStr),
    DV_TEXT(holdToCloseStr, holdToCloseENStr, holdToCloseCNStr),
};
#undef DV_TEXT

const char* inLanguage(const char* en, const char* cn) {
    return LanguageSetting::statics.language == Language::EN ? en : cn;
}

void write(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get())
        l->text = text;
}

/// The director's settings panel, which the in-game menu shares with the main menu.
Ref<AnimationController> settingsPanel() {
    SceneManager* director = SceneManager::statics.instance.get();
    return director ? director->settingsAnim : nullptr;
}

/// A value put into the bug-report mail: the characters that would end the subject or the body
/// early ("&", "#"), start another query ("?"), or be read as an escape ("%") are escaped, as are
/// control characters; everything else stays as it is.
std::string mailValue(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // The byte is read as unsigned: with a signed char, the bytes of UTF-8 text outside ASCII
        // would be negative, compare below 0x20 and index `hex` out of range. As it is, they pass
        // through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '%' || c == '&' || c == '#' || c == '?' || c < 0x20 || c == 0x7F) {
            // The high half of the byte gives the first digit and the low half the second: '&' is
            // 0x26, so it becomes "%26". A '%' becomes "%25", so an escape already in the value
            // shows up as plain text.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

FontRef MenuManager::GetFont() {
    // The language value is the index into the font list, so the list must follow the order of the
    // enum. Null comes back before a menu has published its fonts or when the list is too short.
    const auto i = static_cast<std::size_t>(LanguageSetting::statics.language);
    return i < statics.fontstatic.size() ? statics.fontstatic[i] : nullptr;
}

void MenuManager::onCreate() {
    // The fonts go into the statics because ChangeFontType components ask for them through the
    // static GetFont, without a menu at hand. openedInGameMenu outlives the component, so a new
    // menu has to clear what the last one left.
    statics.fontstatic = font;
    statics.openedInGameMenu = false;
}

void MenuManager::onFirstFrame() {
    write(versionTxt, engine().app().version());
    show(inGameMenu, false);
    show(exitGO, false);

    const PreferenceStore& prefs = engine().preferences();
    // SetMusicVolume stores both volume keys together, so the presence of "Volume" stands for
    // both. A stored level of 0 is shown as the muted text instead of a number; with nothing
    // stored the menu starts at level 5 and volume 1.
    if (prefs.hasKey("Volume")) {
        volumeLevel = prefs.getFloat("Volume");
        volume = prefs.getFloat("ASVolume");
        if (volumeLevel != 0)
            write(music, floatText(volumeLevel));
        else
            showMuted();
    } else {
        write(music, "5");
        volume = 1;
        volumeLevel = 5;
    }
    if (prefs.hasKey("PinchMode")) {
        CameraControl::statics.pinchMode = prefs.getInt("PinchMode") != 0;
        write(pinchTxt, CameraControl::statics.pinchMode ? "pinch" : "hold two fingers");
    }
    write(sensitivity, floatText(prefs.getFloat("Sensitivity", 1.5f)));

    // This must come before the start label is chosen: it fills startStr and continueStr and
    // writes startStr to that label.
    SetLanguageAll();

    const PlayerData* saved = SaveLoadManager::statics.latestData.get();
    write(startTxt, saved && saved->puzzleStage >= 1 ? continueStr : startStr);
}

void MenuManager::onFrame() {
    // An exit wins over a reset, and while either is under way Escape is not looked at, so it
    // cannot reopen the menu during the fade.
    if (PlayerManager::IsExitGame()) {
        if (fadeOut()) {
            engine().requestQuit();
            PlayerManager::SetExitGame(false);
        }
    } else if (PlayerManager::IsResetGame()) {
        if (fadeOut()) {
            SceneManager::ResetGame(false);
            PlayerManager::SetResetGame(false);
        }
    } else if (SceneManager::IsGameScene() && !DialogueManager::InDialogue() &&
               !CameraControl::isCineMode() && engine().input().keyPressed(Key::Escape) &&
               !SceneManager::IsPostCardActive()) {
        if (statics.openedInGameMenu)
            Back();
        else
            openInGameMenu();
    }
}

// Called once per frame while leaving or resetting. Yes sets waitTime to 1, so the sound fades for
// about a second before this returns true; with no time left it returns true on the first call.
bool MenuManager::fadeOut() {
    AudioManager::FadeOutVolumeOnUpdate();
    if (waitTime > 0) {
        waitTime -= engine().frameTime();
        return false;
    }
    return true;
}

void MenuManager::openInGameMenu() {
    show(inGameMenu, true);
    show(exitGO, false);
    show(postcardBtn, true);
    show(settingsGO, true);
    show(settingsPanel(), true);
    SceneManager::SetBlank(0.25f);
    statics.openedInGameMenu = true;
}

void MenuManager::showMuted() {
    write(music, LanguageSetting::statics.language != Language::EN ? mutedCNStr : mutedENStr);
}

void MenuManager::SetMusicVolume() {
    // One step is 0.2 of volume and one level, so levels 0 to 5 stand for volumes 0 to 1. A step
    // past 1 wraps to silence: from volume 1, level 5, the sum is 1.2 and both become 0, and five
    // more calls climb back to 5.
    volume += 0.2f;
    volumeLevel += 1;
    if (volume > 1) {
        volume = 0;
        volumeLevel = 0;
        showMuted();
    } else {
        write(music, floatText(volumeLevel));
    }
    AudioManager::SetVolume(volume);
    PreferenceStore& prefs = engine().preferences();
    prefs.setFloat("ASVolume", volume);
    prefs.setFloat("Volume", volumeLevel);
}

void MenuManager::SetSensitivity() {
    CameraControl::SetMultiplier(0.5f);
    // The label and the stored preference take the multiplier as read back from CameraControl, so
    // they agree with the value it holds after the step.
    write(sensitivity, floatText(CameraControl::GetMultiplier()));
    engine().preferences().setFloat("Sensitivity", CameraControl::GetMultiplier());
}

void MenuManager::SetPinchMode() {
    // The old mode is kept because the setting is flipped before it is stored and labelled: when
    // it was on, 0 is stored and zoomMode is shown, otherwise 1 and zoomMode2.
    const bool wasOn = CameraControl::statics.pinchMode;
    CameraControl::statics.pinchMode = !wasOn;
    engine().preferences().setInt("PinchMode", wasOn ? 0 : 1);
    write(pinchTxt, wasOn ? zoomMode : zoomMode2);
}

void MenuManager::SetLanguage() {
    // totalLanguages holds the highest index, not the number of languages: two enum members give
    // 1. Reaching it wraps the language back to EN, so repeated calls cycle through them. This
    // relies on the enum values running from 0 without gaps.
    if (totalLanguages == 0)
        totalLanguages = static_cast<int>(std::size(EnumNames<Language>::members)) - 1;
    const int current = static_cast<int>(LanguageSetting::statics.language);
    LanguageSetting::statics.language =
        current == totalLanguages ? Language::EN : static_cast<Language>(current + 1);
    SetLanguageAll();
    SaveLoadManager::SavePlayer(PlayerData::DataType::Language, 0);
}

void MenuManager::SetLanguageAll() {
    const bool chinese = LanguageSetting::statics.language == Language::CN;
    write(language, chinese ? chineseStr : englishStr);
    play(logoAnim, chinese ? "LogoStillCN" : "LogoStill");
    if (TextLabel* letter = tamsaLetterText.get())
        letter->lineSpacing = chinese ? 2.1f : 1.66f;
    SetAllTextLanguage();
    SetAllFonts();
}

void MenuManager::SetAllTextLanguage() {
    // The fields are filled first, because the joined credits and the label writes below read
    // them. The source constants of both languages stay untouched, so switching back and forth
    // loses nothing.
    for (const LocalisedText& t : localisedTexts)
        this->*t.field = inLanguage(t.en, t.cn);
    // UXManager::ShowUX reads these at the moment it shows a tutorial, so they decide the language
    // of the next caption, not of one it has already written.
    statics.tutTapDescription = inLanguage(tutTapDescriptionEN, tutTapDescriptionCN);
    statics.tutZoomDescription = inLanguage(tutZoomDescriptionEN, tutZoomDescriptionCN);
    statics.tutMoveDescription = inLanguage(tutMoveDescriptionEN, tutMoveDescriptionCN);

    const std::string kelvash =
        kelvashContributeStr1 + "\n" + kelvashContributeStr2 + "\n" + kelvashContributeStr3;
    const std::string plimoor = plimoorContributeStr1 + "\n" + plimoorContributeStr2;
    const PreferenceStore& prefs = engine().preferences();
    const bool pinch = prefs.hasKey("PinchMode") && prefs.getInt("PinchMode") != 0;
    write(startTxt, startStr);
    write(exitTxt, exitStr);
    write(creditsTxt, creditsStr);
    write(creditsTitleTxt, creditsTitleStr);
    write(settingsTxt, settingsStr);
    write(settingsTitleTxt, settingsTitleStr);
    write(yesTxt, yesStr);
    write(noTxt, noStr);
    write(backTxt, backStr);
    write(resetTxt, resetStr);
    write(exitGameTxt, exitGameStr);
    write(tamsaLetterText, tamsaLetterStr);
    write(tamsaLetterTextAddress, tamsaLetterAddressStr);
    write(tamsaLetterTextSign, tamsaLetterSignStr + "\n" + tamsaLetterSignNameStr);
    write(musicTxt, musicStr);
    write(sensitivityTxt, sensitivityStr);
    write(languageTxt, languageStr);
    write(kelvashContribute, kelvash);
    write(plimoorContribute, plimoor);
    write(dasquilContribute, dasquilContributeStr1);
    write(kelvashEndContribute, kelvash);
    write(plimoorEndContribute, plimoor);
    write(dasquilEndContribute, dasquilContributeStr1);
    write(thanksTitleTxt, thanksTitleStr);
    write(zoom, zoomTitle);
    write(bugReportTxt, bugReport);
    write(pinchTxt, pinch ? zoomMode2 : zoomMode);
    write(tutTxt, tutTitle);
    write(resetProgressTxt, resetProgressBtnStr);
    write(collectionsTxt, collectionsStr);
    write(holdToCloseTxt, holdToCloseStr);
}

// Empty entries in setFonts are skipped. SetFont works out the size from the authored one, so
// calling this after each language switch does not shrink the text further.
void MenuManager::SetAllFonts() {
    for (const Ref<ChangeFontType>& label : setFonts)
        if (ChangeFontType* l = label.get())
            l->SetFont();
}

// The common first half of the three questions: it hides the menu and brings up the prompt. The
// settings panel is not hidden but animated, so that No can bring it back with its own trigger.
// The caller then sets the question and `type`.
void MenuManager::HitBackBtn() {
    show(postcardBtn, false);
    show(inGameMenu, false);
    show(settingsGO, false);
    play(settingsPanel(), "ShowInGameMenu");
    show(exitGO, true);
}

void MenuManager::ExitGame() {
    HitBackBtn();
    // The three questions share one label, so each caller writes its own text; what an earlier
    // question or a language switch left there is replaced.
    write(exitGameTxt, exitGameStr);
    type = InputType::ExitGame;
}

void MenuManager::BackToMainMenu() {
    HitBackBtn();
    write(exitGameTxt, resetGameStr);
    type = InputType::ResetGame;
}

void MenuManager::ResetProgress() {
    HitBackBtn();
    write(exitGameTxt, resetProgressStr);
    if (SceneManager::IsStartScene()) {
        if (SceneManager* director = SceneManager::statics.instance.get())
            director->ShowAllMenuButtons(false);
    }
    type = InputType::ResetProgress;
}

void MenuManager::Yes() {
    if (type == InputType::None)
        return;
    SceneManager::SetBlank(1);
    if (type == InputType::ExitGame) {
        PlayerManager::SetExitGame(true);
    } else {
        // Back to the first puzzle; stamps, tutorials and the other saved fields stay.
        if (type == InputType::ResetProgress)
            SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 0);
        // Both kinds of reset end in the same flag. ResetProgress differs by saving stage 0 first,
        // so that the save is requested before onFrame restarts the game.
        PlayerManager::SetResetGame(true);
    }
    // Starts the countdown that fadeOut uses up. The flag set above takes effect in onFrame when
    // this second is over.
    waitTime = 1;
    show(inGameMenu, false);
    if (type == InputType::ResetProgress)
        show(logoAnim, false);
    show(exitGO, false);
    show(settingsPanel(), false);
    show(settingsGO, false);
}

void MenuManager::No() {
    if (type != InputType::None) {
        // A progress reset asked in the start scene came from the main menu, so its buttons return
        // and the in-game menu stays hidden. Otherwise the in-game menu comes back with the prompt
        // closed.
        if (type == InputType::ResetProgress && SceneManager::IsStartScene()) {
            if (SceneManager* director = SceneManager::statics.instance.get())
                director->ShowAllMenuButtons(true);
            show(exitGO, false);
            show(inGameMenu, false);
        } else {
            show(inGameMenu, true);
            show(exitGO, false);
            show(postcardBtn, true);
        }
        play(settingsPanel(), "ShowSettings");
    }
    type = InputType::None;
}

void MenuManager::Back() {
    show(inGameMenu, false);
    show(exitGO, false);
    show(settingsPanel(), false);
    show(postcardBtn, false);
    show(settingsGO, false);
    SceneManager::SetBlank(0);
    // Cleared so that the next Escape opens the menu again; resetting `type` withdraws a question
    // left open, and a later Yes then does nothing.
    statics.openedInGameMenu = false;
    type = InputType::None;
}

void MenuManager::ShowAchievements() {
    logInfo("Show acheivements");
    engine().gamesService().showAchievementsView(nullptr);
}

void MenuManager::ReportBugs() {
    engine().app().openUrl(BugReportUrl());
}

std::string MenuManager::BugReportUrl() const {
    Engine& e = engine();
    const DateTime now = e.clock().nowLocal();
    const PlayerData* saved = SaveLoadManager::statics.latestData.get();
    // The numbers are joined without separators or padding: month 3, day 7 and hour 14 give "Bug
    // Report 3714".
    const std::string subject = "Bug Report " + std::to_string(now.month()) +
                                std::to_string(now.day()) + std::to_string(now.hour());
    // The literals are already escaped, "%0D%0A" being a line break, so only the inserted values
    // go through mailValue; passing the whole body would escape those breaks again. Without a save
    // the level is 0 and the game counts as not completed.
    const std::string body =
        "Bug Report:%0D%0A%0D%0A%0D%0A%0D%0A%0D%0A"
        "%0D%0AVersion: " +
        mailValue(e.app().version()) + "%0D%0ADevice info: " + mailValue(e.app().deviceModel()) +
        "%0D%0ADate: " + mailValue(now.toString()) +
        "%0D%0ACurrent puzzle level: " + std::to_string(saved ? saved->puzzleStage : 0) +
        "%0D%0ACompleted game: " + (saved && saved->gameCompleted ? "True" : "False") +
        "%0D%0AZoom mode: " + (CameraControl::statics.pinchMode ? "1" : "0");
    return "mailto:" + supportAddress + "?subject=" + subject + "&body=" + body;
}

nlohmann::json MenuManager::describeState() {
    // Null JSON means there is no engine or no menu to describe. A label that is missing gives
    // null too, which keeps it distinct from the empty string of an empty label.
    const Engine* e = Engine::currentOrNull();
    const MenuManager* menu = e ? e->findComponent<MenuManager>() : nullptr;
    if (!menu)
        return nullptr;
    const auto text = [](const Ref<TextLabel>& label) {
        const TextLabel* l = label.get();
        return l ? nlohmann::json(l->text) : nlohmann::json();
    };
    const auto shown = [](const Ref<SceneNode>& node) {
        const SceneNode* n = node.get();
        return n && n->activeInHierarchy();
    };
    return {
        {"type", enumName(menu->type)},
        {"volume", menu->volume},
        {"volumeLevel", menu->volumeLevel},
        {"inGameMenuShown", shown(menu->inGameMenu)},
        {"promptShown", shown(menu->exitGO)},
        {"settingsShown", shown(menu->settingsGO)},
        {"labels",
         {
             {"music", text(menu->music)},
             {"sensitivity", text(menu->sensitivity)},
             {"pinch", text(menu->pinchTxt)},
             {"language", text(menu->language)},
             {"start", text(menu->startTxt)},
             {"question", text(menu->exitGameTxt)},
         }},
    };
}

}  // namespace dv
