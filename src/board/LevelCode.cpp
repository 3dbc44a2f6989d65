/*
 * Turns a level into one short line of text and back. Encode checks the start rules, lets Pack
 * write the board into a BitWriter, and has Frame add the version character and the checksum.
 * Decode goes the other way and settles characters, length, checksum and version before ReadBoard
 * interprets a single payload bit. ReadBoard does not build a level: it produces the kind of JSON
 * document a level file holds, and LevelFile::FromJson judges that. Nothing in the bit stream
 * marks where a field begins, so Pack and ReadBoard have to agree on the order and width of each
 * one.
 */
#include "board/LevelCode.h"

#include "board/BoardElement.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <vector>

using nlohmann::json;

namespace {

// A character's position is its six-bit value, so moving one would change the meaning of existing
// codes. 'A' is 0 and 'B' is 1, which is why version 1 codes begin with B.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The code's own numbering of floor and brick characters: fixed for version
// 1 whatever order the board's element table comes to have. A new element
// goes at the end.
constexpr std::string_view kFloorGlyphs = ".#O^_kLRUD123456789";
constexpr std::string_view kBrickGlyphs = ".B123456789";
// Five bits can name 32 floor characters and four bits 16 brick characters, more than the 19 and
// 11 listed, so GetCell must refuse indices past the end of either list. The side bits hold the
// side less one.
constexpr int kFloorBits = 5, kBrickBits = 4, kSideBits = 4, kDirectionBits = 2;
// The sequence length is written in four bits, and 15 is the largest number they hold.
constexpr int kMaxSequence = 15;
constexpr std::size_t kChecksumBytes = 2;

// Gives -1 for a character outside the alphabet. FromText casts the result to unsigned without
// looking, so Decode tests the whole text with this first.
int Digit(char c) {
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// CRC-16/CCITT: any one character changed (six bits in a row) or two
// neighbours swapped is a burst it always detects.
std::uint16_t Checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes) {
        // The byte enters at the top of the register and leaves one bit at a time; a 1 shifted out
        // folds the polynomial back in. The casts drop what moves above bit 15.
        crc = static_cast<std::uint16_t>(crc ^ (b << 8));
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// What the checksum covers: the version, the payload's length and the
// payload. Without the length a zero byte added after the checksum would
// leave a code that still sums right (a property of every such checksum).
std::vector<std::uint8_t> Summed(int version, const std::vector<std::uint8_t>& payload, std::size_t length) {
    std::vector<std::uint8_t> summed;
    // The three extra bytes are the version and the two halves of the length. The length is a
    // parameter of its own because Decode passes a vector that still has the checksum at its end.
    summed.reserve(length + 3);
    summed.push_back(static_cast<std::uint8_t>(version));
    summed.push_back(static_cast<std::uint8_t>(length >> 8));
    summed.push_back(static_cast<std::uint8_t>(length & 0xFF));
    for (std::size_t i = 0; i < length; ++i)
        summed.push_back(payload[i]);
    return summed;
}

// Collects bits, highest first, into bytes; the unused end of the last byte stays zero. Writing
// the value 5 in three bits to an empty writer gives 10100000.
class BitWriter {
  public:
    // Only the lowest bits of the value are written and anything above them is dropped without
    // notice, so the caller has to make sure the value fits.
    void Put(unsigned value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // A fresh zero byte is added at each multiple of eight bits, before the bit is set, so
            // bytes_.back() exists and needs only its ones filled in.
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (used_ % 8));
            ++used_;
        }
    }
    // Four bits at a time, a leading 1 saying more follow: small counts stay small.
    void PutCount(unsigned value) {
        // The lowest three bits go first. For 10 this writes 1010 (more follows, 2), then 0001,
        // and GetCount rebuilds 2 + 1 * 8.
        while (value >= 8) {
            Put(8 | (value & 7), 4);
            value >>= 3;
        }
        Put(value, 4);
    }
    std::vector<std::uint8_t> Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

// Reads bits in the order BitWriter wrote them. It keeps a reference to the bytes, which must
// outlive it, and sees only the first count bytes; Decode uses that to keep the checksum out of
// reach.
class BitReader {
  public:
    explicit BitReader(const std::vector<std::uint8_t>& bytes, std::size_t count)
        : bytes_(bytes), end_(count * 8) {}
    // False once a read runs past the end; every later read fails too.
    bool Get(int bits, unsigned& out) {
        out = 0;
        // A read that does not fit takes nothing: the position stays where it was and out is zero.
        if (at_ + static_cast<std::size_t>(bits) > end_) return ok_ = false;
        for (int i = 0; i < bits; ++i, ++at_)
            out = (out << 1) | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1u);
        // Returns ok_ rather than true, because a shorter read that still fits after a failed one
        // has to report failure as well.
        return ok_;
    }
    bool GetCount(unsigned limit, unsigned& out) {
        out = 0;
        for (int shift = 0;; shift += 3) {
            unsigned chunk = 0;
            // Nine groups of three bits, at shifts 0 to 24, are the most accepted. A tenth is
            // refused, which ends the loop on endless continuation bits and keeps the shift within
            // an unsigned.
            if (!Get(4, chunk) || shift > 24) return ok_ = false;
            out |= (chunk & 7) << shift;
            if (!(chunk & 8)) break;
        }
        // A count over the limit marks the whole reader as failed, so AtCleanEnd is false
        // afterwards too.
        return out <= limit || (ok_ = false);
    }
    // Whatever is left is the zero bits that fill the last byte.
    bool AtCleanEnd() const { return ok_ && end_ - at_ < 8 && RestIsZero(); }

