#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "achievements/achievement_script.h"
#include "dialogue/dialogue.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_node.h"

namespace dv {

struct DialogueAction;

/// The game scene's one dialogue runner. Once the camera has zoomed in it types each line out
/// with a typing sound and the speaker's portrait, runs the actions at the empty lines, waits
/// for a tap after each line, and at the end releases the camera and, for a puzzle's
/// completion dialogue, advances the chain. It owns the facts "a dialogue runs" and "a
/// tutorial runs" that hold back the rest of the game.
class DialogueManager : public Component {
public:
    static constexpr const char* typeName = "DialogueManager";
    static void describe(TypeBuilder<DialogueManager>& t);

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        Ref<DialogueManager> instance;

    private:
        friend class DialogueManager;
        friend struct ProgramStatics;
        bool inDialogue = false;
        bool inTutorial = false;
        bool pressBeganInDialogue = false;
    };
    static Statics statics;

    /// The dialogue being run; none while the runner is idle.
    Ref<Dialogue> currentDialogue;
    Ref<TextLabel> textBox;
    AudioClipRef typeSound1;
    AudioClipRef typeSound2;
    /// Plays the typing sounds.
    Ref<AudioSource> aS;
    /// Seconds between typing steps.
    float textSpeed = 0.5f;
    /// The portrait group, moved to the speaker's side.
    Ref<SceneNode> avatarGO;
    /// The portrait's background, hidden for lines marked "0_".
    Ref<SceneNode> avatarBG;
    Ref<Image> avatarImage;
    Ref<Image> avatarBorderImage;
    /// Frame of the default portrait.
    SpriteRef borderSprite1;
    /// Frame of a dialogue's own portraits.
    SpriteRef borderSprite2;
    /// The default portrait: what avatarImage shows when the scene starts.
    SpriteRef avatarSprite;
    /// The anchor of the dialogue box, taken from the player manager.
    Ref<SceneNode> dialoguePos;
    /// Index of the line being shown.
    int dialogueCount = 0;
    /// The dialogue is a puzzle's completion dialogue.
    bool hasPuzzleAtEnd = false;
    /// Index of the next action: the action slots passed so far.
    int dialogueAction = 0;
    /// Unlocked when the current dialogue ends.
    AchievementScript::AchievementName hasAchievement = AchievementScript::AchievementName::None;
    /// Play the clue sound when the current dialogue ends.
    bool activeClueSFX = false;
    /// Where the portrait group stands for a speaker's own portrait; set at creation from the
    /// canvas width, and from the dialogue anchor at the first dialogue.
    Vec2 character2Pos{1440, 30};
    /// Where the portrait group stands for the default portrait.
    Vec2 character1Pos{0, 0};
    /// From the default portrait's place to the speaker's.
    Vec2 rightV2{620, 0};
    static constexpr const char* blank = "";
    /// The marker of a line without a portrait background.
    static constexpr const char* zero = "0_";
    /// Seconds of waiting left before the tap prompt shows.
    float waitTime = 0;
    /// The tap prompt is still due for the current line.
    bool showTapNow = false;
    /// The running typing routine.
    RoutineHandle TypeTextCO;
    /// The panel behind the speaker's name and the line: shown while a line is on screen,
    /// hidden at the action slots and when the dialogue ends.
    Ref<SceneNode> panelGO;
    /// The speaker's name over the line; empty for lines marked "0_".
    Ref<TextLabel> nameBox;
    /// The name of the default portrait's speaker, in each language.
    std::string enAvatarName;
    std::string cnAvatarName;

    /// True while a dialogue or a gesture tutorial runs.
    [[nodiscard]] static bool InDialogue() { return statics.inDialogue || statics.inTutorial; }
    static void SetTutorial(bool b) { statics.inTutorial = b; }
    /// The press under way began while a dialogue or the cinematic mode held the scene: its tap
    /// belongs to them, even when it ends after they did. (A press that answers a tutorial's
    /// hint still reaches the scene.)
    [[nodiscard]] static bool PressBeganInDialogue() { return statics.pressBeganInDialogue; }

    void SetAchievement(AchievementScript::AchievementName name) { hasAchievement = name; }
    void ActiveClueSFXAtEnd() { activeClueSFX = true; }
    /// Starts a dialogue; refused while another one runs.
    void InitiateDialogue(Dialogue* dialogue, bool completedPuzzle = false);
    /// Applies a line's speaker marker to the portrait group and removes it from the text.
    void CheckCharacter(const std::string& dialogue);
    /// Counts down to the tap prompt and shows it once per line.
    void TapNow();
    void ContinueDialogue();
    void CompleteDialogue(bool isCompletePuzzle = false);
    /// One of the two clips, 4 times in 10 the first; or the first over what plays.
    void RandomizeSfx(const AudioClipRef& aC1, const AudioClipRef& aC2, bool justOne = false);

    /// The runner for the state dump: null without one.
    [[nodiscard]] static nlohmann::json describeState();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    /// Shows the line str[dialogueCount], or runs the action of an empty line, then waits for
    /// the player and goes on.
    Routine TypeText(std::vector<std::string> str, std::vector<DialogueAction> dialogueActions);
    void GetDialoguePos();
    void startLine();
    void runAction(const std::vector<DialogueAction>& dialogueActions);
    void setText(const std::string& text);
    void setName(const std::string& name);
    [[nodiscard]] std::string avatarName() const;
    [[nodiscard]] std::string text() const;
};

inline DialogueManager::Statics DialogueManager::statics;

}  // namespace dv
