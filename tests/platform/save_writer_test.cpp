/*
 * Checks that bytes handed to a SaveWriter reach the disk whole, and that the callback passed with
 * a write hears how it went. The tests use the real file operations in a temporary folder owned by
 * the fixture. Callbacks fill in locals of the test by reference, so each test flushes or destroys
 * its writer before it reads them.
 */
#include "platform/save_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/temp_folder.h"

namespace dv {
namespace {

class SaveWriterTest : public ::testing::Test {
protected:
    // A file that cannot be opened gives an empty vector, so a missing save shows up as a failed
    // comparison.
    [[nodiscard]] std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempFolder tempFolder{"writer"};
    // Declared after tempFolder because it is initialised from it, and members are built in the
    // order of declaration.
    std::filesystem::path folder = tempFolder.path();
};

// Saves faster than the disk: the newest bytes win, whole, and only finished writes report,
// on the thread that flushes.
TEST_F(SaveWriterTest, RapidWritesEndWithTheNewestWholeFileAndReportOnTheFlushingThread) {
    const std::filesystem::path path = folder / "save";
    SaveWriter writer;
    int reported = 0;
    int lastReported = -1;
    const std::thread::id main = std::this_thread::get_id();
    constexpr int writes = 200;
    for (int i = 0; i < writes; ++i) {
        // Each write has its own length and fill, so a stale or mixed file cannot pass for the
        // last one: write 199 is 1199 bytes of value 199.
        writer.write(FileOperations::system(), path,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(1000 + i),
                                               static_cast<std::uint8_t>(i % 251)),
                     [&, i](const WriteOutcome& outcome) {
                         // i is captured by value, since a callback may run during a later write
                         // or in flush, when the loop has moved on.
                         EXPECT_EQ(std::this_thread::get_id(), main);
                         EXPECT_TRUE(outcome.replaced && outcome.error.empty()) << outcome.error;
                         EXPECT_GT(i, lastReported) << "reports come in the order of the writes";
                         lastReported = i;
                         ++reported;
                     });
    }
    writer.flush();
    EXPECT_EQ(bytesOf(path), std::vector<std::uint8_t>(1000 + writes - 1, (writes - 1) % 251));
    EXPECT_EQ(lastReported, writes - 1) << "the newest write is always made";
    // How many writes get as far as the disk depends on timing, so the count only has bounds.
    EXPECT_GE(reported, 1);
    EXPECT_LE(reported, writes);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    EXPECT_EQ(files, std::vector<std::filesystem::path>{path}) << "no temporary file is left";
}

TEST_F(SaveWriterTest, AWriterGoingWritesWhatIsWaitingAndReportsIt) {
    const std::filesystem::path path = folder / "save";
    // A starting text that no success would give, to tell a callback that never ran from one
    // without an error.
    std::string error = "not reported";
    {
        // Nothing flushes here: leaving the block destroys the writer, and that alone has to
        // finish the write. The string lies outside because the callback still writes to it then.
        SaveWriter writer;
        writer.write(FileOperations::system(), path, {1, 2, 3},
                     [&](const WriteOutcome& outcome) { error = outcome.error; });
    }
    EXPECT_EQ(bytesOf(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(error, "");
}

TEST_F(SaveWriterTest, AFailedWriteIsReportedWithItsError) {
    SaveWriter writer;
    // Starts as a success, so the test also fails when the callback never runs.
    WriteOutcome got{true, ""};
    writer.write(FileOperations::system(), folder / "missing" / "save", {1},
                 [&](const WriteOutcome& outcome) { got = outcome; });
    writer.flush();
    EXPECT_FALSE(got.replaced);
    EXPECT_NE(got.error.find("missing"), std::string::npos) << got.error;
}

}  // namespace
}  // namespace dv
