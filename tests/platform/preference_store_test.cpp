/*
 * Checks that preferences keep their value and their kind, in memory and across a save and a
 * reload, and that files which cannot be read or written cost a log entry and not the session.
 * Tests give a store a path inside a temporary folder, then look at a second store, the raw file
 * text or the engine's log to see what happened.
 */
#include "platform/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public EngineTest {
protected:
    // The store's folder does not exist until a test makes it.
    PreferenceStoreTest() : dir(tempFolder.path() / "prefs"), file(dir / "prefs.json") {}
    void writeFile(const std::string& text) {
        fs::create_directories(dir);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test opens a store on it.
        std::ofstream(file) << text;
    }
    [[nodiscard]] std::string fileText() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    [[nodiscard]] bool warned(const std::string& text) const {
        for (const auto& line : log().lines()) {
            // The whole text must match, path and reason included, so rewording a warning in the
            // store means changing these tests.
            if (line.level == LogLevel::Warning && line.text == text)
                return true;
        }
        return false;
    }
    // Members are initialised in the order they are declared: dir is built from tempFolder and
    // file from dir, so this order must stay.
    TempFolder tempFolder{"prefs"};
    fs::path dir;
    fs::path file;
};

TEST_F(PreferenceStoreTest, IntsAndFloatsAreKeptApart) {
    PreferenceStore store;
    EXPECT_FALSE(store.hasKey("Volume"));
    EXPECT_EQ(store.getInt("Volume", 5), 5);
    store.setInt("Volume", 3);
    store.setFloat("Sensitivity", 1.5f);
    EXPECT_TRUE(store.hasKey("Volume"));
    EXPECT_EQ(store.getInt("Volume"), 3);
    EXPECT_FLOAT_EQ(store.getFloat("Volume", -1), -1) << "an int is not read as a float";
    EXPECT_FLOAT_EQ(store.getFloat("Sensitivity"), 1.5f);
    EXPECT_EQ(store.getInt("Sensitivity", -1), -1) << "a float is not read as an int";
    store.setFloat("Volume", 2);
    EXPECT_FLOAT_EQ(store.getFloat("Volume"), 2) << "setting a key again changes its kind";
    store.deleteKey("Volume");
    EXPECT_FALSE(store.hasKey("Volume"));
}

TEST_F(PreferenceStoreTest, EveryChangeIsWrittenWholeAndReadBackWithItsKind) {
    fs::create_directories(dir);
    {
        // The store goes out of scope before the folder is listed, and a second one is opened
        // below, so the values checked there can only have come from the file.
        PreferenceStore store(file);
        store.setInt("PinchMode", 1);
        store.setFloat("Volume", 2);
        store.setFloat("Sensitivity", 0.1f);
        store.setInt("Gone", 4);
        store.deleteKey("Gone");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"}) << "no temporary file is left";

    PreferenceStore again(file);
    EXPECT_EQ(again.getInt("PinchMode"), 1);
    EXPECT_FLOAT_EQ(again.getFloat("Volume"), 2);
    EXPECT_EQ(again.getInt("Volume", -1), -1) << "a whole float stays a float";
    // Exact equality on purpose: EXPECT_FLOAT_EQ would let through a value a few units off in the
    // last place, and 0.1f has no exact binary form.
    EXPECT_EQ(again.getFloat("Sensitivity"), 0.1f) << "floats come back bit for bit";
    EXPECT_FALSE(again.hasKey("Gone"));
}

TEST_F(PreferenceStoreTest, ABadFileIsToleratedWithAWarning) {
    writeFile("{not json");
    PreferenceStore broken(file);
    EXPECT_FALSE(broken.hasKey("Volume"));
    EXPECT_TRUE(warned("Preferences not read, the defaults hold: " + file.string() +
                       " is not a JSON object"));

    // Three entries fail, each for its own reason: Volume is a string, 1e300 is beyond the largest
    // float (about 3.4e38) and 3000000000 is beyond the largest int (2147483647). The good entries
    // around them must still load.
    writeFile(R"({"Volume": "loud", "Sensitivity": 2.5, "Huge": 1e300, "Big": 3000000000,
                 "PinchMode": 1})");
    PreferenceStore partly(file);
    EXPECT_FLOAT_EQ(partly.getFloat("Sensitivity"), 2.5f);
    EXPECT_EQ(partly.getInt("PinchMode"), 1);
    for (const char* key : {"Volume", "Huge", "Big"}) {
        EXPECT_FALSE(partly.hasKey(key)) << key;
        EXPECT_TRUE(warned("Preference \"" + std::string(key) + "\" in " + file.string() +
                           " is not an int or float; ignored"))
            << key;
    }
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeLookedAtLeavesTheDefaultsWithTheSystemsReason) {
    fs::create_directories(dir);
    // The link points at itself, so resolving it fails with an error, which is a different case
    // from a file that is merely absent. The 300-character name below fails by exceeding the usual
    // limit of 255 bytes.
    fs::create_symlink(dir / "loop.json", dir / "loop.json");
    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {dir / "loop.json", "Too many levels of symbolic links"},
        {dir / std::string(300, 'p'), "File name too long"},
    };
    for (const auto& c : cases) {
        PreferenceStore store(c.file);
        EXPECT_FALSE(store.hasKey("Volume"));
        EXPECT_TRUE(warned("Preferences not read, the defaults hold: cannot look at " +
                           c.file.string() + ": " + c.reason))
            << c.reason;
    }
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenSaysSoAndKeepsItsValues) {
    writeFile("{}");
    // The parent of this path is a regular file, so no folder can be made there and the save has
    // to fail.
    PreferenceStore store(dir / "prefs.json" / "inside-a-file.json");
    store.setInt("Volume", 2);
    EXPECT_EQ(store.getInt("Volume"), 2);
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back().level, LogLevel::Error);
    EXPECT_TRUE(log().lines().back().text.starts_with("Preferences not saved: cannot create "))
        << log().lines().back().text;
    // The file standing in the way is left as it was.
    EXPECT_EQ(fileText(), "{}");
}

}  // namespace
}  // namespace dv::test
