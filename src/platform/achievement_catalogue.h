#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dv {

/// One achievement as the games service is set up to know it.
struct AchievementInfo {
    std::string id;
    /// Counted in steps up to `totalSteps`; a plain one is unlocked outright.
    bool incremental = false;
    int totalSteps = 1;
    /// A picture file, relative to the content folder.
    std::string picture;
    /// Texts by language code ("en", "zh-Hant").
    std::vector<std::pair<std::string, std::string>> titles;
    std::vector<std::pair<std::string, std::string>> descriptions;

    /// The text in `language`, or else in English.
    [[nodiscard]] const std::string& title(const std::string& language) const;
    [[nodiscard]] const std::string& description(const std::string& language) const;
};

/// The service's set-up of a game's achievements, read from JSON:
/// {"achievements": [{"id", "incremental", "totalSteps", "picture",
///                    "title": {"en", "zh-Hant"}, "description": {"en", "zh-Hant"}}]}.
struct AchievementCatalogue {
    /// The languages every title and description is given in.
    static constexpr const char* languages[] = {"en", "zh-Hant"};

    std::vector<AchievementInfo> achievements;

    /// nullopt with `error` naming the file, the entry and the field at fault.
    [[nodiscard]] static std::optional<AchievementCatalogue> parse(const std::string& text,
                                                                   const std::string& fileName,
                                                                   std::string& error);
    [[nodiscard]] const AchievementInfo* find(const std::string& id) const;
};

}  // namespace dv
