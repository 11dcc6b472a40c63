#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "progress/player_data.h"
#include "progress/player_data_codec.h"
#include "support/headless_run.h"

namespace dv::test {
namespace {

// Two installs with data folders of their own and one games service: two devices of one player.
class TwoDevices : public PlaythroughTest {
protected:
    struct Run {
        nlohmann::json dump;
        std::string log;
    };

    /// A headless run of `script` on `device`'s data folder and the shared service.
    Run play(const std::string& script, const std::string& device) {
        const auto data = dir / device;
        const auto dump = dir / (device + "-" + script + ".json");
        const CommandRun run =
            runGame("--headless --script " DV_SOURCE_DIR "/tests/playthrough/" + script +
                    " --data-dir " + data.string() + " --games-service " +
                    (dir / "service").string() + " --dump-state " + dump.string());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out.find("warning:"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
        std::ifstream in(dump);
        return {nlohmann::json::parse(in, nullptr, false), run.out};
    }

    static std::int64_t playTicks(const nlohmann::json& record) {
        return record["playTime"]["ticks"].get<std::int64_t>();
    }
};

TEST_F(TwoDevices, TheDeviceThatPlayedLongerGivesItsProgressToTheOther) {
    // A plays half the adventure; the service has never held a saved game.
    const Run a1 = play("first_chain_halfway.script", "A");
    EXPECT_EQ(a1.dump["cloudSave"]["currentCloudStat"], "SaveComplete");
    EXPECT_EQ(a1.log.find("Pick Data"), std::string::npos)
        << "a saved game never written gives no decision";
    const nlohmann::json aProgress = a1.dump["playerData"];
    ASSERT_EQ(aProgress["puzzleStage"], 4);

    // B starts fresh and takes A's progress at sign-in.
    const Run b1 = play("cloud_sign_in.script", "B");
    EXPECT_EQ(b1.dump["cloudSave"]["currentCloudStat"], "LoadComplete");
    EXPECT_EQ(b1.dump["playerData"]["puzzleStage"], 4);
    EXPECT_EQ(b1.dump["playerData"]["collectedStamps"], aProgress["collectedStamps"]);
    EXPECT_EQ(playTicks(b1.dump["playerData"]), playTicks(aProgress));
    EXPECT_EQ(b1.dump["cloudSave"]["cloudData"]["puzzleStage"], 4);

    // B plays on, longer than A: its saves carry A's progress and B's time up.
    const Run b2 = play("cloud_play_on.script", "B");
    EXPECT_EQ(b2.dump["cloudSave"]["currentCloudStat"], "SaveComplete");
    const std::int64_t bTicks = playTicks(b2.dump["playerData"]);
    EXPECT_GT(bTicks, playTicks(aProgress));
    EXPECT_EQ(b2.dump["playerData"]["collectedStamps"], aProgress["collectedStamps"]);

    // A's next start takes B's.
    const Run a2 = play("cloud_sign_in.script", "A");
    EXPECT_EQ(playTicks(a2.dump["playerData"]), bTicks);
    EXPECT_NE(a2.log.find("Pick Data... Cloud data is "), std::string::npos);

    // B again: its own copy and the cloud's have the same play time, so B keeps its own.
    const Run b3 = play("cloud_sign_in.script", "B");
    EXPECT_NE(b3.log.find("info: SameFiles"), std::string::npos) << b3.log;
    EXPECT_EQ(playTicks(b3.dump["playerData"]), bTicks);
}

// A saved language reaches the game at every start, so the first line a player reads is in it.
TEST_F(TwoDevices, ASavedTraditionalChineseComesBackAtTheNextStart) {
    PlayerData chinese;
    chinese.language = 1;
    std::filesystem::create_directories(dir / "A");
    const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(chinese);
    std::ofstream(dir / "A" / "sp.mrtumnil", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    const Run run = play("dialogue_skip.script", "A");
    EXPECT_EQ(run.dump["flags"]["language"], "CN");
    EXPECT_EQ(run.dump["playerData"]["language"], 1);
    // The Chinese lines are shorter: the script's taps have already brought the drake's second.
    EXPECT_TRUE(run.dump["dialogue"]["text"].get<std::string>().starts_with("點它一下，看看是誰"))
        << run.dump["dialogue"];
}

}  // namespace
}  // namespace dv::test
