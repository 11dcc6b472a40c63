#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

constexpr int rate = 44100;
constexpr double musicHz = 220;
constexpr double effectHz = 1320;

// A mono 16-bit WAV of a sine at `hz` with amplitude `amplitude` (full scale 1).
void writeTone(const fs::path& path, double hz, double seconds, double amplitude) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<char> bytes;
    auto put = [&](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    put(36 + frames * 2, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * hz * i / rate);
        put(static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// What SDL's disk driver wrote: 16-bit stereo frames at 44.1 kHz, read as the amplitude of
// one frequency on each side in short windows.
class Recording {
public:
    explicit Recording(const fs::path& raw) {
        std::ifstream in(raw, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<std::uint8_t>(bytes[i]);
            const auto hi = static_cast<std::uint8_t>(bytes[i + 1]);
            samples_.push_back(static_cast<std::int16_t>(lo | hi << 8) / 32768.0);
        }
    }
    [[nodiscard]] double seconds() const { return static_cast<double>(samples_.size()) / 2 / rate; }
    // Amplitude of `hz` on `side` (0 left, 1 right) over 50 ms from `at` seconds.
    [[nodiscard]] double level(double hz, double at, int side) const {
        const auto first = static_cast<std::size_t>(at * rate);
        const std::size_t n = rate / 20;
        std::complex<double> sum;
        for (std::size_t i = 0; i < n && 2 * (first + i) + 1 < samples_.size(); ++i) {
            const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
            sum += samples_[2 * (first + i) + side] * std::polar(1.0, -phase);
        }
        return 2 * std::abs(sum) / static_cast<double>(n);
    }
    // The first moment from `from` at which `hz` is louder than `threshold` on the left.
    [[nodiscard]] double onset(double hz, double threshold, double from = 0) const {
        for (double at = from; at < seconds(); at += 0.01) {
            if (level(hz, at, 0) > threshold)
                return at;
        }
        return -1;
    }
    // The quietest level of `hz` on `side` between `from` and `to` seconds.
    [[nodiscard]] double lowest(double hz, double from, double to, int side) const {
        double low = 1e9;
        for (double at = from; at < to; at += 0.05)
            low = std::min(low, level(hz, at, side));
        return low;
    }
    [[nodiscard]] double highest(double hz, double from, double to, int side) const {
        double high = 0;
        for (double at = from; at < to; at += 0.05)
            high = std::max(high, level(hz, at, side));
        return high;
    }

private:
    std::vector<double> samples_;
};

// The window on SDL's disk audio driver, which writes what a player would hear to a file. The
// music is a low tone, the effect a high one played at full left by a tap, so both can be told
// apart in the mix.
TEST(WindowDiskAudio, TheMusicIsHeardLoweredUnderAnEffectThatIsPanned) {
    const TempFolder folder("disk-audio");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "content" / "scenes");
    fs::create_directories(dir / "content" / "sounds");
    fs::create_symlink(fs::path(DV_SOURCE_DIR) / "content" / "fonts.json",
                       dir / "content" / "fonts.json");
    writeTone(dir / "content" / "sounds" / "music.wav", musicHz, 4, 0.5);
    writeTone(dir / "content" / "sounds" / "bell.wav", effectHz, 2, 0.5);
    std::ofstream(dir / "content" / "scenes" / "Boot.json") << R"({"nodes": [
      {"name": "Audio",
       "components": [{"type": "AudioManager", "fields": {
         "aS": "@Audio/Music#AudioSource", "sfxAS": "@Audio/Effects#AudioSource",
         "sfxClip": ["sounds/bell.wav", "sounds/bell.wav", "sounds/bell.wav", "sounds/bell.wav"],
         "bgMusic": ["sounds/music.wav", "sounds/music.wav", "sounds/music.wav"]}}],
       "children": [
         {"name": "Music", "components": [{"type": "AudioSource", "fields": {"loop": true}}]},
         {"name": "Effects", "components": [{"type": "AudioSource"}]}]},
      {"name": "Canvas", "size": [1920, 1080],
       "components": [{"type": "Canvas", "fields": {"mode": "Overlay"}}],
       "children": [
         {"name": "Bell", "size": [1920, 1080], "image": {"color": "#5A7A9AFF"},
          "components": [{"type": "ActivePlayClip",
                          "fields": {"audioClip": "sounds/bell.wav", "soundDir": -1}}],
          "on": {"tap": [{"target": "@Canvas/Bell#ActivePlayClip", "call": "PlayAudio"}]}}]}]})";
    std::ofstream(dir / "tap.script") << "wait 2\ndown 960 540\nframes 2\nup 960 540\nwait 3.5\n";
    const fs::path raw = dir / "heard.raw";
    const CommandRun run = runCommand(
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() +
        " " DV_BINARY " --content " + (dir / "content").string() + " --script " +
        (dir / "tap.script").string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Recording heard(raw);

    const double music = heard.onset(musicHz, 0.1);
    ASSERT_GE(music, 0) << "the music is heard";
    const double full = heard.lowest(musicHz, music + 0.3, music + 1.5, 0);
    EXPECT_NEAR(full, 0.5, 0.05) << "at the player's volume, on both sides";
    EXPECT_NEAR(heard.lowest(musicHz, music + 0.3, music + 1.5, 1), 0.5, 0.05);

    const double effect = heard.onset(effectHz, 0.1, music);
    ASSERT_GT(effect, music + 1) << "the tap's effect is heard";
    EXPECT_LT(heard.highest(musicHz, effect + 0.6, effect + 0.9, 0), full * 0.3)
        << "the music is lowered while the effect plays";
    // However slowly the frames go (a sanitizer build), the music has risen by the end.
    EXPECT_GT(heard.highest(musicHz, effect + 1.5, heard.seconds() - 0.1, 0), full * 0.8)
        << "and back afterwards";

    const double left = heard.lowest(effectHz, effect + 0.1, effect + 1.5, 0);
    const double right = heard.highest(effectHz, effect + 0.1, effect + 1.5, 1);
    EXPECT_GT(left, 0.4) << "the effect plays at full volume on the left";
    EXPECT_LT(right, left * 0.05) << "and not on the right";
}

}  // namespace
}  // namespace dv::test
