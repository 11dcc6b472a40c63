/*
 * Runs a chain of puzzles in list order, with one current step. A solve request that passes the
 * checks in PuzzleIsSolved(Puzzle*) sets puzzleIsSolved, and onFrame then calls the version
 * without arguments once per frame. That version is a state machine over the flags: pause, shared
 * events, reset, companion animation, stamp, completion. CompletePuzzle either hands a dialogue to
 * its runner or calls NextPuzzle, which saves the finished index and activates the next step.
 * ContinuePuzzle enters the chain from the saved index, which onFirstFrame must have loaded
 * before.
 */
#include "puzzles/puzzle_manager.h"

#include "achievements/achievement_script.h"
#include "audio/audio_manager.h"
#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "flow/scene_manager.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "progress/save_load_manager.h"

namespace dv {

void PuzzleManager::describe(TypeBuilder<PuzzleManager>& t) {
    t.field("puzzles", &PuzzleManager::puzzles)
        .field("optionalPuzzles", &PuzzleManager::optionalPuzzles)
        .field("tamsaPiece", &PuzzleManager::tamsaPiece);
}
DV_REGISTER_COMPONENT(PuzzleManager);

namespace {
int count(const std::vector<Ref<Puzzle>>& puzzles) {
    return static_cast<int>(puzzles.size());
}
}  // namespace

// Null without a chain or without a companion, so callers must check.
Tamsa* PuzzleManager::Companion() {
    const PuzzleManager* chain = statics.instance.get();
    return chain ? chain->tamsaPiece.get() : nullptr;
}

void PuzzleManager::onCreate() {
    statics.instance = this;
    ReportContentGaps();
}

void PuzzleManager::ReportContentGaps() const {
    // A puzzle that completes without a dialogue switches on the optional node of its index.
    for (int i = 0; i < count(puzzles); ++i) {
        const Puzzle* p = puzzles[static_cast<std::size_t>(i)].get();
        if (!p || p->puzzleCompleteDialogue)
            continue;
        // The two lists run in parallel: puzzle 3 without a dialogue needs a node at
        // optionalPuzzles[3], so a list of three entries is a gap as well.
        if (i >= static_cast<int>(optionalPuzzles.size()) ||
            !optionalPuzzles[static_cast<std::size_t>(i)]) {
            logWarning("PuzzleManager on " + node().path() + ": optionalPuzzles has no node at " +
                       std::to_string(i) + " for puzzle " + p->node().path() +
                       ", which completes without a dialogue; that switch is skipped");
        }
    }
}

void PuzzleManager::onFirstFrame() {
    SaveLoadManager::LoadPlayer(PlayerData::DataType::PuzzleStage);
    const PlayerData* data = SaveLoadManager::statics.latestData.get();
    currentInt = data ? data->puzzleStage : 0;
}

void PuzzleManager::onFrame() {
    if (puzzleIsSolved)
        PuzzleIsSolved();
}

void PuzzleManager::ActiveCurrentPuzzle(int i) {
    // An index past the end leaves currentPuzzle alone; NextPuzzle relies on this when it steps
    // beyond the last puzzle.
    if (i < 0 || i >= count(puzzles))
        return;
    currentPuzzle = puzzles[static_cast<std::size_t>(i)];
    if (Puzzle* p = currentPuzzle.get())
        p->ActivateState();
}

void PuzzleManager::PuzzleIsSolved(Puzzle* clickedPuzzle) {
    const Tamsa* tamsa = tamsaPiece.get();
    // A chain without a companion has no animation to wait for.
    if ((tamsa && !tamsa->IsAnimatedComplete()) || !clickedPuzzle ||
        clickedPuzzle != currentPuzzle.get() || clickedPuzzle->isSolved ||
        !SceneManager::IsGameScene())
        return;
    if (Tamsa* t = tamsaPiece.get())
        t->ResetAllTriggers();
    if (AudioManager* audio = AudioManager::statics.instance.get())
        audio->PlayClip(AudioManager::SFXType::Reward, 0, false);
    if (clickedPuzzle->isAchievement != AchievementScript::AchievementName::None)
        AchievementScript::UnlockAchievement(clickedPuzzle->isAchievement);
    // One-shot flags for the frame sequence: showUX lets the zoom start once, and showTamsa does
    // the same for the companion's move in a puzzle with isMrTumnilPuzzle.
    showUX = true;
    showTamsa = true;
    clickedPuzzle->isSolved = true;
    puzzleIsSolved = true;
}

namespace {
void shareEvent(const Ref<Active>& event) {
    if (Active* a = event.get()) {
        a->node().setActive(true);
        a->ShareActivate();
    }
}
}  // namespace

void PuzzleManager::PuzzleIsSolved() {
    Puzzle* p = currentPuzzle.get();
    if (!p) {
        puzzleIsSolved = false;
        return;
    }
    // Only the completion dialogue is still pending. Jumping straight to it keeps the retries from
    // paying the stamp or moving the companion a second time.
    if (waitToStartDialogue) {
        if (CompletePuzzle(*p))
            puzzleIsSolved = false;
        return;
    }
    const float dt = engine().frameTime();
    if (showUX) {
        if (Tamsa* t = tamsaPiece.get())
            t->RemoveClue();
        CameraControl::ForceZoomNow(true, p->zoomPos.get());
        if (p->uxType != UXManager::Type::None && p->uxPos) {
            UXManager::StopUX(UXManager::Type::notif, false);
            UXManager::ShowUX(p->uxPos.get(), UXManager::Type::tamsey, false, false, 0);
        }
        waitForUX = true;
        waitForUXTime = 2;
        // The reset has its own 0.12 s timer, which starts to count only after the 2 s pause,
        // because the wait below returns before reaching it.
        if (!p->doNotResetAtEnd) {
            resetPuzzleState = true;
            resetPuzzleStateTime = 0.12f;
        }
        showUX = false;
    }
    if (waitForUX) {
        if (waitForUXTime > 0) {
            waitForUXTime -= dt;
            return;
        }
        shareEvent(p->activeEvent);
        for (const auto& event : p->activeEvents)
            shareEvent(event);
        waitForUX = false;
    }
    if (resetPuzzleState) {
        // At 0.05 s a frame, 0.12 falls to 0.07, 0.02 and -0.03, so the third frame resets the
        // puzzle. The steps after it begin a frame later.
        resetPuzzleStateTime -= dt;
        if (resetPuzzleStateTime > 0)
            return;
        p->ResetState(false);
        resetPuzzleStateTime = 0.12f;
        resetPuzzleState = false;
        return;
    }
    // Checked again every frame: the event shared above holds back the companion, the stamp and
    // the completion for as long as it reports waiting.
    if (const Active* event = p->activeEvent.get(); event && event->IsWaitingForEvent())
        return;
    Tamsa* tamsa = tamsaPiece.get();
    if (p->isMrTumnilPuzzle) {
        // Animate is called once, while the check below is repeated until the move is complete.
        if (showTamsa) {
            if (tamsa)
                tamsa->Animate(p->relocateTrigger, p->afterRelocateTrigger, p->tamsaStandPos.get());
            showTamsa = false;
        }
        if (tamsa && !tamsa->IsAnimatedComplete())
            return;
    } else if (tamsa) {
        // Without isMrTumnilPuzzle the companion gets no stand position, and the sequence goes on
        // in the same frame without waiting for it.
        tamsa->Animate(p->relocateTrigger, p->afterRelocateTrigger, nullptr);
    }
    if (const int stamp = static_cast<int>(p->stampReward); stamp >= 1) {
        SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, stamp);
        AchievementScript::UnlockAchievement(
            static_cast<AchievementScript::AchievementName>(stamp));
        AchievementScript::GetStamps(stamp);
    }
    if (CompletePuzzle(*p))
        puzzleIsSolved = false;
}

