#pragma once
// A quotation of outside text (a script line, a number in a level file, a
// product id) for an error message: short and printable, so a line of 100 MB
// or a terminal escape sequence in the input reaches the log as a few plain
// characters.
#include <cstddef>
#include <string>
#include <string_view>

class TextExcerpt {
  public:
    static constexpr std::size_t kDefaultLimit = 40;

    // The text in double quotes, at most `limit` of its bytes; a byte outside
    // printable ASCII, a quote or a backslash is written as an escape (\n, \t,
    // \", \\, \xNN). A cut text ends in "..." and says how long it was.
    static std::string Of(std::string_view text, std::size_t limit = kDefaultLimit);
};
