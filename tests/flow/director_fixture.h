#pragma once

#include <gtest/gtest.h>

#include <string>

#include "flow/scene_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {

/// The director's test scene (tests/flow/data/scenes/director.json) as the main scene "Compile":
/// its screens under the root "World", short animations, and the player manager on a root node
/// of its own, as in the game.
class DirectorTest : public EngineTest {
protected:
    /// Loads the scene and runs its first frame.
    void loadDirector() {
        useContent(DV_SOURCE_DIR "/tests/flow/data");
        ASSERT_EQ(loadSceneFile(DV_SOURCE_DIR "/tests/flow/data/scenes/director.json", "Compile"),
                  "");
        director = SceneManager::statics.instance.get();
        ASSERT_NE(director, nullptr);
    }
    SceneNode& root() { return EngineTest::node("World"); }
    SceneNode& node(const std::string& path) { return EngineTest::node("World/" + path); }
    AnimationController& anim(const std::string& path) {
        return component<AnimationController>("World/" + path);
    }

    SceneManager* director = nullptr;
};

}  // namespace dv::test
