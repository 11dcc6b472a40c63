/*
 * Checks the content checker in two ways: called directly on a small folder, and through the
 * game's command line. CheckedContent builds a folder that passes, and a test then overwrites or
 * adds single files to bring in a known fault. The result is a list of messages, empty when
 * nothing is wrong, which the game prints and turns into its exit code.
 */
#include "frontend/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

const fs::path loaderData = DV_SOURCE_DIR "/tests/content/data";

// A small content folder with one of everything, in a folder of the test's own.
class CheckedContent {
public:
    CheckedContent() {
        // The folders must exist before the copies and writes below. Creating scenes/parts creates
        // scenes as well.
        for (const char* folder : {"scenes/parts", "controllers", "sprites", "sounds", "fonts"})
            fs::create_directories(root_ / folder);
        fs::copy(loaderData / "sprites/dot.png", root_ / "sprites/dot.png");
        fs::copy(loaderData / "sounds/half_second.wav", root_ / "sounds/half_second.wav");
        fs::copy(loaderData / "controllers/door.json", root_ / "controllers/door.json");
        // Plain text passes for a font here, since the checker does not object to what the file
        // holds. A font file that is absent is a fault, as one of the cases below shows.
        write("fonts/body.ttf", "a face");
        write("fonts.json", R"({"Body": {"file": "fonts/body.ttf"}})");
        write("scenes/parts/door.json",
              R"({"name": "Door", "image": {"sprite": "sprites/dot.png"},
                  "animator": "controllers/door.json"})");
        write("scenes/Main.json", R"({"nodes": [{"name": "Root", "children": [
                                      {"include": "scenes/parts/door.json"}]}]})");
    }
    // Replaces a file that exists and creates one that does not. Binary mode keeps the bytes the
    // same on every platform.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    [[nodiscard]] const fs::path& root() const { return root_; }

private:
    // Must stay above root_, which is initialised from it: members are built in the order they are
    // declared.
    TempFolder folder_{"check"};
    fs::path root_ = folder_.path();
};

// Each case writes one file into a fresh folder and expects exactly one message. A fault in an
// included part is reported under the scene that includes it, with the node's full path: the
// broken door.json appears as Main.json, node Root/Door.
TEST(ContentCheck, FindsEachKindOfFault) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        std::string fault;
    };
    const Case cases[] = {
        {"a scene with an unknown component", "scenes/Other.json",
         R"({"nodes": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "Other.json: node X: unknown component \"Nope\""},
        {"an included part with a bad reference", "scenes/parts/door.json",
         R"({"name": "Door", "components": [{"type": "ActiveGO",
             "fields": {"activateGO": ["@./Knob"]}}]})",
         "Main.json: node Root/Door ActiveGO field activateGO[0]: no node at @./Knob"},
        {"a scene that is not JSON", "scenes/Other.json", "{\"nodes\": [",
         "Other.json: [json.exception.parse_error.101]"},
        {"a controller with an unknown key", "controllers/bad.json", R"({"layers": []})",
         "controllers/bad.json: controller: unknown key \"layers\""},
        {"a picture that is no PNG", "sprites/bad.png", "text", "sprites/bad.png is not a PNG"},
        {"a sound that is no sound", "sounds/bad.wav", "text", "sounds/bad.wav is not a WAV"},
        {"a font file that is missing", "fonts.json", R"({"Body": {"file": "fonts/none.ttf"}})",
         "font \"Body\": the file"},
        {"a font table that is not JSON", "fonts.json", "{", "fonts.json is missing or not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckedContent content;
        // The folder has to pass before the change, so that the one message found afterwards comes
        // from the file just written.
        ASSERT_EQ(ContentCheck::run(content.root()), std::vector<std::string>{});
        content.write(c.file, c.text);
        const std::vector<std::string> faults = ContentCheck::run(content.root());
        ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
        // Only part of the message is compared, because the rest can hold details such as the
        // parser's own wording.
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

TEST(ContentCheck, TheGameChecksAFolderAndSaysWhatItFound) {
    // Without a folder argument the game checks its own bundled content, so a fault there fails
    // this test too.
    const CommandRun bundled = runGame("--check-content");
    EXPECT_EQ(bundled.exitCode, 0) << bundled.out;
    EXPECT_EQ(bundled.out, "content ok\n");

    const CheckedContent content;
    // Two faults of different kinds show that the check carries on after the first and reports
    // both in one run.
    content.write("sprites/bad.png", "text");
    content.write("sounds/bad.wav", "text");
    const CommandRun broken = runGame("--check-content " + content.root().string());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find("sprites/bad.png is not a PNG"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("sounds/bad.wav is not a WAV"), std::string::npos) << broken.out;
    EXPECT_EQ(broken.out.find("content ok"), std::string::npos);
}

}  // namespace
}  // namespace dv::test
