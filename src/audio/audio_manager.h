#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/component_type.h"
#include "platform/engine_object.h"

namespace dv {

/// Plays the music and the sound effects through two sources of its node. A change of music
/// is requested through `ChangeBGMusic` and carried out in the per-frame step: the old music
/// fades out, the change waits, and the new music starts at the player's volume. The music is
/// lowered while an effect plays and raised back afterwards; a panned effect's pan drifts back
/// to the centre once it has ended. The first manager created is `instance`; a second one
/// destroys its node.
class AudioManager : public Component {
public:
    static constexpr const char* typeName = "AudioManager";
    static void describe(TypeBuilder<AudioManager>& t);

    /// Index into `sfxClip`.
    enum class SFXType : std::int32_t { StartGame = 0, Reward = 1, Clue = 2, Quest = 3 };
    /// Index into `bgMusic`; 0 also means "no change requested", so `MainMenu` can only be the
    /// starting music.
    enum class BGMType : std::int32_t { MainMenu = 0, InGame = 1, EndScene = 2 };

    /// The music source.
    Ref<AudioSource> aS;
    /// The sound-effect source.
    Ref<AudioSource> sfxAS;
    /// One clip per `SFXType`, in value order.
    std::vector<AudioClipRef> sfxClip;
    /// One clip per `BGMType`, in value order; two entries may be the same clip.
    std::vector<AudioClipRef> bgMusic;
    /// The music selected at start and, afterwards, the music selected now.
    BGMType currentBGM = BGMType::MainMenu;

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
        /// The single live manager.
        Ref<AudioManager> instance;

    private:
        friend class AudioManager;
        /// The music source of `instance`, for the static volume operations.
        Ref<AudioSource> aSStatic;
        /// The music change requested; `MainMenu` (0) means none.
        BGMType changeBGMusic = BGMType::MainMenu;
        /// Seconds the requested change waits at least while the old music fades out.
        float waitTime = 0;
        /// The player's music volume, 0..1: where the music (re)starts and returns to.
        float playerVolume = 1;
    };
    static Statics statics;

    /// Plays `sfxClip[audioType]` once; `dir` is the stereo pan, -1 left to 1 right.
    void PlayClip(SFXType audioType, float dir = 0, bool stopPrevious = false);
    /// Plays `audioClip` once as an effect; `stopPrevious` cuts off the effects still playing.
    void PlayClip(const AudioClipRef& audioClip, float dir, bool stopPrevious = false);
    /// Puts `bgMusic[bgm]` on the music source and plays it from the start.
    void PlayBGM(BGMType bgm);

    /// Requests a change of music, carried out by the per-frame step: after a fade-out and a
    /// wait of 1.5 s, or no wait with `stopMusic`. A newer request replaces an older one.
    static void ChangeBGMusic(BGMType changeBGM, bool stopMusic = false);
    /// The music source's volume now, 0..1.
    [[nodiscard]] static float GetVolume();
    /// Sets the music volume and makes it the player's volume. The caller stores it.
    static void SetVolume(float f = 0);
    /// Lowers the music by the frame time: a fade from full volume takes one second. The
    /// player's volume is kept.
    static void FadeOutVolumeOnUpdate();

    /// The audio state for the headless dump: music, volumes, pan, effects playing.
    [[nodiscard]] static nlohmann::json describeState();

    void onCreate() override;
    void onFrame() override;

private:
    /// The clip of `list[index]`, or none where the list has no such entry.
    [[nodiscard]] static AudioClipRef entry(const std::vector<AudioClipRef>& list,
                                            std::int32_t index);
    void reportContentGaps() const;
    void changeMusic(AudioSource& music);

    bool initiated = false;
    /// Seconds the music stays lowered for the current effect (counted at double speed).
    float waitTimeSFX = 0;
};

DV_ENUM_NAMES(AudioManager::SFXType, {"StartGame", AudioManager::SFXType::StartGame},
              {"Reward", AudioManager::SFXType::Reward}, {"Clue", AudioManager::SFXType::Clue},
              {"Quest", AudioManager::SFXType::Quest});
DV_ENUM_NAMES(AudioManager::BGMType, {"MainMenu", AudioManager::BGMType::MainMenu},
              {"InGame", AudioManager::BGMType::InGame},
              {"EndScene", AudioManager::BGMType::EndScene});

}  // namespace dv
