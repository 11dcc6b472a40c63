#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "progress/player_data.h"

namespace dv {

/// PlayerData as JSON, each field by its name; `playTime` is {"ticks": N, "text": "hh:mm:ss"}.
/// Used by the save tool and the headless state dump.
class PlayerDataJson {
public:
    PlayerDataJson() = delete;

    [[nodiscard]] static nlohmann::json toJson(const PlayerData& data);
    /// The record, or nullopt with `error` naming the field and what is wrong with it. Every
    /// field must be present and no other; arrays hold only true and false; `playTime.text` may
    /// be left out but must match the ticks when given.
    [[nodiscard]] static std::optional<PlayerData> fromJson(const nlohmann::json& json,
                                                            std::string& error);
};

}  // namespace dv
