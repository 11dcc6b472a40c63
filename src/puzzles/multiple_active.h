#pragma once

#include <vector>

#include "puzzles/active.h"

namespace dv {

/// Triggers a group of event components at once.
class MultipleActive : public Active {
public:
    static constexpr const char* typeName = "MultipleActive";
    static void describe(TypeBuilder<MultipleActive>& t);

    std::vector<Ref<Active>> activeScripts;

    /// Each member's group reaction, in order.
    void Activate();
};

}  // namespace dv
