#pragma once
// What a TrueType file must pass before stb_truetype sees it. stb reads
// offsets from the file as it finds them and checks none against the file's
// size, so a truncated or damaged font would make it read outside the
// buffer. Checked here: the font's offset (stbtt_GetFontOffsetForIndex, after
// the header it reads is known to be there), the table directory and every
// table against the size, each table's checksum and the whole file's, the
// tables stb needs and the parts of them it indexes with counts from the file
// (horizontal metrics, glyph locations, character-map records).
#include <string>
#include <vector>

class FontFileCheck {
  public:
    // Fonts larger than this are refused before they are read whole.
    static constexpr std::size_t kMaxSize = 32u << 20;

    // Why the bytes cannot be given to stb_truetype; empty when they can. On
    // success `offset` is the first font's offset, for stbtt_InitFont.
    static std::string Problem(const std::vector<unsigned char>& bytes, int& offset);
};
