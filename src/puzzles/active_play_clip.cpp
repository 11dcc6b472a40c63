/*
 * Sends one clip per call to the shared audio manager, either the single clip or the next from the
 * list, with soundDir as the pan.
 */
#include "puzzles/active_play_clip.h"

#include "audio/audio_manager.h"

namespace dv {

void ActivePlayClip::describe(TypeBuilder<ActivePlayClip>& t) {
    describeActive(t);
    t.field("audioClip", &ActivePlayClip::audioClip)
        .field("soundDir", &ActivePlayClip::soundDir)
        .field("audioClipMultiple", &ActivePlayClip::audioClipMultiple)
        .entry("PlayAudio", &ActivePlayClip::PlayAudio);
}
DV_REGISTER_COMPONENT(ActivePlayClip);

void ActivePlayClip::PlayAudio() {
    AudioManager* audio = AudioManager::statics.instance.get();
    const auto dir = static_cast<float>(soundDir);
    if (audioClipMultiple.empty()) {
        if (audio)
            audio->PlayClip(audioClip, dir, false);
        return;
    }
    if (audio)
        audio->PlayClip(audioClipMultiple[static_cast<std::size_t>(audioInt)], dir, false);
    // Three clips play as 0, 1, 2, 0. The index moves on even without an audio manager, and
    // wrapping keeps it valid for the next call.
    if (++audioInt >= static_cast<int>(audioClipMultiple.size()))
        audioInt = 0;
}

}  // namespace dv
