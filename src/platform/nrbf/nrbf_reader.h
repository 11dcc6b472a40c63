#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/nrbf/nrbf_value.h"

namespace dv::nrbf {

// Caps on what a stream may claim, checked before anything is allocated for it.
inline constexpr std::size_t maxMembers = 1024;
inline constexpr std::size_t maxArrayLength = std::size_t{1} << 20;
inline constexpr std::size_t maxStringBytes = 64 * 1024;
/// Objects (and, separately, libraries) a stream may define: the class object plus one per member.
inline constexpr std::size_t maxObjects = maxMembers + 1;

struct ReadResult {
    std::optional<Class> value;
    /// Empty on success; otherwise what is wrong, starting with "byte N: ".
    std::string error;
    /// Where the offending record or field starts (0 on success).
    std::size_t errorOffset = 0;
};

/// Reads one object written by the .NET binary formatter: a single class record whose members are
/// primitives, strings or primitive arrays, as `write` produces. Names are only data: no type is
/// looked up, and any class or library name is accepted. Anything else (other record kinds, class
/// or object members, nulls, damaged or truncated bytes, bytes after the end record) is an error.
/// Never throws; memory use is bounded by the input size and the limits above.
[[nodiscard]] ReadResult read(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace dv::nrbf
