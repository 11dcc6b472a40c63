/*
 * Lets a scene object start conversations. RunDialogue takes the entry of dialogueList at
 * dialogueInt, zooms the camera onto the object, hands the entry to the shared DialogueManager and
 * moves the index on. The list is a copy of one of the two authored sets, filled on the first
 * frame or by SwitchDialogue, which also resets the index and tells the animated object which
 * state names to use. In one-line mode a small reused dialogue with a single line is handed over
 * instead.
 */
#include "dialogue/active_dialogue.h"

#include <algorithm>

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/interaction_guard.h"
#include "platform/debug_log.h"
#include "platform/engine.h"

namespace dv {

void ActiveDialogue::describe(TypeBuilder<ActiveDialogue>& t) {
    describeActive(t);
    t.field("dialogue", &ActiveDialogue::dialogue)
        .field("dialogueSetTwo", &ActiveDialogue::dialogueSetTwo)
        .field("actAnim", &ActiveDialogue::actAnim)
        .field("dialogueInt", &ActiveDialogue::dialogueInt)
        .field("isOnceOnInteract", &ActiveDialogue::isOnceOnInteract)
        .field("noRepeat", &ActiveDialogue::noRepeat)
        .field("isClue", &ActiveDialogue::isClue)
        .entry("RunDialogue", &ActiveDialogue::RunDialogue)
        .entry("RunDialogueDelayed", &ActiveDialogue::RunDialogueDelayed)
        .entry("SwitchDialogue", &ActiveDialogue::SwitchDialogue);
}
DV_REGISTER_COMPONENT(ActiveDialogue);

void ActiveDialogue::onCreate() {
    dialogueList.clear();
}

void ActiveDialogue::onFirstFrame() {
    // A puzzle that activates itself before this first frame has already chosen the set.
    if (!switchDialogue && dialogueList.empty())
        dialogueList = dialogue;
}

void ActiveDialogue::RunDialogue() {
    if (!InteractionAllowed() || CameraControl::IsZooming() || !CameraControl::IsCanRunDialogue())
        return;
    DialogueManager* runner = DialogueManager::statics.instance.get();
    const std::string where = "ActiveDialogue on " + node().path();
    if (!runner) {
        logError(where + ": no dialogue runner to speak through");
        return;
    }
    if (dialogueInt < 0 || dialogueInt >= static_cast<int>(dialogueList.size())) {
        logError(where + ": no dialogue at " + std::to_string(dialogueInt) + " of the " +
                 (switchDialogue ? "second" : "first") + " set, which has " +
                 std::to_string(dialogueList.size()));
        return;
    }
    Dialogue* next = dialogueList[static_cast<std::size_t>(dialogueInt)].get();
    // One-line mode needs at least one line here, because oneLine indexes the last one and an
    // empty list would give -1.
    if (!next || (isOnceOnInteract && next->current.empty())) {
        logError(where + ": dialogue " + std::to_string(dialogueInt) + " of the " +
                 (switchDialogue ? "second" : "first") + " set is missing or has no lines");
        return;
    }
    // Called before dialogueInt moves on, so the animation matches the dialogue being started.
    if (ActivateAnim* anim = actAnim.get())
        anim->SetAnim(dialogueInt);
    if (isOnceOnInteract) {
        localDialogue = oneLine(*next);
        // Counts up after oneLine has used the value and stops at the last line: with 3 lines the
        // runs speak 0, 1, 2, 2.
        if (localDialogueCount < static_cast<int>(next->current.size()) - 1)
            ++localDialogueCount;
    } else {
        localDialogue = next;
    }
    // The zoom is asked for first, since the runner holds back its first line until the camera
    // reports that it is zoomed.
    CameraControl::ForceZoomNow(true, &node());
    runner->SetAchievement(isAchievement);
    if (willActiveClueSound)
        runner->ActiveClueSFXAtEnd();
    runner->InitiateDialogue(localDialogue.get(), false);
    // With 3 entries the index goes 0, 1, 2, 0; with noRepeat it stays at 2.
    if (++dialogueInt >= static_cast<int>(dialogueList.size()))
        dialogueInt = noRepeat ? static_cast<int>(dialogueList.size()) - 1 : 0;
}

Dialogue* ActiveDialogue::oneLine(const Dialogue& from) {
    if (!oneLine_)
        oneLine_ = engine().createNode("OneLineDialogue", &node())->add<Dialogue>();
    Dialogue* line = oneLine_.get();
    // Past the end of a shorter dialogue (after a switch) the last line is spoken again.
    const auto last = static_cast<int>(from.current.size()) - 1;
    // A count of 4 against 2 lines gives min(4, 1) = 1. Just current is filled: with both language
    // lists empty, the runner's CheckLanguage leaves this line in place.
    line->current = {from.current[static_cast<std::size_t>(std::min(localDialogueCount, last))]};
    return line;
}

void ActiveDialogue::RunDialogueDelayed(float delay) {
    invokeLater("RunDialogue", delay);
}

void ActiveDialogue::SwitchDialogue() {
    switchDialogue = !switchDialogue;
    dialogueList.clear();
    dialogueInt = 0;
    if (switchDialogue) {
        dialogueList = dialogueSetTwo;
        if (isClue)
            willActiveClueSound = true;
        if (ActivateAnim* anim = actAnim.get())
            anim->SwitchStateNames(2);
    } else {
        dialogueList = dialogue;
        if (ActivateAnim* anim = actAnim.get())
            anim->SwitchStateNames(1);
        willActiveClueSound = false;
    }
}

}  // namespace dv
