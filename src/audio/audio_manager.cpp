/*
 * Plays the background music and the sound effects through two audio sources and steers the
 * music's volume every frame. Other code asks for a new piece through ChangeBGMusic, which only
 * records the request in the shared statics; onFrame then fades the old piece out and starts the
 * new one. Without a request, onFrame lowers the music under an effect, lets it rise again
 * afterwards and restarts a piece that has ended. MainMenu doubles as the mark for no pending
 * request.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <string>

#include "platform/debug_log.h"
#include "platform/engine.h"

namespace dv {

void AudioManager::describe(TypeBuilder<AudioManager>& t) {
    t.field("aS", &AudioManager::aS)
        .field("sfxAS", &AudioManager::sfxAS)
        .field("sfxClip", &AudioManager::sfxClip)
        .field("bgMusic", &AudioManager::bgMusic)
        .field("currentBGM", &AudioManager::currentBGM);
}
DV_REGISTER_COMPONENT(AudioManager);

AudioManager::Statics AudioManager::statics;

namespace {

constexpr const char* volumeKey = "ASVolume";
// How long a requested change waits at least, unless the music is to stop at once.
constexpr float changeWait = 1.5f;
// The music sinks to this share of the player's volume under an effect.
constexpr float duckedShare = 1.0f / 9.0f;
constexpr float duckRate = 10;
// The music rises towards a little above the player's volume so that it gets there.
constexpr float riseOvershoot = 0.2f;

// The share t is clamped, so a long frame lands on the target at most and cannot overshoot it.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void AudioManager::onCreate() {
    if (AudioManager* other = statics.instance.get(); other && other != this) {
        // A second manager removes its own node and leaves the first one's statics untouched. It
        // returns before initiated is set, so its onFrame does nothing.
        engine().destroy(&node());
        return;
    }
    statics.instance = this;
    // The static volume functions have no instance, so they reach the music source through this
    // copy.
    statics.aSStatic = aS;
    const PreferenceStore& preferences = engine().preferences();
    // The preference file is the player's to edit: a volume outside 0..1 would keep the music
    // from ever being lowered far enough under an effect.
    statics.playerVolume = preferences.hasKey(volumeKey)
                               ? std::clamp(preferences.getFloat(volumeKey), 0.0f, 1.0f)
                               : 1.0f;
    if (AudioSource* music = aS.get())
        music->setVolume(statics.playerVolume);
    if (AudioSource* effects = sfxAS.get())
        effects->setVolume(statics.playerVolume);
    reportContentGaps();
    initiated = true;
}

void AudioManager::reportContentGaps() const {
    const std::string where = "AudioManager on " + node().path();
    if (!aS)
        logError(where + ": no music source aS; the music is silent");
    if (!sfxAS)
        logError(where + ": no effect source sfxAS; the effects are silent");
    // The callers play Reward, Clue and Quest; StartGame has none.
    const auto neededEffects = static_cast<std::size_t>(SFXType::Quest) + 1;
    if (sfxClip.size() < neededEffects)
        logError(where + ": sfxClip has " + std::to_string(sfxClip.size()) +
                 " clips but the game plays effects up to " + enumName(SFXType::Quest) + " (" +
                 std::to_string(neededEffects) + " clips)");
    // currentBGM comes from the content and may lie beyond EndScene, so the larger of the two
    // indices decides; adding 1 turns an index into a count.
    const auto neededMusic = std::max(static_cast<std::size_t>(BGMType::EndScene),
                                      static_cast<std::size_t>(currentBGM)) +
                             1;
    if (bgMusic.size() < neededMusic)
        logError(where + ": bgMusic has " + std::to_string(bgMusic.size()) +
                 " clips but the game plays music up to " + std::to_string(neededMusic - 1) + " (" +
                 std::to_string(neededMusic) + " clips)");
}

// An index outside the list gives null instead of failing: with three clips, 0 to 2 are valid, and
// -1 and 3 give null. Callers treat null as silence.
AudioClipRef AudioManager::entry(const std::vector<AudioClipRef>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

void AudioManager::PlayClip(SFXType audioType, float dir, bool stopPrevious) {
    PlayClip(entry(sfxClip, static_cast<std::int32_t>(audioType)), dir, stopPrevious);
}

void AudioManager::PlayClip(const AudioClipRef& audioClip, float dir, bool stopPrevious) {
    // A clip the content lacks was reported when the scene loaded; the sound is skipped.
    AudioSource* effects = sfxAS.get();
    if (!audioClip || !effects)
        return;
    if (stopPrevious)
        effects->stop();
    effects->setPan(dir);
    effects->playOneShot(audioClip);
    // Restarts the time for which onFrame keeps the music lowered; a newer clip's length replaces
    // what was left of the previous one.
    waitTimeSFX = audioClip->length;
}

void AudioManager::PlayBGM(BGMType bgm) {
    AudioSource* music = aS.get();
    if (!music)
        return;
    music->clip = entry(bgMusic, static_cast<std::int32_t>(bgm));
    // A piece the content lacks was reported at creation; it is silence.
    if (music->clip)
        music->play();
    else
        music->stop();
}

// Nothing is played here. A later request overwrites one still pending, and asking for MainMenu
// withdraws it, since onFrame reads that value as no request.
void AudioManager::ChangeBGMusic(BGMType changeBGM, bool stopMusic) {
    statics.changeBGMusic = changeBGM;
    // Zero drops only the minimum wait; the old piece must still fade to silence before the
    // change.
    statics.waitTime = stopMusic ? 0 : changeWait;
}

float AudioManager::GetVolume() {
    const AudioSource* music = statics.aSStatic.get();
    return music ? music->volume() : 0;
}

void AudioManager::SetVolume(float f) {
    if (AudioSource* music = statics.aSStatic.get())
        music->setVolume(f);
    // Must be kept in step with the source, because onFrame pulls the music towards playerVolume
    // and would undo a change made to the source alone.
    statics.playerVolume = f;
}

void AudioManager::FadeOutVolumeOnUpdate() {
    // Lowers the volume by 1 per second, so it has to be called every frame; from 0.8 silence
    // takes 0.8 seconds.
    if (AudioSource* music = statics.aSStatic.get())
        music->setVolume(music->volume() - Engine::current().frameTime());
}

void AudioManager::onFrame() {
    AudioSource* music = aS.get();
    if (!initiated || !music)
        return;
    AudioSource* effects = sfxAS.get();
    const bool effectPlaying = effects && effects->isPlaying();
    const float dt = engine().frameTime();
    const float playerVolume = statics.playerVolume;
    if (music->isPlaying() && statics.changeBGMusic == BGMType::MainMenu) {
        if (effectPlaying && waitTimeSFX > 0) {
            // Counting at double speed keeps the music lowered for half the clip: a 4 second
            // effect lowers it for 2 seconds, and it rises while the rest plays.
            waitTimeSFX -= 2 * dt;
            // With a player volume of 0.9 the target is 0.1. A frame of 0.02 seconds closes a
            // fifth of the remaining gap.
            music->setVolume(lerp(music->volume(), playerVolume * duckedShare, duckRate * dt));
        } else if (music->volume() < playerVolume) {
            music->setVolume(lerp(music->volume(), playerVolume + riseOvershoot, dt));
        }
    } else if (statics.changeBGMusic != BGMType::MainMenu) {
        // A pending change owns the volume until it is done, so the lowering and raising above
        // must not run beside the fade.
        changeMusic(*music);
        return;
    } else {
        // Reached when the music is not playing and no change is pending, so the current piece
        // starts, or starts over, at full player volume.
        music->setVolume(playerVolume);
        PlayBGM(currentBGM);
    }
    // The pan drifts back to the centre only once the effect is over, so a sound keeps its side
    // while it plays.
    if (effects && effects->pan() != 0 && !effectPlaying)
        effects->setPan(lerp(effects->pan(), 0, dt));
}

void AudioManager::changeMusic(AudioSource& music) {
    const BGMType next = statics.changeBGMusic;
    const auto requested = entry(bgMusic, static_cast<std::int32_t>(next));
    // Compares clips, not types, so two types that share a clip play on without a break. The
    // request is dropped before any fading, and currentBGM keeps its value.
    if (requested == entry(bgMusic, static_cast<std::int32_t>(currentBGM))) {
        statics.changeBGMusic = BGMType::MainMenu;
        return;
    }
    FadeOutVolumeOnUpdate();
    statics.waitTime -= engine().frameTime();
    // Both conditions must be met. From volume 0.8 with a wait of 1.5 the music is silent after
    // 0.8 seconds and the new piece starts about 0.7 seconds later.
    if (music.volume() > 0 || statics.waitTime > 0)
        return;
    currentBGM = next;
    // Clearing the request ends the change; otherwise the next frame would come back here instead
    // of to the normal volume control.
    statics.changeBGMusic = BGMType::MainMenu;
    music.setVolume(statics.playerVolume);
    PlayBGM(currentBGM);
}

// Builds a snapshot of the sound state without changing it. With no manager the result is JSON
// null; a missing source gives zero volume or pan, and music without a clip is null.
nlohmann::json AudioManager::describeState() {
    const AudioManager* manager = statics.instance.get();
    if (!manager)
        return nullptr;
    const AudioSource* music = manager->aS.get();
    const AudioSource* effects = manager->sfxAS.get();
    nlohmann::json playing = nlohmann::json::array();
    if (effects) {
        for (const AudioClipRef& clip : effects->playingOneShots())
            playing.push_back(clip->name);
    }
    return {
        {"currentBGM", enumName(manager->currentBGM)},
        {"music", music && music->clip ? nlohmann::json(music->clip->name) : nlohmann::json()},
        {"musicPlaying", music && music->isPlaying()},
        {"volume", music ? music->volume() : 0.0f},
        {"playerVolume", statics.playerVolume},
        {"changeBGMusic", enumName(statics.changeBGMusic)},
        {"waitTime", statics.waitTime},
        {"effectPan", effects ? effects->pan() : 0.0f},
        {"effects", playing},
    };
}

}  // namespace dv
