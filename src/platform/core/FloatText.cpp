#include "platform/core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Scientific notation with the fewest digits that read back as `value`, as printf writes it
// ("1.5e+10"); printf rounds correctly, so the first precision that reads back is the shortest.
std::string ShortestScientific(float value) {
    char text[32];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// A float with no fraction in its shortest form is a whole number, written out exactly (as
// std::to_chars writes 90282311680, where the shortest digits would end in zeros).
std::string ExactWhole(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// The same digits in plain notation.
std::string Plain(float value, const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    std::string plain;
    if (exponent < 0)
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else if (static_cast<std::size_t>(exponent) + 1 >= digits.size())
        return ExactWhole(value);
    else
        plain = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    return negative ? "-" + plain : plain;
}
} // namespace

namespace FloatText {

std::string Shortest(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const std::string scientific = ShortestScientific(value);
    std::string plain = Plain(value, scientific);
    return plain.size() <= scientific.size() ? plain : scientific;
}

std::optional<double> ParseDouble(std::string_view text) {
    // What std::from_chars takes: no leading space or plus, no hexadecimal (which strtod would read).
    if (text.empty() || text.size() > 64 || text.find_first_of(" \t\n\r\f\v+xX") == 0 ||
        text.find_first_of("xX") != std::string_view::npos)
        return std::nullopt;
    const std::string copy(text);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

} // namespace FloatText
