#pragma once
// Floats as the shortest text that reads back as the same float, and numbers read from text, in one
// form for every standard library the game is built with (some lack std::to_chars and
// std::from_chars for floating point).
#include <optional>
#include <string>
#include <string_view>

namespace FloatText {
// The fewest significant digits that give `value` back, laid out as std::to_chars lays them out: the
// shorter of plain and scientific notation, plain on a tie ("0.1", "1e-05", "123456", "1.5e+10").
// Infinities and NaN read "inf", "-inf" and "nan".
std::string Shortest(float value);
// The whole of `text` as a decimal number (the C locale's point), as std::from_chars reads it; nothing
// when it is empty, has leading space or a plus, anything after the number, or is out of range.
std::optional<double> ParseDouble(std::string_view text);
} // namespace FloatText
