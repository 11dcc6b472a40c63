#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/field_codec.h"
#include "platform/math.h"

namespace dv {

/// Reads the direction of a swipe over its node and logs it.
class GridViewController : public Component {
public:
    static constexpr const char* typeName = "GridViewController";
    static void describe(TypeBuilder<GridViewController>& t);

    enum class DraggedDirection : std::int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

    void onDrag(const PointerEvent& /*event*/) override {}
    void onDragEnd(const PointerEvent& event) override;

    /// The main direction of `dragVector`; a diagonal or zero vector counts as vertical.
    DraggedDirection GetDragDirection(Vec2 dragVector);
};

DV_ENUM_NAMES(GridViewController::DraggedDirection,
              {"Up", GridViewController::DraggedDirection::Up},
              {"Down", GridViewController::DraggedDirection::Down},
              {"Right", GridViewController::DraggedDirection::Right},
              {"Left", GridViewController::DraggedDirection::Left});

}  // namespace dv
