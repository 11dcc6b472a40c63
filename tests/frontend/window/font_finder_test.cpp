/*
 * Checks how FontFinder turns a Font, made of a name, an optional file and a face index, into a
 * font file on this machine. The fixture writes a fonts.json that maps names to families and
 * packages, and each test builds a finder on that folder. A file given in the Font is used
 * directly, otherwise the family is looked up among the installed fonts. Failures come back as an
 * empty result with a message.
 */
#include "frontend/window/font_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace dv::test {
namespace {

class FontFinderTest : public ::testing::Test {
protected:
    FontFinderTest() {
        std::ofstream(dir_ / "fonts.json") << R"({
          "Sans": {"family": "DejaVu Sans", "package": "fonts-dejavu-core"},
          "SansTC": {"family": "Noto Sans CJK TC", "package": "fonts-noto-cjk"},
          "Gone": {"family": "No Such Family Dirivodiv", "package": "fonts-dirivodiv-none"},
          "Bare": {}
        })";
    }

    TempFolder temp_{"fonts"};
    // Set from temp_, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(FontFinderTest, FindsTheInstalledFaceOfEachFamily) {
    FontFinder finder(dir_);
    std::string error;
    const auto sans = finder.find(Font{"Sans", "", 0}, error);
    ASSERT_TRUE(sans) << error;
    // Just the file name is compared, because the folder depends on the system. The test needs the
    // DejaVu and Noto CJK fonts installed.
    EXPECT_EQ(std::filesystem::path(sans->file).filename(), "DejaVuSans.ttf");
    // Traditional Chinese is one face of a collection.
    const auto tc = finder.find(Font{"SansTC", "", 0}, error);
    ASSERT_TRUE(tc) << error;
    EXPECT_EQ(std::filesystem::path(tc->file).filename(), "NotoSansCJK-Regular.ttc");
    // The request carried face index 0, so the 3 comes from the font that was found, not from the
    // caller.
    EXPECT_EQ(tc->faceIndex, 3);
}

TEST_F(FontFinderTest, AFileGivenInFontsJsonIsTakenAsItIs) {
    const auto file = dir_ / "own.ttf";
    std::ofstream(file) << "not really a font";
    FontFinder finder(dir_);
    std::string error;
    // "Own" is not in the table and the file holds plain text. The find still succeeds, which
    // shows that neither the table nor the file's content is consulted when a path is given.
    const auto face = finder.find(Font{"Own", file.string(), 2}, error);
    ASSERT_TRUE(face) << error;
    EXPECT_EQ(face->file, file.string());
    EXPECT_EQ(face->faceIndex, 2);
}

TEST_F(FontFinderTest, AMissingFontIsNamedWithWhatToInstallOrSet) {
    struct Case {
        Font font;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {{"Gone", "", 0},
         {"\"Gone\"", "No Such Family Dirivodiv", "apt-get install fonts-dirivodiv-none",
          "fonts.json"}},
        {{"Bare", "", 0}, {"\"Bare\"", "neither a \"file\" nor a \"family\""}},
        {{"Unlisted", "", 0}, {"\"Unlisted\""}},
        {{"Moved", "/nowhere/moved.ttf", 0}, {"\"Moved\"", "/nowhere/moved.ttf"}},
        {{"Long", "/" + std::string(300, 'f') + ".ttf", 0},
         {"\"Long\"", "cannot be looked at: File name too long"}},
    };
    FontFinder finder(dir_);
    for (const auto& c : cases) {
        // Asked twice: the answer is kept, the message too.
        for (int round = 0; round < 2; ++round) {
            // A new string for each round, so the second round passes only if the finder fills in
            // the message again.
            std::string error;
            EXPECT_FALSE(finder.find(c.font, error)) << c.font.name;
            for (const auto& m : c.mentions)
                EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
        }
    }
}

TEST_F(FontFinderTest, AnUnreadableFontTableIsReported) {
    // Opening the stream replaces the table the fixture wrote. It happens before the finder is
    // built, so it does not matter when the finder reads it.
    std::ofstream(dir_ / "fonts.json") << "{ not json";
    FontFinder finder(dir_);
    std::string error;
    // A broken table does not stop the finder from being built. It shows up as a failed find.
    EXPECT_FALSE(finder.find(Font{"Sans", "", 0}, error));
    EXPECT_NE(error.find("fonts.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace dv::test
