/*
 * Feeds hand-made SDL events to SdlInput and checks what arrives in the engine's Input. Window
 * positions become canvas positions counted from the bottom left, mouse buttons and fingers share
 * the same two button slots, and Ctrl with the wheel becomes a pair of pinching touches. A frame
 * runs in a fixed order: events go through handle, beforeFrame moves the wheel's touches, and
 * endFrame drops one-frame states such as pressed as well as ended touches. The tests call these
 * steps themselves to look between them.
 */
#include "frontend/window/sdl_input.h"

#include <gtest/gtest.h>

namespace dv::test {
namespace {

// The which value tells a real mouse, 0 here, from the mouse events SDL makes up out of touches.
SDL_Event mouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running downwards, not
// as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the events the system sends while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// SDL reports both whole and precise notches. The cast drops the fraction, as a half notch would
// have no whole part.
SDL_Event wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // The window is half the canvas in both directions, so there are no bars and one window point
    // is two canvas pixels.
    SdlInputTest() { sdl.setWindow({960, 540}, {960, 540}); }
    // The modifier state is global to SDL. Without this a test that sets Ctrl would turn the wheel
    // into a pinch in the tests after it.
    ~SdlInputTest() override { SDL_SetModState(KMOD_NONE); }

    void expectPointer(Vec2 at) {
        EXPECT_NEAR(input.pointerPosition().x, at.x, 1e-3);
        EXPECT_NEAR(input.pointerPosition().y, at.y, 1e-3);
    }
    // The distance between the two touches, or 0 when there are not exactly two.
    [[nodiscard]] float spread() const {
        const auto& t = input.touches();
        return t.size() == 2 ? (t[1].position - t[0].position).length() : 0;
    }

    Input input;
    SdlInput sdl{{1920, 1080}};
};

TEST_F(SdlInputTest, TheMouseLandsOnTheCanvasPixelUnderItInAnyWindow) {
    struct Case {
        Vec2 points;
        Vec2 pixels;
        int x, y;
        Vec2 canvas;
    };
    // In the first window (480, 135) doubles to (960, 270), and 1080 - 270 = 810. In the wide one
    // the scale is 600 / 1080, so the canvas is 1066.67 wide with a bar of 266.67 on the left. The
    // point at x = 267 is 0.33 pixels in, which is 0.33 / 0.5556 = 0.6 on the canvas.
    const Case cases[] = {
        {{960, 540}, {960, 540}, 480, 135, {960, 810}},
        // A high-density screen: twice as many pixels as points.
        {{960, 540}, {1920, 1080}, 480, 135, {960, 810}},
        // A wide window: the canvas sits between bars; its centre is the window's.
        {{1600, 600}, {1600, 600}, 800, 300, {960, 540}},
        {{1600, 600}, {1600, 600}, 267, 0, {0.6f, 1080}},
    };
    for (const auto& c : cases) {
        sdl.setWindow(c.points, c.pixels);
        sdl.handle(mouseButton(true, SDL_BUTTON_LEFT, c.x, c.y), input);
        EXPECT_NEAR(input.pointerPosition().x, c.canvas.x, 0.01) << c.x << "," << c.y;
        EXPECT_NEAR(input.pointerPosition().y, c.canvas.y, 0.01) << c.x << "," << c.y;
    }
}

TEST_F(SdlInputTest, LeftButtonIsOneFingerAndRightButtonATwoFingerHold) {
    sdl.handle(mouseButton(true, SDL_BUTTON_LEFT, 100, 100), input);
    EXPECT_TRUE(input.pressed(0));
    EXPECT_TRUE(input.held(0));
    EXPECT_FALSE(input.held(1));
    expectPointer({200, 880});
    input.endFrame();
    sdl.handle(mouseButton(true, SDL_BUTTON_RIGHT, 100, 100), input);
    EXPECT_TRUE(input.pressed(1));
    sdl.handle(mouseButton(false, SDL_BUTTON_LEFT, 100, 100), input);
    sdl.handle(mouseButton(false, SDL_BUTTON_RIGHT, 100, 100), input);
    EXPECT_TRUE(input.released(0));
    EXPECT_TRUE(input.released(1));
    // The mouse acts through the buttons and the pointer alone and never shows up as a touch.
    EXPECT_TRUE(input.touches().empty());
}

// SDL can send a mouse event beside the finger event for the same touch. Taking both would count
// one contact twice, so those marked with SDL_TOUCH_MOUSEID must change neither the buttons nor
// the pointer.
TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreNotCountedTwice) {
    sdl.handle(mouseButton(true, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID), input);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = 300;
    sdl.handle(motion, input);
    EXPECT_FALSE(input.held(0));
    expectPointer({0, 0});
}

