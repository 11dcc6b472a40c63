#pragma once

#include "platform/random_source.h"

namespace dv {

/// The base length in seconds of a random blink phase: 1.1 to 1.4.
[[nodiscard]] inline float randomBlinkBase(RandomSource& random) {
    return random.range(1.1f, 1.4f);
}

}  // namespace dv
