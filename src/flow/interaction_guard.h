#pragma once

namespace dv {

/// Whether a tap or drag on a scene object counts: no dialogue or tutorial runs, the game
/// world is being played, no cinematic mode, and the in-game menu is closed.
[[nodiscard]] bool InteractionAllowed();

}  // namespace dv
