#pragma once

#include <cstdint>

#include "platform/assets.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

/// Music and sound effects; reached through `instance`, set by the first one created. Its
/// playback arrives with the audio.
class AudioManager : public Component {
public:
    static constexpr const char* typeName = "AudioManager";
    static void describe(TypeBuilder<AudioManager>&) {}

    /// Index into the effect clips.
    enum class SFXType : std::int32_t { StartGame = 0, Reward = 1, Clue = 2, Quest = 3 };
    /// Index into the music clips; 0 also means "no change requested".
    enum class BGMType : std::int32_t { MainMenu = 0, InGame = 1, EndScene = 2 };

    static inline Ref<AudioManager> instance;

    /// Effects play once the audio arrives; `dir` is the stereo pan, -1 left to 1 right.
    void PlayClip(SFXType audioType, float dir = 0, bool stopPrevious = false);
    void PlayClip(const AudioClipRef& audioClip, float dir, bool stopPrevious = false);
    /// Requests a change of music; carried out once the audio arrives.
    static void ChangeBGMusic(BGMType changeBGM, bool stopMusic = false);
    /// The player's music volume, 0..1; taken into use once the audio arrives.
    static void SetVolume(float f = 0);
    /// Lowers the music by the frame time; carried out once the audio arrives.
    static void FadeOutVolumeOnUpdate();

    void onCreate() override {
        if (!instance)
            instance = this;
    }
};

DV_ENUM_NAMES(AudioManager::SFXType, {"StartGame", AudioManager::SFXType::StartGame},
              {"Reward", AudioManager::SFXType::Reward}, {"Clue", AudioManager::SFXType::Clue},
              {"Quest", AudioManager::SFXType::Quest});
DV_ENUM_NAMES(AudioManager::BGMType, {"MainMenu", AudioManager::BGMType::MainMenu},
              {"InGame", AudioManager::BGMType::InGame},
              {"EndScene", AudioManager::BGMType::EndScene});

}  // namespace dv
