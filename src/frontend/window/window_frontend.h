#pragma once

#include "frontend/options.h"

namespace dv {

/// Runs the game in an SDL window; returns the process exit code.
int runWindow(const Options& options);

}  // namespace dv
