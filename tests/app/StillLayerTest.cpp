// The still layer is a shortcut: a frame drawn through it must look like the
// frame drawn whole, and the layer must be redrawn only when what stands
// still changes. Needs a display (a virtual one when there is none).
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

// One brick slides right past a wall into the open; a second stays put.
const char* kLevel = R"({
  "scene": "Still Layer",
  "size": [6, 5],
  "floor": [
    "......",
    "..#...",
    "......",
    "......",
    "......"
  ],
  "bricks": [
    "......",
    "B.....",
    "......",
    "...B..",
    "......"
  ]
})";

struct Stage {
    std::unique_ptr<Window> window;
    Engine engine;
    GlRenderer* throughLayer = nullptr;
    std::unique_ptr<GlRenderer> whole;

    void Open() {
        RegisterGameBehaviours();
        Log::SetQuiet(true);
        std::string error;
        window = OpenTestWindow(300, 400, error);
        ASSERT_TRUE(window) << error;
        GlRendererOptions layered;
        layered.msaaSamples = 0; // the layer is the single-sample path
        throughLayer = AttachTestRenderer(engine, layered);
        ASSERT_TRUE(throughLayer);
        GlRendererOptions direct = layered;
        direct.stillLayer = false;
        whole = std::make_unique<GlRenderer>(KERF_CONTENT_DIR, direct);
        window->PumpEvents(engine.input(), engine.screen());
        ContentErrors errors;
        std::optional<LevelFile> level = LevelFile::Parse(kLevel, "still layer", errors);
        ASSERT_TRUE(level) << ToString(errors);
        engine.content().AddScene(level->SceneName(), LevelSceneBuilder::BuildScene(*level));
        errors = engine.world().LoadSceneNow(level->SceneName());
        ASSERT_TRUE(errors.empty()) << ToString(errors);
    }

    // Steps `frames` frames, each drawn through the layer; returns how many
    // of them redrew it.
    int Run(int frames) {
        int redraws = 0;
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0f / 60.0f);
            redraws += throughLayer->LastStats().stillLayerRedraws;
        }
        return redraws;
    }
    void SwipeRight() {
        engine.input().InjectSwipe(Vec2(1, 0), 200,
                                   Vec2(engine.screen().width, engine.screen().height) * 0.5f);
    }
};

// Share of pixels whose colour differs by more than `tolerance` in a channel.
double DifferingShare(const Bitmap& a, const Bitmap& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > tolerance) {
                ++differing;
                break;
            }
    return static_cast<double>(differing) / static_cast<double>(a.pixels.size() / 4);
}

TEST(StillLayer, AFrameThroughTheLayerLooksLikeTheFrameDrawnWhole) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    stage.Run(90);
    stage.SwipeRight();
    stage.Run(12); // the brick is on its way, its shadow with it
    ASSERT_FALSE(stage.throughLayer->LastFrameReused());
    const Bitmap layered = stage.throughLayer->CaptureImage();
    stage.whole->Render(stage.engine.world(), stage.engine.screen());
    const Bitmap whole = stage.whole->CaptureImage();
    ASSERT_FALSE(layered.Empty());
    // The moving shadow is laid over the layer as if it fell on the floor, so
    // a dozen pixels of it on a wall's side may differ slightly; leaving that
    // shadow out altogether differs on some twenty times as many.
    EXPECT_LT(DifferingShare(layered, whole, 12), 2e-4);
    EXPECT_LT(DifferingShare(layered, whole, 40), 1e-5);
}

// What stands still may change several frames running (a model tinted
// frame by frame, a level's first frames): each of those frames redraws the
// layer and must still show it, not the frame before or a black screen.
TEST(StillLayer, FramesThatRedrawItInARowLookLikeTheFramesDrawnWhole) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    stage.Run(90);
    MeshRenderer* tinted = stage.engine.world().FindAll<MeshRenderer>().front();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        tinted->color = frame % 2 ? Rgba{1, 0.9f, 0.9f, 1} : Rgba{0.9f, 1, 0.9f, 1};
        EXPECT_EQ(stage.Run(1), 1) << "the layer is redrawn";
        const Bitmap layered = stage.throughLayer->CaptureImage();
        stage.whole->Render(stage.engine.world(), stage.engine.screen());
        EXPECT_LT(DifferingShare(layered, stage.whole->CaptureImage(), 12), 1e-4);
    }
}

