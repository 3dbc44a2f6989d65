// A font file that is cut short, damaged or not a file at all is refused before stb_truetype reads
// it (stb checks no offset against the file's size), and the game draws its texts in the fallback.
#include "platform/ui/FontFileCheck.h"
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kDisplay = fs::path(KERF_CONTENT_DIR) / "fonts" / "Font.ttf";
const fs::path kSystem = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::vector<unsigned char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ProblemOf(const std::vector<unsigned char>& bytes) {
    int offset = -1;
    return FontFileCheck::Problem(bytes, offset);
}

fs::path Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const fs::path file =
        fs::temp_directory_path() / ("kerf-font-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

TEST(FontFileCheck, TheShippedFontsPass) {
    for (const fs::path& font : {kDisplay, kSystem}) {
        if (!fs::exists(font)) continue;
        int offset = -1;
        EXPECT_EQ(FontFileCheck::Problem(Bytes(font), offset), "") << font;
        EXPECT_EQ(offset, 0);
    }
}

TEST(FontFileCheck, AFontCutShortAnywhereIsRefused) {
    const std::vector<unsigned char> font = Bytes(kDisplay);
    ASSERT_FALSE(font.empty());
    for (std::size_t length = 0; length < font.size(); length += length < 400 ? 1 : 997) {
        SCOPED_TRACE(length);
        EXPECT_NE(ProblemOf({font.begin(), font.begin() + static_cast<std::ptrdiff_t>(length)}), "");
    }
    EXPECT_NE(ProblemOf({font.begin(), font.end() - 1}), "");
}

// One bit flipped in any byte, directory and tables alike, is caught (by a bound or a checksum).
TEST(FontFileCheck, AFlippedBitAnywhereIsRefused) {
    const std::vector<unsigned char> font = Bytes(kDisplay);
    ASSERT_FALSE(font.empty());
    for (std::size_t at = 0; at < font.size(); at += at < 1024 ? 1 : 101) {
        std::vector<unsigned char> damaged = font;
        damaged[at] ^= static_cast<unsigned char>(1u << (at % 8));
        EXPECT_NE(ProblemOf(damaged), "") << "bit " << at % 8 << " of byte " << at;
    }
}

TEST(FontFileCheck, OtherFilesAreNotFonts) {
    EXPECT_EQ(ProblemOf(std::vector<unsigned char>(4096, 0)), "not a TrueType font (no TrueType outlines)");
    std::vector<unsigned char> collection = {'t', 't', 'c', 'f', 0,    1,    0,    0,
                                             0,   0,   0,   1,   0xFF, 0xFF, 0xFF, 0xF0};
    EXPECT_EQ(ProblemOf(collection), "its font lies outside the file");
}

// The display font damaged, cut short or a folder: texts are drawn in the fallback font instead, and
// without a fallback nothing is drawn, but nothing breaks either.
TEST(FontFileCheck, AFontThatCannotBeUsedGivesWayToTheFallback) {
    if (!fs::exists(kSystem)) GTEST_SKIP() << "the DejaVu font is not installed";
    std::vector<unsigned char> flipped = Bytes(kDisplay);
    flipped[flipped.size() / 2] ^= 0x10;
    const std::vector<unsigned char> whole = Bytes(kDisplay);
    const fs::path folder = fs::temp_directory_path() / ("kerf-font-folder-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Font systemOnly(kSystem);
    const float expected = systemOnly.LayoutText("LEVEL 12", 100, 0).width;
    ASSERT_GT(expected, 0);
    for (const fs::path& bad :
         {Write("flipped.ttf", flipped), Write("cut.ttf", {whole.begin(), whole.begin() + 5000}), folder,
          fs::path("/nonexistent/Font.ttf")}) {
        SCOPED_TRACE(bad);
        Font withFallback(bad, kSystem);
        ASSERT_TRUE(withFallback.Loaded());
        EXPECT_FLOAT_EQ(withFallback.LayoutText("LEVEL 12", 100, 0).width, expected);
        Font alone(bad);
        EXPECT_FALSE(alone.Loaded());
        EXPECT_TRUE(alone.LayoutText("LEVEL 12", 100, 0).glyphs.empty());
    }
    fs::remove_all(folder);
}

} // namespace
