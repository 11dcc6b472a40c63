// Every text the game can show has a glyph for each of its characters in the font that shows
// it: the menu's Chinese font for Chinese texts, its English font for the others, and a fixed
// label's own font for its text. Texts come from every content file and from every string
// literal in the sources, so new menus, dialogues, captions and credits are covered as they
// are written.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/window/font_finder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = DV_SOURCE_DIR;
const fs::path kContent = kSource / "content";

/// One text and where it was found.
struct Text {
    std::string where;
    std::string text;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : c >> 5 == 6 ? 1 : c >> 4 == 14 ? 2 : c >> 3 == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

bool isChinese(const std::string& s) {
    for (const char32_t c : codePoints(s))
        if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    return false;
}

/// Every string value of every content file; and the texts of labels with a fixed font (no
/// ChangeFontType), by that font's name.
void walkContent(const nlohmann::json& j, std::string where, std::vector<Text>& all,
                 std::map<std::string, std::vector<Text>>& byFont) {
    if (j.is_string()) {
        all.push_back({where, j.get<std::string>()});
        return;
    }
    if (!j.is_structured())
        return;
    if (j.is_object() && j.contains("name") && j["name"].is_string())
        where += "/" + j["name"].get<std::string>();
    if (j.is_object() && j.contains("text") && j["text"].is_object()) {
        const auto& label = j["text"];
        bool follows = false;
        for (const auto& c : j.value("components", nlohmann::json::array()))
            follows |= c.value("type", "") == "ChangeFontType";
        if (!follows && label.contains("text") && label["text"].is_string())
            byFont[label.value("font", "Sans")].push_back(
                {where, label["text"].get<std::string>()});
    }
    for (const auto& item : j)
        walkContent(item, where, all, byFont);
}

/// The string literals of a C++ source, comments left out.
std::vector<std::string> literals(const std::string& src) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (src[i] == '\'') {
            i += src[i + 1] == '\\' ? 3 : 2;
        } else if (src[i] == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\')
                    ++i;
                else
                    text += src[i];
            }
            out.push_back(text);
        }
    }
    return out;
}

std::string hexOf(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

class FontCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    FontCoverage() {
        for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
            if (entry.path().extension() != ".json")
                continue;
            const auto j = nlohmann::json::parse(readFile(entry.path()), nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << entry.path();
            walkContent(j, fs::relative(entry.path(), kSource).string(), texts, labelsByFont);
        }
        for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h")
                continue;
            for (auto& literal : literals(readFile(entry.path())))
                texts.push_back({fs::relative(entry.path(), kSource).string(), literal});
        }
        // The menu names one font per language, English first.
        const auto compile = nlohmann::json::parse(readFile(kContent / "scenes" / "Compile.json"));
        for (const auto& n : compile["nodes"])
            for (const auto& c : n.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "MenuManager")
                    menuFonts = c["fields"]["font"].get<std::vector<std::string>>();
    }
    ~FontCoverage() override {
        for (auto& [name, font] : opened_)
            TTF_CloseFont(font);
    }

    TTF_Font* font(const std::string& name) {
        if (auto it = opened_.find(name); it != opened_.end())
            return it->second;
        std::string error;
        const auto face = finder_.find(Font{name, "", 0}, error);
        EXPECT_TRUE(face) << error;
        TTF_Font* f = face ? TTF_OpenFontIndex(face->file.c_str(), 24, face->faceIndex) : nullptr;
        EXPECT_NE(f, nullptr) << name << ": " << TTF_GetError();
        opened_[name] = f;
        return f;
    }

    /// Names each character of `t` that `fontName` has no glyph for.
    void expectCovered(const Text& t, const std::string& fontName) {
        TTF_Font* f = font(fontName);
        if (!f)
            return;
        for (const char32_t c : codePoints(t.text)) {
            if (c == '\n' || c == '\t' || c == '\r')
                continue;
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, c))
                << t.where << ": \"" << t.text << "\" has " << hexOf(c) << ", which " << fontName
                << " lacks";
        }
    }

    std::vector<Text> texts;
    std::map<std::string, std::vector<Text>> labelsByFont;
    std::vector<std::string> menuFonts;

private:
    FontFinder finder_{kContent};
    std::map<std::string, TTF_Font*> opened_;
};

TEST_F(FontCoverage, TheChineseFontHasEveryCharacterOfEveryChineseText) {
    ASSERT_EQ(menuFonts.size(), 2u);
    int chinese = 0;
    for (const Text& t : texts) {
        if (isChinese(t.text)) {
            ++chinese;
            expectCovered(t, menuFonts[1]);
        }
    }
    // The walk reaches the menus' table and the content's dialogues.
    EXPECT_GT(chinese, 60);
}

TEST_F(FontCoverage, TheEnglishFontHasEveryCharacterOfEveryOtherText) {
    ASSERT_EQ(menuFonts.size(), 2u);
    for (const Text& t : texts)
        if (!isChinese(t.text))
            expectCovered(t, menuFonts[0]);
}

TEST_F(FontCoverage, ALabelWithAFixedFontHasEveryCharacterOfItsTextInThatFont) {
    ASSERT_FALSE(labelsByFont.empty());
    for (const auto& [fontName, labels] : labelsByFont)
        for (const Text& t : labels)
            expectCovered(t, fontName);
}

}  // namespace
}  // namespace dv::test
