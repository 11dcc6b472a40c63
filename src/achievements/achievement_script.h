#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "achievements/gpgs_ids.h"
#include "platform/component_type.h"
#include "platform/field_codec.h"
#include "platform/games_service.h"

namespace dv {

/// The game's achievements on the games service: signs in before its first frame, and offers
/// the static operations that the rest of the game calls when something worth an achievement
/// happens. Finds and stamps count toward their incremental achievements once each, as the
/// progress record remembers.
class AchievementScript : public Component {
public:
    static constexpr const char* typeName = "AchievementScript";
    static void describe(TypeBuilder<AchievementScript>& t);

    /// The value indexes the identifier table; stamp numbers 1..10 name the same achievements.
    enum class AchievementName {
        None = -1,
        FindMrTumnil = 0,
        MrTumnilInDrawing = 1,
        SquirrelTrouble = 2,
        AnnoyedTumnil = 3,
        HaloweenStar = 4,
        Bridge = 5,
        ThreeBoats = 6,
        Fox = 7,
        Swans = 8,
        RowingBoat = 9,
        LeavingDirivodiv = 10,
        AllStamps = 11,
        SleepingTumnil = 12,
        SneezingTumnil = 13,
        TelescopeTumnil = 14,
        CannonBallTumnil = 15,
        SmallBoats = 16,
        FastAndFurious = 17,
        TumnilStrike = 18,
        Fisherman = 19,
        Slobbersnot = 20,
        PicnicGossip = 21,
        DrowningTumnil = 22,
        ConspiringPumpkins = 23,
        ChildrenArt = 24,
    };

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// Set when the sign-in this component started succeeds; never cleared.
        bool signedIn = false;
    };
    static Statics statics;

    /// Entry n is the service's identifier of the achievement with value n.
    static constexpr std::array<const char*, 25> achievementStr{
        GPGSIds::achievement_i_see_you,
        GPGSIds::achievement_i_can_be_anything,
        GPGSIds::achievement_squirrel_reunion,
        GPGSIds::achievement_innit_a_beautiful_weather,
        GPGSIds::achievement_halloween_star,
        GPGSIds::achievement_not_a_tourist_spot,
        GPGSIds::achievement_lovers_boat,
        GPGSIds::achievement_model_of_the_year,
        GPGSIds::achievement_angry_birds,
        GPGSIds::achievement_sing_for_me,
        GPGSIds::achievement_all_aboard,
        GPGSIds::achievement_stamp_collector,
        GPGSIds::achievement_are_we_there_yet,
        GPGSIds::achievement_ah_choo,
        GPGSIds::achievement_look_a_star,
        GPGSIds::achievement_cannonball,
        GPGSIds::achievement_butch,
        GPGSIds::achievement_fast_and_furious,
        GPGSIds::achievement_lets_start_a_strike,
        GPGSIds::achievement_a_patient_tumnil,
        GPGSIds::achievement_slobbersnot,
        GPGSIds::achievement_people_these_days,
        GPGSIds::achievement_help,
        GPGSIds::achievement_krik_krik_clan,
        GPGSIds::achievement_children_art,
    };

    /// Activates the games service and starts the automatic sign-in.
    void onFirstFrame() override;
    /// The answer of the sign-in.
    static void ProcessAuthentication(SignInStatus status);

    /// Reports the achievement complete, with the Quest sound; only while signed in.
    static void UnlockAchievement(AchievementName name);
    /// Adds `amount` steps to an incremental achievement; only while signed in.
    static void IncrementAchievement(AchievementName name, int amount);
    /// Counts the hidden find of puzzle `puzzleNum` (0..29) once.
    static void FoundMrTumnilAchievement(int puzzleNum);
    /// Counts stamp `achievementInt` (0..29) once toward the all-stamps achievement.
    static void GetStamps(int achievementInt);
    [[nodiscard]] static bool CheckFoundMrTumnil(int i);
    [[nodiscard]] static bool CheckStamps(int i);
    static void SetFoundMrTumnil(int i);
    static void SetStamp(int i);
    /// Opens the games service's achievements view.
    void ShowAchievement();

    /// `signedIn`, for the state dump.
    [[nodiscard]] static nlohmann::json describeState();
};

inline AchievementScript::Statics AchievementScript::statics;

DV_ENUM_NAMES(AchievementScript::AchievementName,
              {"None", AchievementScript::AchievementName::None},
              {"FindMrTumnil", AchievementScript::AchievementName::FindMrTumnil},
              {"MrTumnilInDrawing", AchievementScript::AchievementName::MrTumnilInDrawing},
              {"SquirrelTrouble", AchievementScript::AchievementName::SquirrelTrouble},
              {"AnnoyedTumnil", AchievementScript::AchievementName::AnnoyedTumnil},
              {"HaloweenStar", AchievementScript::AchievementName::HaloweenStar},
              {"Bridge", AchievementScript::AchievementName::Bridge},
              {"ThreeBoats", AchievementScript::AchievementName::ThreeBoats},
              {"Fox", AchievementScript::AchievementName::Fox},
              {"Swans", AchievementScript::AchievementName::Swans},
              {"RowingBoat", AchievementScript::AchievementName::RowingBoat},
              {"LeavingDirivodiv", AchievementScript::AchievementName::LeavingDirivodiv},
              {"AllStamps", AchievementScript::AchievementName::AllStamps},
              {"SleepingTumnil", AchievementScript::AchievementName::SleepingTumnil},
              {"SneezingTumnil", AchievementScript::AchievementName::SneezingTumnil},
              {"TelescopeTumnil", AchievementScript::AchievementName::TelescopeTumnil},
              {"CannonBallTumnil", AchievementScript::AchievementName::CannonBallTumnil},
              {"SmallBoats", AchievementScript::AchievementName::SmallBoats},
              {"FastAndFurious", AchievementScript::AchievementName::FastAndFurious},
              {"TumnilStrike", AchievementScript::AchievementName::TumnilStrike},
              {"Fisherman", AchievementScript::AchievementName::Fisherman},
              {"Slobbersnot", AchievementScript::AchievementName::Slobbersnot},
              {"PicnicGossip", AchievementScript::AchievementName::PicnicGossip},
              {"DrowningTumnil", AchievementScript::AchievementName::DrowningTumnil},
              {"ConspiringPumpkins", AchievementScript::AchievementName::ConspiringPumpkins},
              {"ChildrenArt", AchievementScript::AchievementName::ChildrenArt});

}  // namespace dv
