#pragma once

#include <string>

namespace dv {

/// A float as the game's log writes it: the shortest text that reads back to the same value,
/// in plain digits from 0.0001 up to seven places before the point ("0.9", "1", "100000"),
/// otherwise in exponent form ("1E+07", "-2.5E-05").
[[nodiscard]] std::string floatText(float value);

}  // namespace dv
