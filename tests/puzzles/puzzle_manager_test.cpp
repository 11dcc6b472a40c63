/*
 * Plays chains of small puzzles through PuzzleManager, from the solve request over the completion
 * pause, events, stamp and dialogue to the next puzzle or the end of the game. SetUp enters the
 * game scene, build() creates the companion and the puzzles, and startFresh() or ContinuePuzzle
 * begins play. A solve starts with OnInteract on a puzzle, and the frames that follow carry the
 * chain onward while puzzleIsSolved is true. The results are read from the nodes' active flags,
 * the saved progress and the log, and much of the checking depends on how many seconds have been
 * run.
 */
#include "puzzles/puzzle_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "progress/save_load_manager.h"
#include "puzzles/active_anim.h"
#include "puzzles/active_disable.h"
#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

// Hello plays for 0.5 s and returns to Idle by itself. The hi5 trigger exists but leads to no
// state, so setting it leaves the companion idle and able to accept a solve.
constexpr const char* kCompanion = R"({
  "default": "Idle",
  "parameters": [{"name": "hello", "type": "trigger"}, {"name": "hi5", "type": "trigger"}],
  "states": [{"name": "Idle", "length": 0.5, "loop": true}, {"name": "Hello", "length": 0.5}],
  "transitions": [{"from": "any", "to": "Hello", "conditions": [{"param": "hello"}]},
                  {"from": "Hello", "to": "Idle", "exitTime": 1}]
})";
// There are no parameters or transitions, so Done is reached by its state name, and its length of
// 0.5 s is the time the chain has to wait for a result event.
constexpr const char* kEvent = R"({
  "default": "Rest", "states": [{"name": "Rest", "length": 1}, {"name": "Done", "length": 0.5}]
})";

/// A chain of puzzles with a companion. Each puzzle has an enable object and, when asked for,
/// a result event that plays for half a second, a further event and a stamp.
class PuzzleManagerTest : public GameSceneTest {
protected:
    // The defaults describe the plainest puzzle: no events, no stamp, no dialogue, and a reset at
    // the end. The tests use designated initializers, which must follow the order of these fields.
    struct Step {
        bool resultEvent = false;
        bool furtherEvent = false;
        Puzzle::StampReward stamp = Puzzle::StampReward::None;
        bool keepLook = false;
        bool withDialogue = false;
    };

    // The chain is not built here, because some tests have to store a stage before the chain reads
    // it.
    void SetUp() override {
        addHintPool();
        enterGameScene();
    }

    // The chain pairs puzzles and optionalPuzzles by index, so both lists are filled in the same
    // loop. With optionalNodes false the second list stays empty, although the optional nodes are
    // still created.
    void build(const std::vector<Step>& steps, bool optionalNodes = true) {
        world = engine.createNode("World");
        // Everything is wired under an inactive root and switched on together at the end, so the
        // chain does not load with half of its references missing.
        world->setActive(false);
        SceneNode* her = engine.createNode("Tamsa", world);
        companionAnim = animate(*her, kCompanion);
        tamsa = her->add<Tamsa>();
        tamsa->tamseyTR = her;
        tamsa->tamseyAnim = companionAnim;
        SceneNode* tap = engine.createNode("Tap", her);
        tap->setActive(false);
        tamsa->interactRegion = tap->add<Image>();
        tamsa->notifPos = engine.createNode("Notif", her);
        chain = world->add<PuzzleManager>();
        chain->tamsaPiece = tamsa;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            const std::string name = "P" + std::to_string(i);
            SceneNode* n = engine.createNode(name, world);
            auto* p = n->add<Puzzle>();
            SceneNode* enable = engine.createNode("Enable", n);
            // The enable object starts hidden, so finding it active later shows that the chain
            // activated the puzzle.
            enable->setActive(false);
            p->puzzleEnableObject = enable;
            p->zoomPos = n;
            p->stampReward = s.stamp;
            p->doNotResetAtEnd = s.keepLook;
            p->tamsaStandPos = engine.createNode("Stand", n);
            if (s.resultEvent) {
                SceneNode* e = engine.createNode("Event", n);
                e->setActive(false);
                auto* event = e->add<ActiveAnim>();
                event->anim = animate(*e, kEvent);
                event->trigger = "Done";
                p->activeEvent = event;
            }
            if (s.furtherEvent) {
                SceneNode* e = engine.createNode("Further", n);
                // Event nodes start hidden, which lets shown() tell whether they have been shared.
                e->setActive(false);
                p->activeEvents = {e->add<ActiveDisable>()};
            }
            if (s.withDialogue)
                p->puzzleCompleteDialogue = engine.createNode("Done", n)->add<Dialogue>();
            puzzles.push_back(p);
            chain->puzzles.emplace_back(p);
            SceneNode* optional = engine.createNode("O" + std::to_string(i), world);
            optional->setActive(false);
            optionals.push_back(optional);
            if (optionalNodes)
                chain->optionalPuzzles.emplace_back(optional);
        }
        world->setActive(true);
        step();
    }
    /// Starts as the start button does on a new game, and waits until the companion is idle.
    void startFresh() {
        chain->ActiveCurrentPuzzle(0);
        // This outlasts the companion's 0.5 s greeting; a solve requested while she is still
        // animating would be refused.
        run(0.7f);
    }
    /// Runs frames until the chain is idle again; the seconds that took.
    float solve(int i) {
        // The puzzle must be the current one and the companion idle, or the check on the next line
        // reports the refusal.
        puzzles[static_cast<std::size_t>(i)]->OnInteract();
        EXPECT_TRUE(puzzles[static_cast<std::size_t>(i)]->isSolved) << "P" << i << " refused";
        float t = 0;
        // Each step counts as 1/60 s, and the limit of 30 s keeps a chain that never becomes idle
        // from hanging the test.
        for (; chain->puzzleIsSolved && t < 30; t += 1.0f / 60)
            step();
        return t;
    }
    // Progress must have been loaded before the call, as the pointer is dereferenced without a
    // check.
    [[nodiscard]] static const PlayerData& saved() { return *SaveLoadManager::statics.latestData; }
    [[nodiscard]] bool shown(int i, const char* child) const {
        // Ask just for a child that build() made for this puzzle: Enable is there for each one,
        // Event and Further when the step requested them.
        return puzzles[static_cast<std::size_t>(i)]->node().find(child)->activeSelf();
    }

    SceneNode* world = nullptr;
    PuzzleManager* chain = nullptr;
    Tamsa* tamsa = nullptr;
    AnimationController* companionAnim = nullptr;
    std::vector<Puzzle*> puzzles;
    std::vector<SceneNode*> optionals;
};

