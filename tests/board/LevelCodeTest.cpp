// Level codes: every shipped level comes back whole from its code, a code
// that is damaged, newer or describes a refused board is refused with the
// reason.
#include "board/LevelCode.h"
#include "board/BoardElement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

using nlohmann::json;
using Refusal = LevelCode::Refusal;
namespace fs = std::filesystem;

namespace {

// The file reader accepts more than a code does: a brick on the hole, a joint across a saw and a 3
// x 3 board all pass here, and it is LevelCode that refuses them later.
LevelFile Level(const json& doc) {
    ContentErrors errors;
    auto level = LevelFile::FromJson(doc, "test", errors);
    EXPECT_TRUE(level) << ToString(errors);
    return *level;
}

// A small level with one of most things: a wall, a hole, a spike, a key and
// door, a saw between two loose bricks, a group with its own sequence.
json Tiny() {
    // Rows run from north to south: the first floor row is y = 5 and puts the key at (3, 5), while
    // the O in the last row is at (5, 1). The saw lies between (1, 3) and (2, 3). As (2, 3) is
    // empty, no joint crosses it until a test puts a brick there.
    return {{"scene", "Tiny"},
            {"size", {5, 5}},
            {"floor", {"..k..", "#^...", ".....", ".1...", "....O"}},
            {"bricks", {".....", ".....", "B.B..", ".....", "..1.."}},
            {"edges",
             {{{"kind", "door"}, {"x", 4}, {"y", 1}, {"side", "E"}},
              {{"kind", "saw"}, {"x", 1}, {"y", 3}, {"side", "E"}, {"big", true}}}},
            {"groups", {{{"id", 1}, {"sequence", {"Left", "Down"}}}}},
            {"optimum", 6}};
}

// Goes through Encode, which checks the start rules, so it suits only levels that must have a
// code. EXPECT is used because ASSERT needs a function returning void; after a failure the caller
// goes on with an empty string.
std::string CodeOf(const LevelFile& level) {
    std::string reason;
    const auto code = LevelCode::Encode(level, reason);
    EXPECT_TRUE(code) << reason;
    return code.value_or("");
}

// Gives the board's bytes alone; Frame adds the version and the checksum. Pack lets through boards
// that break the start rules, so a test can build a well-formed code of a board that has to be
// refused on reading.
std::vector<std::uint8_t> PackOf(const json& doc) {
    std::string reason;
    const auto bytes = LevelCode::Pack(Level(doc), reason);
    EXPECT_TRUE(bytes) << reason;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// The same board cell for cell, edge for edge, group for group.
void ExpectSameBoard(const LevelFile& a, const LevelFile& b, const std::string& what) {
    SCOPED_TRACE(what);
    // The sizes must agree first, since the loops read cells of b within the bounds of a. A failed
    // ASSERT leaves this function only, and the calling test carries on.
    ASSERT_EQ(a.Size(), b.Size());
    for (int y = 1; y <= a.Height(); ++y)
        for (int x = 1; x <= a.Width(); ++x) {
            EXPECT_EQ(BoardElement::ForTile(a.TileAt({x, y})).glyph,
                      BoardElement::ForTile(b.TileAt({x, y})).glyph)
                << x << "," << y;
            EXPECT_EQ(a.BrickAt({x, y}), b.BrickAt({x, y})) << x << "," << y;
        }
    // Edges are compared by index, so a code has to keep their order as well as their content.
    ASSERT_EQ(a.Edges().size(), b.Edges().size());
    for (std::size_t i = 0; i < a.Edges().size(); ++i) {
        EXPECT_EQ(a.Edges()[i].kind, b.Edges()[i].kind);
        EXPECT_EQ(a.Edges()[i].cell, b.Edges()[i].cell);
        EXPECT_EQ(a.Edges()[i].side, b.Edges()[i].side);
        EXPECT_EQ(a.Edges()[i].big, b.Edges()[i].big);
    }
    // All nine groups are compared, even those with no brick on the board. A group without an
    // entry answers with the default sequence, so leaving it out and writing out that default
    // count as the same.
    for (int g = 1; g <= 9; ++g)
        EXPECT_EQ(a.Sequence(g), b.Sequence(g)) << "group " << g;
    // Scene, name, solution and tutorial are not compared: a decoded level takes its scene from
    // the code, not from the level it was made of.
    EXPECT_EQ(a.AnimateAppearance(), b.AnimateAppearance());
    EXPECT_EQ(a.Optimum(), b.Optimum());
}

// Files lying directly in a folder called "examples" are left out. The order is whatever the
// directory iterator gives, so nothing may depend on it.
std::vector<fs::path> ShippedLevels() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KERF_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".json" && entry.path().parent_path().filename() != "examples")
            files.push_back(entry.path());
    return files;
}

} // namespace

