/*
 * Checks the conversion of floats to their shortest text and the strict parsing of decimal text. A
 * table fixes the layout of chosen values, and a large sample then tests that the text reads back
 * to the same float.
 */
#include "platform/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

TEST(FloatText, ShortestTextOfTypicalValues) {
    // The shorter of plain and exponent form wins, and plain wins a tie: 10000 and 1e+04 both take
    // five characters, so 10000 stays, while 100000 takes six and becomes 1e+05.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},         {1.0f, "1"},
        {-2.5f, "-2.5"},       {100.0f, "100"},
        {10000.0f, "10000"},   {100000.0f, "1e+05"},
        {123456.0f, "123456"}, {0.001f, "0.001"},
        {0.0001f, "1e-04"},    {0.00001f, "1e-05"},
        {1.5e10f, "1.5e+10"},  {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},     {0.0f, "0"},
        {-0.0f, "-0"},         {16777216.0f, "16777216"},
        {0.3f, "0.3"},         {2.0f / 3.0f, "0.6666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatText::Shortest(c.value), c.text) << c.text;
    EXPECT_EQ(FloatText::Shortest(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FloatText::Shortest(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(FloatText::Shortest(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Every float of a large random sample reads back exactly, and (where the library has it) is laid out
// as std::to_chars lays it out, which the desktop's saves and event logs were written with.
TEST(FloatText, RandomFloatsReadBackAndMatchTheStandardLibrary) {
    // The fixed seed gives the same sample on each run, so a failure can be repeated.
    std::mt19937 bits(7);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t word = bits();
        float value;
        std::memcpy(&value, &word, sizeof value);
        // Random bits also form infinities and NaN; a NaN never equals itself and would fail the
        // read-back check.
        if (!std::isfinite(value)) continue;
        const std::string text = FloatText::Shortest(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
#if defined(__cpp_lib_to_chars)
        char expected[64];
        const auto result = std::to_chars(expected, expected + sizeof expected, value);
        // to_chars writes no terminating zero, so the string must end at result.ptr.
        ASSERT_EQ(text, std::string(expected, result.ptr));
#endif
    }
}

TEST(FloatText, ParsesWholeDecimalNumbersOnly) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"2.5", true, 2.5}, {"0", true, 0},      {"-1", true, -1},  {"1e3", true, 1000}, {".5", true, 0.5},
        {"", false, 0},     {" 1", false, 0},    {"+1", false, 0},  {"1 ", false, 0},    {"1s", false, 0},
        {"0x10", false, 0}, {"1e999", false, 0}, {"abc", false, 0},
    };
    // Spaces, a leading plus, trailing letters and values too large for a double must all give no
    // result.
    for (const auto& c : cases) {
        const std::optional<double> parsed = FloatText::ParseDouble(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << '"' << c.text << '"';
        if (parsed && c.ok) {
            EXPECT_EQ(*parsed, c.value) << c.text;
        }
    }
}
