#pragma once

#include "dialogue/dialogue.h"
#include "platform/animation_controller.h"
#include "platform/component_type.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

/// The companion who walks the scenes with the player. The puzzle chain moves her, fires her
/// triggers, waits for her animations and hands her the clue to the next step; dialogue actions
/// play her states. Repeating the clue on a tap arrives with the companion herself.
class Tamsa : public Component {
public:
    static constexpr const char* typeName = "Tamsa";
    static void describe(TypeBuilder<Tamsa>& t);

    /// Her animation states; the member names are the state names.
    enum class Anim {
        None = 0,
        Fall,
        Hello,
        Idle,
        Swim,
        Think,
        Hi5,
        Disappear,
        Angry,
        LookLeft,
        LookRight,
        Skip,
        CuriousLeft,
        CuriousRight,
    };
    /// Her triggers; the member names are the trigger names.
    enum class AnimTrigger {
        None = 0,
        fall,
        hello,
        idle,
        swim,
        think,
        hi5,
        disappear,
        angry,
        lookLeft,
        lookRight,
        skip,
        curiousLeft,
        curiousRight,
    };

    Ref<SceneNode> tamseyTR;
    Ref<AnimationController> tamseyAnim;
    /// The clue she repeats; none while she has no clue.
    Ref<Dialogue> repeatClue;
    /// Her tap area, shown exactly while she holds a clue.
    Ref<Graphic> interactRegion;
    /// Where the notification indicator draws attention to her.
    Ref<SceneNode> notifPos;
    /// A state to play once on the next frame, written by the content's animations.
    Anim showAnim = Anim::None;

    void onFrame() override;

    void SetClue(Dialogue* dialogue);
    void RemoveClue();
    /// Plays the state named by `anim`.
    void SetAnim(Anim anim);
    void SetTrigger(AnimTrigger anim);
    /// Clears every pending trigger of her controller.
    void ResetAllTriggers();
    /// Her animation has played well past its end (progress above 1.2); never during a
    /// transition.
    [[nodiscard]] bool IsAnimatedComplete() const;
    /// Moves her under `pos` (when given) and fires both triggers.
    void Animate(AnimTrigger relocateTrigger, AnimTrigger trigger2, SceneNode* pos = nullptr);
    /// The tap handler of her tap area: zooms onto the clue and speaks it again.
    void RepeatClue();

private:
    /// The running transition's progress, or the current state's normalised time.
    [[nodiscard]] float IsAnimating() const;
};

DV_ENUM_NAMES(Tamsa::Anim, {"None", Tamsa::Anim::None}, {"Fall", Tamsa::Anim::Fall},
              {"Hello", Tamsa::Anim::Hello}, {"Idle", Tamsa::Anim::Idle},
              {"Swim", Tamsa::Anim::Swim}, {"Think", Tamsa::Anim::Think}, {"Hi5", Tamsa::Anim::Hi5},
              {"Disappear", Tamsa::Anim::Disappear}, {"Angry", Tamsa::Anim::Angry},
              {"LookLeft", Tamsa::Anim::LookLeft}, {"LookRight", Tamsa::Anim::LookRight},
              {"Skip", Tamsa::Anim::Skip}, {"CuriousLeft", Tamsa::Anim::CuriousLeft},
              {"CuriousRight", Tamsa::Anim::CuriousRight});
DV_ENUM_NAMES(Tamsa::AnimTrigger, {"None", Tamsa::AnimTrigger::None},
              {"fall", Tamsa::AnimTrigger::fall}, {"hello", Tamsa::AnimTrigger::hello},
              {"idle", Tamsa::AnimTrigger::idle}, {"swim", Tamsa::AnimTrigger::swim},
              {"think", Tamsa::AnimTrigger::think}, {"hi5", Tamsa::AnimTrigger::hi5},
              {"disappear", Tamsa::AnimTrigger::disappear}, {"angry", Tamsa::AnimTrigger::angry},
              {"lookLeft", Tamsa::AnimTrigger::lookLeft},
              {"lookRight", Tamsa::AnimTrigger::lookRight}, {"skip", Tamsa::AnimTrigger::skip},
              {"curiousLeft", Tamsa::AnimTrigger::curiousLeft},
              {"curiousRight", Tamsa::AnimTrigger::curiousRight});

}  // namespace dv
