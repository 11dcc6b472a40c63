/*
 * Draws a repeatable sequence from four words of state: setSeed() fills them, next() advances
 * them, and value() and both range() overloads build on next(), so the order of calls decides what
 * each one gets.
 */
#include "platform/random_source.h"

namespace dv {

void RandomSource::setSeed(std::int32_t seed) {
    std::uint64_t z = static_cast<std::uint32_t>(seed);
    for (auto& word : s_) {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        word = static_cast<std::uint32_t>(x ^ (x >> 31));
    }
    // An all-zero state would make next() return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0)
        s_[0] = 1;
}

std::uint32_t RandomSource::next() {
    std::uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

float RandomSource::value() {
    // The mask keeps 23 bits, at most 8388607, so both 0 and 1 can come out exactly.
    return static_cast<float>(next() & 0x7FFFFF) / 8388607.0f;
}

float RandomSource::range(float min, float max) {
    return min + (max - min) * value();
}

int RandomSource::range(int min, int max) {
    // Returns without drawing, so the sequence does not advance.
    if (max <= min)
        return min;
    // Widened first because the difference may not fit an int: -2000000000 to 2000000000 spans
    // 4000000000, which fits 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

}  // namespace dv
