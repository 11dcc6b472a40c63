#pragma once

#include "platform/component_type.h"

namespace dv {

/// A conversation carried by a scene object. Its lines, portraits and actions arrive with the
/// dialogue content; the puzzle chain and the companion only hand it to the runner.
class Dialogue : public Component {
public:
    static constexpr const char* typeName = "Dialogue";
    static void describe(TypeBuilder<Dialogue>&) {}
};

}  // namespace dv