TEST(StillLayer, IsRedrawnWhenABrickStartsMovingAndWhenItHasSettled) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    stage.Run(90);
    EXPECT_EQ(stage.Run(30), 0) << "a board at rest keeps its layer";
    stage.SwipeRight();
    EXPECT_EQ(stage.Run(40), 1) << "the sliding brick leaves the layer once, however long it slides";
    EXPECT_EQ(stage.Run(80), 1) << "it joins the layer again once it has kept still";
    EXPECT_EQ(stage.Run(30), 0);
}

// What a frame of play adds over the board: a label across its middle, which
// the sliding brick passes under, and a burst of sparks over it.
struct Extras {
    Label* label = nullptr;
    ParticleSystem* sparks = nullptr;
};

Extras AddLabelAndSparks(World& world) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<RectTransform>();
    GameObject& text = world.CreateObject("Label", &canvas);
    text.Add<RectTransform>().PlaceInParent({0, 880, 1080, 180});
    Extras extras;
    extras.label = &text.Add<Label>();
    extras.label->text = "ONE";
    extras.label->fontSize = 140;
    GameObject& sparks = world.CreateObject("Sparks");
    sparks.SetPosition(Vec3(0.0f, 0.6f, 0.0f));
    extras.sparks = &sparks.Add<ParticleSystem>();
    extras.sparks->startColor = Rgba{1.0f, 0.8f, 0.2f, 1.0f};
    extras.sparks->burstCount = 40;
    extras.sparks->lifetime = 0.8f;
    extras.sparks->startSpeed = 10.0f;
    return extras;
}

// The frame drawn again whole by the same renderer, from the same world.
Bitmap DrawnWholeAgain(Stage& stage) {
    stage.throughLayer->Invalidate();
    stage.throughLayer->Render(stage.engine.world(), stage.engine.screen());
    EXPECT_EQ(stage.throughLayer->LastStats().incrementalFrames, 0);
    return stage.throughLayer->CaptureImage();
}

// A frame drawn over the last one (only where something changed) must come
// out as the frame drawn whole: while a brick slides and settles, sparks fly
// and a label over the board changes its text halfway.
TEST(IncrementalFrame, LooksLikeTheFrameDrawnWhole) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const Extras extras = AddLabelAndSparks(stage.engine.world());
    stage.Run(90);
    stage.SwipeRight();
    int incremental = 0, drawn = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the move");
        if (frame == 3) extras.sparks->Play();
        if (frame == 12) extras.label->SetText("TWO");
        stage.Run(1);
        const GlRenderer::Stats stats = stage.throughLayer->LastStats();
        if (stats.reusedFrames) continue;
        ++drawn;
        incremental += stats.incrementalFrames;
        if (frame == 12) {
            EXPECT_EQ(stats.incrementalFrames, 0) << "a changed label has the frame drawn whole";
        }
        const Bitmap picture = stage.throughLayer->CaptureImage();
        ASSERT_FALSE(picture.Empty());
        // The first frames of the move redraw the still layer; checked
        // against a renderer without one as well.
        if (frame < 2) {
            stage.whole->Render(stage.engine.world(), stage.engine.screen());
            EXPECT_LT(DifferingShare(picture, stage.whole->CaptureImage(), 40), 1e-4);
        }
        // The frame's stamp lives in the lowest bit of a few pixels.
        EXPECT_EQ(DifferingShare(picture, DrawnWholeAgain(stage), 1), 0.0);
    }
    EXPECT_GE(drawn, 20);
    EXPECT_GE(incremental, drawn / 2) << "most frames of the move are drawn over the last one";
}

