#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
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
        std::ifstream in(DV_SOURCE_DIR "/tests/flow/data/scenes/director.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_EQ(loadScene(text.str(), "Compile"), "");
        director = SceneManager::statics.instance.get();
        ASSERT_NE(director, nullptr);
    }
    SceneNode& root(const std::string& name = "World") {
        for (const Scene* scene : engine.loadedScenes()) {
            for (const auto& r : scene->roots) {
                if (r->name == name)
                    return *r;
            }
        }
        throw std::runtime_error("no root " + name);
    }
    SceneNode& node(const std::string& path) { return *root().find(path); }
    AnimationController& anim(const std::string& path) {
        return *node(path).get<AnimationController>();
    }

    SceneManager* director = nullptr;
};

}  // namespace dv::test
