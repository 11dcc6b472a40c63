#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/nrbf/nrbf_format.h"

namespace dv::nrbf {

/// Writes the stream's fields, each byte through `put`: record codes, little-endian numbers and
/// strings after their 7-bit length prefix. Usable at compile time. Internal to the codec and to
/// writers of a fixed layout of it.
template <class Put>
class FieldWriter {
public:
    constexpr explicit FieldWriter(Put put) : put_(put) {}

    constexpr void u8(std::uint8_t v) { put_(v); }
    constexpr void record(format::Record r) { u8(static_cast<std::uint8_t>(r)); }
    constexpr void i32(std::int32_t v) { little(static_cast<std::uint32_t>(v), 4); }
    constexpr void i64(std::int64_t v) { little(static_cast<std::uint64_t>(v), 8); }
    constexpr void f64(double v) { little(std::bit_cast<std::uint64_t>(v), 8); }
    constexpr void string(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        for (; length >= 0x80; length >>= 7)
            u8(static_cast<std::uint8_t>(length | 0x80));
        u8(static_cast<std::uint8_t>(length));
        for (const char c : text)
            u8(static_cast<std::uint8_t>(c));
    }

protected:
    Put put_;

private:
    constexpr void little(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

}  // namespace dv::nrbf
