#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace dv {

/// One line of a headless input script.
struct ScriptEvent {
    enum class Kind {
        Wait,
        WaitFrames,
        Down,
        Move,
        Up,
        SecondDown,
        SecondUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Key
    };
    Kind kind = Kind::Wait;
    Vec2 position;  // canvas pixels, origin top-left as in a screenshot
    int touchId = 0;
    double seconds = 0;
    long frames = 0;
    Key key = Key::Escape;
    int line = 0;
};

/// Parses a script; on a bad line returns nullopt and sets `error` ("FILE:LINE: …").
std::optional<std::vector<ScriptEvent>> parseScript(const std::string& text,
                                                    const std::string& file, std::string& error);

}  // namespace dv
