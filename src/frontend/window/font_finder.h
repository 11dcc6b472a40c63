#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/assets.h"

namespace dv {

/// A font file and the face in it.
struct FontFace {
    std::string file;
    int faceIndex = 0;
};

/// Finds the file of each content font: the "file" (and "faceIndex") fonts.json gives it, or
/// else the installed face of its "family" through fontconfig. fonts.json may name the Debian
/// "package" that holds the family, for the message when it is missing.
class FontFinder {
public:
    /// The font of labels that name none, and the stand-in for a missing one.
    static constexpr const char* defaultFontName = "Sans";

    explicit FontFinder(std::filesystem::path contentDir);
    ~FontFinder();
    FontFinder(const FontFinder&) = delete;
    FontFinder& operator=(const FontFinder&) = delete;

    /// The face for `font`, or nullopt with `error` saying what is missing and how to get it.
    std::optional<FontFace> find(const Font& font, std::string& error);

private:
    struct Entry {
        std::string family;
        std::string package;
    };
    std::optional<FontFace> lookUp(const Font& font, std::string& error);

    std::filesystem::path contentDir_;
    std::map<std::string, Entry> entries_;
    std::string tableError_;
    std::map<std::string, std::optional<FontFace>> found_;
    std::map<std::string, std::string> errors_;
    bool fontconfigReady_ = false;
};

}  // namespace dv
