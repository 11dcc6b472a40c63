#pragma once

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/math.h"

namespace dv {

/// Shows that a button is held: its node's graphic darkens from the press until the finger
/// lets go, whether the press ends as a tap or slides away.
class PressFeedback : public Component {
public:
    static constexpr const char* typeName = "PressFeedback";
    static void describe(TypeBuilder<PressFeedback>& t);

    /// Multiplies the graphic's colour while pressed. Default 0.75.
    float pressedTint = 0.75f;

    void onPress(const PointerEvent& event) override;
    void onTap(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;
    void onFrame() override;

private:
    void release();

    bool pressed_ = false;
    Color released_;
};

}  // namespace dv