TEST(LevelCode, EveryShippedLevelComesBackWholeFromAShortCode) {
    const std::vector<fs::path> files = ShippedLevels();
    // Without this a wrong or empty content folder would let the loop pass with nothing checked.
    ASSERT_GT(files.size(), 150u);
    for (const fs::path& file : files) {
        ContentErrors errors;
        const auto level = LevelFile::Load(file, errors);
        ASSERT_TRUE(level) << ToString(errors);
        const std::string code = CodeOf(*level);
        // Only boards of up to 7 x 7 are held to fewer than 60 characters; larger ones may have
        // longer codes.
        if (level->Width() <= 7 && level->Height() <= 7) {
            EXPECT_LT(code.size(), 60u) << file << ": " << code;
        }
        const LevelCode::Reading back = LevelCode::Decode(code);
        ASSERT_TRUE(back.level) << file << ": " << back.reason;
        ExpectSameBoard(*level, *back.level, file.string());
        EXPECT_EQ(CodeOf(*back.level), code) << "a level has one code";
        // The command tests put a code unquoted into a shell line, which these characters allow.
        // The cast is needed because isalnum is undefined for negative char values.
        for (char c : code)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
    }
}

TEST(LevelCode, APastedCodeWithSpacesAroundItReadsAndLoadsUnderItsOwnScene) {
    const LevelFile tiny = Level(Tiny());
    const std::string code = CodeOf(tiny);
    const LevelCode::Reading back = LevelCode::Decode("  " + code + "\r\n");
    ASSERT_TRUE(back.level) << back.reason;
    ExpectSameBoard(tiny, *back.level, "tiny");
    // The scene comes from the bare code, so the spaces and line end pasted around it must not
    // change the name.
    EXPECT_EQ(back.level->SceneName(), LevelCode::SceneName(code));
}

