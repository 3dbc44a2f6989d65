/*
 * Vets a font's bytes in stages and answers with the first fault as a phrase, or an empty string
 * when there is none. Problem runs the header, the table directory, the tables' contents and last
 * the sum over the whole file. The order matters: Reader's fetches check no bounds, so each stage
 * may read only what an earlier test has shown to be there. CheckDirectory fills the Directory
 * that CheckTables looks into.
 */
#include "platform/ui/FontFileCheck.h"

#include <stb_truetype.h>

#include <cstdint>
#include <optional>

namespace {

constexpr std::uint32_t kWholeFileSum = 0xB1B0AFBA; // what a font's words add up to, by the format
constexpr std::size_t kTableRecord = 16;
constexpr std::size_t kDirectoryHeader = 12;

struct Table {
    std::size_t offset = 0, length = 0;
};

class Reader {
  public:
    explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    // Subtracting, rather than adding `at + count`, keeps huge values from wrapping round: with
    // 100 bytes, 90 and 10 pass, 90 and 11 do not.
    bool Has(std::size_t at, std::size_t count) const {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }
    // Font numbers are stored high byte first, so 01 02 reads as 258. The caller must have checked
    // the range.
    std::uint32_t U16(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes_[at] << 8 | bytes_[at + 1]);
    }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }

    // The words of [at, at + length) added up, the last one padded with zeros; `skip` is the offset
    // of a word counted as zero (the head table's checksum adjustment), if any.
    std::uint32_t Sum(std::size_t at, std::size_t length, std::optional<std::size_t> skip = {}) const {
        // Overflow is wanted: the format's sums are modulo 2^32. With a length of 5 the second
        // word is the fifth byte followed by three zeros.
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < length; i += 4) {
            std::uint32_t word = 0;
            for (std::size_t k = 0; k < 4; ++k)
                word = word << 8 | (i + k < length ? bytes_[at + i + k] : 0u);
            if (skip && i == *skip) word = 0;
            sum += word;
        }
        return sum;
    }

    std::size_t Size() const { return bytes_.size(); }

  private:
    const std::vector<unsigned char>& bytes_;
};

bool IsTrueTypeTag(std::uint32_t tag) {
    return tag == 0x00010000 || tag == 0x74727565; // version 1.0, or 'true'
}

std::string CheckHeader(const Reader& r, const std::vector<unsigned char>& bytes, int& offset) {
    if (!r.Has(0, kDirectoryHeader)) return "shorter than a font's header";
    const std::uint32_t tag = r.U32(0);
    if (tag == 0x74746366) { // 'ttcf', a collection: stb reads the first offset at byte 12
        if (!r.Has(0, 16) || r.U32(8) == 0) return "a font collection without fonts";
    } else if (!IsTrueTypeTag(tag)) {
        return "not a TrueType font (no TrueType outlines)";
    }
    // stb reads the header unchecked here, hence the tests above; it gives a negative offset when
    // it finds no font.
    offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !r.Has(static_cast<std::size_t>(offset), kDirectoryHeader))
        return "its font lies outside the file";
    // For a collection the tag tested above was the collection's own, so the font inside is tested
    // here.
    if (!IsTrueTypeTag(r.U32(static_cast<std::size_t>(offset)))) return "not a TrueType font";
    return "";
}

struct Directory {
    Table cmap, head, hhea, hmtx, maxp, loca, glyf;
};

// The slot for a table CheckTables reads; null for the others, which still have their bounds and
// checksum checked.
Table* Needed(Directory& d, std::uint32_t tag) {
    switch (tag) {
    case 0x636D6170:
        return &d.cmap;
    case 0x68656164:
        return &d.head;
    case 0x68686561:
        return &d.hhea;
    case 0x686D7478:
        return &d.hmtx;
    case 0x6D617870:
        return &d.maxp;
    case 0x6C6F6361:
        return &d.loca;
    case 0x676C7966:
        return &d.glyf;
    default:
        return nullptr;
    }
}

std::string CheckDirectory(const Reader& r, std::size_t offset, Directory& d) {
    const std::size_t tables = r.U16(offset + 4);
    if (!r.Has(offset + kDirectoryHeader, tables * kTableRecord)) return "its table directory is cut short";
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = offset + kDirectoryHeader + i * kTableRecord;
        const std::uint32_t tag = r.U32(record);
        const Table table{r.U32(record + 8), r.U32(record + 12)};
        if (!r.Has(table.offset, table.length)) return "a table lies outside the file (cut short?)";
        // The head table's checksum counts the word at its byte 8 as zero, since that word is
        // derived from the whole file's sum.
        const bool head = tag == 0x68656164;
        if (r.Sum(table.offset, table.length, head ? std::optional<std::size_t>(8) : std::nullopt) !=
            r.U32(record + 4))
            return "a table's checksum does not match (damaged?)";
        if (Table* needed = Needed(d, tag)) *needed = table;
    }
    return "";
}

