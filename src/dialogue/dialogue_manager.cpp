/*
 * Runs one dialogue at a time. InitiateDialogue accepts it and starts the TypeText routine, which
 * waits for the camera and then handles a single line, typing it or running an action slot. The
 * routine ends in ContinueDialogue, which starts a new routine for the next line or calls
 * CompleteDialogue to advance the puzzle chain, release the camera and clear the state.
 * dialogueCount and dialogueAction carry the position from routine to routine, and the static
 * inDialogue marks a dialogue as running.
 */
#include "dialogue/dialogue_manager.h"

#include "audio/audio_manager.h"
#include "camera/camera_control.h"
#include "dialogue/dialogue_action.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "hints/ux_manager.h"
#include "platform/app_services.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/missing_safe.h"
#include "puzzles/puzzle_manager.h"

namespace dv {

void DialogueManager::describe(TypeBuilder<DialogueManager>& t) {
    // A runner without its box still keeps the flags and the order of a dialogue.
    t.field("textBox", &DialogueManager::textBox)
        .field("typeSound1", &DialogueManager::typeSound1)
        .field("typeSound2", &DialogueManager::typeSound2)
        .field("aS", &DialogueManager::aS)
        .field("textSpeed", &DialogueManager::textSpeed)
        .field("avatarGO", &DialogueManager::avatarGO)
        .field("avatarBG", &DialogueManager::avatarBG)
        .field("avatarImage", &DialogueManager::avatarImage)
        .field("avatarBorderImage", &DialogueManager::avatarBorderImage)
        .field("borderSprite1", &DialogueManager::borderSprite1)
        .field("borderSprite2", &DialogueManager::borderSprite2)
        .field("rightV2", &DialogueManager::rightV2)
        .field("panelGO", &DialogueManager::panelGO)
        .field("nameBox", &DialogueManager::nameBox)
        .field("enAvatarName", &DialogueManager::enAvatarName)
        .field("cnAvatarName", &DialogueManager::cnAvatarName);
}
DV_REGISTER_COMPONENT(DialogueManager);

namespace {

// A fully transparent colour. The whole line is in the box from the start and this tag moves right
// through it, so the text behind it stays hidden until its turn.
const std::string openTag = "<color=#00000000>";
const std::string closeTag = "</color>";

// The part must not be empty: an empty one is found at the same place again and the loop would not
// end.
void removeAll(std::string& s, const std::string& part) {
    for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at))
        s.erase(at, part.size());
}

bool isContinuationByte(char c) {
    // In UTF-8 the later bytes of a character have the form 10xxxxxx, so masking the top two bits
    // gives 0x80 for them.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, not bytes: the Chinese lines type one character per step.
std::size_t characterCount(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s)
        n += isContinuationByte(c) ? 0 : 1;
    return n;
}

// Byte offset of character `i`, or the end when the text is shorter.
std::size_t byteOffset(const std::string& s, std::size_t i) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < s.size(); ++at) {
        // The test order matters: seen goes up just at the first byte of a character. With a
        // letter, a three-byte Chinese character and another letter, character 2 starts at byte 4.
        if (!isContinuationByte(s[at]) && seen++ == i)
            return at;
    }
    return s.size();
}

}  // namespace

void DialogueManager::onCreate() {
    // These are static and outlive the component, so a new runner clears what an unfinished
    // dialogue may have left behind.
    statics.inDialogue = false;
    statics.inTutorial = false;
    statics.pressBeganInDialogue = false;
    statics.instance = this;
    // A starting value, replaced once InitiateDialogue moves the avatar group under its anchor. A
    // canvas 1920 wide gives x = 1440.
    character2Pos = {0.75f * engine().canvasSize().x, 30};
    show(avatarGO, false);
    // Kept as the default portrait, because CheckCharacter overwrites the image for marked lines
    // and must be able to put it back.
    if (const Image* image = avatarImage.get())
        avatarSprite = image->sprite;
    setText(blank);
    setName(blank);
    show(panelGO, false);
}

void DialogueManager::onFirstFrame() {
    GetDialoguePos();
}

void DialogueManager::onFrame() {
    const Input& input = engine().input();
    // Records at the press whether a dialogue or the cinematic mode was on. The flag lasts through
    // the hold and the release frame, so code acting on the release can still ask where the press
    // began, and it drops in the next idle frame.
    if (input.pressed(0))
        statics.pressBeganInDialogue = statics.inDialogue || CameraControl::isCineMode();
    else if (!input.held(0) && !input.released(0))
        statics.pressBeganInDialogue = false;
}

