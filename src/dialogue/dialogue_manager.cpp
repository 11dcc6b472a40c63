#include "dialogue/dialogue_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(DialogueManager);

void DialogueManager::onCreate() {
    inDialogue = false;
    inTutorial = false;
    instance = this;
}

}  // namespace dv
