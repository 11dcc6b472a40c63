#pragma once

#include <cstdint>
#include <vector>

namespace dv {

/// Seconds of sound in an Ogg Vorbis file, from its decoded length; false when `bytes` are not
/// a whole Ogg Vorbis stream that libvorbisfile can open.
[[nodiscard]] bool oggVorbisLength(const std::vector<std::uint8_t>& bytes, float& seconds);

}  // namespace dv
