// The moving shadows are shaded over the cover of their boxes: every pixel a
// box reaches must be in it exactly once, and the cover must stay near the
// boxes (a pixel shaded twice or far away costs the frame its time).
#include "platform/render/gl/ScreenCover.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// How many cover rectangles hold each pixel of a `width` x `height` screen.
std::vector<int> Counts(const std::vector<PixelRect>& rects, int width, int height) {
    std::vector<int> counts(static_cast<std::size_t>(width * height), 0);
    for (const PixelRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    ++counts[static_cast<std::size_t>(y * width + x)];
                } else {
                    ADD_FAILURE() << "a cover rectangle leaves the screen at " << x << "," << y;
                }
    return counts;
}

bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

struct Case {
    const char* name;
    std::vector<PixelRect> boxes;
    int mostRects; // the cover merges runs: no more rectangles than this
};

TEST(ScreenCover, CoversEveryBoxedPixelOnceAndStaysWithinATileOfTheBoxes) {
    constexpr int kWidth = 100, kHeight = 70, kTile = 16;
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"one box inside a tile", {{3, 4, 5, 5}}, 1},
        {"many boxes on one spot",
         {{20, 20, 30, 30}, {22, 21, 30, 30}, {25, 25, 20, 20}, {20, 20, 30, 30}},
         1},
        {"a row of touching boxes", {{0, 0, 17, 10}, {17, 0, 17, 10}, {34, 0, 17, 10}}, 1},
        {"two far apart", {{0, 0, 10, 10}, {80, 50, 10, 10}}, 2},
        {"an L shape", {{0, 0, 60, 10}, {0, 0, 10, 60}}, 2},
        {"boxes past the screen's edges", {{-10, -10, 20, 20}, {90, 60, 30, 30}}, 2},
        {"an empty box", {{40, 40, 0, 10}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCover cover(kWidth, kHeight, kTile);
        for (const PixelRect& b : c.boxes)
            cover.Add(b);
        const std::vector<PixelRect> rects = cover.Rects();
        EXPECT_LE(static_cast<int>(rects.size()), c.mostRects);
        const std::vector<int> counts = Counts(rects, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool boxed = false, nearABox = false;
                for (const PixelRect& b : c.boxes) {
                    boxed = boxed || Inside(b, x, y);
                    const PixelRect grown{b.x - kTile, b.y - kTile, b.width + 2 * kTile,
                                          b.height + 2 * kTile};
                    nearABox = nearABox || (!b.Empty() && Inside(grown, x, y));
                }
                const int n = counts[static_cast<std::size_t>(y * kWidth + x)];
                ASSERT_LE(n, 1) << "pixel " << x << "," << y << " is worked twice";
                if (boxed) {
                    ASSERT_EQ(n, 1) << "pixel " << x << "," << y << " of a box is left out";
                }
                if (!nearABox) {
                    ASSERT_EQ(n, 0) << "pixel " << x << "," << y << " is far from every box";
                }
            }
    }
}

} // namespace

namespace {

// A frame drawn over the last one picks its models by whether they touch the
// cover, and works out the depth-free and shaded parts by combining covers:
// each answer is tile by tile, on the same grid as the cover's rectangles.
TEST(ScreenCover, TellsWhatTouchesItAndCombinesWithAnother) {
    constexpr int kWidth = 64, kHeight = 48, kTile = 16; // 4 x 3 tiles
    ScreenCover cover(kWidth, kHeight, kTile);
    EXPECT_TRUE(cover.Empty());
    EXPECT_EQ(cover.Share(), 0.0);
    cover.Add({0, 0, 20, 10}); // tiles (0,0) and (1,0)
    EXPECT_FALSE(cover.Empty());
    EXPECT_DOUBLE_EQ(cover.Share(), 2.0 / 12.0);
    struct Touch {
        PixelRect rect;
        bool touches;
    };
    const Touch touches[] = {
        {{31, 15, 1, 1}, true},     // the far corner of tile (1,0)
        {{32, 0, 10, 10}, false},   // tile (2,0), just past it
        {{0, 16, 64, 32}, false},   // the rows above
        {{-20, -20, 21, 21}, true}, // reaching in from off screen
        {{10, 5, 0, 5}, false},     // empty
    };
    for (const Touch& t : touches)
        EXPECT_EQ(cover.Touches(t.rect), t.touches)
            << t.rect.x << "," << t.rect.y << " " << t.rect.width << "x" << t.rect.height;

    ScreenCover other(kWidth, kHeight, kTile);
    other.Add({16, 0, 32, 16}); // tiles (1,0) and (2,0)
    ScreenCover shared = cover;
    shared.KeepShared(other);
    ASSERT_EQ(shared.Rects().size(), 1u);
    EXPECT_EQ(shared.Rects()[0].x, 16);
    EXPECT_EQ(shared.Rects()[0].width, 16);
    ScreenCover rest = cover;
    rest.Remove(other);
    ASSERT_EQ(rest.Rects().size(), 1u);
    EXPECT_EQ(rest.Rects()[0].x, 0);
    EXPECT_EQ(rest.Rects()[0].width, 16);
    rest.Remove(cover);
    EXPECT_TRUE(rest.Empty());
}

} // namespace
