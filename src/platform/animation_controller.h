#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation_controller_data.h"
#include "platform/component.h"
#include "platform/component_type.h"

namespace dv {

/// A node's animation state machine (one layer). Game code plays states, sets parameters and
/// reads the current state; the engine advances it once a frame after the timed routines.
class AnimationController : public Component {
public:
    static constexpr const char* typeName = "AnimationController";
    static void describe(TypeBuilder<AnimationController>& t);

    std::shared_ptr<const AnimationControllerData> controller;
    /// Playback speed multiplier. Default 1.
    float speed = 1;

    /// Makes `state` current from `normalizedTime` at the next update. Unknown states are
    /// logged and ignored.
    void play(const std::string& state, float normalizedTime = 0);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setInteger(const std::string& name, int value);
    [[nodiscard]] bool getBool(const std::string& name);
    [[nodiscard]] float getFloat(const std::string& name);
    [[nodiscard]] const std::vector<AnimParam>& parameters() const;
    /// Stops advancing until the next play.
    void stop() { playing_ = false; }

    [[nodiscard]] bool hasState(const std::string& state) const;
    [[nodiscard]] bool isCurrentState(const std::string& state) const;
    [[nodiscard]] std::string currentStateName() const;
    /// Completed plays of the current state plus the fraction of the one under way.
    [[nodiscard]] float normalizedTime() const { return normalized_; }
    [[nodiscard]] float currentLength() const;
    [[nodiscard]] float currentSpeed() const;
    [[nodiscard]] bool inTransition() const { return transition_.has_value(); }
    /// 0..1 through the running transition; 0 when none runs.
    [[nodiscard]] float transitionNormalizedTime() const;

    /// Called by the engine once a frame.
    void advance(float dt);
    /// Back to the default state and parameter values; the engine calls it whenever the node
    /// becomes active again, so a node that is shown plays its default state from the start.
    void rewind();
    void onCreate() override { rewind(); }

private:
    struct RunningTransition {
        int to;
        float elapsed;
        float duration;
        float targetNormalized;
    };

    [[nodiscard]] const AnimState* current() const;
    [[nodiscard]] bool conditionsHold(const AnimTransition& t) const;
    void takeTransitions();
    void fireEvents(const AnimState& state, float from, float to);
    void applyTracks();
    [[nodiscard]] int param(const std::string& name, const char* use);
    void ensureValues();

    int state_ = 0;
    float normalized_ = 0;
    bool playing_ = true;
    std::optional<std::pair<int, float>> pending_;
    std::optional<RunningTransition> transition_;
    std::vector<float> values_;
};

}  // namespace dv
