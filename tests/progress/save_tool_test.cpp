/*
 * Runs the save tool in-process through SaveTool::run and checks its exit code, its two text
 * streams and the files it leaves on disk. Inputs are either stored binary fixtures or small files
 * written into the test's own folder. The tests follow a save from binary to JSON and back, then
 * feed each command broken input. A refused command must name the cause on the error stream, and a
 * refused encode must also leave the target path as it was.
 */
#include "progress/save_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/nrbf/nrbf_fixture.h"
#include "progress/player_data_codec.h"
#include "progress/player_data_json.h"
#include "save_fixture.h"

namespace dv::test {
namespace {

class SaveToolTest : public SaveTest {
protected:
    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    // The arguments start at the command word, without a program name. String streams take the
    // place of the console, so output and errors can be checked apart.
    static Run run(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = SaveTool::run(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Binary mode keeps the bytes exactly as given, with no newline translation. The temporary
    // stream closes at the end of its statement, so the content is written out before the path is
    // handed to the tool.
    std::string file(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static std::string fixture(const std::string& name) {
        return nrbf::testing::fixturePath(name, ".bin");
    }
};

TEST_F(SaveToolTest, DecodeThenEncodeGivesBackTheSameFile) {
    for (const std::string name : {"mid_game", "odd_lengths", "extreme_min"}) {
        const Run decoded = run({"decode", fixture(name)});
        ASSERT_EQ(decoded.code, SaveTool::ok) << decoded.err;
        const std::string json = file(name + ".json", decoded.out);
        const std::string out = (folder / (name + ".out")).string();
        const Run encoded = run({"encode", json, out});
        ASSERT_EQ(encoded.code, SaveTool::ok) << encoded.err;
        // Comparing bytes rather than decoded values also catches changes in layout that a second
        // decode would hide.
        EXPECT_EQ(bytesOf(out), nrbf::testing::fixtureBytes(name)) << name;
    }
}

TEST_F(SaveToolTest, DecodePrintsEveryFieldByName) {
    const Run r = run({"decode", fixture("mid_game")});
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["puzzleStage"], 7);
    EXPECT_EQ(j["playTime"]["text"], "01:23:45.6780000");
    EXPECT_TRUE(r.err.empty());
}

TEST_F(SaveToolTest, CheckAcceptsAReadableSaveAndGivesTheReasonOtherwise) {
    EXPECT_EQ(run({"check", fixture("finished")}).code, SaveTool::ok);
    std::vector<std::uint8_t> half = nrbf::testing::fixtureBytes("finished");
    // The front half still begins like a real save, so the refusal has to come from the part that
    // was cut off.
    half.resize(half.size() / 2);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {(folder / "none").string(),
         "cannot open " + (folder / "none").string() + ": No such file or directory"},
        {file("empty", ""), "the file is empty"},
        {file("text", "{}"), "not an MS-NRBF object"},
        {file("half", std::string(half.begin(), half.end())), "not an MS-NRBF object"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"check", "decode"}) {
            const Run r = run({command, c.path});
            EXPECT_EQ(r.code, SaveTool::badInput) << command << " " << c.path;
            // A failed decode must print nothing, or a caller that redirects the output would be
            // left with partial JSON.
            EXPECT_TRUE(r.out.empty()) << command << " " << c.path;
            EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        }
    }
}

TEST_F(SaveToolTest, EncodeRefusesBadInputAndLeavesTheOutputFileAlone) {
    const std::string good = PlayerDataJson::toJson(PlayerData()).dump();
    // Starts from a complete default save and replaces one field, so that field is the only
    // possible cause of the refusal.
    const auto goodWith = [](const char* field, nlohmann::json value) {
        nlohmann::json j = PlayerDataJson::toJson(PlayerData());
        j[field] = std::move(value);
        return j.dump();
    };
    // The cases fail at successive stages: opening the file, parsing it, finding the fields, and
    // checking types. The nested braces in the last one build [[true]], so element 0 is itself an
    // array.
    const struct {
        std::string json;
        std::string reason;
    } cases[] = {
        {(folder / "none.json").string(),
         "cannot open " + (folder / "none.json").string() + ": No such file or directory"},
        {file("bad.json", "{\"puzzleStage\": }"), "not JSON"},
        {file("cut.json", good.substr(0, good.size() / 2)), "not JSON"},
        {file("partial.json", "{\"puzzleStage\": 7}"), "missing field"},
        {file("type.json", goodWith("puzzleStage", "7")), "puzzleStage: expected a whole number"},
        {file("shape.json", goodWith("tutorial", {{true}})),
         "tutorial[0]: expected true or false, found an array"},
    };
    const std::string kept = file("kept.bin", "previous");
    const std::string fresh = (folder / "fresh.bin").string();
    for (const auto& c : cases) {
        // Each case runs against an existing target and an absent one, since a refusal must
        // neither overwrite the first nor create the second.
        for (const std::string& out : {kept, fresh}) {
            const Run r = run({"encode", c.json, out});
            EXPECT_EQ(r.code, SaveTool::badInput) << c.json;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        }
        EXPECT_EQ(bytesOf(kept),
                  (std::vector<std::uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
    // The six are the five JSON inputs written above plus kept.bin; none.json and fresh.bin never
    // exist.
    EXPECT_EQ(otherFiles().size(), 6u) << "no temporary files are left behind";
}

TEST_F(SaveToolTest, EncodeIntoAMissingFolderNamesItAndMakesNoFolder) {
    const std::string json = file("good.json", PlayerDataJson::toJson(PlayerData()).dump());
    const std::filesystem::path out = folder / "missing" / "sp.mrtumnil";
    const Run r = run({"encode", json, out.string()});
    EXPECT_EQ(r.code, SaveTool::badInput);
    // The whole text is compared, so any additional message would fail the test.
    EXPECT_EQ(r.err, "dirivodiv-save: cannot write " + out.string() + ": there is no folder " +
                         (folder / "missing").string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(SaveToolTest, AWrongCommandLineShowsTheUsage) {
    // Covers no command, an unknown command, too few arguments for decode and encode, and one too
    // many for check.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"show", "x"}, {"decode"}, {"encode", "a"}, {"check", "a", "b"}}) {
        const Run r = run(args);
        EXPECT_EQ(r.code, SaveTool::badUsage);
        EXPECT_NE(r.err.find("usage: dirivodiv-save"), std::string::npos) << r.err;
    }
    EXPECT_EQ(run({"--help"}).code, SaveTool::ok);
}

}  // namespace
}  // namespace dv::test
