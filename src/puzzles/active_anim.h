#pragma once

#include <string>

#include "platform/animation_controller.h"
#include "puzzles/active.h"

namespace dv {

/// A result event that plays a state or fires a trigger, and reports itself finished once the
/// state has passed `timeToEndEvent`; the puzzle chain waits for that.
class ActiveAnim : public Active {
public:
    static constexpr const char* typeName = "ActiveAnim";
    static void describe(TypeBuilder<ActiveAnim>& t);

    Ref<AnimationController> anim;
    /// The trigger to set, or the state to play.
    std::string trigger;
    bool isTrigger = false;
    /// Normalised time of the current state after which the event counts as finished.
    float timeToEndEvent = 1;
    /// Seconds before the end test starts; counted down once, never re-armed.
    float timer = 1;

    void ShareActivate() override;
    void onFrame() override;
};

}  // namespace dv
