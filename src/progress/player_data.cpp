/*
 * Applies single changes to the progress record, passes its language on to the running game and
 * merges one record into another. SaveData picks the field by type: flag types go through a
 * bounds-checked helper, while language and play time are taken from program-wide state. Play time
 * is counted from SaveLoadManager's gameStartTime, which moves forward with each count.
 */
#include "progress/player_data.h"

#include <algorithm>
#include <limits>

#include "dialogue/language_setting.h"
#include "platform/debug_log.h"
#include "progress/save_load_manager.h"

namespace dv {

namespace {

void setFlag(FlagArray& flags, const char* field, PlayerData::DataType type, int i) {
    // The sign is tested before the cast because the array takes an unsigned index. For the 20
    // stamps, 0 to 19 are accepted; -1 and 20 are logged and change nothing.
    if (i < 0 || !flags.set(static_cast<std::size_t>(i))) {
        logError("PlayerData: " + dataTypeName(type) + " save with index " + std::to_string(i) +
                 " ignored; " + field + " has " + std::to_string(flags.size()) + " entries");
    }
}

// Adds the time since the interval began; a sum beyond the span's range stops at its limit
// rather than wrapping round to a meaningless value. A clock set back counts nothing: play time
// decides which copy of the progress the cloud keeps, so it must never shrink.
void accountPlayTime(TimeSpan& playTime) {
    const DateTime now = SaveLoadManager::nowUtc();
    const TimeSpan elapsed = std::max(now - SaveLoadManager::statics.gameStartTime, TimeSpan{});
    std::int64_t sum = 0;
    // The elapsed time is never negative here, so an overflow can only go upwards and the maximum
    // is the right limit.
    if (__builtin_add_overflow(playTime.ticks, elapsed.ticks, &sum)) {
        sum = std::numeric_limits<std::int64_t>::max();
        logError("PlayerData: play time " + playTime.toString() + " plus " + elapsed.toString() +
                 " is out of range; kept at " + TimeSpan{sum}.toString());
    }
    playTime.ticks = sum;
    // Starts the next interval. With a start at 10:00, saves at 10:05 and 10:12 add 5 and 7
    // minutes, 12 in total; without the reset they would add 5 and 12.
    SaveLoadManager::statics.gameStartTime = now;
}

}  // namespace

std::string dataTypeName(PlayerData::DataType type) {
    for (const auto& [name, value] : EnumNames<PlayerData::DataType>::members) {
        if (value == type)
            return name;
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

void PlayerData::SaveData(DataType type, int i) {
    switch (type) {
        case DataType::Stamps:
            setFlag(collectedStamps, "collectedStamps", type, i);
            break;
        // Refreshes only the two values that come from outside the record. The other fields are
        // written by their own types as events happen, and the index passed on is not used by
        // either call.
        case DataType::All:
            SaveData(DataType::Language, i);
            SaveData(DataType::PlayTime, i);
            break;
        case DataType::Tutorial:
            setFlag(tutorial, "tutorial", type, i);
            break;
        case DataType::Language:
            language = static_cast<std::int32_t>(LanguageSetting::statics.language);
            break;
        case DataType::PuzzleStage:
            puzzleStage = i;
            break;
        case DataType::CompleteGame:
            gameCompleted = true;
            break;
        case DataType::PlayTime:
            accountPlayTime(playTime);
            break;
        case DataType::FoundMrTumnil:
            setFlag(foundMrTumnilAchievement, "foundMrTumnilAchievement", type, i);
            break;
        case DataType::StampAchievement:
            setFlag(stampAchievement, "stampAchievement", type, i);
            break;
        case DataType::None:
            break;
    }
}

// Language is the only field that is copied out to the running game, so other types return at
// once.
void PlayerData::LoadData(DataType type) const {
    if (type != DataType::All && type != DataType::Language)
        return;
    // A damaged or foreign save may carry any number; only a language the game has is applied.
    if (language != static_cast<std::int32_t>(LanguageSetting::Language::EN) &&
        language != static_cast<std::int32_t>(LanguageSetting::Language::CN)) {
        logWarning("PlayerData: saved language " + std::to_string(language) +
                   " is not a language of the game; the current one stays");
        return;
    }
    LanguageSetting::statics.language = static_cast<LanguageSetting::Language>(language);
}

// Flags are shared but plain values are copied. A stamp set later through either record shows in
// both, while a later change to puzzleStage or playTime stays in one, so play time can still tell
// the two records apart.
void PlayerData::ReplaceWith(const PlayerData& data) {
    language = data.language;
    collectedStamps.share(data.collectedStamps);
    tutorial.share(data.tutorial);
    puzzleStage = data.puzzleStage;
    gameCompleted = data.gameCompleted;
    playTime = data.playTime;
}

void PlayerData::growToGameLengths() {
    collectedStamps.growTo(collectedStampsLength);
    tutorial.growTo(tutorialLength);
    foundMrTumnilAchievement.growTo(foundMrTumnilAchievementLength);
    stampAchievement.growTo(stampAchievementLength);
}

}  // namespace dv
