#include "dialogue/dialogue_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(DialogueManager);

void DialogueManager::onCreate() {
    inDialogue = false;
    inTutorial = false;
    instance = this;
}

// Typing the lines out and advancing the chain at the end arrive with the dialogue runner.
void DialogueManager::InitiateDialogue(Dialogue*, bool) {}

}  // namespace dv
