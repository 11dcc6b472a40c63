#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace dv {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("volume", &AudioSource::volume_);
}
DV_REGISTER_COMPONENT(AudioSource);

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    engine().audio().setVolume(*this, volume_);
}

void AudioSource::setPan(float p) {
    pan_ = std::clamp(p, -1.0f, 1.0f);
}

void AudioSource::play() {
    if (!clip)
        return;
    playing_ = true;
    looping_ = loop;
    endTime_ = engine().time() + clip->length;
    engine().audio().play(*this, *clip, volume_, loop);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot)
        return;
    oneShotEndTime_ = std::max(oneShotEndTime_, engine().time() + oneShot->length);
    engine().audio().playOneShot(*this, *oneShot, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::stop() {
    playing_ = false;
    oneShotEndTime_ = 0;
    engine().audio().stop(*this);
}

bool AudioSource::isPlaying() const {
    const double now = engine().time();
    return (playing_ && (looping_ || now < endTime_)) || now < oneShotEndTime_;
}

void AudioSource::onCreate() {
    // The content sets the volume field as it is written.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::onFirstFrame() {
    if (playOnStart)
        play();
}

}  // namespace dv