// Returns false only while another dialogue blocks the start, and the caller then keeps
// puzzleIsSolved set to try again next frame. With a dialogue handed to the runner, true means
// that this sequence is over, not that the chain has advanced.
bool PuzzleManager::CompletePuzzle(Puzzle& puzzle) {
    if (Dialogue* dialogue = puzzle.puzzleCompleteDialogue.get()) {
        DialogueManager* runner = DialogueManager::statics.instance.get();
        // The runner refuses a start while another dialogue runs, and then nothing would
        // advance the chain: start it once that dialogue has ended.
        waitToStartDialogue = runner && runner->currentDialogue;
        if (waitToStartDialogue)
            return false;
        AchievementScript::FoundMrTumnilAchievement(0);
        if (runner) {
            runner->InitiateDialogue(dialogue, true);
        } else {
            logWarning("PuzzleManager: no dialogue runner for the completion dialogue of " +
                       puzzle.node().path() + "; the chain advances without it");
            NextPuzzle(true);
        }
        return true;
    }
    AchievementScript::FoundMrTumnilAchievement(currentInt);
    // Needs the index of the finished puzzle, so it comes before NextPuzzle raises currentInt.
    EnableOptionalPuzzle(currentInt);
    NextPuzzle(false);
    // Without a dialogue nothing else ends the forced zoom, and its cinematic mode would refuse
    // every later tap. After the last puzzle the camera stays for the end of the game.
    if (!IsLastPuzzle())
        CameraControl::ForceZoomNow(false, nullptr);
    return true;
}

