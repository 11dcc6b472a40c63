/*
 * Turns the frontend's events into per-frame state, which `endFrame` ages once the frame has read
 * it.
 */
#include "platform/input.h"

#include <algorithm>

namespace dv {

void Input::setButton(int button, bool down) {
    if (!valid(button))
        return;
    Button& b = buttons_[static_cast<std::size_t>(button)];
    // Only a change counts: repeated downs give one press, and a press and release within one
    // frame set both flags.
    if (down && !b.held)
        b.pressed = true;
    if (!down && b.held)
        b.released = true;
    b.held = down;
}

void Input::beginTouch(int id, Vec2 position) {
    std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
    touches_.push_back({id, position, {}, TouchPhase::Began});
}

void Input::moveTouch(int id, Vec2 position) {
    for (auto& t : touches_) {
        if (t.id != id || t.phase == TouchPhase::Ended)
            continue;
        // Several moves in one frame add up.
        t.delta = t.delta + (position - t.position);
        t.position = position;
        if (t.phase != TouchPhase::Began)
            t.phase = TouchPhase::Moved;
    }
}

void Input::endTouch(int id) {
    for (auto& t : touches_) {
        if (t.id == id)
            t.phase = TouchPhase::Ended;
    }
}

void Input::endFrame() {
    for (auto& b : buttons_)
        b.pressed = b.released = false;
    keys_.clear();
    // Ended touches go first; the loop below would otherwise make them stationary and keep them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
}

}  // namespace dv
