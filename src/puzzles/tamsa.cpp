#include "puzzles/tamsa.h"

#include "flow/player_manager.h"

namespace dv {

void Tamsa::describe(TypeBuilder<Tamsa>& t) {
    t.field("tamseyTR", &Tamsa::tamseyTR)
        .required()
        .field("tamseyAnim", &Tamsa::tamseyAnim)
        .required()
        .field("repeatClue", &Tamsa::repeatClue)
        .field("interactRegion", &Tamsa::interactRegion)
        .field("notifPos", &Tamsa::notifPos);
}
DV_REGISTER_COMPONENT(Tamsa);

void Tamsa::SetClue(Dialogue* dialogue) {
    if (Graphic* region = interactRegion.get())
        region->node().setActive(true);
    repeatClue = dialogue;
}

void Tamsa::RemoveClue() {
    if (Graphic* region = interactRegion.get())
        region->node().setActive(false);
    repeatClue = nullptr;
}

void Tamsa::SetTrigger(AnimTrigger anim) {
    if (AnimationController* a = tamseyAnim.get())
        a->setTrigger(enumName(anim));
}

void Tamsa::ResetAllTriggers() {
    if (AnimationController* a = tamseyAnim.get())
        PlayerManager::ResetAllAnimatorTriggers(*a);
}

float Tamsa::IsAnimating() const {
    const AnimationController* a = tamseyAnim.get();
    if (!a)
        return 0;
    return a->inTransition() ? a->transitionNormalizedTime() : a->normalizedTime();
}

// Without a controller there is no animation to wait for.
bool Tamsa::IsAnimatedComplete() const {
    return !tamseyAnim || IsAnimating() > 1.2f;
}

void Tamsa::Animate(AnimTrigger relocateTrigger, AnimTrigger trigger2, SceneNode* pos) {
    if (SceneNode* her = tamseyTR.get(); her && pos) {
        her->setParent(pos, true);
        her->localPosition = {0, 0};
        her->localScale = {1, 1};
    }
    if (relocateTrigger != AnimTrigger::None)
        SetTrigger(relocateTrigger);
    if (trigger2 != AnimTrigger::None)
        SetTrigger(trigger2);
}

}  // namespace dv
