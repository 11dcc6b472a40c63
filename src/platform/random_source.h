#pragma once

#include <cstdint>

namespace dv {

/// The shared seedable generator (xorshift128 seeded through splitmix).
class RandomSource {
public:
    explicit RandomSource(std::int32_t seed = 0) { setSeed(seed); }

    void setSeed(std::int32_t seed);
    /// Uniform in [min, max], both ends included.
    float range(float min, float max);
    /// Uniform in [min, max); min when max <= min.
    int range(int min, int max);
    /// Uniform in [0, 1].
    float value();

private:
    std::uint32_t next();
    std::uint32_t s_[4] = {};
};

}  // namespace dv
