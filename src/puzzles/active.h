#pragma once

#include "achievements/achievement_script.h"
#include "platform/component_type.h"

namespace dv {

/// Base of the event components: the reactions of scene objects that puzzles, pick-ups, groups
/// and dialogue actions trigger.
class Active : public Component {
public:
    static constexpr const char* typeName = "Active";

    /// An effect started by ShareActivate has not finished; the puzzle chain waits on it.
    bool waitForEvent = false;
    /// Unlocked when the component acts, for the members that say so.
    AchievementScript::AchievementName isAchievement = AchievementScript::AchievementName::None;

    [[nodiscard]] bool IsWaitingForEvent() const { return waitForEvent; }
    /// The reaction as one of a group (a group trigger, or a pick-up dropped on its target).
    virtual void BulkActivate() {}
    /// The reaction as the result of a solved puzzle or a dialogue action. Only members that
    /// clear the flag later ever stop reporting a wait.
    virtual void ShareActivate() { waitForEvent = true; }

protected:
    template <class C>
    static void describeActive(TypeBuilder<C>& t) {
        t.field("waitForEvent", &Active::waitForEvent)
            .field("isAchievement", &Active::isAchievement);
    }
};

}  // namespace dv