  private:
    // AtCleanEnd calls this with fewer than eight bits left. Accepting a set bit here would let
    // several codes stand for one board.
    bool RestIsZero() const {
        for (std::size_t i = at_; i < end_; ++i)
            if ((bytes_[i / 8] >> (7 - i % 8)) & 1u) return false;
        return true;
    }
    const std::vector<std::uint8_t>& bytes_;
    // Both count bits, not bytes.
    std::size_t at_ = 0, end_;
    bool ok_ = true;
};

// Three bytes become four characters; a tail of one or two bytes becomes two or three, with no
// padding signs. The single byte 0xFF gives the values 63 and 48, written "_w".
std::string ToText(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? bytes[i + k] : 0u);
        for (std::size_t k = 0; k <= n; ++k)
            out += kAlphabet[(v >> (18 - 6 * k)) & 63u];
    }
    return out;
}

// False when the characters cannot be whole bytes or leave stray bits set.
bool FromText(std::string_view text, std::vector<std::uint8_t>& out) {
    // One character left over carries six bits, too few for a byte, so no whole number of bytes
    // gives such a length.
    if (text.size() % 4 == 1) return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::size_t n = std::min<std::size_t>(4, text.size() - i);
        std::uint32_t v = 0;
        // Places past the end of the text count as zero, so a short last group can be shifted like
        // a full one.
        for (std::size_t k = 0; k < 4; ++k)
            v = (v << 6) | (k < n ? static_cast<std::uint32_t>(Digit(text[i + k])) : 0u);
        // A group of n characters yields n - 1 bytes.
        for (std::size_t k = 0; k + 1 < n; ++k)
            out.push_back(static_cast<std::uint8_t>(v >> (16 - 8 * k)));
        // The bits of the last character past its last whole byte must be zero, so each level has one code.
        const unsigned stray = 6 * static_cast<unsigned>(n) - 8 * static_cast<unsigned>(n - 1);
        // Two characters leave four stray bits and three leave two. "_w" passes because 48 ends in
        // four zeros; "_x" would give the same byte 0xFF and is refused.
        if (n < 4 && (v >> (24 - 6 * n)) & ((1u << stray) - 1u)) return false;
    }
    return true;
}

char FloorGlyph(const LevelFile& level, Vec2i cell) {
    return BoardElement::ForTile(level.TileAt(cell)).glyph;
}

// Group 0 is the ordinary brick, written 'B'; groups 1 to 9 become their digit.
char BrickGlyph(const LevelFile& level, Vec2i cell) {
    const int b = level.BrickAt(cell);
    return b == LevelFile::kNoBrick ? '.' : b == 0 ? 'B' : static_cast<char>('0' + b);
}

