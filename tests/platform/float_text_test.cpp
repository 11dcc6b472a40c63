/*
 * Runs floatText over a table of values and compares each result with the exact text expected.
 * Ordinary values come out as plain digits, very large and very small ones with an exponent of at
 * least two digits, and the non-finite ones as words.
 */
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace dv::test {
namespace {

TEST(FloatText, WritesTheShortestTextInTheGamesUsualForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Size alone does not choose the form: 12345678 keeps its digits while the smaller 1e7f
    // becomes "1E+07", so both rows are needed.
    for (const Case& c : {
             Case{0, "0"},
             Case{1, "1"},
             Case{0.9f, "0.9"},
             Case{-2.5f, "-2.5"},
             Case{1.5f, "1.5"},
             Case{0.1f + 0.2f, "0.3"},
             Case{1.0f / 3, "0.33333334"},
             Case{100, "100"},
             Case{100000, "100000"},
             Case{1000000, "1000000"},
             Case{1234567, "1234567"},
             Case{12345678, "12345678"},
             Case{1e7f, "1E+07"},
             Case{123456792, "1.2345679E+08"},
             Case{-4e9f, "-4E+09"},
             Case{0.0001f, "0.0001"},
             Case{0.00012345f, "0.00012345"},
             Case{1e-5f, "1E-05"},
             Case{-2.5e-5f, "-2.5E-05"},
             Case{std::numeric_limits<float>::max(), "3.4028235E+38"},
             Case{std::numeric_limits<float>::min(), "1.1754944E-38"},
             Case{std::numeric_limits<float>::denorm_min(), "1E-45"},
             Case{std::numeric_limits<float>::infinity(), "Infinity"},
             Case{-std::numeric_limits<float>::infinity(), "-Infinity"},
             Case{std::numeric_limits<float>::quiet_NaN(), "NaN"},
         }) {
        // Comparing text lets NaN sit in the table, as NaN never equals itself as a number.
        EXPECT_EQ(floatText(c.value), c.text) << c.text;
    }
}

}  // namespace
}  // namespace dv::test
