#pragma once

#include <string>
#include <vector>

#include "platform/animation_controller.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

/// The pool of hint indicators, one per kind, shown over scene nodes, and the end of the
/// gesture tutorials. Callers use the static operations; the one component in the game scene
/// registers its pool at creation.
class UXManager : public Component {
public:
    static constexpr const char* typeName = "UXManager";
    static void describe(TypeBuilder<UXManager>& t);

    /// The value indexes the pool; the member's name is the trigger set when it is shown.
    enum class Type {
        None = 0,
        star = 1,
        shine = 2,
        smoke = 3,
        tamsey = 4,
        frustrated = 5,
        oneTap = 6,
        twoTap = 7,
        moveAround = 8,
        notif = 9,
        thoughtCloud = 10,
    };

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
    private:
        friend class UXManager;
        friend struct ProgramStatics;
        Ref<SceneNode> uxGOTR;
        Ref<TextLabel> tutTxtStatic;
        std::vector<Vec2> oriScales;
        std::vector<Ref<AnimationController>> uxAnimsStatic;
        Type currentUX = Type::None;
        Ref<AnimationController> currentAnim;
        bool waitToDisable = false;
        Type waitToDisableType = Type::None;
        float waitTime = 0;
        /// The tutorial still waiting for its gesture, kept while other kinds are shown over it.
        Type pendingTutorial = Type::None;
        /// A timed indicator waits for its time to run out.
        bool timedDismissal = false;
    };
    static Statics statics;

    Ref<SceneNode> uxGO;
    std::vector<Ref<AnimationController>> uxAnims;
    Ref<TextLabel> tutTxt;
    /// Where the indicator layer is moved at creation: far outside the view.
    Vec2 offsetPos{999999, 999999};

    /// Shows the indicator of `uxType` at `tr`: pinned inside it (`placeInTR`) or placed at its
    /// position in the indicator layer. A positive `waitForTime` hides it again after that many
    /// seconds.
    static void ShowUX(SceneNode* tr, Type uxType, bool placeInTR = false,
                       bool doNotChangeScale = false, float waitForTime = 0);
    /// Hides the indicator of `type`, or every indicator.
    static void StopUX(Type type, bool all = false);
    [[nodiscard]] static bool CheckWaitToDisable() { return statics.waitToDisable; }
    /// The kind shown last; None after any stop.
    [[nodiscard]] static Type CurrentUX() { return statics.currentUX; }

    void onCreate() override;
    void onFrame() override;

private:
    [[nodiscard]] static AnimationController* poolElement(Type type);
    [[nodiscard]] static bool isTutorial(Type type);
    /// One frame of a tutorial's wait for its gesture; true once it has come.
    static bool tutorialAnswered(Type type, AnimationController& anim);
};

inline UXManager::Statics UXManager::statics;

DV_ENUM_NAMES(UXManager::Type, {"None", UXManager::Type::None}, {"star", UXManager::Type::star},
              {"shine", UXManager::Type::shine}, {"smoke", UXManager::Type::smoke},
              {"tamsey", UXManager::Type::tamsey}, {"frustrated", UXManager::Type::frustrated},
              {"oneTap", UXManager::Type::oneTap}, {"twoTap", UXManager::Type::twoTap},
              {"moveAround", UXManager::Type::moveAround}, {"notif", UXManager::Type::notif},
              {"thoughtCloud", UXManager::Type::thoughtCloud});

}  // namespace dv
