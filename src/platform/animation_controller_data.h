#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace dv {

enum class AnimParamType { Trigger, Bool, Float, Int };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    float defaultValue = 0;
};

/// Keyframes of one animated property of the controller's node or of a node below it.
/// Properties: "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "fillAmount".
struct AnimTrack {
    std::string target;  // path below the controller's node; empty for the node itself
    std::string property;
    std::vector<std::pair<float, float>> keys;  // (seconds into the state, value), sorted

    [[nodiscard]] float sample(float seconds) const;
};

/// Calls the entry point `call` of the components on the controller's node at `time` seconds.
struct AnimEvent {
    float time = 0;
    std::string call;
    nlohmann::json arg;
};

struct AnimState {
    std::string name;
    /// Seconds of one play at speed 1. Always above zero.
    float length = 1;
    float speed = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int param = 0;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;  // normalised time of the source state
    float duration = 0;             // seconds
};

/// An animation state machine as the content describes it; shared by all nodes that use it.
struct AnimationControllerData {
    std::string name;
    std::vector<AnimState> states;
    std::vector<AnimParam> params;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    [[nodiscard]] int stateIndex(const std::string& stateName) const;
    [[nodiscard]] int paramIndex(const std::string& paramName) const;

    /// Reads a controller file's JSON; on failure returns nullopt and sets `error`.
    static std::optional<AnimationControllerData> parse(const nlohmann::json& j, std::string name,
                                                        std::string& error);
};

}  // namespace dv
