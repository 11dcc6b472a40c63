#include "audio/audio_manager.h"

namespace dv {

DV_REGISTER_COMPONENT(AudioManager);

// Playback and the music change arrive with the audio.
void AudioManager::PlayClip(SFXType, float, bool) {}
void AudioManager::PlayClip(const AudioClipRef&, float, bool) {}
void AudioManager::ChangeBGMusic(BGMType, bool) {}
void AudioManager::SetVolume(float) {}
void AudioManager::FadeOutVolumeOnUpdate() {}

}  // namespace dv
