/*
 * Plays sounds from the game's content through AudioSource components and checks, by asking
 * SDL_mixer how many channels are playing, that SdlAudioBackend starts and stops the right ones.
 * The fixture opens the backend on a driver without a device and hands it to the engine. Tests
 * then load an empty scene, add sources to it and drive them as game code would.
 */
#include "frontend/window/sdl_audio_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "content/content_library.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// The backend on SDL's dummy audio driver: it mixes into nothing, in real time, so a second
// of sound is still playing while a test runs.
class SdlAudioBackendTest : public EngineTest {
protected:
    SdlAudioBackendTest() : library_(DV_SOURCE_DIR "/content") {
        // Has to come before the backend opens, since SDL reads the variable when it starts audio.
        // The last argument replaces a value already set outside.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto opened = SdlAudioBackend::open(error_);
        // The engine takes ownership below, so the bare pointer is fetched first. It stays null
        // when opening failed, which is why the tests assert on it before anything else.
        backend_ = opened.get();
        if (opened)
            engine.setAudio(std::move(opened));
    }

    // Makes a new node for the source without starting it. An unknown clip leaves its reason in
    // error_, which the tests print when a check fails.
    AudioSource* source(const std::string& clip, bool loop = false) {
        auto* s = engine.createNode("Speaker")->add<AudioSource>();
        s->clip = library_.clip(clip, error_);
        s->loop = loop;
        return s;
    }
    AudioClipRef clip(const std::string& name) { return library_.clip(name, error_); }

    ContentLibrary library_;
    std::string error_;
    SdlAudioBackend* backend_ = nullptr;
};

TEST_F(SdlAudioBackendTest, EachSourcePlaysItsClipOnceAndItsOneShotsBeside) {
    ASSERT_TRUE(backend_) << error_;
    loadScene(R"({"nodes": []})");
    AudioSource* music = source("sounds/music/main_menu.ogg", true);
    AudioSource* effects = source("sounds/reward.ogg");
    ASSERT_TRUE(music->clip && effects->clip) << error_;
    music->play();
    effects->playOneShot(clip("sounds/reward.ogg"));
    // Channel -1 asks for the number of playing channels. The looping music and one one-shot make
    // 2, because the clip of the second source was never played.
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Playing again restarts the clip; the one-shot goes on.
    music->play();
    EXPECT_EQ(Mix_Playing(-1), 2);
    effects->playOneShot(clip("sounds/clue.ogg"));
    EXPECT_EQ(Mix_Playing(-1), 3);
    // Stopping a source silences its one-shots too, and nothing of the other source.
    effects->stop();
    EXPECT_EQ(Mix_Playing(-1), 1);
    music->stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioBackendTest, TheSoundsOfADestroyedSourceStop) {
    ASSERT_TRUE(backend_) << error_;
    loadScene(R"({"nodes": []})");
    AudioSource* kept = source("sounds/music/main_menu.ogg", true);
    AudioSource* gone = source("sounds/music/main_menu.ogg", true);
    kept->play();
    gone->play();
    gone->playOneShot(clip("sounds/reward.ogg"));
    // Three sounds are playing here, two of them from this source. Its clip would loop without
    // end, so the count can drop to 1 only if the backend stops it.
    engine.destroy(&gone->node());
    step();
    backend_->refresh();
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioBackendTest, MoreSoundsAtOnceThanChannelsAllPlay) {
    ASSERT_TRUE(backend_) << error_;
    loadScene(R"({"nodes": []})");
    AudioSource* s = source("sounds/music/main_menu.ogg");
    // SDL_mixer starts with 8 channels, so 40 sounds need the backend to allocate more. The clip
    // is long enough that the first still plays when the last begins.
    for (int i = 0; i < 40; ++i)
        s->playOneShot(clip("sounds/music/main_menu.ogg"));
    EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(SdlAudioBackendTest, ASoundThatCannotBeDecodedIsSkippedWithAWarning) {
    ASSERT_TRUE(backend_) << error_;
    loadScene(R"({"nodes": []})");
    AudioSource* s = source("sounds/music/main_menu.ogg");
    // Built by hand instead of through the library, so the missing file is first noticed when the
    // backend tries to play it.
    const AudioClipRef broken =
        std::make_shared<const AudioClip>(AudioClip{"broken", "/nowhere/broken.wav", 1});
    s->playOneShot(broken);
    s->playOneShot(broken);
    EXPECT_EQ(Mix_Playing(-1), 0);
    int warnings = 0;
    for (const auto& line : log().lines())
        warnings += line.text.find("/nowhere/broken.wav") != std::string::npos;
    // Two attempts give one warning, so a sound repeated during play does not flood the log.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace dv::test
