#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dv {

/// `dirivodiv --check-content [DIR]`: loads a content folder as the game would (every scene
/// built whole, every animation controller, picture and sound through the loaders the game uses,
/// every font of fonts.json found as the window finds it) and lists every fault.
class ContentCheck {
public:
    ContentCheck() = delete;

    /// Every fault, one message each naming the file; empty when the content is fine.
    [[nodiscard]] static std::vector<std::string> run(const std::filesystem::path& contentRoot);
};

}  // namespace dv
