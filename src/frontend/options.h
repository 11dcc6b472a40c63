#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dv {

/// A picture of the canvas to write after a given frame.
struct ScreenshotRequest {
    long frame = 0;
    std::string file;
};

/// The command line of the game.
struct Options {
    bool headless = false;
    bool help = false;
    /// --check-content: load the content (--content, the DIR after it, or the bundled one),
    /// list its faults and stop.
    bool checkContent = false;
    std::string contentDir;
    std::string dataDir;
    std::string scriptFile;
    std::string dumpStateFile;
    /// The games service's folder; empty: `games-service` in the data folder.
    std::string gamesServiceDir;
    /// Faults to inject into the games service, "OPERATION=FAULT,…" (checked when parsed).
    std::string gamesFaults;
    std::optional<long> frames;
    float dt = 1.0f / 60.0f;
    /// Whether --dt was given; the window then steps at that fixed time instead of real time.
    bool dtGiven = false;
    std::vector<ScreenshotRequest> screenshots;
    /// --stats: print the drawn frames' times at exit (window only).
    bool stats = false;
};

/// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

/// The --help text.
[[nodiscard]] std::string usage();

}  // namespace dv
