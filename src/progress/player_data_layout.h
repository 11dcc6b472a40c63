#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "progress/player_data.h"

namespace dv {

/// The one layout of the save file the game itself writes: a PlayerData with its eight members in
/// declaration order, as the .NET formatter lays them out. Reading and writing it needs no general
/// NRBF model, so a save costs a single buffer and a single pass. PlayerDataCodec uses it first
/// and leaves every other layout to the general reader.
class PlayerDataLayout {
public:
    PlayerDataLayout() = delete;

    /// The formatter's bytes for `data`, with `library` as the stream's library name; exactly what
    /// the general writer gives for the same record.
    [[nodiscard]] static std::vector<std::uint8_t> write(const PlayerData& data,
                                                         std::string_view library);
    /// The record if `bytes` are laid out exactly as `write` lays them out, with a library name of
    /// up to 127 ASCII characters; nullopt for anything else, valid or not, which the general
    /// reader then decides. A record read here is the one the general reader would give.
    [[nodiscard]] static std::optional<PlayerData> read(std::span<const std::uint8_t> bytes);
};

}  // namespace dv
