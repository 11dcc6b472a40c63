#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/field_codec.h"
#include "progress/flag_array.h"

namespace dv {

/// All of the player's progress, held by SaveLoadManager and saved whole after every change.
/// The fields are in the order of the members in the save file.
class PlayerData {
public:
    /// What one save changes.
    enum class DataType : std::int32_t {
        None = 0,
        Stamps = 1,
        All = 2,
        Tutorial = 3,
        Language = 4,
        PuzzleStage = 5,
        CompleteGame = 6,
        PlayTime = 7,
        FoundMrTumnil = 8,
        StampAchievement = 9,
    };

    static constexpr std::size_t collectedStampsLength = 20;
    static constexpr std::size_t tutorialLength = 5;
    static constexpr std::size_t foundMrTumnilAchievementLength = 30;
    static constexpr std::size_t stampAchievementLength = 30;

    /// Entry n: the stamp with StampReward value n has been earned; entry 0: a pick-up without a
    /// stamp succeeded.
    FlagArray collectedStamps{collectedStampsLength};
    /// Entry n: the tutorial with PlayerManager::Tutorial value n has started.
    FlagArray tutorial{tutorialLength};
    bool gameCompleted = false;
    /// Where the puzzle chain continues; 0 is a new game.
    std::int32_t puzzleStage = 0;
    /// The LanguageSetting::Language value last saved.
    std::int32_t language = 0;
    /// Accumulated wall-clock play time.
    TimeSpan playTime;
    /// Entry n: the hidden find of puzzle n has been counted toward its achievement.
    FlagArray foundMrTumnilAchievement{foundMrTumnilAchievementLength};
    /// Entry n: stamp n has been counted toward the all-stamps achievement.
    FlagArray stampAchievement{stampAchievementLength};

    /// Applies one change. An index outside its array changes nothing and is logged as an error.
    void SaveData(DataType type, int i = 0);
    /// Applies the record to the running game after a load: the language for All and Language.
    void LoadData(DataType type) const;
    /// Takes over `data`'s progress; its stamp and tutorial arrays become this record's own (the
    /// same flags, not a copy). This record's two achievement arrays stay as they are.
    void ReplaceWith(const PlayerData& data);
    /// Brings a record read from a save (perhaps of another version) to the game's lengths:
    /// shorter arrays are padded with unset flags, longer ones kept, so every later change has
    /// its place.
    void growToGameLengths();

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

/// The member name of `type`, or its number when it has none.
[[nodiscard]] std::string dataTypeName(PlayerData::DataType type);

DV_ENUM_NAMES(PlayerData::DataType, {"None", PlayerData::DataType::None},
              {"Stamps", PlayerData::DataType::Stamps}, {"All", PlayerData::DataType::All},
              {"Tutorial", PlayerData::DataType::Tutorial},
              {"Language", PlayerData::DataType::Language},
              {"PuzzleStage", PlayerData::DataType::PuzzleStage},
              {"CompleteGame", PlayerData::DataType::CompleteGame},
              {"PlayTime", PlayerData::DataType::PlayTime},
              {"FoundMrTumnil", PlayerData::DataType::FoundMrTumnil},
              {"StampAchievement", PlayerData::DataType::StampAchievement});

}  // namespace dv
