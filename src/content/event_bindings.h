#pragma once

#include <functional>
#include <vector>

#include "platform/component.h"

namespace dv {

/// The taps, presses and drags of a node that the content wires to entry points of components.
class EventBindings : public Component {
public:
    static constexpr const char* typeName = "EventBindings";
    using Call = std::function<void()>;

    std::vector<Call> press, tap, dragStart, drag, dragEnd;

    void onPress(const PointerEvent&) override { run(press); }
    void onTap(const PointerEvent&) override { run(tap); }
    void onDragStart(const PointerEvent&) override { run(dragStart); }
    void onDrag(const PointerEvent&) override { run(drag); }
    void onDragEnd(const PointerEvent&) override { run(dragEnd); }

private:
    static void run(const std::vector<Call>& calls) {
        for (const auto& c : calls)
            c();
    }
};

}  // namespace dv
