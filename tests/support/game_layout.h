#pragma once

namespace dv::test {

/// The game world's layout as the content gives it, as the first nodes of a test scene: the
/// camera and the three layers (background, content with a spot, foreground) under an overlay
/// canvas. Follow it with a comma and the scene's other nodes.
inline constexpr const char* cameraAndLayers = R"(
  {"name": "Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "size": [1920, 1080],
   "components": [{"type": "Canvas", "fields": {"mode": "Overlay"}}],
   "children": [
     {"name": "Bg", "size": [5760, 3240]},
     {"name": "Content", "size": [3840, 2160],
      "children": [{"name": "Spot", "position": [600, 300], "size": [40, 40]}]},
     {"name": "Fg", "size": [5760, 3240]}]})";

}  // namespace dv::test
