/*
 * Runs saving and loading on a disk whose steps fail with chosen errors. The usual course is to
 * load, set a fault with fail, save, flush, then look at the file, the record in memory and the
 * log; heal ends the fault, and a further save or load must recover. A failed write must leave the
 * previous file readable, and a file that cannot be opened must stay as it is.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "progress/player_data_codec.h"
#include "progress/save_load_manager.h"
#include "save_fixture.h"
#include "support/faulty_file_operations.h"

namespace dv::test {
namespace {

using Type = PlayerData::DataType;
using Step = FaultyFileOperations::Step;

// Each of these is tried with each write step, and its system text must end the log line.
constexpr int diskErrors[] = {EIO, ENOSPC, EACCES, EROFS};

// The save on a disk that fails on cue. The writing is done on another thread: every check is
// made after the saves are flushed, and the disk outlives what is still being written.
class SaveDiskTest : public SaveTest {
protected:
    // Points the engine at the same folder, but through disk. Base class and members are complete
    // before this body runs, so both can be used here.
    SaveDiskTest() { engine.setDataFolder(DataFolder(folder, disk)); }
    // The body of a destructor runs before the members go, so pending writes finish while disk
    // still exists.
    ~SaveDiskTest() override { SaveLoadManager::Flush(); }

    // Flushes through saveBytes, then decodes. An unreadable file fails the test and gives an
    // empty optional, so callers assert the result before they dereference it.
    [[nodiscard]] std::optional<PlayerData> saved() const {
        std::string error;
        std::optional<PlayerData> data = PlayerDataCodec::decode(saveBytes(), error);
        EXPECT_TRUE(data) << error;
        return data;
    }
    // Copies the lines logged after a count taken earlier; from must not exceed the present number
    // of lines.
    [[nodiscard]] std::vector<LogCapture::Line> linesSince(std::size_t from) const {
        return {log().lines().begin() + static_cast<std::ptrdiff_t>(from), log().lines().end()};
    }

    FaultyFileOperations disk;
};

TEST_F(SaveDiskTest, AStepFailingKeepsAReadableSaveIsLoggedOnceAndTheNextSaveSucceeds) {
    SaveLoadManager::LoadPlayer(Type::All);
    int stage = 1;
    // Puts a good file in place first, because both the file expected after a failure and the
    // wording of the log line depend on there being an earlier save.
    SaveLoadManager::SavePlayer(Type::PuzzleStage, stage);
    SaveLoadManager::Flush();
    for (const Step failing : FaultyFileOperations::writeSteps) {
        for (const int error : diskErrors) {
            SCOPED_TRACE(std::string(FaultyFileOperations::name(failing)) + ", " +
                         std::strerror(error));
            const std::size_t logged = log().lines().size();
            disk.fail(failing, error);
            // Two saves are made while the fault lasts, yet only one line may be logged for them.
            SaveLoadManager::SavePlayer(Type::PuzzleStage, ++stage);
            SaveLoadManager::SavePlayer(Type::Stamps, 2);
            SaveLoadManager::Flush();

            // Only the folder's flush comes after the new file took the old one's place.
            const bool replaced = failing == Step::SyncFolder;
            ASSERT_TRUE(saved());
            // Each round ends with the current stage on disk. In the first, stage 1 is on disk and
            // 2 is being saved: a fault before the replacement leaves 1, and one in SyncFolder
            // leaves 2.
            EXPECT_EQ(saved()->puzzleStage, replaced ? stage : stage - 1);
            EXPECT_TRUE(otherFiles().empty()) << "no temporary file is left";
            EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, stage) << "play goes on";
            const std::vector<LogCapture::Line> lines = linesSince(logged);
            ASSERT_EQ(lines.size(), 1u) << "the second failure is not logged again";
            EXPECT_EQ(lines[0].level, replaced ? LogLevel::Warning : LogLevel::Error);
            EXPECT_TRUE(lines[0].text.starts_with(
                replaced ? "Progress saved, but a power cut now could undo it: "
                         : "Progress not saved, the previous save file stays: "))
                << lines[0].text;
            EXPECT_NE(lines[0].text.find(folder.string()), std::string::npos) << lines[0].text;
            EXPECT_TRUE(lines[0].text.ends_with(std::strerror(error))) << lines[0].text;

            disk.heal();
            // None asks for no change of its own but writes the whole held record, so the stage
            // and the stamp from the failed saves reach the disk now.
            SaveLoadManager::SavePlayer(Type::None);
            SaveLoadManager::Flush();
            EXPECT_EQ(log().lines().back().text, "Progress saved again to " + savePath().string());
            // Loads from the file again, so the next checks see what was written and not what
            // memory still held.
            SaveLoadManager::LoadPlayer(Type::All);
            EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, stage);
            EXPECT_TRUE(SaveLoadManager::statics.latestData->collectedStamps[2]);
        }
    }
}

TEST_F(SaveDiskTest, AFailedFirstSaveDoesNotSpeakOfAPreviousFile) {
    SaveLoadManager::LoadPlayer(Type::All);
    disk.fail(Step::Write, ENOSPC);
    SaveLoadManager::SavePlayer(Type::PuzzleStage, 3);
    SaveLoadManager::Flush();
    // The temporary file carries the process id in its name, so the expected text has to be put
    // together at run time.
    EXPECT_EQ(log().lines().back().text,
              "Progress not saved, and there is no earlier save file: cannot write " +
                  savePath().string() + ".tmp-" + std::to_string(::getpid()) +
                  ": No space left on device");
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_TRUE(otherFiles().empty());
}

// A save the system will not open is not damaged: it is neither moved nor overwritten.
TEST_F(SaveDiskTest, ASaveThatCannotBeOpenedIsKeptAsItIsAndNotOverwritten) {
    PlayerData progress;
    progress.puzzleStage = 7;
    const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(progress);
    for (const int error : {EACCES, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        // The round before ended with stage 8 in the file, so the original bytes are put back.
        writeSave(bytes);
        const std::size_t logged = log().lines().size();
        disk.fail(Step::Read, error);
        SaveLoadManager::LoadPlayer(Type::All);
        // Two loads and a save meet the same fault, and together they may log only one line.
        SaveLoadManager::LoadPlayer(Type::PuzzleStage);
        ASSERT_TRUE(SaveLoadManager::statics.latestData);
        EXPECT_EQ(*SaveLoadManager::statics.latestData, PlayerData())
            << "play goes on with new progress";
        SaveLoadManager::SavePlayer(Type::PuzzleStage, 2);
        SaveLoadManager::Flush();
        // saveBytes reads with a plain file stream and not through disk, so the fault does not get
        // in the way of this check.
        EXPECT_EQ(saveBytes(), bytes);
        EXPECT_TRUE(otherFiles().empty()) << "nothing is moved aside";
        const std::vector<LogCapture::Line> lines = linesSince(logged);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text, "The save file " + savePath().string() + " cannot be opened (" +
                                     std::strerror(error) +
                                     "); it is not damaged, so it stays as it is and is not "
                                     "overwritten: play goes on with new progress that is not "
                                     "saved");

        // Once it can be read again, it is the player's progress again, and saved to.
        disk.heal();
        // A load that succeeds also lifts the ban on overwriting, which the save of stage 8 shows.
        SaveLoadManager::LoadPlayer(Type::All);
        EXPECT_EQ(SaveLoadManager::statics.latestData->puzzleStage, 7);
        SaveLoadManager::SavePlayer(Type::PuzzleStage, 8);
        SaveLoadManager::Flush();
        ASSERT_TRUE(saved());
        EXPECT_EQ(saved()->puzzleStage, 8);
    }
}

}  // namespace
}  // namespace dv::test
