#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace dv {

/// Writes the content's JSON files in one style that builds the same scenes: lists and objects
/// of plain values on one line where they fit, values the loader gives anyway left out, and
/// references to nodes of the file's own tree written relative to the node that holds them
/// (`@.`, `@./Child`, `@../Sibling`), so a file can be copied to make another. An included file
/// is placed where the scenes mount it; one mounted at several places keeps its references.
class ContentFormatter {
public:
    struct Result {
        /// Every JSON file under the content folder with its formatted text, by path.
        std::vector<std::pair<std::filesystem::path, std::string>> files;
        /// Files that could not be read or parsed; nothing should be written while there are any.
        std::vector<std::string> errors;
    };

    /// Formats the scenes with everything they include, the controllers and fonts.json.
    [[nodiscard]] static Result formatAll(const std::filesystem::path& contentRoot);
    /// The text of one JSON document in the content's layout, ending with a newline.
    [[nodiscard]] static std::string layout(const nlohmann::ordered_json& doc);
};

}  // namespace dv