// Each way a code can go wrong, and the reason a person is given.
TEST(LevelCode, DamagedNewerOrRefusedCodesAreRefusedWithTheirReason) {
    const std::vector<std::uint8_t> tiny = PackOf(Tiny());
    const std::string good = LevelCode::Frame(LevelCode::kVersion, tiny);
    std::string swapped = good;
    // Swapping two equal characters would leave a valid code, hence the check on the next line.
    std::swap(swapped[5], swapped[6]);
    ASSERT_NE(swapped, good) << "the fixture needs two different neighbours";
    // The extra byte has its top bit set. Frame sums it with the rest, so the checksum holds and
    // the refusal must come from the bits left over after the board.
    std::vector<std::uint8_t> longer = tiny;
    longer.push_back(0x80);
    // A valid level file, since files may be as small as 1 x 1, but too small a board for a code.
    json threeByThree = {{"scene", "Small"},
                         {"size", {3, 3}},
                         {"floor", {"...", "...", "..O"}},
                         {"bricks", {"B..", "...", "..."}}};
    json onHole = Tiny();
    onHole["bricks"][4] = "....B";
    json acrossSaw = Tiny();
    acrossSaw["bricks"][2] = "BB...";
    // Characters lost at the end leave either a length no whole bytes have or bytes that do not sum.
    const auto Cut = [&](std::size_t n) {
        // The first character is the version; each one after it carries 6 bits. A remainder of 1
        // in four leaves 6 bits that cannot fill a byte, while 0, 2 or 3 give whole bytes that
        // then fail the checksum. With 22 characters after the version, losing one leaves 21 (cut
        // short) and losing two leaves 20 (checksum).
        return (good.size() - 1 - n) % 4 == 1 ? Refusal::Truncated : Refusal::Checksum;
    };
    struct Case {
        const char* what;
        std::string code;
        Refusal refusal;
        const char* says;
    };
    // The rows also fix the order of the checks. Changing only the version character fails the
    // checksum, which therefore covers the version and is tested before it; Frame with another
    // version sums correctly and so reaches the version check. Places in a reason count from 1:
    // the character at index 4 is "place 5".
    const std::vector<Case> cases = {
        {"nothing", "", Refusal::Empty, "empty"},
        {"spaces", " \n\t ", Refusal::Empty, "empty"},
        {"a page of text", std::string(LevelCode::kMaxLength + 1, 'A'), Refusal::TooLong, "longer"},
        {"a stray character", good.substr(0, 4) + "!" + good.substr(5), Refusal::BadCharacter, "place 5"},
        {"a space inside", good.substr(0, 4) + " " + good.substr(4), Refusal::BadCharacter, "place 5"},
        {"the last character lost", good.substr(0, good.size() - 1), Cut(1),
         Cut(1) == Refusal::Checksum ? "checksum" : "cut short"},
        {"the last two lost", good.substr(0, good.size() - 2), Cut(2),
         Cut(2) == Refusal::Checksum ? "checksum" : "cut short"},
        {"cut to a few characters", good.substr(0, 4), Refusal::Truncated, "cut short"},
        {"a character over", good + "A", (good.size() % 4 == 1) ? Refusal::Truncated : Refusal::Checksum,
         (good.size() % 4 == 1) ? "cut short" : "checksum"},
        {"two characters over", good + "AA", (good.size() % 4 == 0) ? Refusal::Truncated : Refusal::Checksum,
         (good.size() % 4 == 0) ? "cut short" : "checksum"},
        {"two neighbours swapped", swapped, Refusal::Checksum, "checksum"},
        {"the version character changed", "C" + good.substr(1), Refusal::Checksum, "checksum"},
        {"a newer version", LevelCode::Frame(LevelCode::kVersion + 1, tiny), Refusal::NewerVersion,
         "newer version"},
        {"version 0", LevelCode::Frame(0, tiny), Refusal::UnknownVersion, "version"},
        {"no board in the bits", LevelCode::Frame(LevelCode::kVersion, {0xFF}), Refusal::Malformed, "not"},
        {"bits past the board", LevelCode::Frame(LevelCode::kVersion, longer), Refusal::Malformed, "not"},
        {"a 3 x 3 board", LevelCode::Frame(LevelCode::kVersion, PackOf(threeByThree)), Refusal::BoardRefused,
         "3 x 3"},
        {"a brick on the hole", LevelCode::Frame(LevelCode::kVersion, PackOf(onHole)), Refusal::BoardRefused,
         "starts on the O at (5, 1)"},
        {"a joint across a saw", LevelCode::Frame(LevelCode::kVersion, PackOf(acrossSaw)),
         Refusal::BoardRefused, "across the saw"},
    };
    ASSERT_TRUE(LevelCode::Decode(good).level) << "the fixture itself reads";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelCode::Reading r = LevelCode::Decode(c.code);
        EXPECT_FALSE(r.level);
        EXPECT_EQ(r.refusal, c.refusal) << r.reason;
        EXPECT_NE(r.reason.find(c.says), std::string::npos) << r.reason;
    }
}

// Any one character of a code typed wrong is caught by the checksum, never read as another level.
TEST(LevelCode, EveryOneCharacterTypoIsCaught) {
    const std::string good = CodeOf(Level(Tiny()));
    // The 64 characters a code is written in, so each position is tried with 63 wrong ones. That
    // includes the version character, which must fail the checksum too and not be reported as a
    // newer version.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char c : alphabet) {
            if (c == good[i]) continue;
            std::string typo = good;
            typo[i] = c;
            const LevelCode::Reading r = LevelCode::Decode(typo);
            ASSERT_FALSE(r.level) << typo;
            // A last character may only change the bits past the last byte.
            EXPECT_TRUE(r.refusal == Refusal::Checksum || r.refusal == Refusal::Truncated)
                << typo << ": " << r.reason;
        }
}

TEST(LevelCode, ALevelBreakingTheStartRulesHasNoCode) {
    // The brick goes to (3, 5), onto the key. The file reader allows that, so the refusal comes
    // from Encode.
    json onKey = Tiny();
    onKey["bricks"][0] = "..B..";
    std::string reason;
    EXPECT_FALSE(LevelCode::Encode(Level(onKey), reason));
    EXPECT_NE(reason.find("starts on the k"), std::string::npos) << reason;
    // The file reader sets no such limit on a sequence: sixteen steps load as a level, and only
    // Encode turns them down.
    json longSequence = Tiny();
    longSequence["groups"][0]["sequence"] = std::vector<std::string>(16, "Up");
    EXPECT_FALSE(LevelCode::Encode(Level(longSequence), reason));
    EXPECT_NE(reason.find("16 steps"), std::string::npos) << reason;
}
