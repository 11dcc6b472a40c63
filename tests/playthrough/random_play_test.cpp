#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data_folder.h"
#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"
#include "support/random_play.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

constexpr int gestures = 3000;

// Thousands of gestures anywhere on the screen, through menus, prompts, quits and restarts:
// nothing crashes, nothing is logged as wrong, and the save on disk is the progress held.
TEST(RandomPlay, ThousandsOfGesturesLeaveNoWarningNoErrorAndASaveThatReadsBack) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TempFolder folder("random-play");
        const std::filesystem::path& data = folder.path();
        RandomPlay play(RandomGestures(seed).script(gestures), data);
        ASSERT_TRUE(play.play()) << play.stop();
        for (const RandomPlay::Line& line : play.problems())
            ADD_FAILURE() << "run " << line.run << ", frame " << line.frame << ": "
                          << logLevelName(line.level) << ": " << line.text;

        ASSERT_TRUE(SaveLoadManager::statics.latestData);
        SaveLoadManager::Flush();
        std::string error;
        const auto bytes = readFile(data / "sp.mrtumnil", error);
        ASSERT_TRUE(bytes) << error;
        const std::optional<PlayerData> saved = PlayerDataCodec::decode(*bytes, error);
        ASSERT_TRUE(saved) << error;
        EXPECT_EQ(*saved, *SaveLoadManager::statics.latestData);
    }
}

}  // namespace
}  // namespace dv::test
