#pragma once

#include <vector>

#include "dialogue/dialogue.h"
#include "puzzles/activate_anim.h"
#include "puzzles/active.h"

namespace dv {

/// A scene object that speaks: each run zooms onto it and starts the next dialogue of the set
/// in use, the first set normally and the second while a puzzle or a pick-up has switched it.
/// In one-line mode each run speaks a single line.
class ActiveDialogue : public Active {
public:
    static constexpr const char* typeName = "ActiveDialogue";
    static void describe(TypeBuilder<ActiveDialogue>& t);

    std::vector<Ref<Dialogue>> dialogue;
    std::vector<Ref<Dialogue>> dialogueSetTwo;
    /// The set in use, in order.
    std::vector<Ref<Dialogue>> dialogueList;
    /// The animated object driven with the dialogue.
    Ref<ActivateAnim> actAnim;
    /// Index in dialogueList of the next dialogue.
    int dialogueInt = 0;
    /// Only run single strings per interaction, change to dialogue in array on each interaction.
    bool isOnceOnInteract = false;
    /// Does not repeat from the first dialogue: the last one keeps running.
    bool noRepeat = false;
    /// Allow the clue sound when the clue is interacted with; only after switching dialogue.
    bool isClue = false;
    /// The dialogue started by the last run.
    Ref<Dialogue> localDialogue;
    /// One-line mode: the next line, shared by every dialogue of both sets.
    int localDialogueCount = 0;
    /// The second set is in use.
    bool switchDialogue = false;
    /// Dialogues started from now on end with the clue sound.
    bool willActiveClueSound = false;

    void onCreate() override;
    void onFirstFrame() override;

    /// Starts the next dialogue, when the player may talk to the object now.
    void RunDialogue();
    /// RunDialogue after `delay` seconds, with its checks made then.
    void RunDialogueDelayed(float delay);
    /// Changes between the two sets and starts the new one at its first dialogue.
    void SwitchDialogue();
    void BulkActivate() override { SwitchDialogue(); }

private:
    /// The one-line dialogue of this run, on a child node reused from run to run.
    Dialogue* oneLine(const Dialogue& from);
    Ref<Dialogue> oneLine_;
};

}  // namespace dv
