#pragma once

namespace dv {

class SceneNode;

/// Re-seeds the shared random source from the node's instance identifier times the current UTC
/// millisecond (32-bit, wrapping), so objects that draw in the same frame draw differently.
void SeedWithObjectTime(const SceneNode& node);

}  // namespace dv