void DialogueManager::GetDialoguePos() {
    if (const PlayerManager* player = PlayerManager::Instance())
        dialoguePos = player->dialoguePos;
}

void DialogueManager::setText(const std::string& text) {
    if (TextLabel* box = textBox.get())
        box->text = text;
}

void DialogueManager::setName(const std::string& name) {
    if (TextLabel* box = nameBox.get())
        box->text = name;
}

std::string DialogueManager::avatarName() const {
    return LanguageSetting::statics.language == LanguageSetting::Language::CN ? cnAvatarName
                                                                              : enAvatarName;
}

std::string DialogueManager::text() const {
    const TextLabel* box = textBox.get();
    return box ? box->text : std::string();
}

void DialogueManager::InitiateDialogue(Dialogue* dialogue, bool completedPuzzle) {
    if (UXManager::CheckWaitToDisable())
        UXManager::StopUX(UXManager::Type::oneTap, false);
    // A second request is dropped before it changes any dialogue state, so the running one goes on
    // undisturbed. The error is logged in the editor only.
    if (statics.inDialogue) {
        if (engine().app().isEditor())
            logError("Dialogue still running");
        return;
    }
    if (!dialogue) {
        logError("DialogueManager: InitiateDialogue was given no dialogue");
        return;
    }
    currentDialogue = dialogue;
    // Picks up a language changed since the lines were last taken, and must come before startLine
    // copies them.
    dialogue->CheckLanguage();
    if (TypeTextCO) {
        stopRoutine(TypeTextCO);
        TypeTextCO = {};
        setText(blank);
    }
    if (SceneNode* group = avatarGO.get()) {
        // Done just when the group is not yet under the anchor. Its local position there becomes
        // the place for unmarked lines, and rightV2 is the offset from it for marked ones.
        if (SceneNode* anchor = dialoguePos.get(); anchor && group->parent() != anchor) {
            group->setParent(anchor, true);
            character1Pos = group->localPosition;
            character2Pos = character1Pos + rightV2;
        }
    }
    if (dialogue->current.empty())
        logError("Dialogue on " + dialogue->node().path() +
                 " has no lines; it ends once the camera is ready");
    // Set before the routine starts: it can end the dialogue before its first wait.
    hasPuzzleAtEnd = completedPuzzle;
    statics.inDialogue = true;
    startLine();
}

void DialogueManager::startLine() {
    // Both callers have checked that currentDialogue is set. The routine receives its own copies,
    // as it lives on after this call; each line copies afresh, so changed lines take effect from
    // the next one.
    const Dialogue* dialogue = currentDialogue.get();
    TypeTextCO = startRoutine(TypeText(dialogue->current, dialogue->actions));
}

