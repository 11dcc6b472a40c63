/*
 * Plays one main clip and overlapping one-shots through the engine's audio, and keeps its own
 * record of what is sounding. That record rests on the engine's clock: a start stores the time at
 * which the clip will end, and the queries compare it with the present time.
 */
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
    // Copied so that changing `loop` during playback does not alter what isPlaying reports for
    // this play.
    looping_ = loop;
    endTime_ = engine().time() + clip->length;
    engine().audio().play(*this, *clip, volume_, loop);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot)
        return;
    const double now = engine().time();
    // Finished one-shots are dropped here, so the list does not grow with each sound played.
    std::erase_if(oneShots_, [now](const OneShot& s) { return s.endTime <= now; });
    oneShots_.push_back({oneShot, now + oneShot->length});
    engine().audio().playOneShot(*this, *oneShot, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::stop() {
    playing_ = false;
    oneShots_.clear();
    engine().audio().stop(*this);
}

bool AudioSource::isPlaying() const {
    const double now = engine().time();
    // playing_ stays true after a clip runs out, so the end time decides unless the clip loops. A
    // 2 second clip started at 10 counts as playing until 12.
    return (playing_ && (looping_ || now < endTime_)) ||
           std::ranges::any_of(oneShots_, [now](const OneShot& s) { return now < s.endTime; });
}

std::vector<AudioClipRef> AudioSource::playingOneShots() const {
    const double now = engine().time();
    std::vector<AudioClipRef> playing;
    for (const OneShot& s : oneShots_) {
        if (now < s.endTime)
            playing.push_back(s.clip);
    }
    return playing;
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
