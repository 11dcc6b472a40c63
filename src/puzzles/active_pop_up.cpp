/*
 * Animates a node's scale as a small state machine: PopUp starts it, and onFrame eases through
 * enlarging, settling and, with willExit, shrinking away. Each phase moves on once the scale is
 * near its goal.
 */
#include "puzzles/active_pop_up.h"

#include "platform/engine.h"

namespace dv {

void ActivePopUp::describe(TypeBuilder<ActivePopUp>& t) {
    describeActive(t);
    t.field("tr", &ActivePopUp::tr)
        .required()
        .field("speed", &ActivePopUp::speed)
        .field("willExit", &ActivePopUp::willExit)
        .field("currentState", &ActivePopUp::currentState)
        .entry("PopUp", &ActivePopUp::PopUp);
}
DV_REGISTER_COMPONENT(ActivePopUp);

void ActivePopUp::onCreate() {
    if (const SceneNode* n = tr.get())
        oriScale = n->localScale;
    popUpScale = oriScale * 1.2f;
}

void ActivePopUp::PopUp() {
    SceneNode* n = tr.get();
    if (!n)
        return;
    // Restarts from zero size even when an earlier pop is still running.
    n->setActive(true);
    n->localScale = vanishScale;
    currentState = State::Enlarge;
}

bool ActivePopUp::easeUnlessNear(SceneNode& n, Vec2 goal, Vec2 target, float rate) {
    if ((n.localScale - goal).length() <= 0.1f)
        return false;
    // At a 0.02 s frame, rate 3 and speed 1, this covers 0.06 of the remaining distance. The clamp
    // keeps a long frame from passing the target.
    n.localScale = n.localScale + (target - n.localScale) *
                                      std::clamp(engine().frameTime() * rate * speed, 0.0f, 1.0f);
    return true;
}

void ActivePopUp::onFrame() {
    SceneNode* n = tr.get();
    if (!n)
        return;
    switch (currentState) {
        case State::Enlarge:
            // Aims beyond the goal so the growth does not slow down near it: an original scale of
            // 1 has goal 1.2 and target 1.32.
            if (!easeUnlessNear(*n, popUpScale, popUpScale * 1.1f, 3))
                currentState = State::Retract;
            return;
        case State::Retract:
            if (!easeUnlessNear(*n, oriScale, oriScale, 2))
                currentState = State::Reset;
            return;
        case State::Reset:
            // Removes the remainder of up to 0.1 that easing leaves.
            n->localScale = oriScale;
            currentState = willExit ? State::Exit : State::None;
            return;
        case State::Exit:
            if (!easeUnlessNear(*n, vanishScale, vanishScale, 4)) {
                UXManager::ShowUX(n, UXManager::Type::shine, false, false, 0);
                n->localScale = vanishScale;
                currentState = State::None;
            }
            return;
        case State::None:
            return;
    }
}

}  // namespace dv