// A character-map subtable within its table, with the arrays its header counts (formats 4 and 12,
// the ones stb reads segment by segment).
bool SubtableFits(const Reader& r, const Table& cmap, std::size_t subtable) {
    if (subtable + 8 > cmap.length) return false;
    const std::size_t at = cmap.offset + subtable;
    const std::uint32_t format = r.U16(at);
    if (format == 4) {
        // Format 4 has 16 fixed bytes and four arrays of two bytes per segment: 2 segments need 16
        // + 4 * 4 = 32 bytes.
        const std::size_t length = r.U16(at + 2), segmentsTimesTwo = r.U16(at + 6);
        return subtable + length <= cmap.length && 16 + segmentsTimesTwo * 4 <= length;
    }
    if (format == 12 || format == 13) {
        if (subtable + 16 > cmap.length) return false;
        // Each group takes 12 bytes after a header of 16, so a length of 40 has room for 2 groups.
        const std::size_t length = r.U32(at + 4), groups = r.U32(at + 12);
        return length >= 16 && subtable + length <= cmap.length && groups <= (length - 16) / 12;
    }
    return true;
}

// The parts stb indexes with counts and offsets taken from the file.
std::string CheckTables(const Reader& r, const Directory& d) {
    // These lengths cover the fixed fields read below. A table absent from the directory still has
    // length 0 and fails here too.
    if (d.cmap.length < 4 || d.head.length < 54 || d.hhea.length < 36 || d.maxp.length < 6 ||
        d.hmtx.length == 0 || d.loca.length == 0 || d.glyf.length == 0)
        return "a table TrueType needs is missing or too short";
    const std::size_t metrics = r.U16(d.hhea.offset + 34);
    if (metrics == 0 || metrics * 4 > d.hmtx.length) return "its horizontal metrics are cut short";
    const std::size_t glyphs = r.U16(d.maxp.offset + 4);
    const bool longOffsets = r.U16(d.head.offset + 50) != 0;
    const std::size_t entry = longOffsets ? 4 : 2;
    // One entry more than there are glyphs, because a glyph ends where the next one starts.
    if ((glyphs + 1) * entry > d.loca.length) return "its glyph locations are cut short";
    std::size_t previous = 0;
    for (std::size_t g = 0; g <= glyphs; ++g) {
        const std::size_t at = d.loca.offset + g * entry;
        // Short entries store half the offset, so 50 means byte 100. Places may repeat, for a
        // glyph without an outline, but not go back.
        const std::size_t place = longOffsets ? r.U32(at) : r.U16(at) * 2u;
        if (place < previous || place > d.glyf.length) return "a glyph lies outside its table";
        previous = place;
    }
    const std::size_t encodings = r.U16(d.cmap.offset + 2);
    if (4 + encodings * 8 > d.cmap.length) return "its character map is cut short";
    for (std::size_t i = 0; i < encodings; ++i) {
        const std::size_t subtable = r.U32(d.cmap.offset + 4 + i * 8 + 4);
        if (!SubtableFits(r, d.cmap, subtable)) return "its character map points outside its table";
    }
    return "";
}

} // namespace

// The header stage writes `offset`, so it can change even when a later stage refuses the file. A
// font inside a collection starts past 0 and skips the whole-file sum.
std::string FontFileCheck::Problem(const std::vector<unsigned char>& bytes, int& offset) {
    const Reader r(bytes);
    if (bytes.size() > kMaxSize) return "larger than a font can be";
    if (std::string problem = CheckHeader(r, bytes, offset); !problem.empty()) return problem;
    Directory d;
    if (std::string problem = CheckDirectory(r, static_cast<std::size_t>(offset), d); !problem.empty())
        return problem;
    if (std::string problem = CheckTables(r, d); !problem.empty()) return problem;
    // A lone font's words add up to a fixed sum; this catches damage to the directory itself.
    if (offset == 0 && r.Sum(0, r.Size()) != kWholeFileSum) return "its checksum does not match (damaged?)";
    return "";
}
