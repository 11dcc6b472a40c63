/*
 * Turns the JSON set-up of a game's achievements into a checked catalogue and answers look-ups in
 * it. parse goes through the list in file order and hands each entry to readEntry, which leaves
 * the two groups of texts to readTexts. These helpers report a problem as a string, empty meaning
 * success, and parse puts the file name and the entry's index and id in front of it. The first
 * problem ends the reading, so the caller gets a whole catalogue or none.
 */
#include "platform/achievement_catalogue.h"

#include <nlohmann/json.hpp>
#include <set>

namespace dv {

namespace {

// Tries the exact code first, then "en", and gives an empty string when neither is present. With
// texts for "en" and "zh-Hant", asking for "fr" gives the English one.
const std::string& textIn(const std::vector<std::pair<std::string, std::string>>& texts,
                          const std::string& language) {
    // Static because the result is returned by reference and has to outlive the call.
    static const std::string none;
    for (const auto& [code, text] : texts) {
        if (code == language)
            return text;
    }
    for (const auto& [code, text] : texts) {
        if (code == "en")
            return text;
    }
    return none;
}

// The entry's texts in every language, or an error naming the one missing.
std::string readTexts(const nlohmann::json& entry, const char* field,
                      std::vector<std::pair<std::string, std::string>>& out) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_object())
        return std::string("\"") + field + "\" must be an object of texts by language";
    for (const char* language : AchievementCatalogue::languages) {
        const auto text = it->find(language);
        if (text == it->end() || !text->is_string() || text->get<std::string>().empty())
            return std::string("\"") + field + "\" has no " + language + " text";
        out.emplace_back(language, text->get<std::string>());
    }
    return {};
}

std::string readEntry(const nlohmann::json& entry, AchievementInfo& info) {
    if (!entry.is_object())
        return "must be an object";
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string() || id->get<std::string>().empty())
        return "\"id\" must be a non-empty string";
    // Stored before the remaining checks so that parse can name the entry by its id when one of
    // them fails.
    info.id = id->get<std::string>();
    if (const auto inc = entry.find("incremental"); inc != entry.end()) {
        if (!inc->is_boolean())
            return "\"incremental\" must be true or false";
        info.incremental = inc->get<bool>();
    }
    if (const auto steps = entry.find("totalSteps"); steps != entry.end()) {
        // The range is checked as long long before the value is narrowed to int, so a huge number
        // is refused rather than wrapped.
        if (!steps->is_number_integer() || steps->get<long long>() < 1 ||
            steps->get<long long>() > 100000)
            return "\"totalSteps\" must be a whole number from 1 to 100000";
        if (!info.incremental)
            return "\"totalSteps\" is only for an incremental achievement";
        info.totalSteps = steps->get<int>();
    } else if (info.incremental) {
        return "an incremental achievement needs \"totalSteps\"";
    }
    const auto picture = entry.find("picture");
    if (picture == entry.end() || !picture->is_string() || picture->get<std::string>().empty())
        return "\"picture\" must name a picture file";
    info.picture = picture->get<std::string>();
    if (std::string problem = readTexts(entry, "title", info.titles); !problem.empty())
        return problem;
    return readTexts(entry, "description", info.descriptions);
}

}  // namespace

const std::string& AchievementInfo::title(const std::string& language) const {
    return textIn(titles, language);
}

const std::string& AchievementInfo::description(const std::string& language) const {
    return textIn(descriptions, language);
}

std::optional<AchievementCatalogue> AchievementCatalogue::parse(const std::string& text,
                                                                const std::string& fileName,
                                                                std::string& error) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check turns into an error.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = fileName + ": not JSON";
        return std::nullopt;
    }
    const auto list = j.is_object() ? j.find("achievements") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        error = fileName + ": needs an \"achievements\" list";
        return std::nullopt;
    }
    AchievementCatalogue catalogue;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        AchievementInfo info;
        const std::string problem = readEntry((*list)[i], info);
        // The index counts from 0, so a third entry with the id "walk" in a.json reads: a.json:
        // achievement 2 ("walk").
        const std::string where = fileName + ": achievement " + std::to_string(i) +
                                  (info.id.empty() ? "" : " (\"" + info.id + "\")");
        if (!problem.empty()) {
            error = where + ": " + problem;
            return std::nullopt;
        }
        // insert gives false in `second` when the id is already in the set. Ids have to be unique
        // because find stops at the first match.
        if (!ids.insert(info.id).second) {
            error = where + ": the id is given twice";
            return std::nullopt;
        }
        catalogue.achievements.push_back(std::move(info));
    }
    return catalogue;
}

// The pointer leads into `achievements`, so it holds only until that vector is changed or
// destroyed; an unknown id gives nullptr.
const AchievementInfo* AchievementCatalogue::find(const std::string& id) const {
    for (const auto& a : achievements) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

}  // namespace dv
