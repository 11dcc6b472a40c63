/*
 * Checks a content folder by loading it and gathers the messages of whatever fails. Scenes are
 * built first, then the animation controllers, pictures and sounds are looked up by file name,
 * then the fonts; the lookups go through the one ContentLibrary that the SceneLoader provides. A
 * failure adds a message and the run goes on, except that a missing scenes/ folder ends it at
 * once.
 */
#include "frontend/content_check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/scene_loader.h"
#include "frontend/window/font_finder.h"
#include "platform/data_folder.h"

namespace dv {

namespace {

namespace fs = std::filesystem;

// The files under `folder` by their names in the content (e.g. "sprites/menu/start.png"), in
// order; a folder that cannot be listed is a fault.
std::vector<std::string> filesUnder(const fs::path& root, const std::string& folder,
                                    std::vector<std::string>& faults) {
    std::vector<std::string> names;
    std::error_code ec;
    // An absent folder gives an empty list and no fault, so content without a sounds folder gets
    // no message for it here.
    if (!fs::exists(root / folder, ec))
        return names;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file())
            names.push_back(fs::relative(it->path(), root).generic_string());
    }
    if (ec)
        faults.push_back((root / folder).string() + ": " + ec.message());
    // Directory order is unspecified; sorting keeps the faults in the same order from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> ContentCheck::run(const fs::path& contentRoot) {
    std::vector<std::string> faults;
    std::error_code ec;
    if (!fs::is_directory(contentRoot / "scenes", ec))
        return {"no game content at " + contentRoot.string() + " (expected a scenes/ folder)"};

    SceneLoader loader(contentRoot);
    ContentLibrary& library = loader.library();
    for (const std::string& file : filesUnder(contentRoot, "scenes", faults)) {
        // For example, "scenes/menu.json" has the parent "scenes" and is built as "menu", while
        // "scenes/parts/a.json" has the parent "scenes/parts" and is skipped.
        const fs::path path(file);
        // Scenes are the files directly in scenes/; the folders below hold their includes.
        if (path.parent_path() != "scenes" || path.extension() != ".json")
            continue;
        Engine engine;
        Scene staging;
        // An empty result yields no line and so no fault.
        std::istringstream lines(loader.build(path.stem().string(), engine, staging));
        for (std::string line; std::getline(lines, line);)
            faults.push_back(line);
    }
    auto each = [&](const std::string& folder, auto lookup) {
        for (const std::string& name : filesUnder(contentRoot, folder, faults)) {
            std::string error;
            if (!(library.*lookup)(name, error))
                faults.push_back(error);
        }
    };
    each("controllers", &ContentLibrary::controller);
    each("sprites", &ContentLibrary::sprite);
    each("sounds", &ContentLibrary::clip);

    std::string error;
    const auto text = readTextFile(contentRoot / "fonts.json", error);
    // The last argument turns exceptions off, so broken JSON gives a discarded value; like the
    // null of an unreadable file, it is not an object and takes the branch below.
    const auto table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!table.is_object()) {
        // The library says what is wrong with the table.
        if (!library.font(FontFinder::defaultFontName, error))
            faults.push_back(error);
        return faults;
    }
    FontFinder finder(contentRoot);
    for (const auto& [name, entry] : table.items()) {
        const FontRef font = library.font(name, error);
        if (!font)
            faults.push_back(error);
        else if (!finder.find(*font, error))
            faults.push_back(error);
    }
    return faults;
}

}  // namespace dv
