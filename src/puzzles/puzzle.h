#pragma once

#include <vector>

#include "achievements/achievement_script.h"
#include "dialogue/dialogue.h"
#include "hints/ux_manager.h"
#include "platform/component_type.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/scene_node.h"
#include "puzzles/active.h"
#include "puzzles/tamsa.h"

namespace dv {

class ActiveSprite;
class ActivateAnim;
class ActiveGO;
class ActiveDialogue;

/// One step of the puzzle chain: what changes while it is the current step, how it is solved,
/// and what solving it pays out.
class Puzzle : public Component {
public:
    static constexpr const char* typeName = "Puzzle";
    static void describe(TypeBuilder<Puzzle>& t);

    /// Stamp identifiers; each number is also the number of the achievement of that meaning.
    enum class StampReward {
        None = 0,
        MrTumnilInDrawing = 1,
        Squirrel = 2,
        AnnoyedTumnil = 3,
        HaloweenStar = 4,
        Bridge = 5,
        ThreeBoats = 6,
        Fox = 7,
        Swans = 8,
        RowingBoat = 9,
        LeavingDirivodiv = 10,
    };

    // Puzzle set-up
    /// The tap target; tappable only while the puzzle is active.
    Ref<Graphic> imageInteractable;
    bool isMrTumnilPuzzle = false;
    /// When set in the content the puzzle activates itself before its first frame.
    bool isActive = false;
    /// Set by the chain when it accepts the solve; later requests are ignored.
    bool isSolved = false;
    // Puzzle states
    Ref<SceneNode> puzzleEnableObject;
    /// Played where the enable object was when a reset after solving hides it.
    UXManager::Type disappearUX = UXManager::Type::None;
    Ref<SceneNode> puzzleDisableObject;
    // Puzzle functions
    std::vector<Ref<ActiveSprite>> actSprite;
    std::vector<Ref<ActivateAnim>> actAnim;
    std::vector<Ref<ActiveGO>> actGO;
    std::vector<Ref<ActiveDialogue>> actDialogue;
    // Randomize puzzle pos
    std::vector<Ref<SceneNode>> randomPosition;
    /// Fired on every animated object at activation and at the reset after solving.
    static constexpr const char* triggerAnim = "triggerPuzzle";
    // Tamsey settings
    Tamsa::AnimTrigger activeTrigger = Tamsa::AnimTrigger::None;
    Tamsa::AnimTrigger relocateTrigger = Tamsa::AnimTrigger::None;
    Tamsa::AnimTrigger afterRelocateTrigger = Tamsa::AnimTrigger::None;
    Ref<SceneNode> tamsaStandPos;
    // Rewards
    /// The solved puzzle keeps its active look (the final puzzle).
    bool doNotResetAtEnd = false;
    Ref<Dialogue> puzzleCompleteDialogue;
    /// The clue the companion repeats after this step, pointing to the next one.
    Ref<Dialogue> clueRepeatDialogue;
    Ref<SceneNode> zoomPos;
    /// Shared after the completion pause; the chain waits for it.
    Ref<Active> activeEvent;
    /// Shared with activeEvent, and again when a saved game continues from this step.
    std::vector<Ref<Active>> activeEvents;
    StampReward stampReward = StampReward::None;
    AchievementScript::AchievementName isAchievement = AchievementScript::AchievementName::None;
    // UX
    Ref<SceneNode> uxPos;
    /// Whether the companion's indicator shows at uxPos on completion; only None matters.
    UXManager::Type uxType = UXManager::Type::None;
    int randomInt = 0;
    Vec2 vZero;
    bool randomTravel = false;
    float randomTravelWaitTime = 0;
    float randomTravelTime = 0;

    void onFirstFrame() override;

    /// Makes this the active step.
    void ActivateState();
    /// Back to the inactive look; `initiate` is the silent reset before the first frame.
    void ResetState(bool initiate = false);
    /// The solve request.
    void OnInteract();
    /// Moves the node under another slot of randomPosition.
    void RandomizePos();
    /// One frame of random travel.
    void RandomTravel();
    void SetRandomTravelTime() { randomTravelTime = randomTravelWaitTime; }
    /// Sets the active flag only; nothing is shown or switched.
    void CheckIfStateComplete(bool stateComplete);
};

DV_ENUM_NAMES(Puzzle::StampReward, {"None", Puzzle::StampReward::None},
              {"MrTumnilInDrawing", Puzzle::StampReward::MrTumnilInDrawing},
              {"Squirrel", Puzzle::StampReward::Squirrel},
              {"AnnoyedTumnil", Puzzle::StampReward::AnnoyedTumnil},
              {"HaloweenStar", Puzzle::StampReward::HaloweenStar},
              {"Bridge", Puzzle::StampReward::Bridge},
              {"ThreeBoats", Puzzle::StampReward::ThreeBoats}, {"Fox", Puzzle::StampReward::Fox},
              {"Swans", Puzzle::StampReward::Swans},
              {"RowingBoat", Puzzle::StampReward::RowingBoat},
              {"LeavingDirivodiv", Puzzle::StampReward::LeavingDirivodiv});

}  // namespace dv
