#pragma once

#include <string>

#include "platform/animation_controller.h"
#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/routine.h"

namespace dv {

/// Starts the node's looping animation at a random or fixed point, so that copies of one
/// animation do not move in step; or holds it for a while and then starts it from the beginning.
class AnimRandomFrameStart : public Component {
public:
    static constexpr const char* typeName = "AnimRandomFrameStart";
    static void describe(TypeBuilder<AnimRandomFrameStart>& t);

    /// Fixed start: the divisor of the state's length. Random start: the lower bound of the start
    /// time. Replaced at start by the start time used.
    float pickAnumber = 0;
    bool fixedNumber = false;
    /// Plays backwards (negated playback speed).
    bool isNegative = false;
    /// Above 0: the animation is held this many seconds, then starts normally.
    float waitTime = 0;
    std::string animName = "Run";
    Ref<AnimationController> anim;

    void onFirstFrame() override;
    Routine WaitAndPlay();
};

}  // namespace dv
