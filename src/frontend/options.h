#pragma once

#include <optional>
#include <string>

namespace dv {

/// The command line of the game.
struct Options {
    bool headless = false;
    bool help = false;
    std::string contentDir;
    std::string dataDir;
    std::string scriptFile;
    std::string dumpStateFile;
    std::optional<long> frames;
    float dt = 1.0f / 60.0f;
};

/// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

/// The --help text.
[[nodiscard]] std::string usage();

}  // namespace dv
