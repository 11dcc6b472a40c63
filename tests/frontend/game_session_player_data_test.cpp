/*
 * Runs one headless session on a temporary data folder, saves progress through the static
 * SaveLoadManager, and checks that the session's dump shows the saved values and that a flush puts
 * a file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/game_session.h"
#include "progress/save_load_manager.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

TEST(GameSessionDump, CarriesTheHeldProgressRecordByFieldName) {
    const TempFolder folder("dump");
    const auto dir = folder.path() / "data";
    Options options;
    options.headless = true;
    options.dataDir = dir.string();
    GameSession session(options, true);
    ASSERT_TRUE(session.error().empty()) << session.error();
    session.runFrame();
    // The first save only holds a fresh record when nothing has been loaded yet.
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 3);
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 3);
    SaveLoadManager::SavePlayer(PlayerData::DataType::Tutorial, 1);
    const nlohmann::json record = session.dumpState()["playerData"];
    EXPECT_EQ(record["puzzleStage"], 3);
    // Saving tutorial 1 sets entry 1, the second of the five flags, and leaves entry 0 false.
    EXPECT_EQ(record["tutorial"], (nlohmann::json{false, true, false, false, false}));
    EXPECT_EQ(record["playTime"]["text"], "00:00:00");
    // The file is looked for after a flush, so the test does not depend on when a save reaches the
    // disk.
    SaveLoadManager::Flush();
    EXPECT_TRUE(std::filesystem::exists(dir / "sp.mrtumnil"));
}

}  // namespace
}  // namespace dv::test
