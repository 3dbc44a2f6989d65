// The level select drawn in a window, scrolled a little way by a finger: the
// list moves under its frame and nothing of it is drawn over the title or
// the back button. Needs a display (a virtual one when there is none).
// With KERF_TEST_SHOTS set to a folder, the two frames are written there.
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "app/GameSetup.h"
#include "board/Brick.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiEvents.h"
#include "screens/LevelSelectScreen.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the game's main scene in a 270 by 480 test window, brings up the level select, drags its
// list and compares the picture before with the picture after. Open has to come first, since the
// list, the drag and the shots use the screen and renderer it sets up. The drag goes through the
// engine's input as a finger, a frame at a time, and canvas positions are turned into window
// pixels so that single elements can be compared. The title and back button must match exactly,
// while the list must differ.
struct LevelSelectWindow {
    std::unique_ptr<Window> window;
    // Declared after the window, so it is destroyed before it. The fixed seed and frame time keep
    // the two pictures comparable.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
    GlRenderer* renderer = nullptr;

    // A failed ASSERT only returns from this function, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    void Open(int finishedLevels) {
        RegisterGameBehaviours();
        UiEvents::Reset();
        Log::SetQuiet(true);
        Prefs::Of(engine.world()).SetInt("lastFinishedLevelClassic", finishedLevels);
        std::string error;
        window = OpenTestWindow(270, 480, error);
        ASSERT_TRUE(window) << error;
        renderer = AttachTestRenderer(engine);
        ASSERT_TRUE(renderer);
        window->PumpEvents(engine.input(), engine.screen());
        LevelSceneBuilder::AddLevelScenes(engine.content());
        const ContentErrors errors = engine.world().LoadSceneNow("Main");
        ASSERT_TRUE(errors.empty()) << ToString(errors);
        Run(10);
        ASSERT_NE(UICanvas::Instance(engine.world()), nullptr);
        UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::LevelSelect);
        Run(60);
        ASSERT_NE(LevelSelectScreen::Instance(engine.world()), nullptr);
    }
    ~LevelSelectWindow() {
        engine.world().Clear();
        UiEvents::Reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60.0f);
    }
    ScrollView& List() { return *LevelSelectScreen::Instance(engine.world())->levelsScrollView; }
    // A slow drag of `by` canvas units upwards from the middle of the list.
    void DragList(float by) {
        const Canvas& canvas = *List().gameObject().Get<RectTransform>()->GetCanvas();
        // Half the distance below the centre, so the drag is centred on the list: for 500 it runs
        // from 250 under the middle to 250 above it, in 20 steps of 25.
        const Vec2 from = List().ViewportInCanvas().Center() - Vec2(0, by / 2);
        engine.input().PressFinger(1, canvas.CanvasToScreen(from));
        Run(1);
        for (int i = 1; i <= 20; ++i) {
            engine.input().MoveFinger(1,
                                      canvas.CanvasToScreen(from + Vec2(0, by * static_cast<float>(i) / 20)));
            Run(1);
        }
        // The finger rests before it lifts and more frames follow, so the offset is read from a
        // settled list; the test allows it only 1 unit of error.
        Run(20);
        engine.input().ReleaseFinger(1);
        Run(30);
    }
    Bitmap Shot(const std::string& name) {
        if (const char* dir = std::getenv("KERF_TEST_SHOTS"))
            renderer->Capture(std::string(dir) + "/" + name + ".png");
        return renderer->CaptureImage();
    }
};

// Window pixels (y up) of an element.
PixelRect PixelsOf(const RectTransform& rt) {
    Vec2 c[4];
    rt.CanvasCorners(c);
    const Canvas& canvas = *rt.GetCanvas();
    // Corners 0 and 2 are opposite ones, taken as the lowest and highest x and y.
    const Vec2 lo = canvas.CanvasToScreen(c[0]), hi = canvas.CanvasToScreen(c[2]);
    return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
            static_cast<int>(hi.y - lo.y)};
}

int ChangedPixels(const Bitmap& a, const Bitmap& b, const PixelRect& r) {
    int changed = 0;
    for (int y = std::max(0, r.y); y < std::min(a.height, r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(a.width, r.x + r.width); ++x) {
            // Rectangles count y from the bottom but the pixel rows start at the top: with a
            // height of 480, y 0 is row 479. Four bytes make a pixel, and the fourth is not
            // compared. Size and stride come from the first picture, so both must be equally
            // large.
            const std::size_t i = (static_cast<std::size_t>(a.height - 1 - y) * a.width + x) * 4;
            if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                a.pixels[i + 2] != b.pixels[i + 2])
                ++changed;
        }
    return changed;
}

TEST(LevelSelectDrawing, AScrolledListStaysClearOfTheTitleAndTheBackButton) {
    RUN_WITH_A_DISPLAY();
    LevelSelectWindow stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open(30));
    const float opened = stage.List().ScrollOffset();
    const Bitmap before = stage.Shot("level-select-opened");
    stage.DragList(500);
    const Bitmap after = stage.Shot("level-select-scrolled");
    ASSERT_FALSE(before.Empty());
    ASSERT_EQ(before.width, after.width);
    EXPECT_NEAR(stage.List().ScrollOffset() - opened, 500, 1) << "scrolled by the drag";
    GameObject& screen = LevelSelectScreen::Instance(stage.engine.world())->gameObject();
    const RectTransform& title = *screen.FindChild("Ribbon")->Get<RectTransform>();
    const RectTransform& back =
        *LevelSelectScreen::Instance(stage.engine.world())->backButton->Get<RectTransform>();
    EXPECT_EQ(ChangedPixels(before, after, PixelsOf(title)), 0);
    EXPECT_EQ(ChangedPixels(before, after, PixelsOf(back)), 0);
    const PixelRect list = PixelsOf(*stage.List().gameObject().Get<RectTransform>());
    // At least a tenth must change, since unchanged title and button would prove nothing if the
    // list had stood still.
    EXPECT_GT(ChangedPixels(before, after, list), list.width * list.height / 10) << "the list moved";
}

} // namespace
