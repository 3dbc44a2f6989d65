/*
 * Builds a cup gauge by hand, sets its progress and reads back the alpha of each cup's two images
 * and the place of the marker. The gauge is found through child order alone: ten slots first, then
 * the marker, and in each slot the filled image before the empty one. Marker changes are checked
 * straight after SetValue, while cup fades need about a second of frames first.
 */
#include "screens/Cupbar.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// A row of ten cups and the marker, as the home screen's gauge has them.
struct CupbarTest : ::testing::Test {
    static constexpr int kSlots = 10;
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    Cupbar* bar = nullptr;

    CupbarTest() {
        GameObject& canvas = engine.world().CreateObject("Canvas");
        canvas.Add<Canvas>();
        canvas.Add<RectTransform>();
        GameObject& row = engine.world().CreateObject("Cupbar", &canvas);
        row.Add<RectTransform>();
        bar = &row.Add<Cupbar>();
        // Slots are 100 apart and centred on the row, from x = -450 to 450. The creation order
        // here is what the index lookups below rely on.
        for (int i = 0; i < kSlots; ++i) {
            GameObject& slot = engine.world().CreateObject("Cup " + std::to_string(i), &row);
            slot.Add<RectTransform>().anchoredPosition = Vec2(-450 + 100 * i, 0);
            for (const char* part : {"Filled", "Empty"}) {
                GameObject& g = engine.world().CreateObject(part, &slot);
                g.Add<RectTransform>();
                g.Add<Image>();
            }
        }
        GameObject& marker = engine.world().CreateObject("Marker", &row);
        marker.Add<RectTransform>();
        marker.Add<Image>();
        engine.RunFrames(1);
    }
    ~CupbarTest() override { engine.world().Clear(); }

    GameObject& Slot(int i) const { return *bar->gameObject().Child(i); }
    float Filled(int i) const { return Slot(i).Child(0)->Get<Image>()->Alpha(); }
    float Empty(int i) const { return Slot(i).Child(1)->Get<Image>()->Alpha(); }
    GameObject& Marker() const { return *bar->gameObject().Child(kSlots); }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 1.1 s gives 66 frames.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(CupbarTest, NegativeProgressShowsNoCupAndNoMarker) {
    bar->SetValue(-3);
    Seconds(1.1f);
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_FLOAT_EQ(Filled(i), 0) << "cup " << i;
        EXPECT_FLOAT_EQ(Empty(i), 1) << "cup " << i;
    }
    EXPECT_FALSE(Marker().ActiveSelf());
}

TEST_F(CupbarTest, CupsUpToTheProgressFadeInAndTheMarkerSitsOnTheNext) {
    // Starts from a settled, empty row, so the half-way alpha below belongs to a fade that began
    // at 0.
    bar->SetValue(-3);
    Seconds(1.1f);
    bar->SetValue(4);
    // Cups not yet won go empty at once; won ones fade in over a second.
    EXPECT_FLOAT_EQ(Filled(5), 0);
    Seconds(0.5f);
    EXPECT_GT(Filled(0), 0.2f);
    EXPECT_LT(Filled(0), 0.8f);
    Seconds(0.6f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(Filled(i), 1) << "cup " << i;
    // Cup 4 is left out of both loops because the marker stands on it; it is checked last, with
    // both its images gone.
    for (int i = 5; i < kSlots; ++i)
        EXPECT_FLOAT_EQ(Filled(i), 0) << "cup " << i;
    ASSERT_TRUE(Marker().ActiveSelf());
    EXPECT_EQ(Marker().Get<RectTransform>()->anchoredPosition,
              Slot(4).Get<RectTransform>()->anchoredPosition);
    // The marker's cup gives way to the marker.
    EXPECT_FLOAT_EQ(Filled(4), 0);
    EXPECT_FLOAT_EQ(Empty(4), 0);
}

TEST_F(CupbarTest, NoMarkerAtTheEndOfTheRow) {
    // Progress 9 would put the marker on the last slot, yet it is already hidden there, as it is
    // at and past the row's length. Going back to 0 shows it again, so hiding is not final.
    for (const int value : {kSlots - 1, kSlots, 25}) {
        bar->SetValue(value);
        EXPECT_FALSE(Marker().ActiveSelf()) << "progress " << value;
    }
    bar->SetValue(0);
    EXPECT_TRUE(Marker().ActiveSelf());
}

TEST_F(CupbarTest, FadesRunWhileGameTimeIsStopped) {
    engine.time().timeScale = 0;
    bar->SetValue(3);
    Seconds(1.1f);
    // Progress 3 fills cups 0 to 2, so this is the last one won.
    EXPECT_FLOAT_EQ(Filled(2), 1);
}

} // namespace
