/*
 * Prints a broken invariant's place, message and condition to stderr, then aborts the program.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace dv::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
    std::abort();
}

}  // namespace dv::detail
