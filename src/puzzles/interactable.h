#pragma once

#include "platform/component_type.h"

namespace dv {

/// Marks objects the player can press to make them react.
class Interactable : public Component {
public:
    static constexpr const char* typeName = "Interactable";
    static void describe(TypeBuilder<Interactable>&) {}
};

}  // namespace dv
