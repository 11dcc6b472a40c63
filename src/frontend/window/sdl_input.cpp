/*
 * Translates SDL events one at a time into pointer, button, touch and key calls on the engine's
 * input. Mouse and finger positions both become window points, then pixels, then canvas pixels, so
 * setWindow() must have the current size before events are handled. fingers_ carries the state of
 * the touch side: it gives each finger its touch id, and its size decides which buttons are held.
 * pointer_ keeps the last position, which is where a wheel pinch is placed.
 */
#include "frontend/window/sdl_input.h"

#include <algorithm>

namespace dv {

void SdlInput::setWindow(Vec2 points, Vec2 pixels) {
    windowPoints_ = points;
    // On a dense display 800 points over 1600 pixels give 2. An axis without length keeps 1
    // instead of dividing by zero.
    pixelsPerPoint_ = {points.x > 0 ? pixels.x / points.x : 1,
                       points.y > 0 ? pixels.y / points.y : 1};
    letterbox_ = Letterbox(canvasSize_, pixels);
}

Vec2 SdlInput::toCanvas(Vec2 points) const {
    return letterbox_.toCanvas(points * pixelsPerPoint_);
}

void SdlInput::handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; the finger events already cover those,
            // so they would count twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            pointer_ =
                toCanvas({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            input.movePointer(pointer_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID)
                break;
            const int button = b.button == SDL_BUTTON_LEFT    ? 0
                               : b.button == SDL_BUTTON_RIGHT ? 1
                                                              : -1;
            if (button < 0)
                break;
            pointer_ = toCanvas({static_cast<float>(b.x), static_cast<float>(b.y)});
            // The pointer moves before the button changes, so a press or release lands where it
            // happened.
            input.movePointer(pointer_);
            input.setButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // The wheel pinches only with Ctrl held and no finger down.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || !fingers_.empty() ||
                !(SDL_GetModState() & KMOD_CTRL))
                break;
            float notches = event.wheel.preciseY;
            // A flipped wheel reports its direction reversed, so the sign is turned back.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            pinch_.wheel(input, pointer_, notches);
            break;
        }
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_LCTRL || event.key.keysym.sym == SDLK_RCTRL)
                pinch_.end(input);
            break;
        case SDL_KEYDOWN:
            // A held key counts as one press, not one for each repeat.
            if (event.key.repeat)
                break;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    input.pressKey(Key::Escape);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    input.pressKey(Key::Enter);
                    break;
                case SDLK_SPACE:
                    input.pressKey(Key::Space);
                    break;
                default:
                    break;
            }
            break;
        case SDL_FINGERDOWN:
            fingerDown(event.tfinger, input);
            break;
        case SDL_FINGERMOTION:
            fingerMove(event.tfinger, input);
            break;
        case SDL_FINGERUP:
            fingerUp(event.tfinger, input);
            break;
        case SDL_WINDOWEVENT:
            // A hold must not outlive the window's focus: its release would never arrive.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                releaseAll(input);
            break;
        default:
            break;
    }
}

void SdlInput::fingerDown(const SDL_TouchFingerEvent& e, Input& input) {
    // A wheel pinch under way ends before the real finger's touch begins.
    pinch_.end(input);
    // The lowest touch id not held by another finger.
    int id = 0;
    // With 0 and 1 held and 0 lifted, the next finger gets 0 again.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& held) { return held.second == id; }))
        ++id;
    // SDL gives finger positions as fractions of the window, 0 to 1.
    const Vec2 at = toCanvas({e.x * windowPoints_.x, e.y * windowPoints_.y});
    fingers_[e.fingerId] = id;
    input.beginTouch(id, at);
    // The new finger is already counted, so a size of 1 means it is the first.
    if (fingers_.size() == 1) {
        pointerFinger_ = e.fingerId;
        pointer_ = at;
        input.movePointer(at);
        input.setButton(0, true);
    } else {
        input.setButton(1, true);
    }
}

void SdlInput::fingerMove(const SDL_TouchFingerEvent& e, Input& input) {
    const auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end())
        return;
    const Vec2 at = toCanvas({e.x * windowPoints_.x, e.y * windowPoints_.y});
    input.moveTouch(it->second, at);
    if (e.fingerId == pointerFinger_) {
        pointer_ = at;
        input.movePointer(at);
    }
}

void SdlInput::fingerUp(const SDL_TouchFingerEvent& e, Input& input) {
    const auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end())
        return;
    // The touch ends where the finger was lifted. fingerMove() erases nothing, so `it` stays
    // valid.
    fingerMove(e, input);
    input.endTouch(it->second);
    fingers_.erase(it);
    // Going from three fingers to two keeps button 1 held; going from two to one releases it.
    if (fingers_.size() < 2)
        input.setButton(1, false);
    if (fingers_.empty()) {
        input.setButton(0, false);
    } else if (e.fingerId == pointerFinger_) {
        // The pointer goes over to a finger still down.
        pointerFinger_ = fingers_.begin()->first;
    }
}

// A finger lifted after this is no longer in fingers_, so fingerUp() ignores it and nothing is
// released twice.
void SdlInput::releaseAll(Input& input) {
    pinch_.end(input);
    for (const auto& [finger, touch] : fingers_)
        input.endTouch(touch);
    fingers_.clear();
    input.setButton(0, false);
    input.setButton(1, false);
}

}  // namespace dv
