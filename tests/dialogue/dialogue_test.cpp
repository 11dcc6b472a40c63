/*
 * Checks the data side of dialogues: which lines a Dialogue uses, what it reports when it loads,
 * and what a DialogueAction changes when it runs. The make helper fills in the lines while the
 * node is inactive, so that the checks made on activation see them. Stamps are read back from the
 * save data that SetUp loads.
 */
#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/dialogue_action.h"
#include "dialogue/language_setting.h"
#include "progress/save_load_manager.h"
#include "puzzles/activate_anim.h"
#include "puzzles/game_scene_fixture.h"
#include "puzzles/puzzle_manager.h"

namespace dv::test {
namespace {

class DialogueContentTest : public GameSceneTest {
protected:
    void SetUp() override { SaveLoadManager::LoadPlayer(PlayerData::DataType::All); }
    Dialogue* make(const std::vector<std::string>& en, const std::vector<std::string>& cn) {
        SceneNode* n = engine.createNode("Talk");
        n->setActive(false);
        auto* d = n->add<Dialogue>();
        d->enDialogue = en;
        d->cnDialogue = cn;
        n->setActive(true);
        step();
        return d;
    }
    static bool stamp(Puzzle::StampReward s) {
        return SaveLoadManager::statics.latestData->collectedStamps[static_cast<std::size_t>(s)];
    }
};

TEST_F(DialogueContentTest, EachStartTakesTheLinesOfTheLanguageThenInUse) {
    Dialogue* d = make({"Hello", ""}, {"你好", ""});
    EXPECT_EQ(d->current, (std::vector<std::string>{"Hello", ""}));
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    EXPECT_EQ(d->current[0], "Hello") << "until the next start";
    // The lines in current were taken at the last language check, so changing the setting alone
    // leaves them as they were.
    d->CheckLanguage();
    EXPECT_EQ(d->current[0], "你好");

    Dialogue* built = engine.createNode("Built")->add<Dialogue>();
    built->current = {"one line"};
    // With both language arrays empty there is nothing to choose from, so the check leaves current
    // alone instead of clearing it.
    built->CheckLanguage();
    EXPECT_EQ(built->current, std::vector<std::string>{"one line"})
        << "a dialogue without language arrays keeps its line";
}

TEST_F(DialogueContentTest, ShowTextInSequenceCyclesThroughTheLines) {
    Dialogue* d = make({"a", "b", "c"}, {"甲", "乙", "丙"});
    d->textBox = engine.createNode("Box")->add<TextLabel>();
    std::vector<std::string> shown;
    // Five calls over three lines run past the end, so the fourth wraps back to the first.
    for (int i = 0; i < 5; ++i) {
        d->ShowTextInSequence();
        shown.push_back(d->textBox->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
}

TEST_F(DialogueContentTest, MismatchedLanguagesAndMissingActionsAreReportedAtLoad) {
    // Each empty line is an action slot: the two in English have no action to run, and 3 lines
    // against 2 give the language mismatch.
    make({"a", "", ""}, {"甲", "乙"});
    EXPECT_TRUE(log().contains("Dialogue on Talk: enDialogue has 3 lines but cnDialogue has 2"));
    EXPECT_TRUE(log().contains(
        "Dialogue on Talk: 2 action slots but only 0 actions; the extra slots do nothing"));
}

TEST_F(DialogueContentTest, AnActionGivesItsStampAndAchievementAndPlaysTheCompanion) {
    SceneNode* world = engine.createNode("World");
    // Held inactive until the chain, the companion and her animator are linked, so that none of
    // them starts half wired.
    world->setActive(false);
    auto* chain = world->add<PuzzleManager>();
    SceneNode* her = engine.createNode("Tamsa", world);
    auto* anim = animate(*her, R"({"default": "Idle", "states": [{"name": "Idle", "length": 1},
                                  {"name": "Hi5", "length": 1}]})");
    chain->tamsaPiece = her->add<Tamsa>();
    chain->tamsaPiece->tamseyAnim = anim;
    auto* event = engine.createNode("Event", world)->add<ActivateAnim>();
    world->setActive(true);
    step();

    DialogueAction none;
    none.isAchievement = true;
    none.Execute();
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(stamp(static_cast<Puzzle::StampReward>(i))) << "no stamp, nothing saved";

    DialogueAction stampAndHi5;
    stampAndHi5.stampReward = Puzzle::StampReward::Swans;
    stampAndHi5.isAchievement = true;
    stampAndHi5.tamsaAnim = Tamsa::Anim::Hi5;
    stampAndHi5.Execute();
    EXPECT_TRUE(stamp(Puzzle::StampReward::Swans));
    // The state is read after a step, which gives the animator a frame to change to it.
    step();
    EXPECT_TRUE(anim->isCurrentState("Hi5"));

    // An event action works through the ActivateAnim it points at, which is left waiting for its
    // event.
    DialogueAction fire;
    fire.type = DialogueAction::Type::Event;
    fire.activeEvent = event;
    fire.Execute();
    EXPECT_TRUE(event->IsWaitingForEvent());
}

}  // namespace
}  // namespace dv::test
