/*
 * Drives an AudioSource on a node of the test engine and checks two things side by side: what the
 * source reports about itself and which requests reach the audio backend. The fixture installs a
 * recording backend before it creates the source, and each request becomes one line of text in a
 * list the test compares at its end. Playing time passes only as run() advances the engine, so no
 * sound device takes part.
 */
#include "platform/audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;

// What a source asked the speakers to do.
class RecordingAudio final : public AudioBackend {
public:
    // Writes into the caller's list rather than one of its own, so the test can still read the
    // calls after the engine has taken ownership of the backend.
    explicit RecordingAudio(std::vector<std::string>& calls) : calls_(calls) {}
    void play(const AudioSource&, const AudioClip& clip, float volume, bool loop) override {
        // std::to_string prints six decimals, so a volume of 0.5 is recorded as "0.500000"; the
        // expected lines depend on that form.
        calls_.push_back("play " + clip.name + " " + std::to_string(volume) +
                         (loop ? " loop" : ""));
    }
    void playOneShot(const AudioSource&, const AudioClip& clip, float volume) override {
        calls_.push_back("oneShot " + clip.name + " " + std::to_string(volume));
    }
    void stop(const AudioSource&) override { calls_.push_back("stop"); }
    void setVolume(const AudioSource&, float volume) override {
        calls_.push_back("volume " + std::to_string(volume));
    }

private:
    std::vector<std::string>& calls_;
};

class AudioSourceTest : public EngineTest {
protected:
    AudioSourceTest() {
        engine.setAudio(std::make_unique<RecordingAudio>(calls));
        source = engine.createNode("Speaker")->add<AudioSource>();
    }
    static AudioClipRef clip(const std::string& name, float seconds) {
        return std::make_shared<const AudioClip>(AudioClip{name, name + ".wav", seconds});
    }
    std::vector<std::string> calls;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, VolumeAndPanAreClamped) {
    source->setVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    source->setVolume(-0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    source->setVolume(0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    // The recorder has no call for pan, so pan is checked through the getter and adds nothing to
    // the list.
    source->setPan(-3);
    EXPECT_FLOAT_EQ(source->pan(), -1);
    source->setPan(0.5f);
    EXPECT_FLOAT_EQ(source->pan(), 0.5f);
    EXPECT_THAT(calls, ElementsAre("volume 1.000000", "volume 0.000000", "volume 0.250000"));
}

TEST_F(AudioSourceTest, AClipPlaysUntilItsLengthHasPassed) {
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying()) << "nothing to play without a clip";
    source->clip = clip("door", 0.5f);
    source->setVolume(0.5f);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // At 0.45 s the 0.5 s clip has 0.05 s left, and the next 0.1 s takes it past its end. Running
    // out sends no "stop" to the backend, as the final list shows.
    run(0.45f);
    EXPECT_TRUE(source->isPlaying());
    run(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(calls, ElementsAre("volume 0.500000", "play door 0.500000"));
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    source->clip = clip("music", 0.5f);
    source->loop = true;
    source->play();
    run(3);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(calls, ElementsAre("play music 1.000000 loop", "stop"));
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAtAScaledVolume) {
    source->setVolume(0.8f);
    // The scale multiplies the source's volume: 0.8 * 0.5 gives 0.4, while 0.8 * 2 gives 1.6 and
    // arrives clamped to 1. The null clip adds no call.
    source->playOneShot(clip("click", 0.2f), 0.5f);
    source->playOneShot(clip("boom", 1), 2);
    source->playOneShot(nullptr);
    EXPECT_TRUE(source->isPlaying());
    run(0.5f);
    EXPECT_TRUE(source->isPlaying()) << "the longest one-shot still plays";
    run(0.6f);
    EXPECT_FALSE(source->isPlaying());
    // Without a scale the one-shot plays at the source's own volume, 0.8.
    source->playOneShot(clip("click", 0.2f));
    source->stop();
    EXPECT_FALSE(source->isPlaying()) << "stop ends one-shots too";
    EXPECT_THAT(calls, ElementsAre("volume 0.800000", "oneShot click 0.400000",
                                   "oneShot boom 1.000000", "oneShot click 0.800000", "stop"));
}

TEST_F(AudioSourceTest, ContentSetsTheSourceAndItCanPlayOnStart) {
    useContent(DV_SOURCE_DIR "/tests/content/data");
    ASSERT_EQ(loadScene(R"({"nodes": [{"name": "Radio", "components": [{"type": "AudioSource",
        "fields": {"clip": "sounds/half_second.wav", "playOnStart": true, "volume": 2.5}}]}]})"),
              "");
    auto* radio = engine.activeScene()->roots[0]->get<AudioSource>();
    EXPECT_FLOAT_EQ(radio->volume(), 1) << "a content volume is clamped like any other";
    EXPECT_TRUE(radio->isPlaying());
    // No "volume" line comes first: a volume from content reaches the backend as part of the play
    // request.
    EXPECT_THAT(calls, ElementsAre("play sounds/half_second.wav 1.000000"));
    run(0.5f);
    EXPECT_FALSE(radio->isPlaying());
}

}  // namespace
}  // namespace dv::test
