#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/scene_loader.h"
#include "flow/program_statics.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "support/temp_folder.h"

namespace dv::test {

/// A fresh program for each test: an engine with a silent log capture, in-memory preferences,
/// a manual clock, and the game's program-wide statics reset.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        ProgramStatics::reset();
        auto clock = std::make_unique<ManualClock>();
        clock_ = clock.get();
        engine.setClock(std::move(clock));
        engine.setApp(std::make_unique<RecordingAppServices>());
        capture_ = std::make_unique<LogCapture>(engine.log());
        engine.setSceneSource(&scenes_);
        // Saves go to a folder of the test's own, never the player's.
        engine.setDataFolder(DataFolder(dataFolder_.path()));
    }
    /// Before any fixture removes its folders: the saves still being written go to disk.
    void TearDown() override { engine.saveWriter().flush(); }

    /// The test's own data folder, empty at the start of the test.
    [[nodiscard]] const std::filesystem::path& dataFolderPath() const { return dataFolder_.path(); }

    /// Runs `frames` frames of `dt` seconds, moving the clock along.
    void step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            engine.step(dt);
            clock_->advance(dt);
        }
    }
    /// Runs frames until `seconds` of game time have passed.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        step(static_cast<int>(seconds / dt + 0.5f), dt);
    }

    /// Makes `sceneJson` (a whole scene file's text) the scene named `name`, loaded at the next
    /// step; assets resolve against the bundled content folder.
    void defineScene(const std::string& name, const std::string& sceneJson) {
        scenes_.texts[name] = sceneJson;
    }
    /// Resolves the assets of inline scenes against `root` instead of the bundled content.
    void useContent(const std::string& root) {
        scenes_.loader = std::make_unique<SceneLoader>(root);
    }
    /// Defines the scene, loads it and runs one frame; returns the loader's error (empty when
    /// fine).
    std::string loadScene(const std::string& sceneJson, const std::string& name = "Test") {
        defineScene(name, sceneJson);
        engine.loadScene(name);
        step();
        return engine.fatalError();
    }

    /// Reads a scene file (its includes and assets resolve against the content of useContent)
    /// and loads it as the scene `name`, as loadScene does.
    std::string loadSceneFile(const std::filesystem::path& file, const std::string& name) {
        std::string error;
        const auto text = readTextFile(file, error);
        if (!text)
            return error;
        return loadScene(*text, name);
    }

    /// The node at `path` in the loaded scenes: a root's name, then child names
    /// ("Canvas/Menu/Start"); null when there is none.
    [[nodiscard]] SceneNode* findNode(const std::string& path) const {
        for (const Scene* scene : engine.loadedScenes()) {
            if (SceneNode* n = findInScene(*scene, path))
                return n;
        }
        return nullptr;
    }
    /// The node at `path`. Where there is none the test fails naming the path, and a stand-in
    /// node outside the scenes comes back, so the test goes on instead of crashing.
    SceneNode& node(const std::string& path) {
        if (SceneNode* n = findNode(path))
            return *n;
        ADD_FAILURE() << "no node at " << path;
        return *engine.createNode("(missing) " + path, standIns_);
    }
    /// The component T of the node at `path`; fails the test naming both where it is missing,
    /// and returns a stand-in.
    template <class T>
    T& component(const std::string& path) {
        SceneNode& n = node(path);
        if (T* c = n.get<T>())
            return *c;
        ADD_FAILURE() << "no " << T::typeName << " on " << path;
        return *engine.createNode("(missing) " + path, standIns_)->add<T>();
    }

    [[nodiscard]] const LogCapture& log() const { return *capture_; }

    Engine engine;
    ManualClock* clock_ = nullptr;

private:
    struct InlineScenes final : SceneSource {
        std::unique_ptr<SceneLoader> loader =
            std::make_unique<SceneLoader>(DV_SOURCE_DIR "/content");
        std::map<std::string, std::string> texts;
        std::string build(const std::string& name, Engine& e, Scene& staging) override {
            auto it = texts.find(name);
            if (it == texts.end())
                return "no test scene \"" + name + "\"";
            return loader->buildFromText(it->second, name + ".json", e, staging);
        }
    };
    InlineScenes scenes_;
    // Nodes that stand in for missing ones; never live, so their hooks never run.
    Scene standIns_;
    TempFolder dataFolder_{"test"};
    std::unique_ptr<LogCapture> capture_;
};

}  // namespace dv::test
