/*
 * Converts PlayerData to JSON and back, strictly on the way in. Reading first compares the
 * object's keys with the known names in both directions, then passes each value to a reader for
 * its type. Those readers return false after writing an error that starts with the field's name,
 * and the first failure ends the conversion. A partly filled record is never returned.
 */
#include "progress/player_data_json.h"

#include <cstdint>
#include <limits>
#include <set>

#include "platform/nrbf/nrbf_reader.h"

namespace dv {

namespace {

using nlohmann::json;

// Both key checks in `fromJson` rest on this set. A new field has to be added here, in `toJson`
// and in the reading chain together, or it is refused as unknown or never read.
const std::set<std::string> fieldNames = {
    "collectedStamps",
    "tutorial",
    "gameCompleted",
    "puzzleStage",
    "language",
    "playTime",
    "foundMrTumnilAchievement",
    "stampAchievement",
};

// The offending value as the message quotes it.
std::string kindOf(const json& j) {
    // nlohmann stores 1.0 as a float, so it ends up here and is refused as an integer although its
    // value is whole.
    if (j.is_number_float())
        return "the fractional number " + j.dump();
    // Arrays and objects are named without their content, which keeps the message short whatever
    // their size.
    if (j.is_array() || j.is_object())
        return j.is_array() ? "an array" : "an object";
    return j.dump();
}

bool readBool(const json& j, const std::string& field, bool& out, std::string& error) {
    if (!j.is_boolean()) {
        error = field + ": expected true or false, found " + kindOf(j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool readFlags(const json& j, const std::string& field, FlagArray& out, std::string& error) {
    if (!j.is_array()) {
        error = field + ": expected an array of true and false, found " + kindOf(j);
        return false;
    }
    // The limit is the NRBF reader's own, so an array that could not be loaded from a save again
    // is refused here, before anything is reserved for it.
    if (j.size() > nrbf::maxArrayLength) {
        error = field + ": " + std::to_string(j.size()) + " entries, more than a save holds (" +
                std::to_string(nrbf::maxArrayLength) + ")";
        return false;
    }
    std::vector<bool> flags;
    flags.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        bool flag = false;
        // The index becomes part of the field name, so a bad fourth entry is reported as
        // "tutorial[3]".
        if (!readBool(j[i], field + "[" + std::to_string(i) + "]", flag, error))
            return false;
        flags.push_back(flag);
    }
    // Assigned after the whole array has passed, so a failure leaves `out` unchanged.
    out = FlagArray(std::move(flags));
    return true;
}

// Integers only, within [low, high]; nlohmann keeps large positive numbers unsigned.
bool readInteger(const json& j, const std::string& field, std::int64_t low, std::int64_t high,
                 std::int64_t& out, std::string& error) {
    // An unsigned value is compared with `high` alone, in unsigned arithmetic, since converting it
    // first could wrap it to a negative number. That relies on `low` not being above zero, which
    // holds for both callers. For an Int32, 3000000000 arrives unsigned and fails against
    // 2147483647, while -5 arrives signed and is compared with both ends.
    const bool fits =
        j.is_number_integer() &&
        (j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                : j.get<std::int64_t>() >= low && j.get<std::int64_t>() <= high);
    if (!fits) {
        error = field + ": expected a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", found " + kindOf(j);
        return false;
    }
    out = j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>())
                                 : j.get<std::int64_t>();
    return true;
}

bool readInt32(const json& j, const std::string& field, std::int32_t& out, std::string& error) {
    std::int64_t value = 0;
    if (!readInteger(j, field, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), value, error))
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool readPlayTime(const json& j, TimeSpan& out, std::string& error) {
    if (!j.is_object()) {
        error = "playTime: expected {\"ticks\": N, \"text\": \"hh:mm:ss\"}, found " + kindOf(j);
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "ticks" && key != "text") {
            error = "playTime: unknown field \"" + key + "\" (it has \"ticks\" and \"text\")";
            return false;
        }
    }
    // Indexing a const json needs the key to exist, so this check must come before the value is
    // read.
    if (!j.contains("ticks")) {
        error = "playTime: missing \"ticks\"";
        return false;
    }
    std::int64_t ticks = 0;
    if (!readInteger(j["ticks"], "playTime.ticks", std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), ticks, error))
        return false;
    const std::string text = TimeSpan{ticks}.toString();
    // The ticks are the value and the text is just checked against them. Editing the text alone is
    // therefore an error, not a silently ignored change. A text that is not a string also compares
    // unequal and is refused.
    if (j.contains("text") && j["text"] != text) {
        error = "playTime.text: " + j["text"].dump() + " does not match ticks " +
                std::to_string(ticks) + " (" + text +
                "); change the ticks, the text only shows them";
        return false;
    }
    out = TimeSpan{ticks};
    return true;
}

}  // namespace

// The play time's text comes from the same toString that `fromJson` compares with, so unedited
// output passes that check.
json PlayerDataJson::toJson(const PlayerData& data) {
    return {
        {"collectedStamps", data.collectedStamps.values()},
        {"tutorial", data.tutorial.values()},
        {"gameCompleted", data.gameCompleted},
        {"puzzleStage", data.puzzleStage},
        {"language", data.language},
        {"playTime", {{"ticks", data.playTime.ticks}, {"text", data.playTime.toString()}}},
        {"foundMrTumnilAchievement", data.foundMrTumnilAchievement.values()},
        {"stampAchievement", data.stampAchievement.values()},
    };
}

std::optional<PlayerData> PlayerDataJson::fromJson(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object with the fields of PlayerData, found " + kindOf(j);
        return std::nullopt;
    }
    for (const auto& [key, value] : j.items()) {
        if (!fieldNames.contains(key)) {
            error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    // Must precede the chain below, which indexes the const object by these names. The set is
    // sorted, so with both tutorial and language missing the message names language.
    for (const std::string& name : fieldNames) {
        if (!j.contains(name)) {
            error = "missing field \"" + name + "\"";
            return std::nullopt;
        }
    }
    PlayerData data;
    if (!readFlags(j["collectedStamps"], "collectedStamps", data.collectedStamps, error) ||
        !readFlags(j["tutorial"], "tutorial", data.tutorial, error) ||
        !readBool(j["gameCompleted"], "gameCompleted", data.gameCompleted, error) ||
        !readInt32(j["puzzleStage"], "puzzleStage", data.puzzleStage, error) ||
        !readInt32(j["language"], "language", data.language, error) ||
        !readPlayTime(j["playTime"], data.playTime, error) ||
        !readFlags(j["foundMrTumnilAchievement"], "foundMrTumnilAchievement",
                   data.foundMrTumnilAchievement, error) ||
        !readFlags(j["stampAchievement"], "stampAchievement", data.stampAchievement, error))
        return std::nullopt;
    return data;
}

}  // namespace dv
