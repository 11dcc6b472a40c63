#pragma once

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

    /// Sets everything up; on failure `error()` says what is wrong.
    GameSession(const Options& options, bool deterministic);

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

private:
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
