#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/animation_controller_data.h"
#include "platform/assets.h"
#include "platform/data_folder.h"

namespace dv {

/// The assets under a content folder, loaded once each: sprites (PNG), sounds (WAV), fonts
/// (named in fonts.json) and animation controllers (JSON). A failed lookup returns null and
/// sets `error`.
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    SpriteRef sprite(const std::string& name, std::string& error);
    AudioClipRef clip(const std::string& name, std::string& error);
    FontRef font(const std::string& name, std::string& error);
    std::shared_ptr<const AnimationControllerData> controller(const std::string& name,
                                                              std::string& error);

    /// The path of a file named relative to the content folder; empty (with `error`) for a name
    /// that is absolute or climbs out of it.
    [[nodiscard]] std::filesystem::path resolvePath(const std::string& name,
                                                    std::string& error) const;

private:
    /// The asset `name` from `cache`, or made by `make(path, bytes)` from its file and kept;
    /// null with `error` set when the name, the file or its bytes will not do.
    template <class Asset, class Make>
    std::shared_ptr<const Asset> fromFile(
        std::map<std::string, std::shared_ptr<const Asset>>& cache, const std::string& name,
        std::string& error, Make make) {
        if (auto it = cache.find(name); it != cache.end())
            return it->second;
        const auto path = resolvePath(name, error);
        if (path.empty())
            return nullptr;
        const auto bytes = readFile(path, error);
        if (!bytes)
            return nullptr;
        std::shared_ptr<const Asset> asset = make(path, *bytes);
        if (asset)
            cache[name] = asset;
        return asset;
    }

    std::filesystem::path root_;
    std::map<std::string, SpriteRef> sprites_;
    std::map<std::string, AudioClipRef> clips_;
    std::map<std::string, FontRef> fonts_;
    std::map<std::string, std::shared_ptr<const AnimationControllerData>> controllers_;
    bool fontsRead_ = false;
    std::string fontsError_;
    std::map<std::string, Font> fontTable_;
};

}  // namespace dv
