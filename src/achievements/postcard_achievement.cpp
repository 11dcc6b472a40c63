#include "achievements/postcard_achievement.h"

namespace dv {

DV_REGISTER_COMPONENT(PostcardAchievement);

}  // namespace dv
