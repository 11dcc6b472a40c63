#pragma once

#include <SDL.h>

#include <map>

#include "frontend/window/letterbox.h"
#include "frontend/window/wheel_pinch.h"
#include "platform/input.h"

namespace dv {

/// Turns the window's SDL events into the engine's input, in canvas pixels: the left mouse
/// button is one finger, the right one a two-finger hold, Ctrl with the wheel a pinch, and the
/// fingers of a touch screen are touches (the first also the pointer and button 0, two or more
/// also button 1). Escape (and a phone's Back key) is the Back key.
class SdlInput {
public:
    explicit SdlInput(Vec2 canvasSize)
        : canvasSize_(canvasSize), letterbox_(canvasSize, canvasSize) {}

    /// The window's size in points (mouse coordinates) and in pixels (where the canvas is drawn).
    void setWindow(Vec2 points, Vec2 pixels);
    void handle(const SDL_Event& event, Input& input);
    /// Before each frame, after the events: the wheel pinch moves on.
    void beforeFrame(Input& input, float dt) { pinch_.beforeFrame(input, dt); }

private:
    [[nodiscard]] Vec2 toCanvas(Vec2 points) const;
    void fingerDown(const SDL_TouchFingerEvent& e, Input& input);
    void fingerMove(const SDL_TouchFingerEvent& e, Input& input);
    void fingerUp(const SDL_TouchFingerEvent& e, Input& input);
    void releaseAll(Input& input);

    Vec2 canvasSize_;
    Vec2 windowPoints_;
    Vec2 pixelsPerPoint_{1, 1};
    Letterbox letterbox_;
    Vec2 pointer_;
    /// Fingers down, by SDL's id, with the touch id the engine knows them by.
    std::map<SDL_FingerID, int> fingers_;
    SDL_FingerID pointerFinger_ = 0;
    WheelPinch pinch_;
};

}  // namespace dv
