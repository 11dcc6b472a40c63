#include "achievements/achievement_script.h"

namespace dv {

DV_REGISTER_COMPONENT(AchievementScript);

// The games-service reports arrive with the achievements.
void AchievementScript::UnlockAchievement(AchievementName) {}
void AchievementScript::GetStamps(int) {}
void AchievementScript::FoundMrTumnilAchievement(int) {}

}  // namespace dv
