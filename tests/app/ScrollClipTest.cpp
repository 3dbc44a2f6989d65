// What lies under a scroll view's content is drawn only inside the
// viewport: pictures, text and what overhangs the content alike, at any
// scroll, while what comes after the list is drawn as before; frames drawn
// over the last one (a brick sliding under a list) clip the same. Needs a
// display (a virtual one when there is none).
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Canvas units as x, y, width and height with y up, so the viewport spans 240 to 840 across and
// 600 to 1400 upwards.
constexpr UiRect kViewport{240, 600, 600, 800};

// The stage of the first test. Open must succeed before anything else is used, since the raw
// pointers stay null until then and own nothing.
struct ClipStage {
    // Declared before the engine and so destroyed after it: members go in reverse order, and the
    // renderer attached to the engine draws in this window's GL context.
    std::unique_ptr<Window> window;
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    GlRenderer* renderer = nullptr;
    Canvas* canvas = nullptr;
    ScrollView* view = nullptr;
    GameObject* content = nullptr;

    // The ASSERTs here leave only this function, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The window comes first because the renderer needs
    // its GL context.
    void Open() {
        Log::SetQuiet(true);
        std::string error;
        window = OpenTestWindow(300, 400, error);
        ASSERT_TRUE(window) << error;
        renderer = AttachTestRenderer(engine);
        ASSERT_TRUE(renderer);
        window->PumpEvents(engine.input(), engine.screen());
        Build(engine.world());
    }

    GameObject& Box(const char* name, GameObject& parent, Rgba color) {
        GameObject& o = engine.world().CreateObject(name, &parent);
        o.Add<RectTransform>();
        o.Add<Image>().color = color;
        return o;
    }

    // A grey screen, the dark list, a red block overhanging the content on
    // every side with a number across the viewport's top, and a green band
    // drawn after the list below it.
    void Build(World& world) {
        // Creation order matters among the root's children: the backdrop comes first, then the
        // viewport with its content, and the band last, so that it is drawn after the list.
        GameObject& root = world.CreateObject("Canvas");
        canvas = &root.Add<Canvas>();
        root.Add<RectTransform>();
        Box("Back", root, Rgba{0.25f, 0.25f, 0.25f, 1}).Get<RectTransform>()->Stretch();
        GameObject& viewport = Box("Viewport", root, Rgba{0.06f, 0.12f, 0.25f, 1});
        viewport.Get<RectTransform>()->PlaceInParent(kViewport);
        view = &viewport.Add<ScrollView>();
        content = &world.CreateObject("Content", &viewport);
        auto& c = content->Add<RectTransform>();
        // Both anchors and the pivot sit on the top edge, so the content hangs from the viewport's
        // top at its full width of 600. With 3000 units of height in a viewport of 800, the scroll
        // range is 2200.
        c.anchorMin = Vec2(0, 1);
        c.anchorMax = Vec2(1, 1);
        c.pivot = Vec2(0.5f, 1);
        c.sizeDelta = Vec2(0, 3000);
        view->content = Ref<RectTransform>(&c);
        auto& block = *Box("Block", *content, Rgba{1, 0, 0, 1}).Get<RectTransform>();
        block.Stretch();
        // Added to the stretched size, this makes the block 1400 x 3800 over a content of 600 x
        // 3000. It is set after Stretch, which lays the block out to its parent.
        block.sizeDelta = Vec2(800, 800);
        GameObject& number = world.CreateObject("Number", content);
        auto& n = number.Add<RectTransform>();
        n.anchorMin = n.anchorMax = Vec2(0.5f, 1);
        n.sizeDelta = Vec2(600, 400);
        auto& label = number.Add<Label>();
        label.text = "888";
        label.fontSize = 300;
        label.color = Rgba{1, 1, 1, 1};
        Box("Band", root, Rgba{0, 1, 0, 1}).Get<RectTransform>()->PlaceInParent({0, 100, 1080, 300});
    }

    // Steps the engine before capturing, so a change to the content or the scroll offset shows in
    // the image returned.
    Bitmap Frame() {
        engine.Step(1.0f / 60.0f);
        return renderer->CaptureImage();
    }
    // The viewport in window pixels (y up).
    Vec2 PixelMin() const { return canvas->CanvasToScreen(kViewport.Min()); }
    Vec2 PixelMax() const { return canvas->CanvasToScreen(kViewport.Max()); }
};

// Rows are stored top first while yUp counts from the bottom: in a 300 x 400 image, x 2 and yUp 0
// give row 399 and byte (399 * 300 + 2) * 4 = 478808. The point must lie in the image, and the
// pointer lasts no longer than the bitmap.
const std::uint8_t* At(const Bitmap& b, int x, int yUp) {
    return &b.pixels[(static_cast<std::size_t>(b.height - 1 - yUp) * b.width + x) * 4];
}

