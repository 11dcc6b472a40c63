/*
 * Shows one member of a group at a time: ActivateGO hides the whole list, then shows the next or a
 * random member. ActiveState lengthens that list, and ReseState restores the copy taken at
 * creation.
 */
#include "puzzles/active_go.h"

#include "platform/engine.h"
#include "puzzles/object_time_seed.h"

namespace dv {

void ActiveGO::describe(TypeBuilder<ActiveGO>& t) {
    describeActive(t);
    t.field("activateGO", &ActiveGO::activateGO)
        .field("puzzleGO", &ActiveGO::puzzleGO)
        .field("isSequential", &ActiveGO::isSequential)
        .entry("ActivateGO", &ActiveGO::ActivateGO)
        .entry("ActiveState", &ActiveGO::ActiveState)
        .entry("ReseState", &ActiveGO::ReseState);
}
DV_REGISTER_COMPONENT(ActiveGO);

namespace {
void hideAll(const std::vector<Ref<SceneNode>>& nodes) {
    for (const auto& go : nodes) {
        if (SceneNode* n = go.get())
            n->setActive(false);
    }
}
}  // namespace

void ActiveGO::ActivateGO() {
    if (activateGO.empty())
        return;
    hideAll(activateGO);
    const int members = static_cast<int>(activateGO.size());
    if (isSequential) {
        // Three members starting from index 0 give 1, 2, 0. An index left beyond a list that has
        // since become shorter also goes back to 0.
        activeSequence = activeSequence + 1 < members ? activeSequence + 1 : 0;
    } else {
        SeedWithObjectTime(node());
        activeSequence = engine().random().range(0, members);
    }
    if (SceneNode* n = activateGO[static_cast<std::size_t>(activeSequence)].get())
        n->setActive(true);
}

void ActiveGO::ActiveState() {
    activateGO.insert(activateGO.end(), puzzleGO.begin(), puzzleGO.end());
}

void ActiveGO::ReseState() {
    if (oriGO.empty())
        return;
    // Hide before restoring: members added by the puzzle drop out of the list on the next line and
    // could no longer be reached.
    hideAll(activateGO);
    activateGO = oriGO;
}

}  // namespace dv
