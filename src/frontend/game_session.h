#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/scene_loader.h"
#include "frontend/options.h"
#include "frontend/script_player.h"
#include "platform/engine.h"

namespace dv {

/// One run of the game as the frontends set it up: the engine with its services, the content,
/// the boot scene and the input script.
class GameSession {
public:
    /// The boot scene every run starts in.
    static constexpr const char* bootScene = "Boot";

    /// Where the game's log lines go, with the frame they were written in.
    using LogLine = std::function<void(long frame, LogLevel level, const std::string& text)>;
    /// The preferences file in the data folder.
    static constexpr const char* preferencesFile = "preferences.json";

    /// Sets everything up, sending the log to `logLine` from the start (what is wrong with the
    /// preferences, say); on failure `error()` says what is wrong.
    GameSession(const Options& options, bool deterministic, LogLine logLine = {});

    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] Engine& engine() { return *engine_; }

    /// Feeds the script and runs one frame. False once the run is over (quit, script end, frame
    /// limit or a content error).
    bool runFrame() { return runFrame(options_.dt); }
    /// The same with a frame time of the caller's (the window's measured real time).
    bool runFrame(float dt);
    /// The game's state for --dump-state.
    [[nodiscard]] nlohmann::json dumpState() const;
    /// Writes the dump if one was asked for; returns an error text or empty.
    [[nodiscard]] std::string writeDump() const;

    /// The game's achievements as the games service is set up to know them, in the content.
    static constexpr const char* achievementsTable = "achievements.json";

private:
    bool setUpGamesService(const std::filesystem::path& data, const std::filesystem::path& content);

    Options options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SceneLoader> loader_;
    ManualClock* manualClock_ = nullptr;
    ScriptPlayer script_;
    bool hasScript_ = false;
    std::string error_;
};

/// Where the bundled content is: beside the executable's source tree, or installed data.
[[nodiscard]] std::string defaultContentDir();

}  // namespace dv
