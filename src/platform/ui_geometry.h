#pragma once

#include <vector>

#include "platform/math.h"

namespace dv {

class Engine;
class SceneNode;
class Graphic;

/// Maps a node's local coordinates to canvas pixels (origin bottom-left), through its canvas
/// or, in the world, through the main camera.
[[nodiscard]] Affine2 screenTransform(const SceneNode& node);

/// Every active graphic of the loaded scenes, in the order they are drawn (later on top).
[[nodiscard]] std::vector<Graphic*> graphicsInDrawOrder(const Engine& engine);

/// The topmost graphic whose hit-test flag is on and whose rect holds `screen`, or null.
[[nodiscard]] Graphic* hitTest(const Engine& engine, Vec2 screen);

/// Whether `screen` (canvas pixels) lies inside the node's rect.
[[nodiscard]] bool rectContainsScreenPoint(const SceneNode& node, Vec2 screen);

/// The node's rect in world coordinates, as the bounding box of its corners.
[[nodiscard]] Rect worldRect(const SceneNode& node);

}  // namespace dv
