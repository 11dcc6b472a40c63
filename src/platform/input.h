#pragma once

#include <array>
#include <set>
#include <vector>

#include "platform/math.h"

namespace dv {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    /// Movement since the previous frame, canvas pixels.
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Enter, Space };

/// Input as polled during one frame. A frontend feeds it between frames; the engine ages it at
/// the end of each frame. Positions are canvas pixels with the origin at the bottom left.
class Input {
public:
    [[nodiscard]] Vec2 pointerPosition() const { return pointer_; }
    /// Button 0 is one finger (or the left mouse button), button 1 a two-finger hold.
    [[nodiscard]] bool held(int button) const { return valid(button) && buttons_[button].held; }
    [[nodiscard]] bool pressed(int button) const {
        return valid(button) && buttons_[button].pressed;
    }
    [[nodiscard]] bool released(int button) const {
        return valid(button) && buttons_[button].released;
    }
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] bool keyPressed(Key key) const { return keys_.contains(key); }

    // Frontend side.
    void movePointer(Vec2 position) { pointer_ = position; }
    void setButton(int button, bool down);
    void beginTouch(int id, Vec2 position);
    void moveTouch(int id, Vec2 position);
    void endTouch(int id);
    void pressKey(Key key) { keys_.insert(key); }

    /// Clears what happened "this frame": presses, releases, keys, ended touches.
    void endFrame();

private:
    struct Button {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    static bool valid(int button) { return button == 0 || button == 1; }

    Vec2 pointer_;
    std::array<Button, 2> buttons_{};
    std::vector<Touch> touches_;
    std::set<Key> keys_;
};

}  // namespace dv
