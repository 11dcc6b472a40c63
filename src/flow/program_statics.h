#pragma once

#include <nlohmann/json.hpp>

namespace dv {

/// The game's statics that live for the whole program, so a test can start as a fresh program
/// would. Each owner keeps its statics in one struct, with their defaults where they are declared:
///
///     struct Statics { bool inDialogue = false; ... };
///     static Statics statics;                       // in the class
///     inline Owner::Statics Owner::statics;         // after it
///
/// reset() starts every owner over with `Owner::statics = {}`; a new owner adds its line there.
struct ProgramStatics {
    static void reset();
    /// The director's screens and every shared flag, by field name.
    static nlohmann::json describe();
};

}  // namespace dv
