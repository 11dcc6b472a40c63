#pragma once

#include "puzzles/activate_anim.h"
#include "puzzles/active.h"

namespace dv {

/// A scene object that speaks, with two sets of dialogues. Running and switching the sets
/// arrive with the dialogue triggers; puzzles and pick-ups already call them.
class ActiveDialogue : public Active {
public:
    static constexpr const char* typeName = "ActiveDialogue";
    static void describe(TypeBuilder<ActiveDialogue>& t);

    /// The animated object driven with the dialogue.
    Ref<ActivateAnim> actAnim;

    void RunDialogue();
    void SwitchDialogue();
};

}  // namespace dv
