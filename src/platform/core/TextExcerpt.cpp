/*
 * Quotes a bounded piece of text, escaping byte by byte. The limit counts input bytes, not output
 * characters: an escape takes up to four, so 40 bytes can fill 160 characters between the quotes.
 */
#include "platform/core/TextExcerpt.h"

#include <algorithm>
#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
        return;
    }
    // Backslash, x, two digits and the terminating null: byte 0x1B becomes \x1B.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
}

} // namespace

std::string TextExcerpt::Of(std::string_view text, std::size_t limit) {
    const std::size_t shown = std::min(text.size(), limit);
    std::string out = "\"";
    for (std::size_t i = 0; i < shown; ++i)
        AppendEscaped(out, static_cast<unsigned char>(text[i]));
    out += '"';
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
