/*
 * Runs the game as a command through runGame and judges it from outside, by its exit code, its
 * output and the files it leaves behind. Where a test needs files, it makes a temporary folder,
 * writes scripts or damaged data into it, and passes the paths as options. A completed run exits
 * with 0 and a refused one with 2. State dumps are read back after the run has ended, either as
 * JSON or as raw text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

// A file that cannot be opened reads as empty text, and parse throws on that just as on malformed
// JSON. A dump that was never written therefore fails the test with an exception instead of
// passing for an empty value.
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(HeadlessRun, BootsThroughTheLogoToTheMainMenu) {
    const TempFolder folder("boot");
    const std::filesystem::path& dir = folder.path();
    // Without --dt a frame lasts 1/60 s, so 400 frames are about 6.7 s of game time, enough to get
    // past the logo to the main menu.
    const CommandRun result =
        runGame("--headless --frames 400 --data-dir " + (dir / "data").string() + " --dump-state " +
                (dir / "dump.json").string());
    ASSERT_EQ(result.exitCode, 0) << result.out;
    std::istringstream lines(result.out);
    int progressLines = 0;
    for (std::string line; std::getline(lines, line);) {
        // Matching the end of the line leaves room for the frame number that the log puts before
        // the level, as in "frame 0 info: ...".
        if (line.ends_with("info: 0.9"))
            ++progressLines;
    }
    EXPECT_EQ(progressLines, 1) << result.out;
    const auto dump = readJson(dir / "dump.json");
    EXPECT_EQ(dump["frame"], 400);
    EXPECT_EQ(dump["scene"], "Compile");
    EXPECT_EQ(dump["currentSceneStatic"], "None");
    EXPECT_EQ(dump["currentScene"], "MainMenu");
    EXPECT_EQ(dump["flags"]["startScene"], true);
    EXPECT_EQ(dump["flags"]["gameScene"], false);
}

TEST(HeadlessRun, TheSameScriptGivesTheSameLogAndDump) {
    const TempFolder folder("determinism");
    const std::filesystem::path& dir = folder.path();
    {
        // The inner block closes the stream, which flushes the script to disk before the game
        // opens it.
        std::ofstream script(dir / "taps.script");
        script << "wait 4.5\ndown 960 540\nwait 0.1\nup 960 540\nwait 1\nkey Escape\nwait 0.5\n";
    }
    std::string outs[2];
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        // A data folder for each run keeps the second one from starting with what the first one
        // saved, which could make the two differ for a good reason.
        const auto data = dir / ("data" + std::to_string(i));
        const auto dump = dir / ("dump" + std::to_string(i) + ".json");
        const CommandRun result =
            runGame("--headless --script " + (dir / "taps.script").string() + " --data-dir " +
                    data.string() + " --dump-state " + dump.string());
        ASSERT_EQ(result.exitCode, 0) << result.out;
        outs[i] = result.out;
        std::ifstream in(dump);
        // The dumps are compared as text, not as parsed JSON, so key order and number formatting
        // have to repeat as well.
        dumps[i] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
    // The waits add up to 4.5 + 0.1 + 1 + 0.5 = 6.1 s, and 6.1 * 60 = 366. The presses and the key
    // add no frames of their own.
    EXPECT_EQ(readJson(dir / "dump0.json")["frame"], 366)
        << "the script's 6.1 s at 60 frames a second";
}

TEST(HeadlessRun, RefusesBadOptionsAndScriptsNamingWhatIsWrong) {
    const TempFolder folder("refusals");
    const std::filesystem::path& dir = folder.path();
    {
        std::ofstream script(dir / "bad.script");
        script << "wait 1\njump 3 4\n";
        std::ofstream binary(dir / "picture.script", std::ios::binary);
        // These bytes are not valid UTF-8 text. The script reader must quote them escaped, as
        // \x89PNG\x1A, so that they cannot upset a terminal.
        binary << "\x89PNG\x1a\n";
    }
    // One path component of 300 characters exceeds the usual Linux limit of 255, so looking it up
    // fails with an error instead of answering that nothing is there.
    const std::string tooLong = "/" + std::string(300, 'c');
    struct Case {
        std::string args;
        std::string message;
    };
    for (const Case& c :
         {Case{"--headless --fly", "unknown option \"--fly\""},
          Case{"--headless --frames ten", "--frames needs a whole number"},
          Case{"--headless --dt 0", "--dt needs seconds per frame"},
          Case{"--headless --content /nonexistent", "no game content at /nonexistent"},
          Case{"--headless --content " + tooLong,
               "cannot look for the game content at " + tooLong + "/scenes: File name too long"},
          Case{"--headless --script " + (dir / "bad.script").string(),
               (dir / "bad.script").string() + ":2: unknown command \"jump\""},
          Case{"--headless --script " + (dir / "none.script").string(),
               "cannot open " + (dir / "none.script").string() + ": No such file or directory"},
          Case{"--headless --script " + (dir / "picture.script").string(),
               (dir / "picture.script").string() + ":1: unknown command \"\\x89PNG\\x1A\""},
          Case{"--headless --frames 1 --dump-state " + (dir / "no" / "dump.json").string() +
                   " --data-dir " + (dir / "data").string(),
               "cannot write the state dump: cannot write " + (dir / "no" / "dump.json").string() +
                   ": there is no folder " + (dir / "no").string()}}) {
        const CommandRun result = runGame(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args;
        // The message is searched for inside the output, so the expected texts may be just the
        // part that names the fault.
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.args << "\n" << result.out;
        EXPECT_EQ(result.out.find('\x89'), std::string::npos) << "no raw bytes on the terminal";
    }
    // The refused dump path must not have created its missing parent folder on the way.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(HeadlessRun, StartingUpReportsBadPreferencesAndClearsWhatInterruptedSavesLeft) {
    const TempFolder folder("start-up");
    const std::filesystem::path& dir = folder.path();
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts. The JSON itself is valid and just the type of Volume is wrong.
    std::ofstream(data / "preferences.json") << R"({"Volume": "loud"})";
    for (const char* name : {"sp.mrtumnil.tmp-2147483646", "preferences.json.tmp-2147483646"})
        std::ofstream(data / name) << "half a save";
    // Some editors start a UTF-8 file with a byte-order mark.
    std::ofstream(dir / "marked.script") << "\xEF\xBB\xBF"
                                         << "frames 2\n";
    // The byte-order mark has to be skipped: were it read as part of the first word, "frames"
    // would be an unknown command and the exit code would be 2.
    const CommandRun result = runGame("--headless --script " + (dir / "marked.script").string() +
                                      " --data-dir " + data.string());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(
        result.out.find("frame 0 warning: Preference \"Volume\" in " +
                        (data / "preferences.json").string() + " is not an int or float; ignored"),
        std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("frame 0 info: Removed 2 temporary files of interrupted saves from " +
                              data.string()),
              std::string::npos)
        << result.out;
    EXPECT_FALSE(std::filesystem::exists(data / "sp.mrtumnil.tmp-2147483646"));
    // The clean-up takes the leftovers with a .tmp- suffix but keeps the preferences file, even
    // though a value in it was ignored.
    EXPECT_TRUE(std::filesystem::exists(data / "preferences.json"));
}

TEST(HeadlessRun, HelpListsEveryOption) {
    const CommandRun result = runGame("--help");
    // Asking for help counts as success, unlike an unknown option, which exits with 2.
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--headless", "--content", "--data-dir", "--script", "--frames",
                               "--dt", "--dump-state"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace dv::test
