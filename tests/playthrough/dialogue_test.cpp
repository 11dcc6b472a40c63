#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace dv::test {
namespace {

class DialoguePlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("dirivodiv-dialogue-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A headless run of the game binary on a new save; the state dump it wrote.
    nlohmann::json play(const std::string& script) {
        const auto dump = dir / "dump.json";
        const std::string command = std::string(DV_BINARY) +
                                    " --headless --script " DV_SOURCE_DIR "/tests/playthrough/" +
                                    script + " --data-dir " + (dir / "data").string() +
                                    " --dump-state " + dump.string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
        EXPECT_EQ(out.find("warning:"), std::string::npos) << out;
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    }

    std::filesystem::path dir;
};

TEST_F(DialoguePlaythrough, ATapAsATypingStepEndsShowsTheWholeLineWhichWaitsForAnotherTap) {
    const auto dump = play("dialogue_skip.script");
    const auto& runner = dump["dialogue"];
    EXPECT_EQ(runner["currentDialogue"], "Canvas/GameScene/Talkers/Drake/LanternHint")
        << "the lantern puzzle switched the drake to his second set";
    EXPECT_EQ(runner["dialogueCount"], 0);
    EXPECT_EQ(runner["text"], "The lantern by the old post has gone dark.")
        << "no tags and no speaker marker left";
    EXPECT_TRUE(dump["flags"]["inDialogue"].get<bool>());
    EXPECT_TRUE(dump["flags"]["cineMode"].get<bool>());
}

TEST_F(DialoguePlaythrough, ADialogueThroughToItsEndThenAOneLineObject) {
    const auto dump = play("dialogue.script");
    const auto& runner = dump["dialogue"];
    EXPECT_EQ(runner["currentDialogue"], "Canvas/GameScene/Talkers/Milestone/OneLineDialogue");
    EXPECT_EQ(runner["shownText"], "Dirivodiv: two more miles.");
    EXPECT_EQ(dump["playerData"]["tutorial"][1], true) << "the zoom-out tutorial followed";
    EXPECT_EQ(dump["flags"]["inTutorial"], false);
}

}  // namespace
}  // namespace dv::test
