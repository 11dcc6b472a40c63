#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine_object.h"

namespace dv {

/// Plays what the engine's audio sources do through SDL_mixer: a source's clip on a channel of
/// its own (looping for music), one-shots on free channels, with the source's volume and pan.
class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the audio device; null with `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
    void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void stop(const AudioSource& source) override;
    void setVolume(const AudioSource& source, float volume) override;

    /// False on SDL's dummy driver, which mixes into nothing.
    [[nodiscard]] bool listened() const;
    /// Once a frame: follows the sources' pan, and silences the sounds of sources destroyed.
    void refresh();

private:
    SdlAudioBackend() = default;
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    /// Who started what plays on a channel. Only this class starts sounds, so a channel that
    /// is playing plays what its entry says.
    struct Channel {
        Ref<const AudioSource> source;
        bool ownClip = false;  // the source's own clip, not a one-shot
    };

    Mix_Chunk* chunk(const AudioClip& clip);
    int start(const AudioSource& source, Mix_Chunk* chunk, float volume, bool loop, bool ownClip);
    static void applyPan(int channel, float pan);

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::vector<Channel> channels_;
};

}  // namespace dv
