#pragma once

#include <vector>

#include "platform/scene_node.h"
#include "puzzles/active.h"

namespace dv {

/// A group of objects of which exactly one shows, chosen in order or at random; the owning
/// puzzle adds members while it is active.
class ActiveGO : public Active {
public:
    static constexpr const char* typeName = "ActiveGO";
    static void describe(TypeBuilder<ActiveGO>& t);

    std::vector<Ref<SceneNode>> activateGO;
    /// Join the group while the owning puzzle is active.
    std::vector<Ref<SceneNode>> puzzleGO;
    bool isSequential = false;
    /// Index of the member shown last.
    int activeSequence = 0;
    /// The group as the content made it.
    std::vector<Ref<SceneNode>> oriGO;

    void onCreate() override { oriGO = activateGO; }
    void BulkActivate() override { ActivateGO(); }

    void ActivateGO();
    /// The owning puzzle became active.
    void ActiveState();
    /// The owning puzzle was reset: back to the content's group, none shown.
    void ReseState();
};

}  // namespace dv
