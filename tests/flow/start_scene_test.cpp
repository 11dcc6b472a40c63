/*
 * Checks when the boot scene gives way to the main one: the switch waits for both the background
 * load and the logo's intro and exit, whichever takes longer. boot() sets how many frames the load
 * lasts, and the tests step past the expected moments and look at the active scene's name.
 */
#include "flow/start_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

// The bundled boot logo: a 1.5 s intro and a 0.8 s exit.
constexpr const char* bootScene = R"({"nodes": [
    {"name": "Logo", "animator": "controllers/boot_logo.json",
     "components": [{"type": "StartScene", "fields": {"logoAnim": "@Logo#AnimationController"}}],
     "children": [{"name": "Mark", "text": {"text": "Dirivodiv"}}]}]})";
constexpr const char* mainScene = R"({"nodes": [{"name": "MainRoot"}]})";

class StartSceneTest : public EngineTest {
protected:
    // The main scene is defined before the boot scene loads, so it is there when StartScene asks
    // for it.
    void boot(int loadFrames) {
        engine.setLoadFrames(loadFrames);
        defineScene("Compile", mainScene);
        ASSERT_EQ(loadScene(bootScene, "Boot"), "");
    }
    [[nodiscard]] std::string scene() const { return engine.activeScene()->name; }
    // Counts all lines at info level, so it holds only while nothing else logs there.
    [[nodiscard]] long progressLines() const {
        return std::count_if(log().lines().begin(), log().lines().end(),
                             [](const LogCapture::Line& l) { return l.level == LogLevel::Info; });
    }
};

TEST_F(StartSceneTest, HoldsAQuickLoadBackUntilTheLogoExitHasPlayedThrough) {
    boot(2);
    run(1.4f);
    EXPECT_EQ(scene(), "Boot");
    EXPECT_EQ(progressLines(), 0);
    run(0.3f);  // intro over: one progress line, then the exit plays
    EXPECT_EQ(scene(), "Boot");
    ASSERT_EQ(progressLines(), 1);
    EXPECT_EQ(log().lines().front().text, "0.9");
    // About 2.3 s in, the exit is at its very end: 1.5 s of intro and 0.8 s of exit.
    run(0.6f);
    EXPECT_EQ(scene(), "Boot");
    run(0.5f);
    EXPECT_EQ(scene(), "Compile");
    EXPECT_EQ(progressLines(), 1);
}

TEST_F(StartSceneTest, ASlowLoadSwitchesAsSoonAsItCompletes) {
    // 240 frames = 4 s, well after both logo animations (about 2.5 s).
    boot(240);
    run(3.5f);
    EXPECT_EQ(scene(), "Boot");
    AnimationController* logo = engine.findComponent<StartScene>()->logoAnim.get();
    EXPECT_TRUE(logo->isCurrentState("LogoAnimOut"));
    EXPECT_GT(logo->normalizedTime(), 1.0f);
    // Brings the engine to frame 240 exactly, whatever the loading and the run above used up. The
    // switch follows within two more frames.
    step(240 - static_cast<int>(engine.frameCount()));
    EXPECT_EQ(scene(), "Boot");
    step(2);
    EXPECT_EQ(scene(), "Compile");
    EXPECT_EQ(progressLines(), 1);
    const float logged = std::stof(log().lines().front().text);
    EXPECT_GT(logged, 0.0f);
    EXPECT_LT(logged, 0.9f) << "progress is written while the load still runs";
}

}  // namespace
}  // namespace dv::test
