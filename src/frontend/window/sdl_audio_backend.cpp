/*
 * Plays sounds on SDL_mixer channels and notes in channels_ which source started each one. play()
 * and playOneShot() take a chunk from a cache keyed by path and pass it to start(), which finds a
 * channel and records the owner. stop(), setVolume() and refresh() scan those records and also ask
 * the mixer whether the channel still plays, because an entry stays behind when its sound ends.
 * The index into channels_ is the mixer's channel number, so the two must grow together.
 */
#include "frontend/window/sdl_audio_backend.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/debug_log.h"

namespace dv {

namespace {
constexpr int initialChannels = 32;

// Standard error sent to nothing while this lives: the sound libraries print their own lines
// for every device they try and fail, before the game can say it plays silently.
class QuietStandardError {
public:
    // The flush sends earlier buffered lines to the real stream before the descriptor is swapped.
    // If dup() or open() fails, the stream stays as it was.
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    // Flushed first, so that text buffered in the meantime does not come out after the restore.
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Clamped before scaling, since Mix_Volume() takes a negative value as a query and changes
// nothing: 0.5 gives 64, 1.7 gives 128.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // The content's music and effects are Ogg Vorbis.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        error = std::string("cannot play Ogg Vorbis sounds: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A buffer of 1024 frames at 44100 Hz holds about 23 ms of sound.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)));
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Chunks go after playback stops but while the mixer is open; left to the member's own
    // destruction they would be freed after Mix_CloseAudio().
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it == chunks_.end()) {
        Mix_Chunk* loaded = Mix_LoadWAV(clip.path.c_str());
        if (!loaded)
            logWarning("Cannot play the sound " + clip.path + ": " + Mix_GetError());
        // A failed load is kept as null too, so its warning appears once and the file is not tried
        // again.
        it = chunks_.emplace(clip.path, loaded).first;
    }
    return it->second.get();
}

int SdlAudioBackend::start(const AudioSource& source, Mix_Chunk* sound, float volume, bool loop,
                           bool ownClip) {
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: make room for more.
        channels_.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
        // The first 32 channels become 64, and the sound gets a second try; -1 means that this
        // failed as well.
        channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
        if (channel < 0)
            return -1;
    }
    // A channel keeps the volume and pan of its previous sound, so both are set at each start.
    Mix_Volume(channel, mixVolume(volume));
    applyPan(channel, source.pan());
    channels_[static_cast<std::size_t>(channel)] = {Ref<const AudioSource>(&source), ownClip};
    return channel;
}

void SdlAudioBackend::play(const AudioSource& source, const AudioClip& clip, float volume,
                           bool loop) {
    // Playing again restarts the source's clip.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.ownClip && c.source.get() == &source && Mix_Playing(static_cast<int>(i)))
            Mix_HaltChannel(static_cast<int>(i));
    }
    if (Mix_Chunk* sound = chunk(clip))
        start(source, sound, volume, loop, true);
}

void SdlAudioBackend::playOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    if (Mix_Chunk* sound = chunk(clip))
        start(source, sound, volume, false, false);
}

void SdlAudioBackend::stop(const AudioSource& source) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        // Stops one-shots as well as the source's own clip, unlike play() and setVolume(), which
        // pass over one-shots.
        if (channels_[i].source.get() == &source && Mix_Playing(static_cast<int>(i)))
            Mix_HaltChannel(static_cast<int>(i));
    }
}

void SdlAudioBackend::setVolume(const AudioSource& source, float volume) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.ownClip && c.source.get() == &source && Mix_Playing(static_cast<int>(i)))
            Mix_Volume(static_cast<int>(i), mixVolume(volume));
    }
}

bool SdlAudioBackend::listened() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    // An unknown driver counts as listened to.
    return !driver || std::string(driver) != "dummy";
}

void SdlAudioBackend::refresh() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const int channel = static_cast<int>(i);
        if (!Mix_Playing(channel))
            continue;
        if (const AudioSource* source = channels_[i].source.get())
            applyPan(channel, source->pan());
        else
            Mix_HaltChannel(channel);
    }
}

void SdlAudioBackend::applyPan(int channel, float pan) {
    // Full on both sides at the centre; the far side fades out towards a hard pan.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto side = [](float v) {
        return static_cast<Uint8>(std::lround(std::min(1.0f, v) * 255));
    };
    // A pan of 0.5 gives 128 on the left and 255 on the right; -1 gives 255 and 0.
    Mix_SetPanning(channel, side(1 - p), side(1 + p));
}

}  // namespace dv