TEST_F(PuzzleManagerTest, ASolveIsRefusedUnlessTheCompanionIsIdleThePuzzleCurrentAndTheGameShows) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int tapped;
    };
    const Case cases[] = {
        {"companion still animating",
         [this] {
             companionAnim->play("Hello");
             step();
         },
         0},
        {"not the current puzzle", [] {}, 1},
        {"game scene not showing",
         [] { SceneManager::StartScene(SceneManager::SceneType::EndScene, 9); }, 0},
    };
    for (const Case& c : cases) {
        // Statics outlive a single pass of the loop, and the last case changes the scene, so each
        // case starts from reset statics and enters the game scene again.
        ProgramStatics::reset();
        addHintPool();
        enterGameScene();
        // The helpers pick puzzles by position; without this, index 0 would still mean the first
        // case's puzzle.
        puzzles.clear();
        build({{}, {}});
        startFresh();
        c.arrange();
        puzzles[static_cast<std::size_t>(c.tapped)]->OnInteract();
        step();
        EXPECT_FALSE(puzzles[static_cast<std::size_t>(c.tapped)]->isSolved) << c.name;
        EXPECT_FALSE(chain->puzzleIsSolved) << c.name;
    }
}

TEST_F(PuzzleManagerTest, TheCompletionSequenceFromTheSolveToTheNextPuzzle) {
    build({{.resultEvent = true, .stamp = Puzzle::StampReward::Bridge}, {}});
    startFresh();
    tamsa->SetClue(nullptr);
    puzzles[0]->OnInteract();
    step();
    EXPECT_TRUE(CameraControl::isCineMode()) << "the camera zooms onto the puzzle";
    EXPECT_FALSE(tamsa->interactRegion->node().activeSelf()) << "her clue is taken away";
    // The runs end about 1.92, 2.07, 2.22 and 3.22 s after the solve. They fall before the sharing
    // at 2 s, between it and the reset at 2.12 s, after the reset while the half-second event
    // still plays, and after that event has ended.
    run(1.9f);
    EXPECT_FALSE(shown(0, "Event")) << "still the completion pause";
    run(0.15f);
    EXPECT_TRUE(shown(0, "Event")) << "the result event is shared after 2 s";
    EXPECT_TRUE(shown(0, "Enable")) << "the reset comes 0.12 s later";
    run(0.15f);
    EXPECT_FALSE(shown(0, "Enable"));
    EXPECT_EQ(chain->currentInt, 0) << "the chain waits for the result event";
    // The stamp belongs to the steps after the result event, so it must not be saved while the
    // chain is waiting.
    EXPECT_FALSE(saved().collectedStamps[static_cast<std::size_t>(Puzzle::StampReward::Bridge)]);
    run(1.0f);
    EXPECT_EQ(chain->currentInt, 1);
    EXPECT_TRUE(puzzles[1]->isActive);
    EXPECT_TRUE(saved().collectedStamps[static_cast<std::size_t>(Puzzle::StampReward::Bridge)]);
    EXPECT_EQ(saved().puzzleStage, 0) << "the stage saved is the index of the puzzle just solved";
    EXPECT_TRUE(optionals[0]->activeSelf());
    EXPECT_TRUE(tamsa->interactRegion->node().activeSelf()) << "she holds the next clue";
    EXPECT_FALSE(CameraControl::isCineMode()) << "without a dialogue the chain releases the camera";
    EXPECT_FALSE(showing(UXManager::Type::notif)) << "no notification after a plain advance";
}