// A window whose back buffer no longer holds the last frame (a driver that
// does not keep it across a swap, another renderer drawing into the window)
// gets the next frame drawn whole, then incremental frames again.
TEST(IncrementalFrame, IsDrawnWholeWhenTheWindowNoLongerHoldsTheLastFrame) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const Extras extras = AddLabelAndSparks(stage.engine.world());
    stage.Run(90);
    extras.sparks->Play(); // keeps every frame changing for a while
    stage.Run(3);
    struct Case {
        const char* what;
        std::function<void(Stage&)> disturb;
    };
    const Case cases[] = {
        {"a back buffer not kept",
         [](Stage& s) {
             GlRenderer::ClearOnly(s.engine.screen(), Rgba{1, 0, 1, 1});
         }},
        {"another renderer drew", [](Stage& s) { s.whole->Render(s.engine.world(), s.engine.screen()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.Run(1);
        ASSERT_EQ(stage.throughLayer->LastStats().incrementalFrames, 1);
        c.disturb(stage);
        stage.Run(1);
        EXPECT_EQ(stage.throughLayer->LastStats().markMismatches, 1);
        EXPECT_EQ(stage.throughLayer->LastStats().incrementalFrames, 0);
        const Bitmap picture = stage.throughLayer->CaptureImage();
        EXPECT_EQ(DifferingShare(picture, DrawnWholeAgain(stage), 1), 0.0);
        stage.Run(1);
        EXPECT_EQ(stage.throughLayer->LastStats().incrementalFrames, 1) << "drawn over the last frame again";
    }
}

// An enlarged screenshot is the frame drawn again at the larger size, not the
// screen's picture stretched: it holds the same scene, with detail a stretch
// cannot invent.
TEST(EnlargedCapture, IsDrawnAtTheLargerSize) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    stage.Run(60);
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("kerf-enlarged-" + std::to_string(::getpid()) + ".png");
    Display::CaptureScreenshot(shot.string(), 2);
    stage.Run(1);
    const Bitmap screen = stage.throughLayer->CaptureImage();
    const std::optional<Bitmap> big = ImageFile::Load(shot.string());
    std::filesystem::remove(shot);
    ASSERT_TRUE(big);
    ASSERT_EQ(big->width, screen.width * 2);
    ASSERT_EQ(big->height, screen.height * 2);
    // Each 2 x 2 block averaged back down matches the screen's pixel.
    Bitmap halved = screen;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            big->pixels[((static_cast<std::size_t>(2 * y + dy) * big->width) + 2 * x + dx) *
                                            4 +
                                        c];
                halved.pixels[(static_cast<std::size_t>(y) * screen.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / 4);
            }
    EXPECT_LT(DifferingShare(halved, screen, 40), 0.02) << "the same picture";
    // The screen's picture stretched smoothly: what the shot must not be.
    Bitmap stretched = *big;
    for (int y = 0; y < big->height; ++y)
        for (int x = 0; x < big->width; ++x) {
            const float sx = std::clamp((x + 0.5f) / 2 - 0.5f, 0.0f, screen.width - 1.0f);
            const float sy = std::clamp((y + 0.5f) / 2 - 0.5f, 0.0f, screen.height - 1.0f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, screen.width - 1), y1 = std::min(y0 + 1, screen.height - 1);
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<float>(
                        screen.pixels[(static_cast<std::size_t>(py) * screen.width + px) * 4 + c]);
                };
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * (sx - x0);
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * (sx - x0);
                stretched.pixels[(static_cast<std::size_t>(y) * big->width + x) * 4 + c] =
                    static_cast<std::uint8_t>(top + (bottom - top) * (sy - y0) + 0.5f);
            }
        }
    const double detail = DifferingShare(*big, stretched, 24);
    std::printf("enlarged shot differs from a stretch on %.4f of its pixels\n", detail);
    EXPECT_GT(detail, 0.005) << "drawn at the larger size, not stretched";
}

} // namespace

// A window made larger (a resize, or fullscreen with F11 or --fullscreen)
// gets its picture drawn again for its new size from the next frame on, not
// the kept picture of the old size.
TEST(WindowSize, ANewSizeIsDrawnAtOnce) {
    RUN_WITH_A_DISPLAY();
    Stage stage;
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    stage.Run(90);
    ASSERT_TRUE(stage.throughLayer->LastFrameReused()) << "a board at rest keeps its picture";
    struct Case {
        const char* what;
        std::function<void(Window&)> change;
    };
    const Case cases[] = {
        {"resized", [](Window& w) { w.SetSize(450, 500); }},
        {"fullscreen", [](Window& w) { w.SetFullscreen(true); }},
        {"back from fullscreen", [](Window& w) { w.SetFullscreen(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2i before(stage.engine.screen().width, stage.engine.screen().height);
        c.change(*stage.window);
        for (int i = 0; i < 200 && Vec2i(stage.engine.screen().width, stage.engine.screen().height) == before;
             ++i) {
            stage.window->PumpEvents(stage.engine.input(), stage.engine.screen());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const Vec2i after(stage.engine.screen().width, stage.engine.screen().height);
        ASSERT_NE(after, before) << "the window never changed size";
        EXPECT_EQ(stage.Run(1), 1) << "the still picture is drawn again for the new size";
        EXPECT_FALSE(stage.throughLayer->LastFrameReused());
        // A driver may hand the frame its resized buffer a frame or two late,
        // so the frames after it are drawn too, not kept.
        for (int i = 0; i < 2; ++i) {
            stage.window->Present();
            stage.Run(1);
            EXPECT_FALSE(stage.throughLayer->LastFrameReused());
        }
    }
}
