#pragma once

#include "frontend/options.h"

namespace dv {

/// Runs the game without a window; returns the process exit code.
int runHeadless(const Options& options);

}  // namespace dv
