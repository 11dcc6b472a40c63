#pragma once

#include "platform/component_type.h"
#include "platform/field_codec.h"

namespace dv {

/// The games-service achievements. Callers use the static operations; sign-in, reporting and
/// the once-only bookkeeping of finds and stamps arrive with the achievements.
class AchievementScript : public Component {
public:
    static constexpr const char* typeName = "AchievementScript";
    static void describe(TypeBuilder<AchievementScript>&) {}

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

    /// Reporting arrives with the achievements.
    static void UnlockAchievement(AchievementName name);
    /// Counting a stamp toward the all-stamps achievement arrives with the achievements.
    static void GetStamps(int achievementInt);
    /// Counting a puzzle's hidden find arrives with the achievements.
    static void FoundMrTumnilAchievement(int puzzleNum);
};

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