void PuzzleManager::NextPuzzle(bool setNotif) {
    // Past the last puzzle there is nothing to advance to.
    if (currentInt < 0 || IsLastPuzzle())
        return;
    // Saves the index of the finished step, not of the next: after step 2 the save holds 2, and
    // ContinuePuzzle starts from 2 and calls this method to activate step 3.
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, currentInt);
    Tamsa* tamsa = tamsaPiece.get();
    if (tamsa)
        tamsa->SetClue(puzzles[static_cast<std::size_t>(currentInt)]->clueRepeatDialogue.get());
    ++currentInt;
    ActiveCurrentPuzzle(currentInt);
    // With 5 puzzles, finishing index 4 makes currentInt 5: nothing was activated above, and the
    // stage saved a moment ago is overwritten with 0.
    if (IsLastPuzzle()) {
        SaveLoadManager::SavePlayer(PlayerData::DataType::CompleteGame, 0);
        SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 0);
        SceneManager::StartScene(SceneManager::SceneType::EndScene, 4);
        AudioManager::ChangeBGMusic(AudioManager::BGMType::EndScene, false);
        AchievementScript::UnlockAchievement(AchievementScript::AchievementName::FindMrTumnil);
        return;
    }
    if (setNotif && tamsa && tamsa->notifPos)
        UXManager::ShowUX(tamsa->notifPos.get(), UXManager::Type::notif, true, false, 0);
}

void PuzzleManager::ContinuePuzzle() {
    if (currentInt < 0 || currentInt >= count(puzzles)) {
        logError("PuzzleManager: the saved stage " + std::to_string(currentInt) +
                 " is outside the chain of " + std::to_string(puzzles.size()) +
                 " puzzles; starting at the first puzzle");
        currentInt = 0;
        ActiveCurrentPuzzle(0);
        return;
    }
    currentPuzzle = puzzles[static_cast<std::size_t>(currentInt)];
    Puzzle* p = currentPuzzle.get();
    if (!p)
        return;
    // Replays the events in activeEvents for the finished step; activeEvent is left out, and
    // neither the stamp nor the pause is repeated.
    for (const auto& event : p->activeEvents)
        shareEvent(event);
    if (Tamsa* tamsa = tamsaPiece.get())
        tamsa->Animate(p->relocateTrigger, p->afterRelocateTrigger, p->tamsaStandPos.get());
    NextPuzzle(true);
}

// True once the index is past the end: with 5 puzzles, index 4 gives false and 5 gives true. An
// empty chain gives true at 0.
bool PuzzleManager::IsLastPuzzle() const {
    return currentInt >= count(puzzles);
}

void PuzzleManager::EnableOptionalPuzzle(int i) {
    // Gaps were reported when the scene loaded.
    if (i >= 0 && i < static_cast<int>(optionalPuzzles.size())) {
        if (SceneNode* n = optionalPuzzles[static_cast<std::size_t>(i)].get())
            n->setActive(true);
    }
}

void PuzzleManager::ShowUX(SceneNode* pos, UXManager::Type type) {
    UXManager::ShowUX(pos, type, false, false, 0);
}

// A JSON null stands for a missing chain, and currentPuzzle is null when no step is current;
// solved lists node names in chain order.
nlohmann::json PuzzleManager::describeState() {
    const PuzzleManager* chain = statics.instance.get();
    if (!chain)
        return nullptr;
    nlohmann::json solved = nlohmann::json::array();
    for (const auto& p : chain->puzzles) {
        if (const Puzzle* puzzle = p.get(); puzzle && puzzle->isSolved)
            solved.push_back(puzzle->node().name);
    }
    const Puzzle* current = chain->currentPuzzle.get();
    return {
        {"puzzles", chain->puzzles.size()},
        {"currentInt", chain->currentInt},
        {"currentPuzzle", current ? nlohmann::json(current->node().name) : nlohmann::json()},
        {"currentPuzzleActive", current && current->isActive},
        {"puzzleIsSolved", chain->puzzleIsSolved},
        {"solved", solved},
    };
}

}  // namespace dv
