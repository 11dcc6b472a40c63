#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/component_type.h"

namespace dv {

class AudioSource;

/// Mirrors what audio sources do to real speakers, or to nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const AudioSource& source, const AudioClip& clip, float volume,
                      bool loop) = 0;
    virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void setVolume(const AudioSource& source, float volume) = 0;
};

class SilentAudioBackend final : public AudioBackend {
public:
    void play(const AudioSource&, const AudioClip&, float, bool) override {}
    void playOneShot(const AudioSource&, const AudioClip&, float) override {}
    void stop(const AudioSource&) override {}
    void setVolume(const AudioSource&, float) override {}
};

/// A playing channel. Its state lives here, driven by game time, so play is deterministic.
class AudioSource : public Component {
public:
    static constexpr const char* typeName = "AudioSource";
    static void describe(TypeBuilder<AudioSource>& t);

    AudioClipRef clip;
    bool loop = false;
    bool playOnStart = false;

    [[nodiscard]] float volume() const { return volume_; }
    /// Clamped to 0..1.
    void setVolume(float v);
    /// −1 (left) .. 1 (right).
    [[nodiscard]] float pan() const { return pan_; }
    void setPan(float p);
    void play();
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void stop();
    /// True from play until the clip's length has elapsed (for ever while looping), or while
    /// a one-shot plays.
    [[nodiscard]] bool isPlaying() const;
    /// The one-shots still playing, oldest first.
    [[nodiscard]] std::vector<AudioClipRef> playingOneShots() const;

    void onCreate() override;
    void onFirstFrame() override;

private:
    float volume_ = 1;
    float pan_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    double endTime_ = 0;
    struct OneShot {
        AudioClipRef clip;
        double endTime;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace dv
