#pragma once

#include <vector>

#include "platform/component_type.h"
#include "puzzles/activate_anim.h"

namespace dv {

/// Switches several animated objects to one of their state sets.
class ChangeActivateAnimState : public Component {
public:
    static constexpr const char* typeName = "ChangeActivateAnimState";
    static void describe(TypeBuilder<ChangeActivateAnimState>& t);

    std::vector<Ref<ActivateAnim>> actAnims;
    /// 1: the first set, 2: the second.
    int stateInt = 0;

    void ChangeAnimState();
};

}  // namespace dv