// The commonest cells take one to four bits; any other pairing is written out.
bool PutCell(BitWriter& w, char floor, char brick) {
    // Both characters are looked up before a bit is written, so a refused cell leaves the writer
    // untouched. The positions found are the numbers the long form stores.
    const auto f = kFloorGlyphs.find(floor), b = kBrickGlyphs.find(brick);
    if (f == std::string_view::npos || b == std::string_view::npos) return false;
    // No short form is the beginning of another, so the reader needs no separators. The long form
    // takes 13 bits: '^' without a brick is 1111, then 00011, then 0000.
    if (floor == '.' && brick == '.')
        w.Put(0b0, 1);
    else if (floor == '#' && brick == '.')
        w.Put(0b10, 2);
    else if (floor == '.' && brick == 'B')
        w.Put(0b110, 3);
    else if (floor == 'O' && brick == '.')
        w.Put(0b1110, 4);
    else
        w.Put(0b1111, 4), w.Put(static_cast<unsigned>(f), kFloorBits),
            w.Put(static_cast<unsigned>(b), kBrickBits);
    return true;
}

bool GetCell(BitReader& r, char& floor, char& brick) {
    floor = '.', brick = '.';
    int ones = 0;
    // Counts ones up to the first zero, but stops at four, since 1111 has no closing zero and the
    // floor index follows at once.
    for (unsigned bit = 1; ones < 4; ++ones) {
        if (!r.Get(1, bit)) return false;
        if (!bit) break;
    }
    if (ones == 1) floor = '#';
    if (ones == 2) brick = 'B';
    if (ones == 3) floor = 'O';
    if (ones < 4) return true;
    unsigned f = 0, b = 0;
    if (!r.Get(kFloorBits, f) || !r.Get(kBrickBits, b)) return false;
    // The bits can hold numbers that neither list has, such as floor 19 to 31.
    if (f >= kFloorGlyphs.size() || b >= kBrickGlyphs.size()) return false;
    floor = kFloorGlyphs[f], brick = kBrickGlyphs[b];
    return true;
}

// The fewest bits, at least one, that can number the cells from 0. A 7 x 7 board has 49 cells and
// takes 6 bits; 9 x 11 has 99 and takes 7. Pack and ReadBoard both work the width out from the
// size instead of storing it.
int CellBits(Vec2i size) {
    int bits = 1;
    while ((1 << bits) < size.x * size.y)
        ++bits;
    return bits;
}

// Pack writes the numeric value of a Brick::Direction, so this list has to keep the order of that
// enum, and the names have to be ones LevelFile's reader knows.
const char* DirectionName(unsigned d) {
    static constexpr std::array<const char*, 4> kNames{"Up", "Right", "Down", "Left"};
    return kNames[d & 3u];
}

// Walls are not listed because LevelFile's reader already refuses a brick on a wall.
bool BrickStartsOnElement(LevelFile::TileKind kind) {
    using Kind = LevelFile::TileKind;
    return kind == Kind::Hole || kind == Kind::Spike || kind == Kind::Key || kind == Kind::DirectionButton ||
           kind == Kind::GroupButton;
}

