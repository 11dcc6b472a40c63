#include "dialogue/active_dialogue.h"

namespace dv {

void ActiveDialogue::describe(TypeBuilder<ActiveDialogue>& t) {
    describeActive(t);
    t.field("actAnim", &ActiveDialogue::actAnim)
        .entry("RunDialogue", &ActiveDialogue::RunDialogue)
        .entry("SwitchDialogue", &ActiveDialogue::SwitchDialogue);
}
DV_REGISTER_COMPONENT(ActiveDialogue);

// Starting the next dialogue and changing sets arrive with the dialogue triggers.
void ActiveDialogue::RunDialogue() {}
void ActiveDialogue::SwitchDialogue() {}

}  // namespace dv
