#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "hints/ux_manager.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"
#include "platform/scene_node.h"
#include "puzzles/puzzle.h"
#include "puzzles/tamsa.h"

namespace dv {

/// The game's progress through its puzzles: which step is current, whether a solve counts, the
/// completion sequence over the following frames, the advance with its save, and the end.
class PuzzleManager : public Component {
public:
    static constexpr const char* typeName = "PuzzleManager";
    static void describe(TypeBuilder<PuzzleManager>& t);

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        Ref<PuzzleManager> instance;
    };
    static Statics statics;

    /// The chain, in play order.
    std::vector<Ref<Puzzle>> puzzles;
    Ref<Puzzle> currentPuzzle;
    /// Optional extra puzzles, by the index of the puzzle whose completion switches them on.
    std::vector<Ref<SceneNode>> optionalPuzzles;
    Ref<Tamsa> tamsaPiece;
    /// Index of the current puzzle; the saved stage before the first frame.
    int currentInt = 0;
    /// The first step of the completion sequence is pending.
    bool showUX = false;
    /// The companion's move for a hidden-character puzzle is pending.
    bool showTamsa = false;
    /// The completion pause runs.
    bool waitForUX = false;
    float waitForUXTime = 2;
    /// The reset of the solved puzzle is pending.
    bool resetPuzzleState = false;
    float resetPuzzleStateTime = 1;
    /// The completion sequence runs; advanced once per frame.
    bool puzzleIsSolved = false;
    /// The completion dialogue waits for a running dialogue to end.
    bool waitToStartDialogue = false;

    /// The chain's companion, when there is a chain and it has one.
    [[nodiscard]] static Tamsa* Companion();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    void ActiveCurrentPuzzle(int i);
    /// The solve request of a puzzle.
    void PuzzleIsSolved(Puzzle* clickedPuzzle);
    /// Resumes a saved game after the last solved puzzle.
    void ContinuePuzzle();
    /// Advances after a completion.
    void NextPuzzle(bool setNotif = true);
    [[nodiscard]] bool IsLastPuzzle() const;
    static void ShowUX(SceneNode* pos, UXManager::Type type);

    /// The chain's progress for the state dump: null without a chain.
    [[nodiscard]] static nlohmann::json describeState();

private:
    /// One frame of the completion sequence.
    void PuzzleIsSolved();
    /// The last phase: the completion dialogue, or the advance. False while it must wait.
    bool CompletePuzzle(Puzzle& puzzle);
    void EnableOptionalPuzzle(int i);
    void ReportContentGaps() const;
};

inline PuzzleManager::Statics PuzzleManager::statics;

}  // namespace dv