std::string CellName(Vec2i c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// The bits after the version: size, cells from (1, 1) row by row, edges, group sequences, notes.
std::optional<json> ReadBoard(BitReader& r) {
    unsigned w = 0, h = 0, animate = 0;
    if (!r.Get(kSideBits, w) || !r.Get(kSideBits, h) || !r.Get(1, animate)) return std::nullopt;
    // Sides are stored less one, so four bits cover 1 to 16. Sizes a level may not have are
    // refused later by FromJson or BrokenStartRule.
    const Vec2i size(static_cast<int>(w) + 1, static_cast<int>(h) + 1);
    std::vector<std::string> floor(static_cast<std::size_t>(size.y)), bricks(floor.size());
    for (int y = 1; y <= size.y; ++y)
        for (int x = 1; x <= size.x; ++x) {
            char f = '.', b = '.';
            if (!GetCell(r, f, b)) return std::nullopt;
            // The stream starts with y = 1 while the document lists the north row first. On a
            // board 7 high, y = 1 goes to row index 6 and y = 7 to index 0.
            floor[static_cast<std::size_t>(size.y - y)] += f;
            bricks[static_cast<std::size_t>(size.y - y)] += b;
        }
    // The scene is only a filler, as the level reader demands one; Decode replaces it with the
    // name made from the code.
    json doc = {{"scene", "code"}, {"size", {size.x, size.y}}, {"floor", floor}, {"bricks", bricks}};
    unsigned edges = 0;
    // An edge is the east or north side of its cell, so there can be at most two for each cell.
    if (!r.GetCount(static_cast<unsigned>(2 * size.x * size.y), edges)) return std::nullopt;
    json edgeList = json::array();
    for (unsigned i = 0; i < edges; ++i) {
        unsigned door = 0, north = 0, big = 0, cell = 0;
        // Only a saw has a big bit. For a door the condition stops at !door, and no bit is
        // consumed.
        if (!r.Get(1, door) || !r.Get(1, north) || (!door && !r.Get(1, big)) || !r.Get(CellBits(size), cell))
            return std::nullopt;
        // The index field can name cells the board lacks: with 49 cells, six bits still reach 63.
        if (cell >= static_cast<unsigned>(size.x * size.y)) return std::nullopt;
        // Undoes the numbering in Pack. On a board 7 wide, index 16 is x = 16 % 7 + 1 = 3 and y =
        // 16 / 7 + 1 = 3.
        json e = {{"kind", door ? "door" : "saw"},
                  {"x", static_cast<int>(cell) % size.x + 1},
                  {"y", static_cast<int>(cell) / size.x + 1},
                  {"side", north ? "N" : "E"}};
        if (big) e["big"] = true;
        edgeList.push_back(std::move(e));
    }
    if (!edgeList.empty()) doc["edges"] = std::move(edgeList);
    unsigned groups = 0;
    if (!r.GetCount(9, groups)) return std::nullopt;
    json groupList = json::array();
    for (unsigned i = 0; i < groups; ++i) {
        unsigned id = 0, length = 0;
        // Four bits also allow the IDs 0 and 10 to 15. Those, and an ID given twice, are left for
        // LevelFile's reader to refuse.
        if (!r.Get(4, id) || !r.Get(4, length)) return std::nullopt;
        json sequence = json::array();
        // A length of 0 gives an empty list, which the level reader keeps as an empty sequence; it
        // is not the same as leaving the group out.
        for (unsigned k = 0, d = 0; k < length; ++k) {
            if (!r.Get(kDirectionBits, d)) return std::nullopt;
            sequence.push_back(DirectionName(d));
        }
        groupList.push_back({{"id", id}, {"sequence", std::move(sequence)}});
    }
    if (!groupList.empty()) doc["groups"] = std::move(groupList);
    if (animate) doc["animateAppearance"] = true;
    unsigned optimum = 0;
    // Stored one higher, so that 0 can mean no optimum: a stored 13 is an optimum of 12. The limit
    // of 65536 matches the largest value Pack writes, 65535 + 1.
    if (!r.GetCount(1u << 16, optimum)) return std::nullopt;
    if (optimum > 0) doc["optimum"] = optimum - 1;
    return doc;
}

LevelCode::Reading Refuse(LevelCode::Refusal refusal, std::string reason) {
    return LevelCode::Reading{std::nullopt, refusal, std::move(reason)};
}

// The result is a view into the argument and must not outlive it.
std::string_view Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string_view(text).substr(first, last - first + 1);
}

} // namespace

