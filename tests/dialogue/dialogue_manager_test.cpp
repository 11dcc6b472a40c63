/*
 * Plays short dialogues frame by frame and checks the text, portrait, name, panel, prompts and
 * camera state that result. The usual path is to build lines, start them, let settleCamera bring
 * the camera in, then alternate typeOut and tap until InDialogue turns false. An empty line stands
 * for an action slot instead of text, and a leading digit with an underscore picks the speaker.
 * Part of the state is static, so tests that loop over several dialogues either wait for the
 * camera to allow another or reset the statics.
 */
#include "dialogue/dialogue_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/dialogue_action.h"
#include "dialogue/dialogue_fixture.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "puzzles/puzzle_manager.h"

namespace dv::test {
namespace {

class DialogueManagerTest : public DialogueTest {
protected:
    /// What the box shows after each typing step until the line waits for a tap, and the
    /// frames between the steps.
    struct Typed {
        // Starts with the text already up before the first step, so it holds one entry more than
        // gaps: four texts and three gaps for Hello.
        std::vector<std::string> shown;
        std::vector<int> gaps;
    };
    // Call this once the line's first character is up, after settleCamera or the tap that opened
    // the line. It sends no tap, so the finished line is still on show afterwards.
    Typed typeOut() {
        Typed t{{box->shownText()}, {}};
        // untilTextChanges gives -1 when the text stays the same up to its limit, which ends the
        // loop once typing is over.
        for (int gap = untilTextChanges(); gap > 0; gap = untilTextChanges()) {
            t.shown.push_back(box->shownText());
            t.gaps.push_back(gap);
        }
        return t;
    }
    static std::string spriteName(const Image& image) {
        return image.sprite ? image.sprite->name : "";
    }
};

TEST_F(DialogueManagerTest, TypingRevealsALineOneCharacterPerStepWithItsSpeakersPortrait) {
    struct Case {
        const char* line;
        std::vector<std::string> shown;
        const char* portrait;
        const char* frame;
        Vec2 place;
    };
    // The portrait group is moved under the dialogue anchor, keeping where it stood.
    const Vec2 left{-600, 400};
    const Vec2 right{20, 400};
    // The last step reveals the final two characters together, so n characters give n - 1 texts:
    // five in Hello give four, and three Chinese characters give two, whatever their byte length.
    // A single character is shown at once.
    const Case cases[] = {
        {"Hello", {"H", "He", "Hel", "Hello"}, "sprites/companion.png", "sprites/button.png", left},
        // The marker counts in the length but is not shown: one more step at the end.
        {"1_Hi", {"H", "Hi", "Hi"}, "sprites/postcard.png", "sprites/panel.png", right},
        {"2_Yo", {"Y", "Yo", "Yo"}, "sprites/loading.png", "sprites/panel.png", right},
        {"你好嗎", {"你", "你好嗎"}, "sprites/companion.png", "sprites/button.png", left},
        {"?", {"?"}, "sprites/companion.png", "sprites/button.png", left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Dialogue* d = lines({c.line, "end"});
        // Markers count from one and this list from zero: 1_ takes the postcard sprite and 2_ the
        // loading one.
        d->characterSprite = {std::make_shared<Sprite>(Sprite{"sprites/postcard.png", "", {}}),
                              std::make_shared<Sprite>(Sprite{"sprites/loading.png", "", {}})};
        sounds->clear();
        start(d);
        settleCamera();
        const Typed typed = typeOut();
        EXPECT_EQ(typed.shown, c.shown);
        // 0.5 s at 0.02 s a frame is 25 frames; the tolerance of one absorbs rounding in the
        // summed frame times.
        for (const int gap : typed.gaps)
            EXPECT_NEAR(gap, 25, 1) << "a step every textSpeed (0.5 s)";
        EXPECT_EQ(sounds->size(), c.shown.size() - 1 + (c.shown.size() > 1 ? 1 : 0))
            << "one typing sound per step; a one-character line has no step";
        EXPECT_EQ(spriteName(*runner->avatarImage), c.portrait);
        EXPECT_EQ(spriteName(*runner->avatarBorderImage), c.frame);
        EXPECT_EQ(node("Overlay/DialoguePos/Avatar").localPosition, c.place);
        EXPECT_TRUE(node("Overlay/DialoguePos/Avatar/BG").activeSelf());
        tap();
        EXPECT_EQ(box->shownText(), "e") << "a tap goes on to the next line";
        typeOut();
        tap();
        EXPECT_FALSE(DialogueManager::InDialogue());
        EXPECT_EQ(box->text, "");
        EXPECT_FALSE(node("Overlay/DialoguePos/Avatar/BG").activeSelf())
            << "the group stays up with its background hidden";
        EXPECT_TRUE(node("Overlay/DialoguePos/Avatar").activeSelf());
        // Lets the camera become ready for the next case; the cap of 600 frames keeps a stuck
        // camera from hanging the test.
        for (int i = 0; i < 600 && !CameraControl::IsCanRunDialogue(); ++i)
            frame();
    }
}

TEST_F(DialogueManagerTest, ThePanelAndTheSpeakersNameShowWithEachLineAndGoWithTheDialogue) {
    const TextLabel& name = *runner->nameBox;
    const SceneNode& panel = node("Box/Panel");
    EXPECT_FALSE(panel.activeSelf()) << "hidden until the first line";
    EXPECT_EQ(name.text, "");
    struct Case {
        LanguageSetting::Language language;
        const char* companion;
        const char* drake;
    };
    for (const Case& c : {Case{LanguageSetting::Language::EN, "Tamsey", "Drake"},
                          Case{LanguageSetting::Language::CN, "譚茜", "公鴨"}}) {
        SCOPED_TRACE(c.companion);
        LanguageSetting::statics.language = c.language;
        Dialogue* d = lines({"Hi", "1_Quack", "", "0_Ducks paddle by"});
        // The same lines serve both languages, so the markers and the action slot keep their
        // places and only the names change between passes.
        d->cnDialogue = d->enDialogue;
        d->characterSprite = {std::make_shared<Sprite>(Sprite{"sprites/postcard.png", "", {}})};
        d->enCharacterName = {"Drake"};
        d->cnCharacterName = {"公鴨"};
        DialogueAction picture;
        picture.type = DialogueAction::Type::Graphic;
        picture.sprite = std::make_shared<Sprite>(Sprite{"sprites/postcard.png", "", {}});
        d->actions = {picture};
        start(d);
        settleCamera();
        // Hi has no marker and belongs to the companion; 1_Quack takes the first entry of the name
        // list. The tap after it leads to the empty line, which opens the picture.
        for (const char* speaker : {c.companion, c.drake}) {
            EXPECT_TRUE(panel.activeSelf());
            EXPECT_EQ(name.text, speaker);
            typeOut();
            tap();
        }
        frame();
        EXPECT_FALSE(panel.activeSelf()) << "a close-up stands alone";
        tap();
        step(2, 0.02f);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(name.text, "") << "a line marked 0_ has no speaker";
        typeOut();
        tap();
        EXPECT_FALSE(DialogueManager::InDialogue());
        EXPECT_FALSE(panel.activeSelf());
        for (int i = 0; i < 600 && !CameraControl::IsCanRunDialogue(); ++i)
            frame();
    }
}

TEST_F(DialogueManagerTest, OnlyATapInTheFrameAStepEndsSkipsTheTypingAndAnotherTapGoesOn) {
    start(lines({"Hello there", "Bye"}));
    settleCamera();
    ASSERT_EQ(box->shownText(), "H");
    step(5, 0.02f);
    tap();
    ASSERT_GT(untilTextChanges(), 0);
    EXPECT_EQ(box->shownText(), "He") << "a tap between the steps is not seen";
    const int gap = untilTextChanges();
    ASSERT_EQ(box->shownText(), "Hel");
    // The gap is measured because it can vary by a frame. With 25 frames between steps, 24 pass
    // here and the press falls in the 25th, where the step ends.
    step(gap - 1, 0.02f);
    tap();
    EXPECT_EQ(box->shownText(), "Hello there") << "the skip shows the whole line";
    EXPECT_EQ(untilTextChanges(120), -1) << "and the line waits for a further tap";
    EXPECT_EQ(runner->dialogueCount, 0);
    tap();
    EXPECT_EQ(runner->dialogueCount, 1);
    EXPECT_EQ(box->shownText(), "B");
}

// A one-character line has no typing step to use up the tap that closed Hi, so 60 frames (1.2 s)
// are run to show that this tap does not close it too.
TEST_F(DialogueManagerTest, AOneCharacterLineWaitsForItsOwnTap) {
    start(lines({"Hi", "?"}));
    settleCamera();
    typeOut();
    tap();
    EXPECT_EQ(box->shownText(), "?");
    step(60, 0.02f);
    EXPECT_EQ(box->shownText(), "?") << "the tap that ended the line before is not taken again";
    EXPECT_TRUE(DialogueManager::InDialogue());
    tap();
    EXPECT_FALSE(DialogueManager::InDialogue());
}

TEST_F(DialogueManagerTest, TheTapPromptShowsOnlyAfterASecondOfWaitingAndATapTakesItAway) {
    SceneNode& prompt = node("Overlay/TapNow");
    start(lines({"Hey", "Yo!"}));
    settleCamera();
    untilTextChanges();
    ASSERT_EQ(box->shownText(), "Hey");
    // The last step's wait, then half a second of waiting for the player.
    step(25 + 25, 0.02f);
    EXPECT_FALSE(prompt.activeSelf());
    tap();
    untilTextChanges();
    ASSERT_EQ(box->shownText(), "Yo!");
    EXPECT_FALSE(prompt.activeSelf()) << "a quick tap never saw the prompt";
    // 25 frames finish the last step's wait and 55 more make 1.1 s of waiting, just past the
    // second after which the prompt appears.
    step(25 + 55, 0.02f);
    EXPECT_TRUE(prompt.activeSelf());
    tap();
    frame();
    EXPECT_FALSE(prompt.activeSelf());
    EXPECT_FALSE(DialogueManager::InDialogue());
}

TEST_F(DialogueManagerTest, TheLoadingIndicatorShowsUntilTheCameraIsReady) {
    start(lines({"Hello"}));
    step(10, 0.02f);
    EXPECT_TRUE(node("Overlay/Loading").activeSelf());
    EXPECT_EQ(box->shownText(), "") << "nothing types before the camera has zoomed in";
    settleCamera();
    EXPECT_FALSE(node("Overlay/Loading").activeSelf());
    EXPECT_EQ(box->shownText(), "H");
}

TEST_F(DialogueManagerTest, AnActionOnlyDialogueRunsItsActionAndEndsWhenThePictureIsClosed) {
    Dialogue* d = lines({""});
    DialogueAction picture;
    picture.type = DialogueAction::Type::Graphic;
    picture.sprite = std::make_shared<Sprite>(Sprite{"sprites/postcard.png", "", {}});
    picture.stampReward = Puzzle::StampReward::Fox;
    d->actions = {picture};
    start(d);
    settleCamera();
    const PlayerManager* player = PlayerManager::Instance();
    EXPECT_TRUE(player->IsInvestigating());
    EXPECT_TRUE(SaveLoadManager::statics.latestData
                    ->collectedStamps[static_cast<std::size_t>(Puzzle::StampReward::Fox)])
        << "the stamp is saved while the picture still shows";
    step(60, 0.02f);
    EXPECT_TRUE(DialogueManager::InDialogue());
    tap();
    step(2, 0.02f);
    EXPECT_FALSE(player->IsInvestigating());
    EXPECT_FALSE(DialogueManager::InDialogue());
    // The runner lets go of the dialogue and rewinds its action index, so the next one begins at
    // slot 0.
    EXPECT_EQ(runner->currentDialogue.get(), nullptr);
    EXPECT_EQ(runner->dialogueAction, 0);
}

TEST_F(DialogueManagerTest, AnActionSlotWithoutAnActionIsReportedAndSkipped) {
    // The empty line asks for slot 0 while the action list is empty. The runner logs this and
    // moves on to the next line without a tap, so the dialogue does not stall there.
    start(lines({"", "A"}));
    settleCamera();
    frame();
    EXPECT_TRUE(
        log().contains("Dialogue on Talk: no action for action slot 0 (it has 0); the "
                       "slot is skipped"));
    EXPECT_EQ(box->shownText(), "A");
}

TEST_F(DialogueManagerTest, AStartWhileADialogueRunsIsRefusedAndChangesNothing) {
    Dialogue* first = lines({"Hello", "Again"});
    start(first);
    settleCamera();
    // The flag passed here is true, so hasPuzzleAtEnd staying false shows that the refusal comes
    // before the flag is stored.
    runner->InitiateDialogue(lines({"Other"}, "Other"), true);
    EXPECT_EQ(runner->currentDialogue.get(), first);
    EXPECT_FALSE(runner->hasPuzzleAtEnd);
    EXPECT_EQ(typeOut().shown.back(), "Hello");
    tap();
    EXPECT_EQ(box->shownText(), "A");
}

TEST_F(DialogueManagerTest, ACompletionDialogueAdvancesTheChainAndKeepsTheCameraAfterTheLast) {
    for (const int count : {1, 2}) {
        SCOPED_TRACE(std::to_string(count) + " puzzles");
        // The first pass leaves the camera in cinematic mode, so the statics are cleared and the
        // fixture is set up afresh for the second.
        ProgramStatics::reset();
        SetUp();
        SceneNode* world = engine.createNode("World");
        // Kept inactive while it is built, so that the manager starts with its puzzle list already
        // filled.
        world->setActive(false);
        auto* chain = world->add<PuzzleManager>();
        for (int i = 0; i < count; ++i)
            chain->puzzles.emplace_back(
                engine.createNode("P" + std::to_string(i), world)->add<Puzzle>());
        world->setActive(true);
        frame();
        start(lines({"?"}), true);
        settleCamera();
        tap();
        // One advance from 0: with a single puzzle, index 1 is past the end; with two, it is the
        // next puzzle.
        EXPECT_EQ(chain->currentInt, 1) << "the chain advanced at the end";
        EXPECT_EQ(CameraControl::isCineMode(), count == 1)
            << "the camera stays in cinematic mode only after the last puzzle";
    }
}

TEST_F(DialogueManagerTest, ADialogueWithoutLinesEndsOnceTheCameraIsReady) {
    Dialogue* d = lines({});
    start(d);
    EXPECT_TRUE(log().contains("Dialogue on Talk has no lines; it ends once the camera is ready"));
    EXPECT_TRUE(DialogueManager::InDialogue());
    // Even without lines the dialogue counts as running until the camera is ready, so its end has
    // to be waited for.
    for (int i = 0; i < 600 && DialogueManager::InDialogue(); ++i)
        frame();
    EXPECT_FALSE(DialogueManager::InDialogue());
    EXPECT_FALSE(CameraControl::isCineMode()) << "and releases the camera";
}

}  // namespace
}  // namespace dv::test
