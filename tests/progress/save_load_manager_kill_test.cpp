#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/atomic_write.h"
#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"
#include "save_fixture.h"

namespace dv::test {
namespace {

using Type = PlayerData::DataType;

// A process killed at any moment of a save leaves the old file or the new one, never a mix.
TEST_F(SaveTest, ASaveLoopKilledAtAnyMomentAlwaysLeavesAReadableFile) {
    SaveLoadManager::LoadPlayer(Type::All);
    SaveLoadManager::SavePlayer(Type::None);
    SaveLoadManager::Flush();
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A fork holds no thread but its own: the child saves through an engine whose
            // writer starts a thread of its own.
            Engine childEngine;
            childEngine.setDataFolder(DataFolder(folder));
            for (int stage = 1;; ++stage) {
                SaveLoadManager::SavePlayer(Type::Stamps, stage % 20);
                SaveLoadManager::SavePlayer(Type::PuzzleStage, stage);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::string error;
        const std::optional<PlayerData> data = PlayerDataCodec::decode(saveBytes(), error);
        ASSERT_TRUE(data) << "after kill " << kill << ": " << error;
        EXPECT_GE(data->puzzleStage, 0);
    }
    // What the killed saves left beside the file goes at the next start, and nothing else.
    removeStaleTemporaries(folder, {"sp.mrtumnil"});
    EXPECT_TRUE(otherFiles().empty());
    std::string error;
    EXPECT_TRUE(PlayerDataCodec::decode(saveBytes(), error)) << error;
}

}  // namespace
}  // namespace dv::test
