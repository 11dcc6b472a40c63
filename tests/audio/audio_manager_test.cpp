/*
 * Checks AudioManager: starting and restarting music, fading from one piece to another, lowering
 * the music under an effect, panning, and the player's volume behind all of these. The fixture
 * builds the nodes inactive, so a test can still change clips, fields or preferences before
 * start() activates them and runs the frame that begins the music. Requests go through static
 * calls or the manager itself, frames are run to let them take effect, and the checks read the two
 * sources, the log and describeState().
 */
#include "audio/audio_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using BGM = AudioManager::BGMType;
using SFX = AudioManager::SFXType;

constexpr float frame = 1.0f / 60.0f;

// The length matters here: the end of a piece, the lowering of the music and the hold of a pan all
// follow from it.
AudioClipRef clip(const std::string& name, float seconds) {
    return std::make_shared<const AudioClip>(AudioClip{name, name + ".ogg", seconds});
}

// An audio node as the content builds it: the manager with a music and an effect source on
// children, made inactive so that the fields are in place before creation runs.
class AudioManagerTest : public EngineTest {
protected:
    AudioManagerTest() {
        root = engine.createNode("Audio");
        root->setActive(false);
        music = engine.createNode("Music", root)->add<AudioSource>();
        music->loop = true;
        effects = engine.createNode("Effects", root)->add<AudioSource>();
        manager = root->add<AudioManager>();
        manager->aS = music;
        manager->sfxAS = effects;
        // Clips are found by their position, so both lists must keep the order of the enums: Quest
        // is the fourth effect and EndScene the third piece of music.
        manager->sfxClip = {clip("start", 0.5f), clip("reward", 2), clip("clue", 1),
                            clip("quest", 1)};
        manager->bgMusic = {clip("menu", 60), clip("game", 60), clip("end", 60)};
    }
    // Creates the manager and runs its first frame, which starts the music.
    void start() {
        root->setActive(true);
        step();
    }
    [[nodiscard]] std::string musicName() const { return music->clip ? music->clip->name : ""; }
    // Frames until the music source plays `name`, at most `limit` seconds' worth.
    int framesUntilMusic(const std::string& name, float limit = 5) {
        int frames = 0;
        // If the music does not come, the count ends at about 300 frames for 5 s, which fails the
        // callers' time checks.
        while (musicName() != name && frames < static_cast<int>(limit / frame)) {
            step();
            ++frames;
        }
        return frames;
    }

