/*
 * Seeds the engine's shared random source from one node.
 */
#include "puzzles/object_time_seed.h"

#include <cstdint>

#include "platform/engine.h"

namespace dv {

void SeedWithObjectTime(const SceneNode& node) {
    Engine& engine = node.engine();
    const auto id = static_cast<std::uint32_t>(node.instanceId());
    const auto millisecond = static_cast<std::uint32_t>(engine.clock().nowUtc().millisecond());
    // Unsigned multiplication wraps instead of overflowing; identifier 3 at millisecond 250 gives
    // 750.
    engine.random().setSeed(static_cast<std::int32_t>(id * millisecond));
}

}  // namespace dv
