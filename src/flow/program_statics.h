#pragma once

#include <nlohmann/json.hpp>

namespace dv {

/// The game's statics that live for the whole program, in one place, so a test can start
/// as a fresh program would.
struct ProgramStatics {
    static void reset();
    /// The director's screens and every shared flag, by field name.
    static nlohmann::json describe();
};

}  // namespace dv
