// The screens keep their whole reference layout in view on any window.
#include "screens/CanvasFit.h"

#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

TEST(CanvasFitTest, NarrowScreensMatchTheWidthAndWideOnesTheHeight) {
    struct Case {
        float w, h, match;
    };
    for (const Case& c : {Case{1080, 1920, 0}, Case{540, 960, 0}, Case{1080, 2340, 0}, Case{1200, 1920, 1},
                          Case{960, 540, 1}, Case{1000, 1000, 1}}) {
        const float match = CanvasFit::MatchFor(c.w, c.h, 1080, 1920);
        EXPECT_EQ(match, c.match) << c.w << " x " << c.h;
        // Either way the 1080 x 1920 layout fits inside the canvas.
        const float scale = Canvas::ScaleFactorFor({1080, 1920}, match, c.w, c.h);
        EXPECT_GE(c.w / scale, 1080 - 0.5f);
        EXPECT_GE(c.h / scale, 1920 - 0.5f);
    }
}