Routine DialogueManager::TypeText(std::vector<std::string> str,
                                  std::vector<DialogueAction> dialogueActions) {
    while (!CameraControl::IsZoomed()) {
        PlayerManager::Loading(true);
        co_await NextFrame{};
    }
    // Rearms the tap prompt for this line: TapNow counts waitTime down from one second and shows
    // the prompt once.
    showTapNow = true;
    waitTime = 1;
    PlayerManager::Loading(false);
    if (str.empty()) {
        // Ending still releases the camera and advances the chain.
        ContinueDialogue();
        co_return;
    }
    Input& input = engine().input();
    const std::string line = dialogueCount < static_cast<int>(str.size())
                                 ? str[static_cast<std::size_t>(dialogueCount)]
                                 : std::string();
    // A close-up shown by an action stands alone, without the panel under it.
    show(panelGO, !line.empty());
    if (line.empty()) {
        CheckCharacter(zero);
        // Waits on while the player manager reports an investigation, such as a picture opened by
        // the action; otherwise the dialogue goes on after one frame. The manager is fetched again
        // after each wait rather than kept across frames.
        runAction(dialogueActions);
        co_await NextFrame{};
        for (const PlayerManager* player = PlayerManager::Instance();
             player && player->IsInvestigating(); player = PlayerManager::Instance()) {
            TapNow();
            co_await NextFrame{};
        }
        // Counts the slot even if it had no action, so that slot n keeps its pairing with action
        // n.
        ++dialogueAction;
        ContinueDialogue();
        co_return;
    }
    const std::size_t length = characterCount(line);
    if (TextLabel* box = textBox.get())
        box->color = {1, 1, 1, 1};
    // The text must be in the box before CheckCharacter runs, because that call strips the speaker
    // marker from the box and not from line.
    setText(openTag + line + closeTag);
    CheckCharacter(line);
    // Each step works on the text in the box, which has already lost its marker, while length
    // still counts it. For "1_ab" length is 4: step 1 shows a, step 2 shows ab and step 3 removes
    // the tags. An unmarked line of 4 characters shows 1, then 2, then all 4.
    for (std::size_t i = 1; i < length; ++i) {
        std::string shown = text();
        removeAll(shown, openTag);
        shown.insert(byteOffset(shown, i), openTag);
        if (typeSound1 && typeSound2)
            RandomizeSfx(typeSound1, typeSound2, false);
        if (i == length - 1) {
            removeAll(shown, openTag);
            removeAll(shown, closeTag);
        }
        setText(shown);
        co_await Seconds{textSpeed};
        if (input.pressed(0)) {
            shown = text();
            removeAll(shown, openTag);
            removeAll(shown, closeTag);
            setText(shown);
            // Lets the frame of this press pass; otherwise the loop below would take the same
            // press as the tap that ends the line.
            co_await NextFrame{};
            break;
        }
    }
    // The typing loop does not run for a single character, so the tags are taken out here.
    if (length == 1) {
        std::string shown = text();
        removeAll(shown, openTag);
        removeAll(shown, closeTag);
        setText(shown);
    }
    // A one-character line, shown whole in the frame it began, does not take the tap that
    // ended the line before it.
    const long shownFrame = length == 1 ? engine().frameCount() : -1;
    // Empty text also ends the wait. Without a text box text() is empty, so such a runner moves on
    // by itself instead of waiting for a tap.
    while (!text().empty()) {
        TapNow();
        if (input.pressed(0) && engine().frameCount() != shownFrame) {
            setText(blank);
            break;
        }
        co_await NextFrame{};
    }
    ContinueDialogue();
}

void DialogueManager::runAction(const std::vector<DialogueAction>& dialogueActions) {
    if (dialogueAction >= 0 && dialogueAction < static_cast<int>(dialogueActions.size())) {
        dialogueActions[static_cast<std::size_t>(dialogueAction)].Execute();
        return;
    }
    const Dialogue* dialogue = currentDialogue.get();
    logError("Dialogue on " + (dialogue ? dialogue->node().path() : std::string("?")) +
             ": no action for action slot " + std::to_string(dialogueAction) + " (it has " +
             std::to_string(dialogueActions.size()) + "); the slot is skipped");
}

void DialogueManager::TapNow() {
    if (!showTapNow)
        return;
    // Relies on being called once per frame. At 0.25 seconds a frame, four calls use up the second
    // and the fifth shows the prompt.
    if (waitTime > 0) {
        waitTime -= engine().frameTime();
        return;
    }
    if (PlayerManager* player = PlayerManager::Instance())
        player->ShowTapNow(true);
    showTapNow = false;
}

// TypeText calls this as its last act, since a new routine may have taken over the state by the
// time it returns.
void DialogueManager::ContinueDialogue() {
    ++dialogueCount;
    const Dialogue* dialogue = currentDialogue.get();
    // A dialogue that no longer resolves ends like a finished one, so inDialogue does not stay
    // set.
    if (!dialogue || dialogueCount >= static_cast<int>(dialogue->current.size())) {
        CompleteDialogue(hasPuzzleAtEnd);
        return;
    }
    startLine();
}

