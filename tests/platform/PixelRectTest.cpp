// The still layer holds one rectangle of the screen; what is put back
// elsewhere is split into the part inside it and the parts around it. Those
// must cover the rectangle exactly: a pixel missed keeps the last frame's
// picture, a pixel worked twice costs time.
#include "platform/render/gl/PixelRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// How many of the pieces cover each pixel of a 20 x 20 screen.
std::vector<int> Coverage(const std::vector<PixelRect>& pieces) {
    std::vector<int> count(20 * 20, 0);
    for (const PixelRect& r : pieces)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                ++count[static_cast<std::size_t>(y * 20 + x)];
    return count;
}

TEST(PixelRect, InsideAndAroundAnAreaCoverTheRectangleOnce) {
    struct Case {
        const char* what;
        PixelRect rect, area;
        PixelRect inside;
        std::size_t around;
    };
    const Case cases[] = {
        {"area in the middle", {2, 2, 12, 12}, {5, 6, 4, 3}, {5, 6, 4, 3}, 4},
        {"area over one corner", {2, 2, 10, 10}, {8, 8, 10, 10}, {8, 8, 4, 4}, 2},
        {"area across the middle", {0, 5, 20, 6}, {4, 0, 3, 20}, {4, 5, 3, 6}, 2},
        {"area holds it all", {3, 3, 4, 4}, {0, 0, 20, 20}, {3, 3, 4, 4}, 0},
        {"area apart from it", {0, 0, 5, 5}, {10, 10, 5, 5}, {}, 1},
        {"area touching its edge only", {0, 0, 5, 5}, {5, 0, 5, 5}, {}, 1},
    };
    for (const Case& c : cases) {
        const PixelRect inside = c.rect.Intersection(c.area);
        EXPECT_EQ(inside.Empty(), c.inside.Empty()) << c.what;
        if (!c.inside.Empty()) {
            EXPECT_EQ(inside.x, c.inside.x) << c.what;
            EXPECT_EQ(inside.y, c.inside.y) << c.what;
            EXPECT_EQ(inside.width, c.inside.width) << c.what;
            EXPECT_EQ(inside.height, c.inside.height) << c.what;
        }
        std::vector<PixelRect> pieces = c.rect.Outside(c.area);
        EXPECT_EQ(pieces.size(), c.around) << c.what;
        for (const PixelRect& p : pieces)
            EXPECT_FALSE(p.Overlaps(c.area)) << c.what;
        if (!inside.Empty()) pieces.push_back(inside);
        EXPECT_EQ(Coverage(pieces), Coverage({c.rect})) << c.what;
    }
}

TEST(PixelRect, NothingLiesOutsideAnyAreaOfAnEmptyRectangle) {
    EXPECT_TRUE(PixelRect{}.Outside(PixelRect{0, 0, 10, 10}).empty());
    EXPECT_TRUE((PixelRect{4, 4, 0, 3}.Intersection(PixelRect{0, 0, 10, 10}).Empty()));
}

} // namespace
