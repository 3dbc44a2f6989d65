// The display font lacks signs such as stars; those come from the system
// font, while its own letters keep their own shapes and kerning.
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A text's width serves as the sign of which font supplied its glyphs, so all fonts are measured
// with the same layout arguments.
TEST(FontFallback, MissingCharactersComeFromTheFallbackFont) {
    const std::filesystem::path display = std::filesystem::path(KERF_CONTENT_DIR) / "fonts" / "Font.ttf";
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(system)) GTEST_SKIP() << "the DejaVu font is not installed";
    Font both(display, system), displayOnly(display), systemOnly(system);
    ASSERT_TRUE(both.Loaded());
    const auto width = [](Font& f, const char* text) { return f.LayoutText(text, 100, 0).width; };
    // One character, U+2605, as its three UTF-8 bytes.
    const char* star = "\xE2\x98\x85";
    EXPECT_FLOAT_EQ(width(both, star), width(systemOnly, star));
    // Keeps the check above meaningful: if the display font had a star of equal width, that check
    // would pass without any fallback.
    EXPECT_NE(width(displayOnly, star), width(systemOnly, star)) << "the display font has no star of its own";
    EXPECT_FLOAT_EQ(width(both, "LEVEL 12"), width(displayOnly, "LEVEL 12"));
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the last
    // A would be read as part of \x85A.
    EXPECT_FLOAT_EQ(width(both, "A\xE2\x98\x85"
                                "A"),
                    2 * width(displayOnly, "A") + width(systemOnly, star))
        << "no kerning across the two fonts";
}

TEST(FontFallback, ASignAskedForAfterOtherTextsStillComesFromTheFallbackFont) {
    const std::filesystem::path display = std::filesystem::path(KERF_CONTENT_DIR) / "fonts" / "Font.ttf";
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(system)) GTEST_SKIP() << "the DejaVu font is not installed";
    // The third font names a fallback that does not exist, which must spoil neither its
    // construction nor its letters.
    Font both(display, system), systemOnly(system), missingFallback(display, "/nonexistent/Fallback.ttf");
    const char* star = "\xE2\x98\x85";
    // Letters first: the fallback font is not needed until the star comes.
    EXPECT_GT(both.LayoutText("LEVEL 12", 100, 0).width, 0);
    // Uses the same Font object that has just laid out letters, so nothing kept from that first
    // text may stop the star from being found.
    EXPECT_FLOAT_EQ(both.LayoutText(star, 100, 0).width, systemOnly.LayoutText(star, 100, 0).width);
    EXPECT_GT(missingFallback.LayoutText("LEVEL 12", 100, 0).width, 0)
        << "an unreadable fallback leaves the letters";
    EXPECT_NE(missingFallback.LayoutText(star, 100, 0).width, systemOnly.LayoutText(star, 100, 0).width);
}

} // namespace
