#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/dialogue_manager.h"
#include "flow/scene_manager.h"
#include "progress/player_data.h"
#include "progress/player_data_codec.h"
#include "puzzles/puzzle.h"
#include "puzzles/puzzle_manager.h"
#include "support/random_play.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

// Whether the player can still get on: the chain is busy (a completion or a dialogue under
// way), the game is over, or the current puzzle is active with a way to solve it in view: its
// tap target hit-tested, or the item its pick-up needs shown.
::testing::AssertionResult aPuzzleCanBeReached() {
    if (!SceneManager::IsGameScene() || DialogueManager::InDialogue())
        return ::testing::AssertionSuccess();
    const PuzzleManager* chain = PuzzleManager::statics.instance.get();
    if (!chain || chain->puzzleIsSolved || chain->IsLastPuzzle())
        return ::testing::AssertionSuccess();
    const Puzzle* puzzle = chain->currentPuzzle.get();
    if (!puzzle)
        return ::testing::AssertionFailure() << "no current puzzle at " << chain->currentInt;
    if (!puzzle->isActive)
        return ::testing::AssertionFailure() << puzzle->node().name << " is not active";
    const Graphic* target = puzzle->imageInteractable.get();
    const SceneNode* item = puzzle->puzzleEnableObject.get();
    const bool tappable = target && target->hitTest && target->node().activeInHierarchy();
    const bool solvedByItem =
        !target && ((item && item->activeInHierarchy()) || puzzle->node().activeInHierarchy());
    if (tappable || solvedByItem)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << puzzle->node().name << " cannot be tapped or reached";
}

// A save at `stage` whose tutorials have been seen.
void saveStage(const std::filesystem::path& data, int stage) {
    PlayerData record;
    record.puzzleStage = stage;
    for (std::size_t i = 0; i < record.tutorial.size(); ++i)
        record.tutorial.set(i);
    const auto bytes = PlayerDataCodec::encode(record);
    std::filesystem::create_directories(data);
    std::ofstream out(data / "sp.mrtumnil", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A restless player in the game world, continued at several stages of the chain, never leaves
// it in a state where the next puzzle cannot be reached, thousands of gestures later.
TEST(RandomPlay, NeverEndsWhereNoPuzzleCanBeReached) {
    const std::string intoTheGame = "wait 6\ndown 960 620\nframes 2\nup 960 620\nwait 5\n";
    struct Run {
        std::uint32_t seed;
        int stage;
        int gestures;
    };
    for (const Run& run :
         {Run{11, 0, 3000}, Run{12, 2, 1500}, Run{13, 4, 1500}, Run{14, 7, 1500}}) {
        SCOPED_TRACE("seed " + std::to_string(run.seed) + ", stage " + std::to_string(run.stage));
        const TempFolder folder("random-reach");
        const std::filesystem::path& data = folder.path();
        saveStage(data, run.stage);
        RandomPlay play(intoTheGame + RandomGestures(run.seed).script(run.gestures), data);
        ASSERT_TRUE(play.play()) << play.stop();
        EXPECT_TRUE(play.problems().empty()) << play.problems().front().text;
        EXPECT_TRUE(aPuzzleCanBeReached());
    }
}

}  // namespace
}  // namespace dv::test