std::string LevelCode::BrokenStartRule(const LevelFile& level) {
    const Vec2i size = level.Size();
    // Only the first broken rule is reported. The size goes first, then the bricks, then the saws.
    if (size.x < kMinSide || size.y < kMinSide || size.x > kMaxWidth || size.y > kMaxHeight)
        return "the board is " + std::to_string(size.x) + " x " + std::to_string(size.y) + "; a level is " +
               std::to_string(kMinSide) + " x " + std::to_string(kMinSide) + " to " +
               std::to_string(kMaxWidth) + " x " + std::to_string(kMaxHeight);
    for (int y = 1; y <= size.y; ++y)
        for (int x = 1; x <= size.x; ++x)
            if (level.BrickAt({x, y}) != LevelFile::kNoBrick &&
                BrickStartsOnElement(level.TileAt({x, y}).kind))
                return "a brick starts on the " + std::string(1, FloorGlyph(level, {x, y})) + " at " +
                       CellName({x, y});
    for (const LevelFile::Edge& e : level.Edges()) {
        const int a = level.BrickAt(e.cell), b = level.BrickAt(e.OtherCell());
        // Bricks with the same number on both sides count as joined, and that includes two
        // ordinary ones, both 0. Doors are not subject to this.
        if (e.kind == LevelFile::EdgeKind::Saw && a != LevelFile::kNoBrick && a == b)
            return "two joined bricks start across the saw at " + CellName(e.cell);
    }
    return {};
}

std::string LevelCode::SceneName(const std::string& code) {
    return "Code " + code;
}

std::optional<std::vector<std::uint8_t>> LevelCode::Pack(const LevelFile& level, std::string& reason) {
    BitWriter w;
    // Four bits hold sides of 1 to 16. Pack does not test this itself; Encode has run
    // BrokenStartRule before calling it.
    w.Put(static_cast<unsigned>(level.Width() - 1), kSideBits);
    w.Put(static_cast<unsigned>(level.Height() - 1), kSideBits);
    w.Put(level.AnimateAppearance() ? 1 : 0, 1);
    for (int y = 1; y <= level.Height(); ++y)
        for (int x = 1; x <= level.Width(); ++x)
            if (!PutCell(w, FloorGlyph(level, {x, y}), BrickGlyph(level, {x, y}))) {
                reason = "the element at " + CellName({x, y}) + " has no place in a version " +
                         std::to_string(kVersion) + " code";
                return std::nullopt;
            }
    w.PutCount(static_cast<unsigned>(level.Edges().size()));
    for (const LevelFile::Edge& e : level.Edges()) {
        const bool door = e.kind == LevelFile::EdgeKind::Door;
        w.Put(door ? 1 : 0, 1);
        w.Put(e.side == LevelFile::Side::North ? 1 : 0, 1);
        if (!door) w.Put(e.big ? 1 : 0, 1);
        // Cells are numbered row by row from (1, 1), which is 0; the reader turns the number back
        // with the same width.
        w.Put(static_cast<unsigned>((e.cell.y - 1) * level.Width() + (e.cell.x - 1)), CellBits(level.Size()));
    }
    // Only the groups that do not go the default way (a single Up) are written.
    std::vector<std::pair<int, std::vector<Brick::Direction>>> groups;
    // Leaving a default group out loses nothing, because LevelFile::Sequence answers a single Up
    // for a group it does not find.
    for (int id = 1; id <= 9; ++id)
        if (const auto sequence = level.Sequence(id); sequence != std::vector{Brick::Direction::Up})
            groups.emplace_back(id, sequence);
    w.PutCount(static_cast<unsigned>(groups.size()));
    for (const auto& [id, sequence] : groups) {
        if (sequence.size() > kMaxSequence) {
            reason = "group " + std::to_string(id) + " has " + std::to_string(sequence.size()) +
                     " steps; a code holds at most " + std::to_string(kMaxSequence);
            return std::nullopt;
        }
        w.Put(static_cast<unsigned>(id), 4);
        w.Put(static_cast<unsigned>(sequence.size()), 4);
        for (Brick::Direction d : sequence)
            w.Put(static_cast<unsigned>(d), kDirectionBits);
    }
    // An optimum below 0 or above 65535 is written as 0, the mark for none, and does not stop the
    // packing.
    w.PutCount(
        level.Optimum() >= 0 && level.Optimum() < (1 << 16) ? static_cast<unsigned>(level.Optimum() + 1) : 0);
    return w.Bytes();
}

