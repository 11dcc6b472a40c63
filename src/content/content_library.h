#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/animation_controller_data.h"
#include "platform/assets.h"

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
