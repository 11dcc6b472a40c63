/*
 * Shows hint indicators from a pool kept in static state, and ends tutorials and timed hints frame
 * by frame. onCreate publishes the component's pool, authored scales and caption label into the
 * statics, so it has to run before ShowUX can find an indicator. ShowUX places and triggers one
 * indicator and raises waitToDisable when a gesture or a timer must end it. onFrame then follows
 * both waits until neither is left, and StopUX does the hiding for both.
 */
#include "hints/ux_manager.h"

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "menu/menu_manager.h"
#include "platform/engine.h"

namespace dv {

void UXManager::describe(TypeBuilder<UXManager>& t) {
    t.field("uxGO", &UXManager::uxGO)
        .required()
        .field("uxAnims", &UXManager::uxAnims)
        .required()
        .field("tutTxt", &UXManager::tutTxt)
        .field("offsetPos", &UXManager::offsetPos);
}
DV_REGISTER_COMPONENT(UXManager);

// The kind's number is the pool index, so None looks at slot 0. An index past the end and an empty
// slot both give null, which callers must check.
AnimationController* UXManager::poolElement(Type type) {
    const auto i = static_cast<std::size_t>(type);
    return i < statics.uxAnimsStatic.size() ? statics.uxAnimsStatic[i].get() : nullptr;
}

bool UXManager::isTutorial(Type type) {
    return type == Type::oneTap || type == Type::twoTap || type == Type::moveAround;
}

void UXManager::onCreate() {
    statics.uxAnimsStatic = uxAnims;
    statics.uxGOTR = uxGO;
    // One scale is stored per pool slot, with zero for an empty one, so that oriScales and
    // uxAnimsStatic share their indices. ShowUX relies on this when it reads a scale without a
    // range check of its own.
    statics.oriScales.clear();
    for (const auto& anim : uxAnims)
        statics.oriScales.push_back(anim ? anim->node().localScale : Vec2{0, 0});
    if (SceneNode* layer = uxGO.get())
        layer->localPosition = offsetPos;
    statics.tutTxtStatic = tutTxt;
}

void UXManager::ShowUX(SceneNode* tr, Type uxType, bool placeInTR, bool doNotChangeScale,
                       float waitForTime) {
    AnimationController* anim = poolElement(uxType);
    if (!anim || !tr) {
        logError(std::string("UXManager: cannot show \"") + enumName(uxType) + "\": " +
                 (tr ? "the pool has no indicator of that kind" : "no node to show it at"));
        return;
    }
    statics.currentUX = uxType;
    statics.currentAnim = anim;
    SceneNode& indicator = anim->node();
    indicator.setActive(true);
    if (isTutorial(uxType)) {
        const std::string& caption = uxType == Type::oneTap ? MenuManager::statics.tutTapDescription
                                     : uxType == Type::twoTap
                                         ? MenuManager::statics.tutZoomDescription
                                         : MenuManager::statics.tutMoveDescription;
        if (TextLabel* label = statics.tutTxtStatic.get())
            label->text = caption;
        statics.pendingTutorial = uxType;
        statics.waitToDisable = true;
    }
    anim->setTrigger(enumName(uxType));
    const Vec2 oriScale = statics.oriScales[static_cast<std::size_t>(uxType)];
    if (placeInTR) {
        // Local scale and position are relative to the parent, so they are written after the node
        // has become the parent.
        indicator.setParent(tr, true);
        indicator.localScale = doNotChangeScale ? oriScale : Vec2{1, 1};
        indicator.localPosition = {0, 0};
    } else {
        indicator.setParent(statics.uxGOTR.get(), true);
        if (!doNotChangeScale)
            indicator.localScale = oriScale;
        indicator.setWorldPosition(tr->worldPosition());
    }
    statics.waitTime = waitForTime;
    if (waitForTime > 0) {
        statics.waitToDisable = true;
        statics.timedDismissal = true;
        statics.waitToDisableType = uxType;
    }
}

void UXManager::StopUX(Type type, bool all) {
    if (AnimationController* anim = poolElement(type))
        anim->node().setActive(false);
    if (all) {
        for (const auto& element : statics.uxAnimsStatic) {
            if (element)
                element->node().setActive(false);
        }
    }
    // A tutorial whose indicator is taken away no longer waits for its gesture.
    if (statics.pendingTutorial != Type::None && (all || type == statics.pendingTutorial))
        statics.pendingTutorial = Type::None;
    statics.currentUX = Type::None;
}

bool UXManager::tutorialAnswered(Type type, AnimationController& anim) {
    // The input is not read until the animation has played through, with a normalized time above
    // 1, and no transition is running. After that twoTap needs input 1 pressed, while the other
    // tutorials accept input 0 held.
    if (!(anim.normalizedTime() > 1) || anim.inTransition())
        return false;
    PlayerManager* player = PlayerManager::Instance();
    if (player)
        player->ShowTapNow(true);
    const Input& input = anim.engine().input();
    const bool answered = type == Type::twoTap ? input.pressed(1) : input.held(0);
    if (!answered)
        return false;
    if (player)
        player->ShowTapNow(false);
    DialogueManager::SetTutorial(false);
    StopUX(type);
    SceneManager::SetBlank(0);
    if (type == Type::twoTap)
        CameraControl::StartTut();
    return true;
}

void UXManager::onFrame() {
    if (!statics.waitToDisable)
        return;
    // The tutorial is followed by its own indicator, so that another kind shown meanwhile
    // neither ends the wait for its gesture nor leaves the tutorial flag set.
    if (statics.pendingTutorial != Type::None) {
        AnimationController* anim = poolElement(statics.pendingTutorial);
        if (!anim || tutorialAnswered(statics.pendingTutorial, *anim))
            statics.pendingTutorial = Type::None;
    }
    if (statics.timedDismissal) {
        // The time is tested before it is reduced, so the hiding comes one frame after it runs
        // out: with 1 second and frames of 0.25, four frames count down to 0 and the fifth hides
        // the indicator.
        if (statics.waitTime > 0) {
            statics.waitTime -= engine().frameTime();
        } else {
            StopUX(statics.waitToDisableType);
            statics.timedDismissal = false;
        }
    }
    statics.waitToDisable = statics.pendingTutorial != Type::None || statics.timedDismissal;
}

}  // namespace dv
