#pragma once

#include "platform/scene_node.h"
#include "puzzles/active.h"

namespace dv {

/// A result event that moves a node under another one, keeping where it is on screen. It does
/// not hold the puzzle chain.
class ActiveSetTransform : public Active {
public:
    static constexpr const char* typeName = "ActiveSetTransform";
    static void describe(TypeBuilder<ActiveSetTransform>& t);

    Ref<SceneNode> setTR;
    /// 1: the new parent is setParent's parent; any other value: setParent itself.
    int parentCount = 0;
    Ref<SceneNode> setParent;

    void ShareActivate() override;
};

}  // namespace dv
