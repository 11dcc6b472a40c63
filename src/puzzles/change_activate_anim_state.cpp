/*
 * Passes stateInt to SwitchStateNames on the listed animations in order, skipping empty
 * references; content triggers it through the ChangeAnimState entry, and nothing is remembered
 * between calls.
 */
#include "puzzles/change_activate_anim_state.h"

namespace dv {

void ChangeActivateAnimState::describe(TypeBuilder<ChangeActivateAnimState>& t) {
    t.field("actAnims", &ChangeActivateAnimState::actAnims)
        .field("stateInt", &ChangeActivateAnimState::stateInt)
        .entry("ChangeAnimState", &ChangeActivateAnimState::ChangeAnimState);
}
DV_REGISTER_COMPONENT(ChangeActivateAnimState);

void ChangeActivateAnimState::ChangeAnimState() {
    for (const auto& a : actAnims) {
        if (ActivateAnim* anim = a.get())
            anim->SwitchStateNames(stateInt);
    }
}

}  // namespace dv
