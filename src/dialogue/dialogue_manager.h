#pragma once

#include "dialogue/dialogue.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

/// The dialogue runner. It owns the facts "a dialogue runs" and "a tutorial runs"; typing and
/// the rest of its behaviour arrive with the dialogue runner itself.
class DialogueManager : public Component {
public:
    static constexpr const char* typeName = "DialogueManager";
    static void describe(TypeBuilder<DialogueManager>&) {}

    /// The dialogue being run; none while the runner is idle.
    Ref<Dialogue> currentDialogue;

    static inline Ref<DialogueManager> instance;

    /// True while a dialogue or a gesture tutorial runs.
    [[nodiscard]] static bool InDialogue() { return inDialogue || inTutorial; }
    static void SetTutorial(bool b) { inTutorial = b; }

    /// Starts a dialogue; running one arrives with the dialogue runner.
    void InitiateDialogue(Dialogue* dialogue, bool completedPuzzle = false);

    void onCreate() override;

private:
    friend struct ProgramStatics;
    static inline bool inDialogue = false;
    static inline bool inTutorial = false;
};

}  // namespace dv
