/*
 * Decodes bundled Ogg Vorbis files whole through vorbisfile and checks measurements of their
 * samples against fixed limits. decode turns a name under the content folder into float samples
 * kept apart by channel, and the tests work on that copy once the file is closed. Music is judged
 * on length, loudness, the step across its loop point and quiet stretches. Effects are judged on
 * length and on how they end.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace dv::test {
namespace {

// A bundled sound decoded whole: samples per channel, full scale 1.
struct Decoded {
    std::vector<std::vector<float>> channels;
    long rate = 0;
    [[nodiscard]] double seconds() const {
        return channels.empty()
                   ? 0
                   : static_cast<double>(channels[0].size()) / static_cast<double>(rate);
    }
};

// A file that can't be opened gives no channels and a rate of 0, so callers check the channels
// before they index them.
Decoded decode(const std::string& name) {
    Decoded out;
    const std::string path = DV_SOURCE_DIR "/content/" + name;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return out;
    const vorbis_info* info = ov_info(&file, -1);
    out.rate = info->rate;
    out.channels.resize(static_cast<std::size_t>(info->channels));
    float** pcm = nullptr;
    int section = 0;
    // ov_read_float returns the samples read per channel, 0 at the end and a negative number on an
    // error, so either one ends the loop. The buffers belong to the library and last until the
    // next call, which is why they are copied out.
    for (long n; (n = ov_read_float(&file, &pcm, 4096, &section)) > 0;) {
        for (std::size_t c = 0; c < out.channels.size(); ++c)
            out.channels[c].insert(out.channels[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&file);
    return out;
}

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(BundledSounds, EachPieceOfMusicLastsLoopsWithoutASeamAndNeverClips) {
    for (const char* piece :
         {"sounds/music/main_menu.ogg", "sounds/music/in_game.ogg", "sounds/music/end_scene.ogg"}) {
        SCOPED_TRACE(piece);
        const Decoded music = decode(piece);
        ASSERT_EQ(music.channels.size(), 2u) << "stereo";
        EXPECT_GE(music.seconds(), 45);
        for (const auto& side : music.channels) {
            EXPECT_LT(*std::ranges::max_element(side, {}, [](float v) { return std::abs(v); }),
                      0.95f)
                << "headroom kept";
            EXPECT_GT(rms(side), 0.08) << "a level to be heard";
            EXPECT_LT(rms(side), 0.2);
            // The jump from the last sample back to the first is no bigger than the steps
            // the music takes anywhere else, so the loop does not click.
            std::vector<float> steps(side.size() - 1);
            for (std::size_t i = 0; i + 1 < side.size(); ++i)
                steps[i] = std::abs(side[i + 1] - side[i]);
            // Index of the step that about one in a thousand reach or pass. With 2,000,000 steps
            // it is 1,998,000, so a few sharp attacks in the music don't set the limit for the
            // loop.
            const std::size_t rare = steps.size() - steps.size() / 1000;
            // Reorders steps, which no longer follow the music's time afterwards.
            std::ranges::nth_element(steps, steps.begin() + static_cast<long>(rare));
            EXPECT_LE(std::abs(side.front() - side.back()), steps[rare]);
            // Nor does the music fall silent anywhere within the piece.
            const std::size_t second = static_cast<std::size_t>(music.rate);
            // Whole seconds only; a remainder shorter than one second at the end is not measured.
            for (std::size_t at = 0; at + second <= side.size(); at += second)
                EXPECT_GT(rms({side.begin() + static_cast<long>(at),
                               side.begin() + static_cast<long>(at + second)}),
                          0.02)
                    << "at " << at / second << " s";
        }
    }
}

TEST(BundledSounds, EffectsAreShortAndNeverClip) {
    for (const char* effect :
         {"sounds/start_game.ogg", "sounds/reward.ogg", "sounds/clue.ogg", "sounds/quest.ogg"}) {
        SCOPED_TRACE(effect);
        const Decoded sound = decode(effect);
        ASSERT_FALSE(sound.channels.empty());
        EXPECT_GT(sound.seconds(), 0.5);
        EXPECT_LT(sound.seconds(), 2.5);
        const auto& s = sound.channels[0];
        EXPECT_LT(*std::ranges::max_element(s, {}, [](float v) { return std::abs(v); }), 0.95f);
        EXPECT_LT(std::abs(s.back()), 0.01f) << "fades out to silence";
    }
}

}  // namespace
}  // namespace dv::test
