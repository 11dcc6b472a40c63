#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "flow/scene_manager.h"
#include "hints/ux_manager.h"
#include "platform/animation_controller.h"
#include "platform/animation_controller_data.h"
#include "progress/save_load_manager.h"
#include "support/engine_fixture.h"

namespace dv::test {

/// A fresh program in which the game world is being played: a bare director has finished the
/// game scene's entry, so the interaction guard lets taps through. Saves go to a folder of the
/// test's own.
class GameSceneTest : public EngineTest {
protected:
    void enterGameScene() {
        // The player manager loads the saved progress at its creation; saves build on it.
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        engine.createNode("Director")->add<SceneManager>();
        step();
        SceneManager::StartScene(SceneManager::SceneType::GameScene, 0);
        step();
        ASSERT_TRUE(SceneManager::IsGameScene());
    }

    static std::shared_ptr<const AnimationControllerData> controller(const std::string& json) {
        std::string error;
        auto data = AnimationControllerData::parse(nlohmann::json::parse(json), "test", error);
        EXPECT_TRUE(data) << error;
        return data ? std::make_shared<const AnimationControllerData>(std::move(*data)) : nullptr;
    }

    /// Gives `node` a controller playing from its default state.
    static AnimationController* animate(SceneNode& node, const std::string& json) {
        auto* a = node.add<AnimationController>();
        a->controller = controller(json);
        a->rewind();
        return a;
    }

    /// A hint pool with a hidden indicator of every kind, so that what is shown can be seen.
    void addHintPool() {
        SceneNode* layer = engine.createNode("UX");
        layer->setActive(false);
        auto* ux = layer->add<UXManager>();
        ux->uxGO = layer;
        ux->uxAnims.emplace_back();
        for (int i = 1; i <= 10; ++i) {
            const char* kind = enumName(static_cast<UXManager::Type>(i));
            SceneNode* n = engine.createNode(kind, layer);
            n->setActive(false);
            ux->uxAnims.emplace_back(animate(
                *n, std::string(R"({"default": "Idle", "parameters": [{"name": ")") + kind +
                        R"(", "type": "trigger"}], "states": [{"name": "Idle", "length": 1}]})"));
        }
        layer->setActive(true);
    }
    /// Whether the pool's indicator of `type` is showing, wherever it was placed.
    bool showing(UXManager::Type type) const {
        std::function<bool(const SceneNode&)> shown = [&](const SceneNode& n) {
            if (n.name == enumName(type))
                return n.activeSelf();
            for (const auto& c : n.children())
                if (shown(*c))
                    return true;
            return false;
        };
        for (const auto& root : engine.activeScene()->roots)
            if (shown(*root))
                return true;
        return false;
    }

    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataFolderPath(); }
};

}  // namespace dv::test