std::string LevelCode::Frame(int version, std::vector<std::uint8_t> payload) {
    // Worked out before the two checksum bytes are appended, since it covers the payload alone.
    // They go high byte first, as Decode reads them.
    const std::uint16_t crc = Checksum(Summed(version, payload, payload.size()));
    payload.push_back(static_cast<std::uint8_t>(crc >> 8));
    payload.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return std::string(1, kAlphabet[static_cast<std::size_t>(version) & 63u]) + ToText(payload);
}

std::optional<std::string> LevelCode::Encode(const LevelFile& level, std::string& reason) {
    // The reason doubles as the test: empty means the rules are kept, and it stays empty when the
    // whole encoding succeeds.
    reason = BrokenStartRule(level);
    if (!reason.empty()) return std::nullopt;
    const auto payload = Pack(level, reason);
    if (!payload) return std::nullopt;
    return Frame(kVersion, *payload);
}

LevelCode::Reading LevelCode::Decode(const std::string& input) {
    // Measured on the raw input, so surrounding spaces count towards the limit too.
    if (input.size() > kMaxLength)
        return Refuse(Refusal::TooLong, "is longer than any level code (" + std::to_string(kMaxLength) +
                                            " characters at most)");
    const std::string_view text = Trimmed(input);
    if (text.empty()) return Refuse(Refusal::Empty, "is empty: paste or type a level code");
    // This must come before FromText, which cannot tell a bad character. The place reported counts
    // from 1 at the first character that is not a space.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Digit(text[i]) < 0)
            return Refuse(Refusal::BadCharacter, "has a character no level code uses at place " +
                                                     std::to_string(i + 1) +
                                                     " (codes use A-Z, a-z, 0-9, - and _ only)");
    std::vector<std::uint8_t> bytes;
    // The smallest frame is a version character and four more, which make three bytes: one of
    // payload and two of checksum.
    if (text.size() < 1 + 4 || !FromText(text.substr(1), bytes) || bytes.size() <= kChecksumBytes)
        return Refuse(Refusal::Truncated, "is cut short: a character or more is missing");
    const int version = Digit(text[0]);
    const std::uint16_t crc = static_cast<std::uint16_t>(bytes[bytes.size() - 2] << 8 | bytes.back());
    // Compared before the version is judged, so a mistyped first character is reported as damage
    // and not as a code from a newer game.
    if (Checksum(Summed(version, bytes, bytes.size() - kChecksumBytes)) != crc)
        return Refuse(Refusal::Checksum, "is damaged: its checksum does not match (a character was mistyped, "
                                         "swapped or lost)");
    if (version > kVersion)
        return Refuse(Refusal::NewerVersion, "was made by a newer version of Kerf (code version " +
                                                 std::to_string(version) + "; this one reads up to " +
                                                 std::to_string(kVersion) + "): update the game to play it");
    if (version < 1) return Refuse(Refusal::UnknownVersion, "has a code version no game has written");
    BitReader r(bytes, bytes.size() - kChecksumBytes);
    const std::optional<json> doc = ReadBoard(r);
    // Leftover bits are refused as well as missing ones: a payload with a whole unused byte at the
    // end does not pass.
    if (!doc || !r.AtCleanEnd())
        return Refuse(Refusal::Malformed, "does not describe a level (its checksum holds, so it was not made "
                                          "by the game)");
    const std::string code(text);
    json board = *doc;
    board["scene"] = SceneName(code);
    ContentErrors errors;
    std::optional<LevelFile> level = LevelFile::FromJson(board, SceneName(code), errors);
    // FromJson returns nothing only when it has added to the list, and the list started empty, so
    // errors[0] exists.
    if (!level)
        return Refuse(Refusal::BoardRefused,
                      "describes a board the game refuses: " + errors[0].where + " " + errors[0].reason);
    // Needed besides FromJson, which accepts boards with sides under 5 and bricks that start on a
    // hole or a key.
    if (const std::string broken = BrokenStartRule(*level); !broken.empty())
        return Refuse(Refusal::BoardRefused, "describes a board the game refuses: " + broken);
    return Reading{std::move(level), Refusal::None, {}};
}
