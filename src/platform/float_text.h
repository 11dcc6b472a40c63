#pragma once

#include <string>

namespace dv {

/// A float as the game's log writes it: the shortest text that reads back to the same value
/// ("0.9", "1", "-2.5E-05").
[[nodiscard]] std::string floatText(float value);

}  // namespace dv
