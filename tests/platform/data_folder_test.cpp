/*
 * Checks the message for a file that cannot be opened and how the default data folder follows the
 * environment. Environment variables belong to the whole process, so a guard object sets them and
 * puts the old state back when its scope ends.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class DataFolderTest : public ::testing::Test {
protected:
    [[nodiscard]] Bytes read(const fs::path& path) const {
        std::string error;
        auto bytes = readFile(path, error);
        EXPECT_TRUE(bytes) << error;
        return bytes.value_or(Bytes{});
    }
    TempFolder tempFolder{"data"};
    // The data folder does not exist until a test makes it.
    fs::path dir = tempFolder.path() / "data";
};

TEST_F(DataFolderTest, ReadingAMissingFileSaysWhich) {
    std::string error;
    EXPECT_FALSE(readFile(dir / "none", error));
    // Even the parent folder is missing here; the system's own reason ends the message.
    EXPECT_EQ(error, "cannot open " + (dir / "none").string() + ": No such file or directory");
}

// Sets a variable for as long as the object lives, or removes it when the value is null.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // Copied into a string, because a later setenv may invalidate the pointer that getenv
        // returned.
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
    // Not copied, so the name must outlive the guard, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(DataFolderTest, TheDefaultFolderFollowsXdgDataHome) {
    const EnvironmentVariable home("HOME", "/home/player");
    {
        const EnvironmentVariable xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/data/dirivodiv"));
    }
    // An empty variable counts as an unset one: both fall back to the folder under HOME.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const EnvironmentVariable xdg("XDG_DATA_HOME", unset);
        EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/home/player/.local/share/dirivodiv"));
    }
    EXPECT_EQ(DataFolder("/d").pathOf("sp.mrtumnil"), fs::path("/d/sp.mrtumnil"));
}

}  // namespace
}  // namespace dv::test
