#pragma once

namespace dv::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);
}  // namespace dv::detail

/// Checks one of our own invariants in debug and sanitizer builds (DV_CHECKED): a broken one
/// stops the program with the message and where it broke. Never for bad input, which gets an
/// error message instead.
#ifdef DV_CHECKED
#define DV_ASSERT(condition, message) \
    ((condition) ? void(0) : ::dv::detail::assertFailed(#condition, message, __FILE__, __LINE__))
#else
#define DV_ASSERT(condition, message) void(0)
#endif