TEST_F(PuzzleManagerTest, AKeptPuzzleWithoutAResultEventAdvancesInTheFrameItsEventsAreShared) {
    build({{.furtherEvent = true, .keepLook = true}, {}});
    startFresh();
    puzzles[0]->OnInteract();
    int frames = 0;
    // The loop stops in the first frame that shows the further event, so the check below proves
    // that the advance came in that same frame. The pause takes about 120 frames, and the limit of
    // 300 turns a missing event into a failure.
    while (!shown(0, "Further") && frames++ < 300)
        step();
    EXPECT_EQ(chain->currentInt, 1);
    EXPECT_TRUE(shown(0, "Enable")) << "the solved puzzle keeps its active look";
}

TEST_F(PuzzleManagerTest, AfterTheLastPuzzleTheGameIsCompleteTheStageIsZeroAndTheEndSceneIsNext) {
    build({{}, {}});
    startFresh();
    solve(0);
    EXPECT_EQ(saved().puzzleStage, 0);
    // The companion may still be reacting to the new puzzle, and the second solve needs her idle.
    run(1.3f);
    solve(1);
    EXPECT_TRUE(chain->IsLastPuzzle());
    EXPECT_TRUE(saved().gameCompleted);
    // The usual rule would save 1, the index of the puzzle just solved; completing the game stores
    // 0 instead, so no finished stage is left to resume from.
    EXPECT_EQ(saved().puzzleStage, 0);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneManager::SceneType::EndScene);
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 4.0f);
    EXPECT_FALSE(SceneManager::IsGameScene());
    EXPECT_TRUE(CameraControl::isCineMode()) << "the camera stays for the end of the game";
    EXPECT_EQ(chain->currentPuzzle.get(), puzzles[1]);

    // The index already equals the chain's length of 2, and another advance must leave it there.
    chain->NextPuzzle(true);
    EXPECT_EQ(chain->currentInt, 2) << "past the end there is nothing to advance";
}

TEST_F(PuzzleManagerTest, ContinuingReplaysOnlyTheLastSolvedPuzzlesFurtherEventsAndMovesOn) {
    // Progress is loaded first because the save builds on it.
    SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 1);
    // Dropping the data held in memory means the chain has to get the stage from the stored save.
    SaveLoadManager::statics.latestData = nullptr;
    build({{.resultEvent = true, .furtherEvent = true},
           {.resultEvent = true, .furtherEvent = true},
           {}});
    ASSERT_EQ(chain->currentInt, 1) << "the saved stage is read before the first frame";
    // Stage 1 means that the puzzle at index 1 was the last one solved. Its further events are
    // replayed, the companion goes to its standing place, and play continues at index 2.
    chain->ContinuePuzzle();
    EXPECT_TRUE(shown(1, "Further"));
    EXPECT_FALSE(shown(1, "Event")) << "not its single result event";
    EXPECT_FALSE(shown(0, "Further")) << "not those of earlier puzzles";
    EXPECT_EQ(tamsa->node().parent(), puzzles[1]->tamsaStandPos.get());
    EXPECT_EQ(chain->currentInt, 2);
    EXPECT_TRUE(puzzles[2]->isActive);
    EXPECT_FALSE(puzzles[1]->isActive);
    EXPECT_EQ(saved().puzzleStage, 1);
    EXPECT_TRUE(showing(UXManager::Type::notif)) << "the companion is marked after a resume";
}

