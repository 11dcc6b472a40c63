/*
 * Holds int and float preferences in a map that mirrors a JSON file. The constructor reads the
 * file once, and a missing or unusable file leaves the map empty, so the getters return their
 * fallbacks. After that the map is the working copy: a set, or a delete that removes something,
 * rewrites the whole file from it through save().
 */
#include "platform/preference_store.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/atomic_write.h"
#include "platform/data_folder.h"
#include "platform/debug_log.h"
#include "platform/field_codec.h"

namespace dv {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        // A file that does not exist yet is normal and stays silent; only a failed lookup is
        // logged.
        if (ec) {
            logWarning("Preferences not read, the defaults hold: cannot look at " + file_.string() +
                       ": " + ec.message());
        }
        return;
    }
    std::string error;
    auto bytes = readFile(file_, error);
    if (!bytes) {
        logWarning("Preferences not read, the defaults hold: " + error);
        return;
    }
    // With exceptions off, malformed text yields a discarded value, which is not an object, so the
    // next check covers both cases.
    const auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!j.is_object()) {
        logWarning("Preferences not read, the defaults hold: " + file_.string() +
                   " is not a JSON object");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        // Only what an int or a float holds as it is: no wrapped ints, no overflowing floats.
        const bool isInt =
            value.is_number_unsigned()
                ? std::in_range<int>(value.get<std::uint64_t>())
                : value.is_number_integer() && std::in_range<int>(value.get<std::int64_t>());
        // The way the number is written decides its type: 1 becomes an int, 1.0 a float.
        if (isInt) {
            values_[key] = value.get<int>();
        } else if (value.is_number_float() && isFloatNumber(value)) {
            values_[key] = value.get<float>();
        } else {
            // The entry stays out of values_, so the next save() drops it from the file.
            // 3000000000 ends up here: it is an integer above the int maximum of 2147483647.
            logWarning("Preference \"" + key + "\" in " + file_.string() +
                       " is not an int or float; ignored");
        }
    }
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.contains(key);
}

int PreferenceStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    // No conversion between the types: a key stored as the float 2.0 gives the fallback here.
    if (const int* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}

float PreferenceStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (const float* f = std::get_if<float>(&it->second))
        return *f;
    return fallback;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    values_[key] = value;
    save();
}

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0)
        save();
}

void PreferenceStore::save() const {
    if (file_.empty())
        return;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& entry : values_) {
        // Each value goes in with its own type, so a float keeps its fraction mark (1.0) and is
        // read back as a float.
        std::visit([&](auto v) { j[entry.first] = v; }, entry.second);
    }
    const std::string text = j.dump(2) + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const WriteOutcome outcome = writeFileAtomically(file_, bytes);
    // A failed write leaves the new value in values_, so the getters still return it and the next
    // change writes it again.
    if (!outcome.replaced)
        logError("Preferences not saved: " + outcome.error);
    else if (!outcome.error.empty())
        logWarning("Preferences saved, but a power cut now could undo it: " + outcome.error);
}

}  // namespace dv
