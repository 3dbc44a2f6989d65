/*
 * Checks that the screenshot tool asks for the right pictures: their file names, their folders and
 * the size the screen has when they are taken. The tool queues requests in Display as frames run;
 * the tests either read that queue directly or install a renderer that empties it as a window
 * would. Files go to a temporary folder that the fixture makes the world's save location.
 */
#include "platform/engine/Engine.h"
#include "platform/storage/WorldSaves.h"
#include "platform/window/Display.h"
#include "presentation/ScreenInfo.h"
#include "presentation/Screenshoter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Display's request queue is shared beyond one engine, so it is emptied before and after the tests
// here. The process id in the folder name keeps test processes running side by side out of each
// other's files.
struct Capture : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    fs::path data = fs::temp_directory_path() / ("kerf-shots-" + std::to_string(::getpid()));
    Capture() {
        // Starts from an empty folder, because shot numbers depend on the files found there.
        fs::remove_all(data);
        fs::create_directories(data);
        WorldSaves::Of(engine.world()).Use(nullptr, data.string());
        Display::ClearCaptureRequests();
        engine.screen().width = 540;
        engine.screen().height = 960;
    }
    ~Capture() override {
        engine.world().Clear();
        Display::ClearCaptureRequests();
        fs::remove_all(data);
    }
    Screenshoter& Tool() { return engine.world().CreateObject("Screenshoter").Add<Screenshoter>(); }
};

TEST(CaptureNames, FollowTheFolderLayout) {
    EXPECT_EQ(Screenshoter::SingleShotPath("/d", 3), "/d/Screenshots/Screenshot_3.png");
    EXPECT_EQ(Screenshoter::ResolutionFolder("/d", 1242, 2688), "/d/Screenshots/1242x2688/");
    EXPECT_EQ(Screenshoter::ResolutionShotPath("/d", 1242, 2688, 0),
              "/d/Screenshots/1242x2688/Screenshot_0.png");
}

// The number is the count of files, not the highest number plus one: Screenshot_0.png and
// notes.txt make it 2, where the latter rule would give 1.
TEST_F(Capture, ASingleShotIsNumberedByTheFilesAlreadyThere) {
    fs::create_directories(data / "Screenshots" / "sub");
    for (const char* name : {"Screenshot_0.png", "notes.txt"})
        std::ofstream(data / "Screenshots" / name) << "x";
    Tool().Screenshot();
    engine.RunFrames(1);
    ASSERT_EQ(Display::PendingCaptures().size(), 1u);
    EXPECT_EQ(Display::PendingCaptures()[0].path, (data / "Screenshots" / "Screenshot_2.png").string())
        << "two files, the folder not counted";
}

// The screen is set to the wanted size divided by supersize, 1242 / 2 by 2688 / 2 = 621 x 1344,
// and the capture multiplies it back. The number in the file name runs on across sizes, so the
// second size's shot is 1, not 0.
TEST_F(Capture, ResolutionShotsVisitEachSizeAndComeBack) {
    Screenshoter& tool = Tool();
    tool.supersize = 2;
    tool.resolutions = {{1242, 2688}, {1080, 1920}};
    tool.Screenshot();
    std::vector<Vec2i> sizes;
    // The size is noted after each frame because it changes only for a while; the final state
    // alone would not show it.
    for (int i = 0; i < 10; ++i) {
        engine.RunFrames(1);
        sizes.emplace_back(engine.screen().width, engine.screen().height);
    }
    const auto& shots = Display::PendingCaptures();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].path, Screenshoter::ResolutionShotPath(data.string(), 1242, 2688, 0));
    EXPECT_EQ(shots[1].path, Screenshoter::ResolutionShotPath(data.string(), 1080, 1920, 1));
    EXPECT_EQ(shots[0].supersize, 2);
    EXPECT_TRUE(fs::is_directory(data / "Screenshots" / "1242x2688"));
    EXPECT_EQ(tool.current, 2);
    EXPECT_EQ(sizes.back(), Vec2i(540, 960)) << "the screen is given back its size";
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), Vec2i(621, 1344)), sizes.end())
        << "each size divided by supersize";
}

// Serves capture requests the way a window's renderer does, at its next
// frame, and notes the size the picture would have.
struct ServingRenderer final : Renderer {
    std::vector<std::pair<std::string, Vec2i>>* served;
    explicit ServingRenderer(std::vector<std::pair<std::string, Vec2i>>& out) : served(&out) {}
    void Render(World&, const Screen& screen) override {
        // Taking the requests empties the queue, so a shot is served once. The size is read from
        // the screen at this moment, so one served after the screen has moved on is noted with the
        // wrong size.
        for (const Display::CaptureRequest& r : Display::TakeCaptureRequests())
            served->emplace_back(r.path, Vec2i(screen.width * r.supersize, screen.height * r.supersize));
    }
};

// The request and the screen size must still agree when the renderer gets to it. The second size
// is the telling one: it needs a 360 x 640 screen, while the first needs 540 x 960, which the
// screen has from the start.
TEST_F(Capture, EachResolutionShotIsTakenAtTheSizeItsFolderNames) {
    std::vector<std::pair<std::string, Vec2i>> served;
    engine.SetRenderer(std::make_unique<ServingRenderer>(served));
    Screenshoter& tool = Tool();
    tool.supersize = 2;
    tool.resolutions = {{1080, 1920}, {720, 1280}};
    tool.Screenshot();
    engine.RunFrames(12);
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[0], std::make_pair(Screenshoter::ResolutionShotPath(data.string(), 1080, 1920, 0),
                                        Vec2i(1080, 1920)));
    EXPECT_EQ(served[1], std::make_pair(Screenshoter::ResolutionShotPath(data.string(), 720, 1280, 1),
                                        Vec2i(720, 1280)));
    EXPECT_EQ(engine.screen().width, 540);
}

TEST_F(Capture, ScreenInfoDescribesTheScreen) {
    engine.screen().dpi = 320;
    const std::string text = ScreenInfo::Describe();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the text free.
    EXPECT_EQ(text.rfind("ScreenRes:540x960  Current:540x960  DPI:320", 0), 0u) << text;
}

} // namespace
