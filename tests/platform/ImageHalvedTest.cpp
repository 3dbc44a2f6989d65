// Mipmap levels are made on the CPU: each level halves the one above it by
// averaging 2 x 2 blocks, down to a single pixel.
#include "platform/render/ImageFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pixels are given row by row with the channels of each pixel side by side. The list must hold
// width * height * channels values, as nothing here checks it.
Bitmap Image(int width, int height, int channels, std::vector<std::uint8_t> pixels) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.channels = channels;
    b.pixels = std::move(pixels);
    return b;
}

TEST(ImageHalved, EachPixelIsTheRoundedMeanOfTheBlockItCovers) {
    struct Case {
        const char* what;
        Bitmap in;
        Bitmap out;
    };
    // Halves round up. In the first row red is 25 / 4 = 6.25, giving 6, and blue is 510 / 4 =
    // 127.5, giving 128. In the column case each block is one wide, so 30 and 41 average to 35.5,
    // giving 36. In the 3x3 case the 200s lie outside the only full block.
    const std::vector<Case> cases = {
        {"2x2 RGBA to one pixel, channels apart",
         Image(2, 2, 4, {0, 10, 255, 255, /**/ 4, 20, 255, 0, /**/ 8, 30, 0, 255, /**/ 13, 40, 0, 0}),
         Image(1, 1, 4, {6, 25, 128, 128})},
        {"4x2 single channel to 2x1", Image(4, 2, 1, {0, 0, 100, 101, /**/ 0, 1, 100, 101}),
         Image(2, 1, 1, {0, 101})},
        {"a column of one pixel stays one wide", Image(1, 4, 1, {10, 20, 30, 41}), Image(1, 2, 1, {15, 36})},
        {"an odd side drops its last row and column",
         Image(3, 3, 1, {8, 8, 200, /**/ 8, 8, 200, /**/ 200, 200, 200}), Image(1, 1, 1, {8})},
        {"one pixel stays itself", Image(1, 1, 4, {1, 2, 3, 4}), Image(1, 1, 4, {1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        const Bitmap half = ImageFile::Halved(c.in);
        EXPECT_EQ(half.width, c.out.width) << c.what;
        EXPECT_EQ(half.height, c.out.height) << c.what;
        EXPECT_EQ(half.channels, c.out.channels) << c.what;
        EXPECT_EQ(half.pixels, c.out.pixels) << c.what;
    }
}

// The minimum side of one pixel must not turn an empty image into a 1x1 one.
TEST(ImageHalved, AnEmptyImageStaysEmpty) {
    EXPECT_TRUE(ImageFile::Halved(Bitmap{}).Empty());
}

} // namespace