    SceneNode* root = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, CreationReadsThePlayersVolumeAndTheFirstFrameStartsTheMusic) {
    engine.preferences().setFloat("ASVolume", 0.4f);
    // Activated without start(), because the state between creation and the first frame is checked
    // too.
    root->setActive(true);
    EXPECT_EQ(AudioManager::statics.instance.get(), manager);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    EXPECT_FLOAT_EQ(effects->volume(), 0.4f);
    EXPECT_FALSE(music->isPlaying()) << "no music before the first frame";
    step();
    EXPECT_EQ(musicName(), "menu");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(AudioManager::GetVolume(), 0.4f);
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(AudioManagerTest, WithoutAStoredVolumeTheMusicPlaysAtFullVolume) {
    start();
    EXPECT_FLOAT_EQ(music->volume(), 1);
    EXPECT_FLOAT_EQ(effects->volume(), 1);
}

TEST_F(AudioManagerTest, AStoredVolumeOutOfRangeIsHeldToFullScale) {
    engine.preferences().setFloat("ASVolume", 3);
    start();
    EXPECT_EQ(AudioManager::describeState()["playerVolume"], 1.0f);
    manager->PlayClip(SFX::Reward);
    // The effect lasts 2 s and holds the music down for half of that, so 0.9 s falls just before
    // the rise. A volume left at 3 would give 3 / 9 here, not 1 / 9.
    run(0.9f);
    EXPECT_NEAR(music->volume(), 1.0f / 9, 0.01f) << "lowered as far as at full volume";
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItsNode) {
    start();
    // A Ref turns false once its object is destroyed, so it can still be tested after the step,
    // when a plain pointer would dangle.
    const Ref<SceneNode> second(engine.createNode("SecondAudio"));
    second->add<AudioManager>();
    step();
    EXPECT_EQ(AudioManager::statics.instance.get(), manager);
    EXPECT_FALSE(second) << "destroyed with its manager";
}

TEST_F(AudioManagerTest, StoppedMusicStartsAgainFromTheBeginning) {
    // Without looping, the one-second piece runs out and leaves the manager something to restart.
    music->loop = false;
    manager->bgMusic[0] = clip("menu", 1);
    start();
    AudioManager::SetVolume(0.5f);
    run(0.98f);
    EXPECT_TRUE(music->isPlaying());
    // Set on the source itself, so that reading 0.5 afterwards shows that the restart applies the
    // player's volume.
    music->setVolume(0.1f);
    run(0.05f);
    EXPECT_TRUE(music->isPlaying()) << "restarted by the frame that found it stopped";
    EXPECT_FLOAT_EQ(music->volume(), 0.5f) << "at the player's volume";
}

TEST_F(AudioManagerTest, AChangeFadesOutWaitsAndStartsTheNewMusicAtThePlayersVolume) {
    struct Case {
        bool stopMusic;
        BGM next;
        const char* name;
        float seconds;  // from the request to the new music, starting from full volume
    };
    start();
    // From full volume the fade takes 1 s. Without stopMusic a wait of half a second follows,
    // which makes 1.5 s.
    for (const Case c :
         {Case{true, BGM::InGame, "game", 1.0f}, Case{false, BGM::EndScene, "end", 1.5f}}) {
        SCOPED_TRACE(c.name);
        // The expected times hold only from full volume, so the second case relies on the first
        // having restored it.
        ASSERT_FLOAT_EQ(music->volume(), 1);
        AudioManager::ChangeBGMusic(c.next, c.stopMusic);
        const int frames = framesUntilMusic(c.name);
        EXPECT_NEAR(static_cast<float>(frames) * frame, c.seconds, 2 * frame);
        EXPECT_EQ(manager->currentBGM, c.next);
        EXPECT_FLOAT_EQ(music->volume(), 1);
        EXPECT_TRUE(music->isPlaying());
    }
}

TEST_F(AudioManagerTest, TheFadeLowersTheMusicByTheFrameTime) {
    start();
    AudioManager::ChangeBGMusic(BGM::EndScene);
    // Half a second takes the level from 1 to 0.5. At 1.1 s in all, the fade is over but the wait
    // is not, so the old piece is still on the source.
    run(0.5f);
    EXPECT_NEAR(music->volume(), 0.5f, 0.01f);
    EXPECT_EQ(musicName(), "menu");
    run(0.6f);
    EXPECT_FLOAT_EQ(music->volume(), 0) << "silent while the wait runs out";
    EXPECT_EQ(musicName(), "menu");
}

TEST_F(AudioManagerTest, RequestingTheSelectedMusicIsDroppedAtOnce) {
    // Two entries share one clip, so a request for EndScene names another value but the same
    // music, and is dropped like a request for InGame.
    manager->bgMusic[2] = manager->bgMusic[1];
    manager->currentBGM = BGM::InGame;
    start();
    for (BGM same : {BGM::InGame, BGM::EndScene}) {
        AudioManager::ChangeBGMusic(same);
        step();
        EXPECT_FLOAT_EQ(music->volume(), 1) << "no fade";
        EXPECT_EQ(AudioManager::describeState()["changeBGMusic"], "MainMenu");
        EXPECT_EQ(musicName(), "game");
    }
}

TEST_F(AudioManagerTest, ANewRequestReplacesTheOneBeingCarriedOut) {
    start();
    AudioManager::ChangeBGMusic(BGM::InGame);
    run(0.5f);
    // Half of the fade is done by now. The new request goes on from the level reached instead of
    // starting over, and stopMusic leaves out the wait.
    AudioManager::ChangeBGMusic(BGM::EndScene, true);
    const int frames = framesUntilMusic("end");
    EXPECT_NEAR(static_cast<float>(frames) * frame, 0.5f, 2 * frame) << "the rest of the fade";
    EXPECT_EQ(manager->currentBGM, BGM::EndScene);
}

TEST_F(AudioManagerTest, EffectsOverlapUnlessTheyStopThePrevious) {
    struct Case {
        bool stopPrevious;
        std::vector<std::string> playing;
    };
    for (const Case& c : {Case{false, {"quest", "clue"}}, Case{true, {"clue"}}}) {
        SCOPED_TRACE(c.stopPrevious ? "stopPrevious" : "overlap");
        manager->PlayClip(SFX::Quest, 0, true);
        run(0.25f);
        manager->PlayClip(SFX::Clue, 0, c.stopPrevious);
        std::vector<std::string> names;
        for (const auto& playing : effects->playingOneShots())
            names.push_back(playing->name);
        EXPECT_EQ(names, c.playing);
        // Longer than either one-second effect, so the next case begins with none playing.
        run(1.5f);
    }
}

TEST_F(AudioManagerTest, AnEffectLowersTheMusicForHalfItsLengthThenItReturns) {
    engine.preferences().setFloat("ASVolume", 0.5f);
    start();
    manager->PlayClip(SFX::Reward);  // 2 seconds
    // The music stays down for half of the 2 s, so 0.9 s lies just before the turn and 1.1 s just
    // after it.
    run(0.9f);
    EXPECT_NEAR(music->volume(), 0.5f / 9, 0.01f) << "lowered to a ninth";
    run(0.2f);
    const float afterDuck = music->volume();
    EXPECT_GT(afterDuck, 0.5f / 9) << "rising again after one second";
    EXPECT_LT(afterDuck, 0.2f) << "slowly";
    run(3);
    // The rise ends with the step that reaches the player's volume, so the level may settle
    // slightly above 0.5. The further second shows that it does not creep on.
    EXPECT_GE(music->volume(), 0.5f);
    EXPECT_LT(music->volume(), 0.5f + 0.01f) << "the last step may overshoot a little";
    run(1);
    EXPECT_LT(music->volume(), 0.5f + 0.01f) << "and then it stays";
}

TEST_F(AudioManagerTest, AtFullVolumeTheRiseIsHeldAtTheTop) {
    start();
    manager->PlayClip(SFX::Clue);
    run(5);
    // With the player's volume at 1 the overshoot of the last step is cut off, so the level is
    // exact here.
    EXPECT_FLOAT_EQ(music->volume(), 1);
}

TEST_F(AudioManagerTest, APanIsHeldWhileTheEffectPlaysThenDriftsToTheCentre) {
    start();
    manager->PlayClip(SFX::Quest, -1);  // 1 second
    run(0.9f);
    EXPECT_FLOAT_EQ(effects->pan(), -1);
    // The effect ended at 1 s, so the pan has drifted for about 0.4 s and has covered less than
    // half of the way back.
    run(0.5f);
    const float drifting = effects->pan();
    EXPECT_GT(drifting, -1);
    EXPECT_LT(drifting, -0.5f);
    run(5);
    EXPECT_NEAR(effects->pan(), 0, 0.01f);
}

TEST_F(AudioManagerTest, MutedMusicStaysSilentUntilThePlayerRaisesIt) {
    start();
    AudioManager::SetVolume(0);
    manager->PlayClip(SFX::Reward);
    run(4);
    EXPECT_FLOAT_EQ(music->volume(), 0);
    AudioManager::ChangeBGMusic(BGM::InGame);
    // Time enough for the fade and the wait, so the new piece is already on the source.
    run(2);
    EXPECT_EQ(musicName(), "game");
    EXPECT_FLOAT_EQ(music->volume(), 0) << "a new piece starts at the player's volume";
    AudioManager::SetVolume(0.6f);
    EXPECT_FLOAT_EQ(AudioManager::GetVolume(), 0.6f);
    run(1);
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
}

TEST_F(AudioManagerTest, TheMenusFadeKeepsThePlayersVolume) {
    start();
    // One call in each frame for half a second, while the manager's own update works the other
    // way.
    for (int i = 0; i < 30; ++i) {
        AudioManager::FadeOutVolumeOnUpdate();
        step();
    }
    // GetVolume gives the level of the moment and playerVolume the player's setting; the fade
    // lowers only the first.
    EXPECT_LT(AudioManager::GetVolume(), 0.75f)
        << "lowered, though the manager raises it meanwhile";
    EXPECT_EQ(AudioManager::describeState()["playerVolume"], 1.0f);
}

TEST_F(AudioManagerTest, MissingClipsAreReportedAtCreationAndTheirSoundsSkipped) {
    // This leaves Clue and Quest without clips, and the line below does the same to InGame and
    // EndScene.
    manager->sfxClip.resize(2);
    manager->bgMusic = {clip("menu", 60)};
    start();
    EXPECT_THAT(log().texts(),
                ElementsAre(HasSubstr("sfxClip has 2 clips but the game plays effects up to "
                                      "Quest (4 clips)"),
                            HasSubstr("bgMusic has 1 clips but the game plays music up to 2")));
    // A skipped effect leaves the pan alone too: 1 is asked for and the source stays at 0.
    manager->PlayClip(SFX::Quest, 1, true);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_FLOAT_EQ(effects->pan(), 0);
    AudioManager::ChangeBGMusic(BGM::EndScene);
    run(2);
    EXPECT_FALSE(music->isPlaying()) << "the missing piece is silence";
}

}  // namespace
}  // namespace dv::test
