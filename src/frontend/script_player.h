#pragma once

#include <vector>

#include "frontend/script.h"
#include "platform/input.h"

namespace dv {

/// Feeds a parsed script into the engine's input, frame by frame.
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

    /// Applies the events due before frame `frame` (the first frame is 1). Positions are turned
    /// from top-left screenshot pixels into the engine's bottom-left canvas pixels.
    void feed(Input& input, long frame, float dt, Vec2 canvasSize);
    /// Whether nothing is left for frame `frame` and later: every event fed, the last wait over.
    [[nodiscard]] bool finished(long frame) const {
        return next_ >= events_.size() && frame >= resumeFrame_;
    }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    long resumeFrame_ = 0;
};

}  // namespace dv