TEST_F(SdlInputTest, FingersAreTouchesTheFirstThePointerAndTwoTheSecondButton) {
    sdl.handle(finger(SDL_FINGERDOWN, 71, 0.25f, 0.5f), input);
    ASSERT_EQ(input.touches().size(), 1u);
    // SDL's finger ids can be any number. The engine gets small ones from 0 up, so 71 becomes 0
    // and 93 becomes 1.
    EXPECT_EQ(input.touches()[0].id, 0);
    EXPECT_TRUE(input.held(0));
    EXPECT_FALSE(input.held(1));
    // A quarter of 1920 is 480, and half the height is 540 from either edge.
    expectPointer({480, 540});
    input.endFrame();

    sdl.handle(finger(SDL_FINGERDOWN, 93, 0.75f, 0.5f), input);
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[1].id, 1);
    EXPECT_TRUE(input.pressed(1));
    expectPointer({480, 540});
    input.endFrame();

    // The first finger lifts: the hold is one finger again, and the pointer follows the other.
    sdl.handle(finger(SDL_FINGERUP, 71, 0.25f, 0.5f), input);
    // Button 1 stands for two fingers down, so lifting either one releases it, while button 0
    // stays held until the last finger is gone.
    EXPECT_TRUE(input.released(1));
    EXPECT_TRUE(input.held(0));
    input.endFrame();
    sdl.handle(finger(SDL_FINGERMOTION, 93, 0.5f, 0.25f), input);
    expectPointer({960, 810});
    // The lifted finger left the list at the end of its frame, so finger 93 has moved up to index
    // 0. Its touch id is still 1.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);

    // A new finger takes the lowest free touch id.
    sdl.handle(finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f), input);
    // Id 0 became free when finger 71 lifted. The new touch is added at the end of the list, so
    // the order of the list is not the order of the ids.
    EXPECT_EQ(input.touches().back().id, 0);
    input.endFrame();

    sdl.handle(finger(SDL_FINGERUP, 93, 0.5f, 0.25f), input);
    sdl.handle(finger(SDL_FINGERUP, 12, 0.1f, 0.1f), input);
    EXPECT_TRUE(input.released(0));
    EXPECT_FALSE(input.held(0));
    // A finger never seen going down is ignored.
    sdl.handle(finger(SDL_FINGERUP, 5, 0.1f, 0.1f), input);
    sdl.handle(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), input);
    input.endFrame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, EscapeAndAPhonesBackKeyAreTheBackKeyOncePerPress) {
    sdl.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), input);
    EXPECT_TRUE(input.keyPressed(Key::Escape));
    input.endFrame();
    // The same key with the repeat flag set, as when Escape is held down, must not count as a
    // second press.
    sdl.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, 1), input);
    EXPECT_FALSE(input.keyPressed(Key::Escape));
    sdl.handle(key(SDL_KEYDOWN, SDLK_AC_BACK), input);
    EXPECT_TRUE(input.keyPressed(Key::Escape));
}

// After the focus is lost the events for letting go may never reach the window, so the mouse
// button and both fingers have to be released here or they would stay held.
TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverythingHeld) {
    sdl.handle(mouseButton(true, SDL_BUTTON_LEFT, 10, 10), input);
    sdl.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input);
    sdl.handle(finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f), input);
    input.endFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(focus, input);
    EXPECT_FALSE(input.held(0));
    EXPECT_FALSE(input.held(1));
    // The touches leave the list at the end of the frame, so the game can still see them end.
    input.endFrame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, CtrlAndTheWheelPinchTwoTouchesAroundThePointer) {
    // Letting go of a button that was never pressed serves to place the pointer: (480, 270) in the
    // window is (960, 540), the middle of the canvas.
    sdl.handle(mouseButton(false, SDL_BUTTON_LEFT, 480, 270), input);
    sdl.handle(wheel(1), input);
    EXPECT_TRUE(input.touches().empty()) << "without Ctrl the wheel is no pinch";

    SDL_SetModState(KMOD_LCTRL);
    sdl.handle(wheel(2), input);
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(spread(), WheelPinch::startSpread);
    // The mean of the two x positions is the pointer's 960, so the touches lie evenly to either
    // side of it.
    EXPECT_FLOAT_EQ((input.touches()[0].position + input.touches()[1].position).x * 0.5f, 960);
    // The frame the fingers land in sees them begin; they spread in the next.
    sdl.beforeFrame(input, 1.0f / 60);
    EXPECT_FLOAT_EQ(spread(), WheelPinch::startSpread);
    input.endFrame();
    // The two notches were stored when the wheel turned and are applied here, one frame after the
    // touches began.
    sdl.beforeFrame(input, 1.0f / 60);
    EXPECT_FLOAT_EQ(spread(), WheelPinch::startSpread + 2 * WheelPinch::spreadPerNotch);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    input.endFrame();

    // Notches down bring them together, never closer than the least spread.
    sdl.handle(wheel(-100), input);
    // A hundred notches down would make the distance negative, so it is held at the minimum.
    sdl.beforeFrame(input, 1.0f / 60);
    EXPECT_FLOAT_EQ(spread(), WheelPinch::minSpread);
    input.endFrame();

    // The fingers stay down while the wheel rests a moment, then lift.
    sdl.beforeFrame(input, WheelPinch::restSeconds / 2);
    EXPECT_EQ(input.touches().size(), 2u);
    // The rest time adds up over frames: 0.5 + 0.6 = 1.1 times restSeconds, past the limit, though
    // neither step reaches it alone.
    sdl.beforeFrame(input, WheelPinch::restSeconds * 0.6f);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    input.endFrame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, LettingGoOfCtrlOrARealFingerEndsTheWheelPinch) {
    SDL_SetModState(KMOD_LCTRL);
    sdl.handle(wheel(1), input);
    // The modifier state set above still says Ctrl is down, so the key event itself must end the
    // pinch. For the same reason the next wheel event can start a new one.
    sdl.handle(key(SDL_KEYUP, SDLK_LCTRL), input);
    input.endFrame();
    EXPECT_TRUE(input.touches().empty());

    sdl.handle(wheel(1), input);
    input.endFrame();
    sdl.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), input);
    input.endFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    // Both touches of the pinch are gone, and the real finger has the lowest id.
    EXPECT_EQ(input.touches()[0].id, 0);
    // While a finger is down the wheel pinches nothing.
    sdl.handle(wheel(1), input);
    EXPECT_EQ(input.touches().size(), 1u);
}

}  // namespace
}  // namespace dv::test
