#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace dv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest()
        : dir(fs::temp_directory_path() / ("dirivodiv-data-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
    }
    ~DataFolderTest() override { fs::remove_all(dir); }
    [[nodiscard]] Bytes read(const fs::path& path) const {
        std::string error;
        auto bytes = readFile(path, error);
        EXPECT_TRUE(bytes) << error;
        return bytes.value_or(Bytes{});
    }
    [[nodiscard]] std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

TEST_F(DataFolderTest, AtomicWritesReplaceTheFileAndLeaveNothingElse) {
    const fs::path save = dir / "deep" / "sp.mrtumnil";
    EXPECT_EQ(writeFileAtomically(save, {1, 2, 3}), "") << "missing folders are made";
    EXPECT_EQ(read(save), (Bytes{1, 2, 3}));
    EXPECT_EQ(writeFileAtomically(save, {9}), "");
    EXPECT_EQ(read(save), (Bytes{9}));
    EXPECT_EQ(writeFileAtomically(save, {}), "");
    EXPECT_EQ(read(save), Bytes{});
    EXPECT_EQ(filesIn(dir / "deep"), std::vector<std::string>{"sp.mrtumnil"});
}

TEST_F(DataFolderTest, AFailedWriteLeavesTheOldFile) {
    const fs::path save = dir / "sp.mrtumnil";
    ASSERT_EQ(writeFileAtomically(save, {1, 2, 3}), "");
    // Something in the way of the temporary file.
    const fs::path temp = save.string() + ".tmp-" + std::to_string(getpid());
    fs::create_directories(temp);
    const std::string error = writeFileAtomically(save, {4, 5});
    EXPECT_EQ(error, "cannot create " + temp.string() + ": Is a directory");
    EXPECT_EQ(read(save), (Bytes{1, 2, 3}));

    // The file itself cannot be replaced: the temporary file goes again.
    fs::remove(temp);
    const fs::path folderInTheWay = dir / "taken";
    fs::create_directories(folderInTheWay / "child");
    EXPECT_EQ(writeFileAtomically(folderInTheWay, {1}),
              "cannot replace " + folderInTheWay.string() + ": Is a directory");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"sp.mrtumnil", "taken"}));
}

TEST_F(DataFolderTest, ReadingAMissingFileSaysWhich) {
    std::string error;
    EXPECT_FALSE(readFile(dir / "none", error));
    EXPECT_EQ(error, "cannot open " + (dir / "none").string() + ": No such file or directory");
}

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(DataFolderTest, TheDefaultFolderFollowsXdgDataHome) {
    const EnvironmentVariable home("HOME", "/home/player");
    {
        const EnvironmentVariable xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/data/dirivodiv"));
    }
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const EnvironmentVariable xdg("XDG_DATA_HOME", unset);
        EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/home/player/.local/share/dirivodiv"));
    }
    EXPECT_EQ(DataFolder("/d").pathOf("sp.mrtumnil"), fs::path("/d/sp.mrtumnil"));
}

}  // namespace
}  // namespace dv::test
