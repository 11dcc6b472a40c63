/*
 * Turns a PlayerData record into the bytes of a save and back. Encoding goes straight to the fixed
 * layout. Decoding tries that layout first and, on a mismatch, parses the same bytes again with
 * the general reader, which also supplies the error text. The general pair works on an nrbf::Class
 * whose members are looked up by name. Both encoders take the library name from the shared
 * statics.
 */
#include "progress/player_data_codec.h"

#include <array>

#include "platform/data_folder.h"
#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"
#include "progress/player_data_layout.h"

namespace dv {

namespace {

constexpr const char* className = "PlayerData";

// Kinds in the order of nrbf::Value's alternatives.
constexpr std::array<const char*, std::variant_size_v<nrbf::Value>> kindNames = {
    "Boolean", "Int32",     "Int64",   "Double",  "TimeSpan",
    "String",  "Boolean[]", "Int32[]", "Int64[]", "Double[]",
};

// Copies the member into `out` if the record holds it as a T. An absent member counts as success
// and leaves `out` alone, so the caller's initial value stands. Another type fails, and the
// variant index picks its name: a puzzleStage stored as Int64 gives "member puzzleStage has type
// Int64, expected Int32".
template <class T>
bool take(const nrbf::Class& record, const char* member, const char* kind, T& out,
          std::string& error) {
    const nrbf::Value* value = record.find(member);
    if (value == nullptr)
        return true;
    if (const T* v = std::get_if<T>(value)) {
        out = *v;
        return true;
    }
    error = std::string("member ") + member + " has type " + kindNames[value->index()] +
            ", expected " + kind;
    return false;
}

// Presence is checked apart from the read because an empty vector is ambiguous: an absent member
// must leave `out` as it was, while a stored array of length 0 must replace it.
bool takeFlags(const nrbf::Class& record, const char* member, FlagArray& out, std::string& error) {
    std::vector<bool> flags;
    const bool present = record.find(member) != nullptr;
    if (!take(record, member, "Boolean[]", flags, error))
        return false;
    if (present)
        out = FlagArray(std::move(flags));
    return true;
}

}  // namespace

std::vector<std::uint8_t> PlayerDataCodec::encode(const PlayerData& data) {
    return PlayerDataLayout::write(data, statics.library);
}

std::optional<PlayerData> PlayerDataCodec::decode(std::span<const std::uint8_t> bytes,
                                                  std::string& error) {
    // A mismatch here is not yet a failure and sets no error; the general reader starts again at
    // the first byte.
    if (std::optional<PlayerData> data = PlayerDataLayout::read(bytes))
        return data;
    return decodeGeneral(bytes, error);
}

std::vector<std::uint8_t> PlayerDataCodec::encodeGeneral(const PlayerData& data) {
    // The members must stand in the order of the layout's own table, or these bytes would no
    // longer equal those of `encode`.
    return nrbf::write(nrbf::Class{
        className,
        statics.library,
        {
            {"collectedStamps", data.collectedStamps.values()},
            {"tutorial", data.tutorial.values()},
            {"gameCompleted", data.gameCompleted},
            {"puzzleStage", data.puzzleStage},
            {"language", data.language},
            {"playTime", nrbf::TimeSpan{data.playTime.ticks}},
            {"foundMrTumnilAchievement", data.foundMrTumnilAchievement.values()},
            {"stampAchievement", data.stampAchievement.values()},
        },
    });
}

std::optional<PlayerData> PlayerDataCodec::decodeGeneral(std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
    nrbf::ReadResult read = nrbf::read(bytes);
    if (!read.value) {
        error = "not an MS-NRBF object: " + read.error;
        return std::nullopt;
    }
    const nrbf::Class& record = *read.value;
    if (record.name != className) {
        error = "holds a " + record.name + ", not a " + className + " record";
        return std::nullopt;
    }
    PlayerData data;
    // Starting from the fresh record's ticks keeps that default when the stream has no playTime.
    nrbf::TimeSpan playTime{data.playTime.ticks};
    if (!takeFlags(record, "collectedStamps", data.collectedStamps, error) ||
        !takeFlags(record, "tutorial", data.tutorial, error) ||
        !take(record, "gameCompleted", "Boolean", data.gameCompleted, error) ||
        !take(record, "puzzleStage", "Int32", data.puzzleStage, error) ||
        !take(record, "language", "Int32", data.language, error) ||
        !take(record, "playTime", "TimeSpan", playTime, error) ||
        !takeFlags(record, "foundMrTumnilAchievement", data.foundMrTumnilAchievement, error) ||
        !takeFlags(record, "stampAchievement", data.stampAchievement, error)) {
        error = std::string(className) + " " + error;
        return std::nullopt;
    }
    data.playTime.ticks = playTime.ticks;
    return data;
}

std::optional<std::vector<std::uint8_t>> PlayerDataCodec::readFile(
    const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // If the size cannot be had, the check is skipped and the read below gives the verdict. A file
    // of exactly maxFileBytes passes.
    if (!ec && size > maxFileBytes) {
        error = path.string() + " is " + std::to_string(size) + " bytes, more than a save can be";
        return std::nullopt;
    }
    // The qualifier matters: a plain readFile would find this method and call it again.
    return dv::readFile(path, error);
}

}  // namespace dv
