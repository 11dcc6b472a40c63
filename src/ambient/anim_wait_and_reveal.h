#pragma once

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/graphic.h"

namespace dv {

/// Shows and hides an image on a timer, with an optional longer blink phase after every normal
/// phase.
class AnimWaitAndReveal : public Component {
public:
    static constexpr const char* typeName = "AnimWaitAndReveal";
    static void describe(TypeBuilder<AnimWaitAndReveal>& t);

    Ref<Image> img;
    /// Seconds of the normal phase.
    float waitFor = 0;
    bool isBlink = false;
    // waitTime and willBlink are hidden from editing in the authoring tool unless a source field
    // asks for them; that annotation has no run-time part.
    /// Seconds left in the current phase.
    float waitTime = 0;
    /// The next phase is a blink phase.
    bool willBlink = false;

    void onFirstFrame() override { Reset(); }
    void onFrame() override;
    /// Shows a hidden image or hides a shown one, and starts the next phase.
    void Reset();
};

}  // namespace dv
