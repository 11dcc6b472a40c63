/*
 * Copies the progress record's collected stamps onto the postcard's image slots. At creation it
 * only logs slots that can never be filled; the first frame and the CheckStamps entry then do the
 * filling. Nothing is written back to the record.
 */
#include "achievements/postcard_achievement.h"

#include <algorithm>

#include "platform/debug_log.h"
#include "platform/scene_node.h"
#include "progress/save_load_manager.h"

namespace dv {

void PostcardAchievement::describe(TypeBuilder<PostcardAchievement>& t) {
    t.field("stamps", &PostcardAchievement::stamps)
        .field("unlockedStamps", &PostcardAchievement::unlockedStamps)
        .entry("CheckStamps", &PostcardAchievement::CheckStamps);
}
DV_REGISTER_COMPONENT(PostcardAchievement);

void PostcardAchievement::onCreate() {
    const std::string where = "PostcardAchievement on " + node().path() + ": ";
    if (stamps.size() > PlayerData::collectedStampsLength)
        logWarning(where + std::to_string(stamps.size()) + " stamp slots, but only " +
                   std::to_string(PlayerData::collectedStampsLength) +
                   " stamps are collected; the slots past them stay as they are");
    if (unlockedStamps.size() < stamps.size())
        logWarning(where + "unlockedStamps has " + std::to_string(unlockedStamps.size()) +
                   " pictures for " + std::to_string(stamps.size()) +
                   " slots; the slots past them stay as they are");
}

void PostcardAchievement::CheckStamps() {
    const PlayerData* data = SaveLoadManager::statics.latestData.get();
    if (!data)
        return;
    // The shortest of the three lengths bounds the loop, so no index runs past a list: 20 slots
    // with 18 pictures fill at most slots 0 to 17.
    const std::size_t shown =
        std::min({stamps.size(), unlockedStamps.size(), PlayerData::collectedStampsLength});
    for (std::size_t i = 0; i < shown; ++i) {
        // An uncollected stamp leaves its slot's picture alone, so repeated calls are harmless.
        if (!data->collectedStamps[i])
            continue;
        if (Image* slot = stamps[i].get())
            slot->sprite = unlockedStamps[i];
    }
}

}  // namespace dv
