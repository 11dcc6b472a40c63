#pragma once

#include "hints/ux_manager.h"
#include "platform/field_codec.h"
#include "platform/math.h"
#include "platform/scene_node.h"
#include "puzzles/active.h"

namespace dv {

/// Pops a UI element up past its size, settles it back and, optionally, lets it vanish.
class ActivePopUp : public Active {
public:
    static constexpr const char* typeName = "ActivePopUp";
    static void describe(TypeBuilder<ActivePopUp>& t);

    enum class State { None = 0, Enlarge = 1, Retract = 2, Reset = 3, Exit = 4 };

    Ref<SceneNode> tr;
    /// Multiplier of all easing rates.
    float speed = 1;
    Vec2 oriScale;
    Vec2 vanishScale{0, 0};
    Vec2 popUpScale;
    /// After popping, vanish instead of staying.
    bool willExit = false;
    State currentState = State::None;

    void onCreate() override;
    void onFrame() override;

    void PopUp();

private:
    /// Moves the scale toward `target` by the eased fraction; false once within 0.1 of `goal`.
    bool easeUnlessNear(SceneNode& n, Vec2 goal, Vec2 target, float rate);
};

DV_ENUM_NAMES(ActivePopUp::State, {"None", ActivePopUp::State::None},
              {"Enlarge", ActivePopUp::State::Enlarge}, {"Retract", ActivePopUp::State::Retract},
              {"Reset", ActivePopUp::State::Reset}, {"Exit", ActivePopUp::State::Exit});

}  // namespace dv
