/*
 * Exercises writeFileAtomically and the removal of leftover temporary files against a real folder.
 * A write goes to a temporary path first and then replaces the target, so the tests look at the
 * outcome, at the target's bytes and at the full list of file names left behind. One test passes
 * in a FaultyFileOperations to make writes come up short; the others use the real file system.
 */
#include "platform/atomic_write.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "support/faulty_file_operations.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class AtomicWriteTest : public ::testing::Test {
protected:
    // A failed read is reported as a test failure and yields empty bytes, so the caller's
    // comparison can still run.
    [[nodiscard]] static Bytes read(const fs::path& path) {
        std::string error;
        auto bytes = readFile(path, error);
        EXPECT_TRUE(bytes) << error;
        return bytes.value_or(Bytes{});
    }
    [[nodiscard]] std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    void touch(const std::string& name) const { std::ofstream(dir / name) << "x"; }

    TempFolder tempFolder{"atomic"};
    // Initialised from tempFolder, so it has to be declared after it.
    fs::path dir = tempFolder.path();
};

TEST_F(AtomicWriteTest, ReplacesTheFileAndLeavesNothingElse) {
    const fs::path save = dir / "sp.mrtumnil";
    // The contents shrink from three bytes to one to none, so any tail left from the previous
    // write would show.
    for (const Bytes& bytes : {Bytes{1, 2, 3}, Bytes{9}, Bytes{}}) {
        const WriteOutcome outcome = writeFileAtomically(save, bytes);
        EXPECT_TRUE(outcome.replaced);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(read(save), bytes);
    }
    EXPECT_EQ(files(), std::vector<std::string>{"sp.mrtumnil"});
}

TEST_F(AtomicWriteTest, WritesTheWholeFileHoweverLittleEachWriteTakes) {
    FaultyFileOperations disk;
    // With so little taken per call, the writer has to loop until all 1000 bytes are out.
    disk.limitWrites(1);
    Bytes bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(writeFileAtomically(disk, dir / "sp.mrtumnil", bytes).error, "");
    EXPECT_EQ(read(dir / "sp.mrtumnil"), bytes);
}

TEST_F(AtomicWriteTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path save = dir / "sp.mrtumnil";
    ASSERT_EQ(writeFileAtomically(save, Bytes{1, 2, 3}).error, "");
    // Something in the way of the temporary file.
    const fs::path temp = temporaryPathFor(save);
    // A folder at the temporary path makes creating the file fail before the target is touched.
    fs::create_directories(temp);
    WriteOutcome outcome = writeFileAtomically(save, Bytes{4, 5});
    EXPECT_FALSE(outcome.replaced);
    EXPECT_EQ(outcome.error, "cannot create " + temp.string() + ": Is a directory");
    EXPECT_EQ(read(save), (Bytes{1, 2, 3}));

    // The file itself cannot be replaced: the temporary file goes again.
    fs::remove(temp);
    const fs::path folderInTheWay = dir / "taken";
    // Here the temporary file can be written and the failure comes at the replacing step, since a
    // file cannot replace a folder.
    fs::create_directories(folderInTheWay / "child");
    outcome = writeFileAtomically(folderInTheWay, Bytes{1});
    EXPECT_EQ(outcome.error, "cannot replace " + folderInTheWay.string() + ": Is a directory");
    EXPECT_EQ(files(), (std::vector<std::string>{"sp.mrtumnil", "taken"}));
}

// The error names the absent folder itself, not just the target, and the listing shows that it was
// not created on the way.
TEST_F(AtomicWriteTest, AMissingFolderIsNamedAndNotMade) {
    const WriteOutcome outcome = writeFileAtomically(dir / "no" / "dump.json", Bytes{1});
    EXPECT_FALSE(outcome.replaced);
    EXPECT_EQ(outcome.error, "cannot write " + (dir / "no" / "dump.json").string() +
                                 ": there is no folder " + (dir / "no").string());
    EXPECT_TRUE(files().empty());
}

TEST_F(AtomicWriteTest, OnlyTemporaryFilesOfEndedProcessesAreRemoved) {
    // A process id no system hands out, and one that runs: the first process.
    const std::string ended = "2147483646";
    const std::string ours = std::to_string(getpid());
    // Only a listed name followed by ".tmp-" and a whole process id qualifies. An empty id, "12x",
    // an unlisted name and a name with an extra leading letter all stay, and so does id 1, because
    // that process is running.
    for (const std::string& name : std::vector<std::string>{
             "sp.mrtumnil", "sp.mrtumnil.tmp-" + ended, "sp.mrtumnil.tmp-" + ours,
             "preferences.json.tmp-" + ended, "sp.mrtumnil.tmp-1", "sp.mrtumnil.tmp-",
             "sp.mrtumnil.tmp-12x", "sp.mrtumnil.unreadable-20260101T120000Z", "other.tmp-" + ended,
             "xsp.mrtumnil.tmp-" + ended})
        touch(name);
    fs::create_directories(dir / "sub");
    // A matching name in a subfolder stays, because the removal does not descend.
    std::ofstream(dir / "sub" / ("sp.mrtumnil.tmp-" + ended)) << "x";

    Engine engine;
    // Set up before the removal, whose message reaches the engine's log although no engine is
    // passed to it.
    LogCapture capture(engine.log());
    // The three are the two files with the ended id and the one with this process's own id, which
    // is removed even though the process is running.
    EXPECT_EQ(removeStaleTemporaries(dir, {"sp.mrtumnil", "preferences.json"}), 3u);
    EXPECT_EQ(files(),
              (std::vector<std::string>{"other.tmp-" + ended, "sp.mrtumnil", "sp.mrtumnil.tmp-",
                                        "sp.mrtumnil.tmp-1", "sp.mrtumnil.tmp-12x",
                                        "sp.mrtumnil.unreadable-20260101T120000Z", "sub",
                                        "xsp.mrtumnil.tmp-" + ended}));
    EXPECT_TRUE(fs::exists(dir / "sub" / ("sp.mrtumnil.tmp-" + ended)));
    EXPECT_EQ(capture.texts(),
              std::vector<std::string>{"Removed 3 temporary files of interrupted saves from " +
                                       dir.string()});
}

}  // namespace
}  // namespace dv::test