bool Same(const std::uint8_t* a, const std::uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

TEST(ScrollClip, ContentIsDrawnOnlyInsideTheViewport) {
    RUN_WITH_A_DISPLAY();
    ClipStage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    // The reference frame leaves out the content alone. The viewport's own picture and the band
    // stay, so a later difference outside the viewport comes from the content.
    stage.content->SetActive(false);
    const Bitmap without = stage.Frame();
    stage.content->SetActive(true);
    ASSERT_FALSE(without.Empty());
    const Vec2 lo = stage.PixelMin(), hi = stage.PixelMax();
    const int cx = static_cast<int>((lo.x + hi.x) / 2), cy = static_cast<int>((lo.y + hi.y) / 2);
    // The top, a place between and the very end of the list (3000 - 800 = 2200).
    for (const float offset : {0.0f, 700.0f, 2200.0f}) {
        SCOPED_TRACE(offset);
        stage.view->SetScrollOffset(offset);
        const Bitmap with = stage.Frame();
        ASSERT_EQ(with.width, without.width);
        int changedOutside = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                // A pixel of slack around the viewport's edges.
                const bool outside = x < std::floor(lo.x) - 1 || x > std::ceil(hi.x) + 1 ||
                                     y < std::floor(lo.y) - 1 || y > std::ceil(hi.y) + 1;
                if (outside && !Same(At(with, x, y), At(without, x, y))) ++changedOutside;
            }
        EXPECT_EQ(changedOutside, 0);
        const std::uint8_t* middle = At(with, cx, cy);
        EXPECT_GT(middle[0], 200) << "the red block fills the viewport";
        EXPECT_LT(middle[1], 60);
        // The band ends at 400, below the viewport's bottom at 600, so a clip still in force after
        // the list would cut it away. The sample at 250 is its middle.
        const std::uint8_t* band =
            At(with, cx, static_cast<int>(stage.canvas->CanvasToScreen(Vec2(0, 250)).y));
        EXPECT_GT(band[1], 200) << "what is drawn after the list is not clipped";
    }
    const std::uint8_t* empty = At(without, cx, cy);
    EXPECT_LT(empty[0], 60) << "without the content the viewport shows its own colour";
}

// One brick slides right into the open under a list in the top half.
const char* kLevel = R"({
  "scene": "Scroll Clip",
  "size": [6, 5],
  "floor": [
    "......",
    "......",
    "......",
    "......",
    "......"
  ],
  "bricks": [
    "......",
    "B.....",
    "......",
    "......",
    "......"
  ]
})";

// Share of pixels whose colour differs by more than `tolerance` in a channel.
double DifferingShare(const Bitmap& a, const Bitmap& b, int tolerance) {
    // Images of different sizes count as wholly different, since their pixels cannot be paired.
    if (a.width != b.width || a.height != b.height) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > tolerance) {
                ++differing;
                // A pixel counts once, however many channels differ. With a tolerance of 1, 100
                // against 101 passes and 100 against 102 counts.
                break;
            }
    return static_cast<double>(differing) / static_cast<double>(a.pixels.size() / 4);
}

// Each frame drawn over the last is captured, then the same moment is drawn whole and the two are
// compared.
TEST(ScrollClip, AFrameDrawnOverTheLastClipsTheListAsAWholeFrameDoes) {
    RUN_WITH_A_DISPLAY();
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow(300, 400, error);
    ASSERT_TRUE(window) << error;
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    GlRendererOptions layered;
    layered.msaaSamples = 0; // the still layer's path
    GlRenderer* attached = AttachTestRenderer(engine, layered);
    ASSERT_TRUE(attached);
    GlRenderer& renderer = *attached;
    window->PumpEvents(engine.input(), engine.screen());
    ContentErrors errors;
    std::optional<LevelFile> level = LevelFile::Parse(kLevel, "scroll clip", errors);
    ASSERT_TRUE(level) << ToString(errors);
    engine.content().AddScene(level->SceneName(), LevelSceneBuilder::BuildScene(*level));
    errors = engine.world().LoadSceneNow(level->SceneName());
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    // The list over the upper half, its content overhanging the viewport.
    GameObject& root = engine.world().CreateObject("Canvas");
    root.Add<Canvas>();
    root.Add<RectTransform>();
    GameObject& viewport = engine.world().CreateObject("Viewport", &root);
    viewport.Add<RectTransform>().PlaceInParent({140, 1100, 800, 600});
    // See-through colours, here and on the block, make the comparison sharper: blended twice over
    // old pixels they come out different from once.
    viewport.Add<Image>().color = Rgba{0.06f, 0.12f, 0.25f, 0.6f};
    auto& view = viewport.Add<ScrollView>();
    GameObject& content = engine.world().CreateObject("Content", &viewport);
    auto& c = content.Add<RectTransform>();
    c.anchorMin = Vec2(0, 1);
    c.anchorMax = Vec2(1, 1);
    c.pivot = Vec2(0.5f, 1);
    c.sizeDelta = Vec2(0, 2000);
    view.content = Ref<RectTransform>(&c);
    GameObject& block = engine.world().CreateObject("Block", &content);
    auto& b = block.Add<RectTransform>();
    b.Stretch();
    b.sizeDelta = Vec2(600, 600);
    block.Add<Image>().color = Rgba{1, 0, 0, 0.5f};
    // Scrolled into the list, so the block reaches past the viewport at both top and bottom.
    view.SetScrollOffset(300);
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60.0f);
    };
    // 90 frames are 1.5 seconds of game time before the swipe.
    run(90);
    engine.input().InjectSwipe(Vec2(1, 0), 200, Vec2(engine.screen().width, engine.screen().height) * 0.5f);
    int incremental = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the move");
        run(1);
        const GlRenderer::Stats stats = renderer.LastStats();
        // Reused frames and whole frames have nothing to compare, so only those drawn over the
        // last one go on.
        if (stats.reusedFrames || !stats.incrementalFrames) continue;
        ++incremental;
        const Bitmap over = renderer.CaptureImage();
        // The world is not stepped between the two captures, so only the way of drawing differs.
        // The next frame then builds on this whole one, and errors do not add up over the move.
        renderer.Invalidate();
        renderer.Render(engine.world(), engine.screen());
        ASSERT_EQ(renderer.LastStats().incrementalFrames, 0);
        // The frame's stamp lives in the lowest bit of a few pixels.
        EXPECT_EQ(DifferingShare(over, renderer.CaptureImage(), 1), 0.0);
    }
    // Without this the test would pass with no frame compared at all.
    EXPECT_GT(incremental, 0) << "the move was drawn over the last frame";
}

} // namespace
