/*
 * Switches one puzzle between its active and inactive look and moves it between random slots.
 * onFirstFrame picks the starting look from isActive; after that ActivateState and ResetState work
 * on the same linked objects, sprites, animations and dialogues. OnInteract only forwards a solve
 * request to PuzzleManager, which decides whether to accept it and sets isSolved. RandomTravel
 * counts down with each call and then uses RandomizePos to put the node under another slot.
 */
#include "puzzles/puzzle.h"

#include <algorithm>

#include "dialogue/active_dialogue.h"
#include "platform/engine.h"
#include "platform/missing_safe.h"
#include "puzzles/activate_anim.h"
#include "puzzles/active_go.h"
#include "puzzles/active_sprite.h"
#include "puzzles/object_time_seed.h"
#include "puzzles/puzzle_manager.h"

namespace dv {

void Puzzle::describe(TypeBuilder<Puzzle>& t) {
    t.field("imageInteractable", &Puzzle::imageInteractable)
        .field("isMrTumnilPuzzle", &Puzzle::isMrTumnilPuzzle)
        .field("isActive", &Puzzle::isActive)
        .field("puzzleEnableObject", &Puzzle::puzzleEnableObject)
        .field("disappearUX", &Puzzle::disappearUX)
        .field("puzzleDisableObject", &Puzzle::puzzleDisableObject)
        .field("actSprite", &Puzzle::actSprite)
        .field("actAnim", &Puzzle::actAnim)
        .field("actGO", &Puzzle::actGO)
        .field("actDialogue", &Puzzle::actDialogue)
        .field("randomPosition", &Puzzle::randomPosition)
        .field("activeTrigger", &Puzzle::activeTrigger)
        .field("relocateTrigger", &Puzzle::relocateTrigger)
        .field("afterRelocateTrigger", &Puzzle::afterRelocateTrigger)
        .field("tamsaStandPos", &Puzzle::tamsaStandPos)
        .field("doNotResetAtEnd", &Puzzle::doNotResetAtEnd)
        .field("puzzleCompleteDialogue", &Puzzle::puzzleCompleteDialogue)
        .field("clueRepeatDialogue", &Puzzle::clueRepeatDialogue)
        .field("zoomPos", &Puzzle::zoomPos)
        .field("activeEvent", &Puzzle::activeEvent)
        .field("activeEvents", &Puzzle::activeEvents)
        .field("stampReward", &Puzzle::stampReward)
        .field("isAchievement", &Puzzle::isAchievement)
        .field("uxPos", &Puzzle::uxPos)
        .field("uxType", &Puzzle::uxType)
        .field("randomTravel", &Puzzle::randomTravel)
        .field("randomTravelWaitTime", &Puzzle::randomTravelWaitTime)
        .entry("OnInteract", &Puzzle::OnInteract)
        .entry("RandomizePos", &Puzzle::RandomizePos)
        .entry("RandomTravel", &Puzzle::RandomTravel)
        .entry("SetRandomTravelTime", &Puzzle::SetRandomTravelTime)
        .entry("CheckIfStateComplete", &Puzzle::CheckIfStateComplete);
}
DV_REGISTER_COMPONENT(Puzzle);

void Puzzle::onFirstFrame() {
    // CheckIfStateComplete can set this flag before the first frame, and the puzzle then starts in
    // its active look.
    if (isActive) {
        ActivateState();
        return;
    }
    if (Graphic* g = imageInteractable.get())
        g->hitTest = false;
    ResetState(true);
}

void Puzzle::ActivateState() {
    isActive = true;
    if (Graphic* g = imageInteractable.get())
        g->hitTest = true;
    show(puzzleEnableObject, true);
    show(puzzleDisableObject, false);
    for (const auto& s : actSprite) {
        if (ActiveSprite* sprite = s.get())
            sprite->ActiveState();
    }
    for (const auto& g : actGO) {
        if (ActiveGO* go = g.get())
            go->ActiveState();
    }
    for (const auto& a : actAnim) {
        if (ActivateAnim* anim = a.get())
            anim->SetAnim(triggerAnim);
    }
    // Companion returns null when there is no chain or no companion, and the trigger is then
    // dropped.
    if (activeTrigger != Tamsa::AnimTrigger::None) {
        if (Tamsa* tamsa = PuzzleManager::Companion())
            tamsa->SetTrigger(activeTrigger);
    }
    for (const auto& d : actDialogue) {
        if (ActiveDialogue* dialogue = d.get()) {
            dialogue->SwitchDialogue();
            if (ActivateAnim* anim = dialogue->actAnim.get())
                anim->SetNotifPos();
        }
    }
}

void Puzzle::ResetState(bool initiate) {
    isActive = false;
    if (Graphic* g = imageInteractable.get())
        g->hitTest = false;
    if (SceneNode* enable = puzzleEnableObject.get()) {
        enable->setActive(false);
        if (!initiate && disappearUX != UXManager::Type::None)
            UXManager::ShowUX(enable, disappearUX, false, false, 0);
    }
    show(puzzleDisableObject, true);
    for (const auto& g : actGO) {
        if (ActiveGO* go = g.get())
            go->ReseState();
    }
    for (const auto& s : actSprite) {
        if (ActiveSprite* sprite = s.get())
            sprite->ResetState();
    }
    // Animations and dialogues get a second call below to match the one in ActivateState; before
    // the first activation there is nothing to match.
    if (initiate)
        return;
    for (const auto& a : actAnim) {
        if (ActivateAnim* anim = a.get())
            anim->SetAnim(triggerAnim);
    }
    for (const auto& d : actDialogue) {
        if (ActiveDialogue* dialogue = d.get()) {
            dialogue->SwitchDialogue();
            if (ActivateAnim* anim = dialogue->actAnim.get())
                anim->RemoveNotifPos();
        }
    }
}

void Puzzle::OnInteract() {
    if (isSolved)
        return;
    // Passing itself lets the chain refuse a puzzle that is not the current step.
    if (PuzzleManager* chain = PuzzleManager::statics.instance.get())
        chain->PuzzleIsSolved(this);
}

void Puzzle::RandomizePos() {
    const int slots = static_cast<int>(randomPosition.size());
    const SceneNode* current = node().parent();
    // A slot counts only if it exists and is not the present parent, so a move really changes the
    // parent.
    auto elsewhere = [&](int i) {
        const SceneNode* slot = randomPosition[static_cast<std::size_t>(i)].get();
        return slot && slot != current;
    };
    bool anywhere = false;
    for (int i = 0; i < slots; ++i)
        anywhere = anywhere || elsewhere(i);
    // Covers an empty list, empty slots and a list holding just the current parent. Past this
    // point some slot qualifies, which is what lets the last loop end.
    if (!anywhere)
        return;
    SeedWithObjectTime(node());
    RandomSource& random = engine().random();
    randomInt = random.range(0, slots);
    // Re-seeding within the same millisecond repeats the draw, so further tries go on along the
    // seeded sequence, a few times at most, and then take the next slot in order.
    constexpr int maxRedraws = 16;
    for (int tries = 0; !elsewhere(randomInt) && tries < maxRedraws; ++tries)
        randomInt = random.range(0, slots);
    // The modulo wraps past the end: with 3 slots, of which 2 is the current parent, a draw stuck
    // on 2 goes to 0 if that slot is filled.
    while (!elsewhere(randomInt))
        randomInt = (randomInt + 1) % slots;
    node().setParent(randomPosition[static_cast<std::size_t>(randomInt)].get(), true);
    node().localPosition = vZero;
}

void Puzzle::RandomTravel() {
    if (!randomTravel)
        return;
    // randomTravelTime starts at 0, so the first call moves at once unless SetRandomTravelTime has
    // loaded a wait. After that, a wait of 1 s at 0.25 s a frame takes four calls to run down, and
    // the fifth moves.
    if (randomTravelTime > 0) {
        randomTravelTime -= engine().frameTime();
        return;
    }
    RandomizePos();
    randomTravelTime = randomTravelWaitTime;
}

void Puzzle::CheckIfStateComplete(bool stateComplete) {
    // False leaves the flag as it was; this can mark the puzzle active but not inactive.
    if (stateComplete)
        isActive = true;
}

}  // namespace dv
