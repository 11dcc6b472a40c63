#pragma once

#include <vector>

#include "platform/scene_node.h"
#include "puzzles/active.h"

namespace dv {

/// Hides a list of objects.
class ActiveDisable : public Active {
public:
    static constexpr const char* typeName = "ActiveDisable";
    static void describe(TypeBuilder<ActiveDisable>& t);

    std::vector<Ref<SceneNode>> gO;

    void DisableGO();
};

}  // namespace dv
