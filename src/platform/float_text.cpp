#include "platform/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace dv {

std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    // Exponents in the usual upper-case, signed, two-digit form.
    if (auto e = text.find('e'); e != std::string::npos) {
        const bool negative = text[e + 1] == '-';
        std::size_t digits = e + 1;
        if (text[digits] == '-' || text[digits] == '+') ++digits;
        const std::string exponent = text.substr(digits);
        const std::string padded = exponent.size() < 2 ? std::string(2 - exponent.size(), '0') + exponent : exponent;
        text = text.substr(0, e) + (negative ? "E-" : "E+") + padded;
    }
    return text;
}

}  // namespace dv
