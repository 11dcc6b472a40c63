/*
 * Moves and animates the companion and holds the clue she can repeat. SetClue and RemoveClue
 * change the tap area together with the stored clue, and RepeatClue speaks that clue through the
 * dialogue manager. States and triggers reach the controller by the name of their enum member, so
 * renaming a member changes what is played. A missing controller, tap area or node turns the
 * matching step into a no-op.
 */
#include "puzzles/tamsa.h"

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/interaction_guard.h"
#include "flow/player_manager.h"
#include "platform/debug_log.h"

namespace dv {

void Tamsa::describe(TypeBuilder<Tamsa>& t) {
    t.field("tamseyTR", &Tamsa::tamseyTR)
        .required()
        .field("tamseyAnim", &Tamsa::tamseyAnim)
        .required()
        .field("repeatClue", &Tamsa::repeatClue)
        .field("interactRegion", &Tamsa::interactRegion)
        .field("notifPos", &Tamsa::notifPos)
        .field("showAnim", &Tamsa::showAnim)
        .entry("RepeatClue", &Tamsa::RepeatClue);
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

void Tamsa::onFrame() {
    // The request is cleared once played; left set, it would restart the state on each frame.
    if (showAnim != Anim::None) {
        SetAnim(showAnim);
        showAnim = Anim::None;
    }
}

void Tamsa::SetAnim(Anim anim) {
    if (AnimationController* a = tamseyAnim.get())
        a->play(enumName(anim));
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
    // Progress of 1.1 still counts as running and 1.3 as complete.
    return !tamseyAnim || IsAnimating() > 1.2f;
}

void Tamsa::Animate(AnimTrigger relocateTrigger, AnimTrigger trigger2, SceneNode* pos) {
    // Position and scale are set after the reparenting, so she ends at the origin of `pos`
    // whatever setParent left in them. The triggers below fire even when she is not moved.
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

void Tamsa::RepeatClue() {
    // A tap during a zoom is dropped, not queued.
    if (!InteractionAllowed() || CameraControl::IsZooming())
        return;
    Dialogue* clue = repeatClue.get();
    DialogueManager* runner = DialogueManager::statics.instance.get();
    // Zooming with nothing to say would leave the camera held in cinematic mode.
    if (!clue || !runner) {
        logError("Tamsa on " + node().path() + ": " +
                 (clue ? "no dialogue runner to speak the clue" : "no clue to repeat"));
        return;
    }
    CameraControl::ForceZoomNow(true, &clue->node());
    runner->InitiateDialogue(clue, false);
}

}  // namespace dv