TEST_F(PuzzleManagerTest, ASavedStageOutsideTheChainStartsAtTheFirstPuzzle) {
    SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    // A chain of two puzzles has the indices 0 and 1, so 9 cannot be resumed.
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 9);
    SaveLoadManager::statics.latestData = nullptr;
    build({{}, {}});
    chain->ContinuePuzzle();
    EXPECT_TRUE(
        log().contains("PuzzleManager: the saved stage 9 is outside the chain of 2 "
                       "puzzles; starting at the first puzzle"));
    EXPECT_EQ(chain->currentInt, 0);
    EXPECT_TRUE(puzzles[0]->isActive);
}

TEST_F(PuzzleManagerTest, ACompletionDialogueWaitsForARunningDialogueInsteadOfBeingLost) {
    auto* runner = engine.createNode("Runner")->add<DialogueManager>();
    auto* other = engine.createNode("Other")->add<Dialogue>();
    // A dialogue that is already current keeps the runner busy, so the completion dialogue cannot
    // start yet.
    runner->currentDialogue = other;
    build({{.stamp = Puzzle::StampReward::Fox, .withDialogue = true}, {}});
    startFresh();
    puzzles[0]->OnInteract();
    // Three seconds cover the pause of 2 s and the reset after it, which brings the chain to the
    // point where it wants to start the dialogue.
    run(3);
    EXPECT_TRUE(chain->puzzleIsSolved) << "held before the dialogue";
    EXPECT_TRUE(chain->waitToStartDialogue);
    EXPECT_TRUE(saved().collectedStamps[static_cast<std::size_t>(Puzzle::StampReward::Fox)]);
    // While it waits, the companion and stamp steps are not repeated.
    companionAnim->resetTrigger("hello");
    // If the companion step ran again during the wait, it would now set this trigger, and the
    // reading below would no longer be 0.
    puzzles[0]->relocateTrigger = Tamsa::AnimTrigger::hello;
    run(0.5f);
    EXPECT_EQ(companionAnim->getFloat("hello"), 0.0f);

    // With the runner free, the chain starts the waiting dialogue in the next frame and stops
    // counting as busy, though it has not advanced.
    runner->currentDialogue = nullptr;
    step();
    EXPECT_FALSE(chain->puzzleIsSolved) << "the completion dialogue has been started";
    EXPECT_EQ(chain->currentInt, 0) << "the runner advances the chain when it ends";
    // The test makes the call here that advances the chain when a dialogue ends.
    chain->NextPuzzle(true);
    EXPECT_TRUE(puzzles[1]->isActive);
    EXPECT_TRUE(showing(UXManager::Type::notif));
}

TEST_F(PuzzleManagerTest, WithoutADialogueRunnerACompletionDialogueIsSkippedWithAWarning) {
    // No DialogueManager is created, so the chain itself has to move on from a dialogue that
    // nobody can play.
    build({{.withDialogue = true}, {}});
    startFresh();
    solve(0);
    EXPECT_TRUE(
        log().contains("PuzzleManager: no dialogue runner for the completion dialogue of "
                       "World/P0; the chain advances without it"));
    EXPECT_EQ(chain->currentInt, 1);
}

TEST_F(PuzzleManagerTest, AMissingOptionalPuzzleIsReportedAtLoadAndSkippedInPlay) {
    // Both optional nodes are left out, but just the first puzzle needs one. The second completes
    // with a dialogue, so its gap is not reported.
    build({{}, {.withDialogue = true}}, false);
    EXPECT_TRUE(
        log().contains("PuzzleManager on World: optionalPuzzles has no node at 0 for "
                       "puzzle World/P0, which completes without a dialogue; that "
                       "switch is skipped"));
    EXPECT_FALSE(
        log().contains("PuzzleManager on World: optionalPuzzles has no node at 1 for "
                       "puzzle World/P1, which completes without a dialogue; that "
                       "switch is skipped"));
    startFresh();
    solve(0);
    EXPECT_EQ(chain->currentInt, 1);
}

TEST_F(PuzzleManagerTest, AHiddenCharacterPuzzleMovesTheCompanionToItsStandingPlace) {
    build({{}, {}});
    puzzles[0]->isMrTumnilPuzzle = true;
    puzzles[0]->relocateTrigger = Tamsa::AnimTrigger::hi5;
    // A scale other than 1 shows that the move resets the companion's scale along with her
    // position.
    tamsa->node().localScale = {2, 2};
    startFresh();
    solve(0);
    EXPECT_EQ(tamsa->node().parent(), puzzles[0]->tamsaStandPos.get());
    EXPECT_EQ(tamsa->node().localPosition, (Vec2{0, 0}));
    EXPECT_EQ(tamsa->node().localScale, (Vec2{1, 1}));
    EXPECT_EQ(chain->currentInt, 1);
}

}  // namespace
}  // namespace dv::test
