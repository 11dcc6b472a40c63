#include "platform/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace dv {

std::string floatText(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The shortest digits that read back to the same value, and their decimal exponent.
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, written.ptr);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    std::erase(digits, '.');
    const char* exponentText = text.data() + e + 1;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, text.data() + text.size(), exponent);

    // Plain digits, as the platform writes a float, unless that needs more places before the
    // point than the float has significant digits (at least 7), or more than three zeros after.
    const int point = exponent + 1;
    const int width = std::max(static_cast<int>(digits.size()), 7);
    const auto count = digits.size();
    std::string out = negative ? "-" : "";
    if (point > width || point < -3) {
        out += digits.substr(0, 1);
        if (count > 1)
            out += "." + digits.substr(1);
        const std::string magnitude = std::to_string(std::abs(exponent));
        out += (exponent < 0 ? "E-" : "E+") + std::string(magnitude.size() < 2 ? 1 : 0, '0') +
               magnitude;
    } else if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= count) {
        out += digits + std::string(static_cast<std::size_t>(point) - count, '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

}  // namespace dv
