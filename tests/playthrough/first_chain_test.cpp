#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dv::test {
namespace {

const std::string kScripts = DV_SOURCE_DIR "/tests/playthrough/";

/// One headless run of the game binary on `data` with a script; the state dump it wrote.
nlohmann::json play(const std::string& script, const std::filesystem::path& data) {
    const auto dump = data.parent_path() / (script + ".dump.json");
    const std::string command = std::string(DV_BINARY) + " --headless --script " + kScripts +
                                script + " --data-dir " + data.string() + " --dump-state " +
                                dump.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out.find("warning:"), std::string::npos) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    std::ifstream in(dump);
    return nlohmann::json::parse(in);
}

std::vector<int> stamps(const nlohmann::json& dump) {
    std::vector<int> earned;
    const auto& flags = dump["playerData"]["collectedStamps"];
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i].get<bool>())
            earned.push_back(static_cast<int>(i));
    return earned;
}

class FirstChainPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("dirivodiv-chain-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Lantern (4: HaloweenStar), bridge (5: Bridge), and the oar's own stamp (9: RowingBoat).
const std::vector<int> kAllStamps = {4, 5, 9};

TEST_F(FirstChainPlaythrough, FromTheMainMenuToTheEndOfTheGame) {
    const auto dump = play("first_chain.script", dir / "data");
    EXPECT_EQ(dump["puzzleChain"]["solved"],
              nlohmann::json::array({"Lantern", "Signpost", "Launch"}));
    EXPECT_EQ(dump["puzzleChain"]["currentInt"], 3);
    EXPECT_EQ(stamps(dump), kAllStamps);
    EXPECT_EQ(dump["playerData"]["puzzleStage"], 0) << "a finished game starts anew";
    EXPECT_EQ(dump["playerData"]["gameCompleted"], true);
    EXPECT_EQ(dump["currentSceneStatic"], "EndScene");
    EXPECT_EQ(dump["flags"]["gameScene"], false);
}

TEST_F(FirstChainPlaythrough, ASaveMadeMidChainContinuesAtTheNextPuzzleAfterARestart) {
    const auto first = play("first_chain_halfway.script", dir / "data");
    EXPECT_EQ(first["puzzleChain"]["solved"], nlohmann::json::array({"Lantern", "Signpost"}));
    EXPECT_EQ(first["playerData"]["puzzleStage"], 1) << "the index of the last solved puzzle";
    EXPECT_EQ(stamps(first), (std::vector<int>{4, 5}));
    EXPECT_EQ(first["playerData"]["gameCompleted"], false);

    const auto second = play("first_chain_continue.script", dir / "data");
    EXPECT_EQ(second["puzzleChain"]["solved"], nlohmann::json::array({"Launch"}))
        << "only the boat was left to solve";
    EXPECT_EQ(stamps(second), kAllStamps);
    EXPECT_EQ(second["playerData"]["puzzleStage"], 0);
    EXPECT_EQ(second["playerData"]["gameCompleted"], true);
    EXPECT_EQ(second["currentSceneStatic"], "EndScene");
}

}  // namespace
}  // namespace dv::test
