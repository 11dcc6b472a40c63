/*
 * Runs ContentFormatter over throwaway copies of content folders and checks both the text it
 * produces and that the content still means the same. A ContentCopy is made first, formatInPlace
 * writes the results over it, and the copy is then compared with the untouched source. Scenes are
 * compared through describeScene, which builds them and prints their nodes, and the bundled
 * content also by playing a script headless.
 */
#include "content/content_formatter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content/scene_loader.h"
#include "platform/data_folder.h"
#include "platform/graphic.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

const fs::path bundled = DV_SOURCE_DIR "/content";
const fs::path formatData = DV_SOURCE_DIR "/tests/content/format_data";

// A copy of `from` in a folder of the test's own, removed with it.
class ContentCopy {
public:
    // The formatted texts are written over their files, so the tests work on a copy and leave the
    // source folder as the reference to compare with.
    ContentCopy(const fs::path& from, const std::string& name) : folder_("format-" + name) {
        fs::copy(from, root_ / "content", fs::copy_options::recursive);
    }
    [[nodiscard]] fs::path content() const { return root_ / "content"; }
    [[nodiscard]] const fs::path& root() const { return root_; }

private:
    // Must stay declared before root_, whose initializer asks it for the path; members are
    // initialized in order of declaration.
    TempFolder folder_;
    fs::path root_ = folder_.path();
};

// Formats the content folder in place; the texts of the files, by their names in it.
std::map<std::string, std::string> formatInPlace(const fs::path& content) {
    const ContentFormatter::Result result = ContentFormatter::formatAll(content);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    std::map<std::string, std::string> texts;
    for (const auto& [path, text] : result.files) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything reads the folder again. Binary mode keeps line ends as the formatter gave them.
        std::ofstream(path, std::ios::binary) << text;
        texts[fs::relative(path, content).generic_string()] = text;
    }
    return texts;
}

std::string read(const fs::path& path) {
    // On failure the error text is returned in place of the contents, so it shows up in the
    // comparison that uses it.
    std::string error;
    return readTextFile(path, error).value_or(error);
}

// What a built scene is made of, node by node: placement, activity, components and what the
// images and labels show.
std::string describeScene(const fs::path& content, const std::string& scene) {
    Engine engine;
    Scene staging;
    SceneLoader loader(content);
    // build reports success with an empty string; anything else is its error and is shown by the
    // failed check.
    EXPECT_EQ(loader.build(scene, engine, staging), "") << content << " " << scene;
    std::string out;
    auto vec = [](Vec2 v) { return std::to_string(v.x) + "," + std::to_string(v.y) + " "; };
    // A std::function rather than auto, because the lambda calls itself by name for the children.
    // Parents come before their children and siblings keep their order, so a reordered scene gives
    // a different text.
    std::function<void(const SceneNode&)> visit = [&](const SceneNode& n) {
        // std::to_string prints six decimals, so "0.500000" stands for 0.5 and differences too
        // small for six decimals don't show.
        out += n.path() + " " + (n.activeSelf() ? "on " : "off ") + vec(n.localPosition) +
               vec(n.size) + vec(n.pivot) + vec(n.localScale) + std::to_string(n.localRotation);
        for (const auto& c : n.components())
            out += " " + c->type().name;
        if (const auto* image = n.get<Image>())
            out += " sprite=" + (image->sprite ? image->sprite->name : "-") +
                   " alpha=" + std::to_string(image->color.a) + (image->hitTest ? " hit" : "");
        if (const auto* label = n.get<TextLabel>())
            out += " text=" + label->text + " size=" + std::to_string(label->fontSize);
        out += "\n";
        for (const auto& child : n.children())
            visit(*child);
    };
    for (const auto& root : staging.roots)
        visit(*root);
    return out;
}

TEST(ContentFormatter, FormatsAFileInTheContentsStyle) {
    const ContentCopy copy(formatData, "style");
    const auto texts = formatInPlace(copy.content());
    EXPECT_EQ(texts.at("scenes/Main.json"), R"({
  "nodes": [
    {
      "name": "Root",
      "children": [
        {"include": "scenes/parts/piece.json"},
        {
          "name": "A",
          "children": [{"include": "scenes/parts/twice.json"}]
        },
        {
          "name": "B",
          "children": [{"include": "scenes/parts/twice.json"}]
        }
      ]
    }
  ]
}
)");
    EXPECT_EQ(texts.at("scenes/parts/piece.json"), R"({
  "name": "Piece",
  "pivot": [0, 1],
  "image": {"fillAmount": 0.5},
  "animator": "controllers/door.json",
  "components": [
    {"type": "ActivateAnim", "fields": {"stateName": ["Open"]}},
    {"type": "ActiveGO", "fields": {"activateGO": ["@./Knob", "@.", "@Root", "@Root/A/Twice"]}}
  ],
  "on": {
    "tap": [
      {"target": "@.#ActivateAnim", "call": "Interact"},
      {"target": "@./Knob/Cap#ActivateAnim", "call": "Interact"}
    ]
  },
  "children": [
    {
      "name": "Knob",
      "position": [10, 20],
      "children": [
        {
          "name": "Cap",
          "animator": "controllers/door.json",
          "components": [
            {"type": "ActivateAnim", "fields": {"anim": "@../..#AnimationController"}}
          ]
        }
      ]
    }
  ]
}
)") << "references inside the file become relative, defaults go, plain lists fit on a line";
    // twice.json is included under both A and B. Its reference to A's copy means the same node
    // from either place, while a relative one would make the copy under B point at itself.
    EXPECT_NE(texts.at("scenes/parts/twice.json").find("\"@Root/A/Twice#AnimationController\""),
              std::string::npos)
        << "a file mounted at two places keeps its references as they are";
    EXPECT_EQ(describeScene(copy.content(), "Main"), describeScene(formatData, "Main"));
}

TEST(ContentFormatter, FormattingTheBundledContentLosesNothing) {
    const ContentCopy copy(bundled, "bundled");
    const auto once = formatInPlace(copy.content());
    // The second pass reads what the first wrote, and the maps compare file names as well as
    // texts.
    EXPECT_EQ(formatInPlace(copy.content()), once) << "formatting twice changes nothing";
    for (const char* scene : {"Boot", "Compile"}) {
        EXPECT_EQ(describeScene(copy.content(), scene), describeScene(bundled, scene)) << scene;
    }
    // The same game: a whole playthrough gives the same log and the same state.
    auto play = [&](const fs::path& content, const std::string& name) {
        // Each run gets a data folder and a state file of its own, so the second can't pick up
        // what the first left behind.
        const fs::path data = copy.root() / name;
        const CommandRun run =
            runGame("--headless --content " + content.string() +
                    " --script " DV_SOURCE_DIR "/tests/playthrough/first_chain.script --data-dir " +
                    data.string() + " --dump-state " + (copy.root() / (name + ".json")).string());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        // Log and dumped state are joined into one string, so a difference in either fails the
        // comparison.
        return run.out + read(copy.root() / (name + ".json"));
    };
    EXPECT_EQ(play(copy.content(), "formatted"), play(bundled, "bundled"));
}

}  // namespace
}  // namespace dv::test
