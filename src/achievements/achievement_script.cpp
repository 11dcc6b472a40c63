/*
 * Turns game events into calls on the games service, using the achievement's number to look up the
 * service's identifier. The sign-in started on the first frame sets a shared static flag, and
 * unlocks and increments do nothing until it is set. Finds and stamps go through a second gate, a
 * flag array in the latest player data: the flag is checked, the increment requested, then the
 * flag saved through SaveLoadManager.
 */
#include "achievements/achievement_script.h"

#include "audio/audio_manager.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "progress/save_load_manager.h"
#include "puzzles/puzzle.h"

namespace dv {

namespace {

using Name = AchievementScript::AchievementName;
using Stamp = Puzzle::StampReward;

// Earning stamp n unlocks achievement n: the two enumerations must keep the same numbers.
constexpr bool same(Stamp stamp, Name name) {
    return static_cast<int>(stamp) == static_cast<int>(name);
}
static_assert(same(Stamp::MrTumnilInDrawing, Name::MrTumnilInDrawing));
static_assert(same(Stamp::Squirrel, Name::SquirrelTrouble));
static_assert(same(Stamp::AnnoyedTumnil, Name::AnnoyedTumnil));
static_assert(same(Stamp::HaloweenStar, Name::HaloweenStar));
static_assert(same(Stamp::Bridge, Name::Bridge));
static_assert(same(Stamp::ThreeBoats, Name::ThreeBoats));
static_assert(same(Stamp::Fox, Name::Fox));
static_assert(same(Stamp::Swans, Name::Swans));
static_assert(same(Stamp::RowingBoat, Name::RowingBoat));
static_assert(same(Stamp::LeavingDirivodiv, Name::LeavingDirivodiv));
// The last enumerator is 24, so the table needs 25 entries; a new achievement must extend both, or
// this fails to compile.
static_assert(AchievementScript::achievementStr.size() ==
              static_cast<std::size_t>(Name::ChildrenArt) + 1);

// The flag arrays of finds and stamps are both this long.
constexpr int flagCount = static_cast<int>(PlayerData::foundMrTumnilAchievementLength);
// One length can serve as the bound for both arrays in validFlag only while they are equally long.
static_assert(PlayerData::stampAchievementLength == PlayerData::foundMrTumnilAchievementLength);

// The identifier of `name`, or null for None; an error naming a value out of range.
const char* identifier(Name name, const char* operation) {
    const int n = static_cast<int>(name);
    // None is -1, so it must be tested before the range check: it returns null silently, whereas
    // 25 or -2 is logged as an error.
    if (name == Name::None)
        return nullptr;
    if (n < 0 || n >= static_cast<int>(AchievementScript::achievementStr.size())) {
        logError(std::string("AchievementScript.") + operation + ": no achievement " +
                 std::to_string(n) + " (0 to 24, or None)");
        return nullptr;
    }
    return AchievementScript::achievementStr[static_cast<std::size_t>(n)];
}

bool validFlag(int i, const char* operation) {
    if (i >= 0 && i < flagCount)
        return true;
    logError(std::string("AchievementScript.") + operation + ": " + std::to_string(i) +
             " is outside the counted flags (0 to " + std::to_string(flagCount - 1) + ")");
    return false;
}

// Does no range check, so callers must run validFlag first. Without loaded player data every flag
// reads as false.
bool flagOf(const FlagArray PlayerData::*flags, int i) {
    const PlayerData* data = SaveLoadManager::statics.latestData.get();
    return data && (data->*flags)[static_cast<std::size_t>(i)];
}

}  // namespace

void AchievementScript::describe(TypeBuilder<AchievementScript>& t) {
    t.entry("ShowAchievement", &AchievementScript::ShowAchievement);
}
DV_REGISTER_COMPONENT(AchievementScript);

void AchievementScript::onFirstFrame() {
    GamesService& service = engine().gamesService();
    service.activate();
    // The callback is a static function and captures no component, so the answer can arrive
    // without this instance being alive.
    service.authenticate(&AchievementScript::ProcessAuthentication);
}

void AchievementScript::ProcessAuthentication(SignInStatus status) {
    if (status == SignInStatus::Success) {
        logInfo("Success");
        statics.signedIn = true;
    } else {
        // A failed sign-in leaves the flag as it was, so an earlier success still counts.
        logInfo("Unable to login");
    }
}

void AchievementScript::UnlockAchievement(AchievementName name) {
    // The identifier is resolved before the sign-in test, so a bad value is logged even while
    // signed out.
    const char* id = identifier(name, "UnlockAchievement");
    if (!id || !statics.signedIn)
        return;
    // The sound is optional: without an AudioManager the unlock is still reported.
    if (AudioManager* audio = AudioManager::statics.instance.get())
        audio->PlayClip(AudioManager::SFXType::Quest, 0, true);
    // The service's answer changes nothing here: an unlock is reported again whenever it
    // happens again.
    Engine::current().gamesService().reportProgress(id, 100.0, nullptr);
}

void AchievementScript::IncrementAchievement(AchievementName name, int amount) {
    const char* id = identifier(name, "IncrementAchievement");
    if (!id || !statics.signedIn)
        return;
    Engine::current().gamesService().incrementAchievement(id, amount, nullptr);
}

void AchievementScript::FoundMrTumnilAchievement(int puzzleNum) {
    // The range test comes first and short-circuits, so a bad index is logged once here and not
    // again by the check. A flag already set ends the call before another step is added.
    if (!validFlag(puzzleNum, "FoundMrTumnilAchievement") || CheckFoundMrTumnil(puzzleNum))
        return;
    IncrementAchievement(AchievementName::FindMrTumnil, 1);
    SetFoundMrTumnil(puzzleNum);
}

void AchievementScript::GetStamps(int achievementInt) {
    if (!validFlag(achievementInt, "GetStamps") || CheckStamps(achievementInt))
        return;
    IncrementAchievement(AchievementName::AllStamps, 1);
    SetStamp(achievementInt);
}

bool AchievementScript::CheckFoundMrTumnil(int i) {
    // The && keeps an invalid index from reaching the unchecked array access in flagOf; such an
    // index reads as not found.
    return validFlag(i, "CheckFoundMrTumnil") && flagOf(&PlayerData::foundMrTumnilAchievement, i);
}

bool AchievementScript::CheckStamps(int i) {
    return validFlag(i, "CheckStamps") && flagOf(&PlayerData::stampAchievement, i);
}

void AchievementScript::SetFoundMrTumnil(int i) {
    SaveLoadManager::SavePlayer(PlayerData::DataType::FoundMrTumnil, i);
}

void AchievementScript::SetStamp(int i) {
    SaveLoadManager::SavePlayer(PlayerData::DataType::StampAchievement, i);
}

void AchievementScript::ShowAchievement() {
    engine().gamesService().showAchievementsView(nullptr);
}

nlohmann::json AchievementScript::describeState() {
    return {{"signedIn", statics.signedIn}};
}

}  // namespace dv
