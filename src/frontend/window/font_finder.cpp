/*
 * Resolves a content font to a file and a face index, from the font's own path if it has one and
 * otherwise from the family that fonts.json lists for its name. The constructor reads that table
 * once and keeps a missing or malformed one as an error text, which matters only when a lookup
 * needs the table. find() answers from its cache of hits and misses and leaves new names to
 * lookUp(). Fontconfig starts at the first family lookup, and the destructor shuts it down only if
 * that start succeeded.
 */
#include "frontend/window/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace dv {

namespace {

// Folds ASCII letters only, so the bytes of a UTF-8 name pass through whole and the locale has no
// say.
std::string lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The installed face fontconfig picks for `family`, only if it is of that family: fontconfig
// always answers with something, often a stand-in.
std::optional<FontFace> matchFamily(const std::string& family) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions come before FcFontMatch(), which expects a pattern already completed by
    // the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return std::nullopt;
    bool sameFamily = false;
    FcChar8* name = nullptr;
    // A face can carry several family names, for instance in different languages, so a match on
    // one of them is enough.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (lower(reinterpret_cast<const char*>(name)) == lower(family))
            sameFamily = true;
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (!sameFamily || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // The index stays 0 if the pattern has none. The file string belongs to the pattern, so
    // FontFace takes its copy before `match` is freed.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return FontFace{reinterpret_cast<const char*>(file), index};
}

}  // namespace

FontFinder::FontFinder(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
    const auto path = contentDir_ / "fonts.json";
    std::ifstream in(path);
    // With exceptions off, malformed text parses to a discarded value, and an unopened file gives
    // null; neither is an object, so one check catches both.
    const auto j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        tableError_ = path.string() + " is missing or not a JSON object";
        return;
    }
    for (const auto& [name, v] : j.items()) {
        if (!v.is_object()) {
            tableError_ = path.string() + ": font \"" + name + "\" must be an object";
            return;
        }
        entries_[name] = {v.value("family", std::string()), v.value("package", std::string())};
    }
}

FontFinder::~FontFinder() {
    if (fontconfigReady_)
        FcFini();
}

std::optional<FontFace> FontFinder::find(const Font& font, std::string& error) {
    // A cached miss hands out its stored message again, without another search.
    if (auto it = found_.find(font.name); it != found_.end()) {
        if (!it->second)
            error = errors_[font.name];
        return it->second;
    }
    std::string problem;
    auto face = lookUp(font, problem);
    found_[font.name] = face;
    if (!face) {
        errors_[font.name] = problem;
        error = problem;
    }
    return face;
}

std::optional<FontFace> FontFinder::lookUp(const Font& font, std::string& error) {
    // A font with a path never falls back to its family: a wrong path is reported instead.
    if (!font.path.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(font.path, ec))
            return FontFace{font.path, font.faceIndex};
        error = "font \"" + font.name + "\": the file " + font.path + " set in fonts.json " +
                (ec ? "cannot be looked at: " + ec.message() : std::string("does not exist"));
        return std::nullopt;
    }
    if (!tableError_.empty()) {
        error = tableError_;
        return std::nullopt;
    }
    const auto it = entries_.find(font.name);
    if (it == entries_.end() || it->second.family.empty()) {
        error = "font \"" + font.name + "\" has neither a \"file\" nor a \"family\" in " +
                (contentDir_ / "fonts.json").string();
        return std::nullopt;
    }
    // A failed start is tried again at the next uncached family lookup.
    if (!fontconfigReady_)
        fontconfigReady_ = FcInit() == FcTrue;
    if (fontconfigReady_) {
        if (auto face = matchFamily(it->second.family))
            return face;
    }
    const std::string& package = it->second.package;
    error = "font \"" + font.name + "\": no installed font of the family \"" + it->second.family +
            "\"; " +
            (package.empty()
                 ? std::string("install it")
                 : "install the Debian package " + package + " (apt-get install " + package + ")") +
            ", or give its file as \"file\" in " + (contentDir_ / "fonts.json").string();
    return std::nullopt;
}

}  // namespace dv