void DialogueManager::CompleteDialogue(bool isCompletePuzzle) {
    CheckCharacter(zero);
    show(panelGO, false);
    dialogueCount = 0;
    dialogueAction = 0;
    AudioManager* audio = AudioManager::statics.instance.get();
    PuzzleManager* chain = PuzzleManager::statics.instance.get();
    if (isCompletePuzzle) {
        if (audio)
            audio->PlayClip(AudioManager::SFXType::Clue, 0, true);
        // Comes before the IsLastPuzzle test below, which therefore sees the chain as NextPuzzle
        // leaves it.
        if (chain)
            chain->NextPuzzle(true);
        else
            logWarning("DialogueManager: a completion dialogue ended without a puzzle chain");
    }
    if (hasAchievement != AchievementScript::AchievementName::None) {
        AchievementScript::UnlockAchievement(hasAchievement);
        // Cleared so that the next dialogue does not unlock it again; activeClueSFX below is spent
        // in the same way.
        hasAchievement = AchievementScript::AchievementName::None;
    }
    // After the last puzzle's dialogue the camera stays in cinematic mode for the end.
    if (!chain || !chain->IsLastPuzzle())
        CameraControl::ForceZoomNow(false, nullptr);
    if (activeClueSFX) {
        if (audio)
            audio->PlayClip(AudioManager::SFXType::Clue, 0, true);
        activeClueSFX = false;
    }
    currentDialogue = nullptr;
    TypeTextCO = {};
    // Stays true until here, so a dialogue requested during the calls above is refused by
    // InitiateDialogue. The tutorial call comes after it and finds no dialogue running.
    statics.inDialogue = false;
    if (PlayerManager* player = PlayerManager::Instance())
        player->RunTutorial(PlayerManager::Tutorial::ZoomOut);
}

void DialogueManager::CheckCharacter(const std::string& dialogue) {
    const Dialogue* running = currentDialogue.get();
    // A missing portrait is logged and gives a null sprite, and the line still goes on with its
    // name.
    auto portrait = [&](std::size_t i) -> SpriteRef {
        if (running && i < running->characterSprite.size())
            return running->characterSprite[i];
        logError("Dialogue on " + (running ? running->node().path() : std::string("?")) +
                 ": a line marked \"" + std::to_string(i + 1) + "_\" needs characterSprite[" +
                 std::to_string(i) + "]");
        return nullptr;
    };
    std::string marker;
    SpriteRef sprite;
    std::string name;
    // A marker counts wherever it stands in the line, and "1_" wins if both are present. The zero
    // marker means no speaker: the name is blank and the portrait hidden. A line without a marker
    // gets the runner's own name and portrait.
    if (dialogue.find("1_") != std::string::npos) {
        marker = "1_";
        sprite = portrait(0);
        name = running ? running->CharacterName(0) : std::string();
    } else if (dialogue.find("2_") != std::string::npos) {
        marker = "2_";
        sprite = portrait(1);
        name = running ? running->CharacterName(1) : std::string();
    } else if (dialogue.find(zero) != std::string::npos) {
        marker = zero;
    } else {
        name = avatarName();
    }
    setName(name);
    if (!marker.empty()) {
        std::string shown = text();
        removeAll(shown, marker);
        setText(shown);
    }
    SceneNode* group = avatarGO.get();
    if (marker == zero) {
        show(avatarBG, false);
    } else {
        // True for a speaker supplied by the dialogue, who gets the second position and border;
        // the default avatar gets the first.
        const bool own = !marker.empty();
        if (Image* image = avatarImage.get())
            image->sprite = own ? sprite : avatarSprite;
        if (group)
            group->localPosition = own ? character2Pos : character1Pos;
        if (Image* border = avatarBorderImage.get())
            border->sprite = own ? borderSprite2 : borderSprite1;
        show(avatarBG, true);
    }
    // onCreate hid the group. From the first line on it is active, and avatarBG alone is switched
    // to show or hide the portrait.
    if (group)
        group->setActive(true);
}

void DialogueManager::RandomizeSfx(const AudioClipRef& aC1, const AudioClipRef& aC2, bool justOne) {
    AudioSource* source = aS.get();
    if (!source)
        return;
    // In this mode aC2 is ignored; otherwise a random draw picks one of the two clips at each
    // call.
    if (justOne) {
        source->playOneShot(aC1);
        return;
    }
    source->clip = engine().random().range(0, 10) > 5 ? aC1 : aC2;
    source->play();
}

nlohmann::json DialogueManager::describeState() {
    // Works without a runner and then gives JSON null, as does currentDialogue when none is
    // running. The text entry is the raw box content, including the colour tags while a line is
    // being typed.
    const DialogueManager* runner = statics.instance.get();
    if (!runner)
        return nullptr;
    const Dialogue* running = runner->currentDialogue.get();
    const TextLabel* box = runner->textBox.get();
    return {
        {"currentDialogue", running ? nlohmann::json(running->node().path()) : nlohmann::json()},
        {"dialogueCount", runner->dialogueCount},
        {"dialogueAction", runner->dialogueAction},
        {"hasPuzzleAtEnd", runner->hasPuzzleAtEnd},
        {"text", box ? box->text : std::string()},
        {"shownText", box ? box->shownText() : std::string()},
    };
}

}  // namespace dv
