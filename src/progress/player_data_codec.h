#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "progress/player_data.h"

namespace dv {

/// The save file's bytes: one PlayerData record in MS-NRBF, as the .NET binary formatter writes
/// it. The same bytes go to the cloud.
class PlayerDataCodec {
public:
    PlayerDataCodec() = delete;

    static constexpr const char* defaultLibrary =
        "Dirivodiv, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// Full name of the module that declares PlayerData, written as the stream's library. Saves
        /// with any other library name read as well.
        std::string library = defaultLibrary;
    };
    static Statics statics;

    /// Far above any save's size; a bigger file is refused before it is read into memory.
    static constexpr std::size_t maxFileBytes = std::size_t{16} << 20;

    /// The save's bytes, written straight from the record into a buffer of their exact size.
    [[nodiscard]] static std::vector<std::uint8_t> encode(const PlayerData& data);
    /// The record, or nullopt with `error` saying what is wrong (and at which byte). Members are
    /// matched by name: their order does not matter, unknown ones are skipped and missing ones
    /// keep a fresh record's values. A known member of another type is an error.
    ///
    /// Bytes laid out exactly as `encode` writes them (with any library name of up to 127 ASCII
    /// characters) are read in one pass; anything else goes to `decodeGeneral`, so the result is
    /// always the one `decodeGeneral` gives.
    [[nodiscard]] static std::optional<PlayerData> decode(std::span<const std::uint8_t> bytes,
                                                          std::string& error);

    /// The same bytes as `encode`, built through the general NRBF model and writer: the reference
    /// the direct writer is held to.
    [[nodiscard]] static std::vector<std::uint8_t> encodeGeneral(const PlayerData& data);
    /// `decode` through the general NRBF reader, for every layout of the class: the path other
    /// layouts and damaged files take, and the reference the one-pass reader is held to.
    [[nodiscard]] static std::optional<PlayerData> decodeGeneral(
        std::span<const std::uint8_t> bytes, std::string& error);
    /// The bytes of a save file, or nullopt with `error` when it cannot be read or is larger
    /// than maxFileBytes.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> readFile(
        const std::filesystem::path& path, std::string& error);
};

inline PlayerDataCodec::Statics PlayerDataCodec::statics;

}  // namespace dv
