#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace dv {

/// Ints and floats by key, kept in a JSON file that is rewritten atomically on every change.
/// An empty path keeps the store in memory only.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file = {});

    [[nodiscard]] bool hasKey(const std::string& key) const;
    [[nodiscard]] int getInt(const std::string& key, int fallback = 0) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback = 0) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void deleteKey(const std::string& key);

private:
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, std::variant<int, float>> values_;
};

}  // namespace dv
