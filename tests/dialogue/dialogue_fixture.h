#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/camera_control.h"
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_manager.h"
#include "flow/player_manager.h"
#include "platform/audio.h"
#include "progress/save_load_manager.h"
#include "puzzles/game_scene_fixture.h"
#include "support/game_layout.h"

namespace dv::test {

/// Counts the clips the typing source plays.
class TypingSounds final : public AudioBackend {
public:
    explicit TypingSounds(std::shared_ptr<std::vector<std::string>> played)
        : played_(std::move(played)) {}
    void play(const AudioSource&, const AudioClip& clip, float, bool) override {
        played_->push_back(clip.name);
    }
    void playOneShot(const AudioSource&, const AudioClip& clip, float) override {
        played_->push_back(clip.name);
    }
    void stop(const AudioSource&) override {}
    void setVolume(const AudioSource&, float) override {}

private:
    std::shared_ptr<std::vector<std::string>> played_;
};

/// The game scene's dialogue layout: camera and bars, the player manager's anchor, prompt and
/// picture, the dialogue box with its portrait group, and the runner with its typing sounds.
class DialogueTest : public GameSceneTest {
protected:
    void SetUp() override {
        engine.setAudio(std::make_unique<TypingSounds>(sounds));
        ASSERT_EQ(loadScene(std::string(R"({"nodes": [)") + cameraAndLayers + R"(,
  {"name": "Overlay", "size": [1920, 1080],
   "components": [
     {"type": "Canvas", "fields": {"mode": "Overlay", "sortOrder": 10}},
     {"type": "PlayerManager", "fields": {"cinematicBarUp": "@Overlay/BarUp",
       "cinematicBarDown": "@Overlay/BarDown", "loadGO": "@Overlay/Loading",
       "tutPos": "@Overlay/TutPos", "dialoguePos": "@Overlay/DialoguePos",
       "tapNowGO": "@Overlay/TapNow", "uiImage": "@Overlay/Picture#Image"}}],
   "children": [{"name": "BarUp"}, {"name": "BarDown"}, {"name": "Loading"},
                {"name": "TutPos"}, {"name": "DialoguePos", "position": [0, -360]},
                {"name": "TapNow"}, {"name": "Picture", "image": {}}]},
  {"name": "Box", "position": [100, 40], "children": [
     {"name": "Text", "text": {"text": "left over"}},
     {"name": "Panel", "children": [{"name": "Name", "text": {"text": "left over"}}]},
     {"name": "Avatar", "position": [-700, 0], "children": [
        {"name": "BG"}, {"name": "Face", "image": {"sprite": "sprites/companion.png"}},
        {"name": "Frame", "image": {}}]}]},
  {"name": "Director", "components": [
     {"type": "DialogueManager", "fields": {"textBox": "@Box/Text#TextLabel",
       "typeSound1": "sounds/typing.wav", "typeSound2": "sounds/tap.wav",
       "aS": "@Director#AudioSource", "avatarGO": "@Box/Avatar", "avatarBG": "@Box/Avatar/BG",
       "avatarImage": "@Box/Avatar/Face#Image", "avatarBorderImage": "@Box/Avatar/Frame#Image",
       "borderSprite1": "sprites/button.png", "borderSprite2": "sprites/panel.png",
       "panelGO": "@Box/Panel", "nameBox": "@Box/Panel/Name#TextLabel",
       "enAvatarName": "Tamsey", "cnAvatarName": "譚茜"}},
     {"type": "AudioSource"}, {"type": "MenuManager"},
     {"type": "CameraControl", "fields": {"cameraRt": "@Canvas/Content", "bgRt": "@Canvas/Bg",
       "fgRt": "@Canvas/Fg"}}]}
]})"),
                  "");
        // Every gesture tutorial has been seen in this save: none holds the dialogues back.
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        for (const auto t : {PlayerManager::Tutorial::Move, PlayerManager::Tutorial::ZoomOut,
                             PlayerManager::Tutorial::Tap})
            SaveLoadManager::SavePlayer(PlayerData::DataType::Tutorial, static_cast<int>(t));
        enterGameScene();
        runner = DialogueManager::statics.instance.get();
        ASSERT_NE(runner, nullptr);
        box = runner->textBox.get();
    }

    /// A dialogue on a node of its own with these English lines.
    Dialogue* lines(const std::vector<std::string>& en, const std::string& name = "Talk") {
        auto* d = engine.createNode(name)->add<Dialogue>();
        d->enDialogue = en;
        d->current = en;
        return d;
    }

    /// Frames of one fixed step each until the forced zoom has settled and the bars stand.
    void settleCamera() {
        for (int i = 0; i < 600 && !CameraControl::IsZoomed(); ++i)
            frame();
        ASSERT_TRUE(CameraControl::IsZoomed());
    }
    /// Zooms onto the spot, as the callers do, and starts the dialogue.
    void start(Dialogue* d, bool completedPuzzle = false) {
        CameraControl::ForceZoomNow(true, &node("Canvas/Content/Spot"));
        runner->InitiateDialogue(d, completedPuzzle);
    }

    void frame() { step(1, 0.02f); }
    /// A frame in which the primary pointer goes down.
    void tap() {
        engine.input().setButton(0, true);
        frame();
        engine.input().setButton(0, false);
    }
    /// Frames until the shown text changes (at most `limit`); the number of frames taken.
    int untilTextChanges(int limit = 100) {
        const std::string before = box->text;
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (box->text != before)
                return i;
        }
        return -1;
    }

    std::shared_ptr<std::vector<std::string>> sounds = std::make_shared<std::vector<std::string>>();
    DialogueManager* runner = nullptr;
    TextLabel* box = nullptr;
};

}  // namespace dv::test
