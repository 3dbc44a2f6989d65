// Plays the game in a real window under a virtual display, as a person
// would: swipes, then screenshots at two moments.
#include "../support/Shell.h"
#include "platform/render/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// What the command wrote on stdout and stderr together, and how it ended.
ShellRun Shell(const std::string& cmd) {
    return RunShell(cmd + " 2>&1");
}

bool HaveXvfb() {
    return Shell("command -v xvfb-run").code == 0;
}

fs::path TempDir(const char* what) {
    fs::path dir =
        fs::temp_directory_path() / (std::string("kerf-window-") + what + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Showcase() {
    return std::string(KERF_TEST_DATA) + "/levels/Showcase.json";
}

// How many of the sampled pixels are not the most common colour: a blank or
// single-colour frame scores near zero.
double Busy(const Bitmap& b) {
    std::size_t same = 0, total = 0;
    const std::uint8_t* first = b.pixels.data();
    for (std::size_t i = 0; i < b.pixels.size(); i += 4 * 7, ++total)
        if (std::abs(b.pixels[i] - first[0]) + std::abs(b.pixels[i + 1] - first[1]) +
                std::abs(b.pixels[i + 2] - first[2]) <
            12)
            ++same;
    return 1.0 - static_cast<double>(same) / static_cast<double>(total);
}

double Changed(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    std::size_t changed = 0, total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4, ++total)
        if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
            30)
            ++changed;
    return static_cast<double>(changed) / static_cast<double>(total);
}

TEST(Window, ScriptedSwipesMoveTheBoardOnScreen) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = TempDir("play");
    const fs::path before = dir / "before.png", after = dir / "after.png";
    const ShellRun r = Shell("xvfb-run -a -s \"-screen 0 1080x1920x24\" " + KerfBinary() + " --level-file " +
                             ShellQuote(Showcase()) + " --data-dir " + ShellQuote(dir / "data") +
                             " --size 540x960 --swipes RD --screenshot " + ShellQuote(before) +
                             " --at-frame 2 --screenshot " + ShellQuote(after) + " --at-frame 120");
    ASSERT_EQ(r.code, 0) << r.out;
    const Bitmap a = ImageFile::Load(before.string()), b = ImageFile::Load(after.string());
    ASSERT_FALSE(a.Empty()) << r.out;
    ASSERT_FALSE(b.Empty());
    EXPECT_EQ(a.width, 540);
    EXPECT_EQ(a.height, 960);
    EXPECT_GT(Busy(a), 0.2) << "the first frame shows the board, not a blank window";
    EXPECT_GT(Changed(a, b), 0.01) << "two swipes later the bricks stand elsewhere";
    fs::remove_all(dir);
}

TEST(Window, WithoutADisplayItSaysHowToRunHeadless) {
    const fs::path dir = TempDir("nodisplay");
    const ShellRun r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + KerfBinary() +
                             " --data-dir " + ShellQuote(dir));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// A display that answers only a moment after the game starts (a server starting up, or one
// regenerating after its last client left, as an X server does between two windows of a
// benchmark) is waited for: the window opens once it answers, not "no display" at once.
TEST(Window, ADisplayThatAnswersLateIsWaitedFor) {
    if (Shell("command -v Xvfb").code != 0) GTEST_SKIP() << "Xvfb is not installed";
    int display = 0;
    for (int n = 100 + ::getpid() % 400; n < 600 && !display; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            display = n;
    ASSERT_NE(display, 0) << "no free display number";
    const std::string name = ":" + std::to_string(display);
    // The server is started late on purpose: that is the condition the game must wait on.
    const std::string server =
        Shell("sh -c " + ShellQuote("sleep 1; exec Xvfb " + name + " -screen 0 800x800x24 -nolisten tcp") +
              " >/dev/null 2>&1 & echo $!")
            .out;
    const fs::path dir = TempDir("late");
    const ShellRun r =
        Shell("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + name + " " + KerfBinary() +
              " --size 270x480 --frames 5 --data-dir " + ShellQuote(dir / "data"));
    Shell("kill " + server.substr(0, server.find('\n')));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("no display"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(Window, BadWindowArgumentsAreUsageErrors) {
    for (const char* args :
         {"--size 0x5", "--size big", "--at-frame 3", "--swipes UX", "--tap 1,2", "--supersize 2",
          "--screenshot a.png --supersize 0", "--screenshot a.png --supersize 9"}) {
        const ShellRun r = Shell(KerfBinary() + " " + args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    }
}

} // namespace

// The first scene loads its level a frame or two after start; the window
// holds those frames back, so the first picture on screen has the board:
// it already looks as the settled start does, while the first frame drawn
// did not.
TEST(Window, TheFirstFrameShownHasTheBoard) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The default start, and a level chosen on the command line, which replaces the one the start-up loaded.
    for (const char* choice : {"", " --mode SwipeLimit --level 2"}) {
        SCOPED_TRACE(choice);
        const fs::path dir = TempDir("first");
        const std::string run = "xvfb-run -a -s \"-screen 0 1080x1920x24\" " + KerfBinary() + " --data-dir " +
                                ShellQuote(dir / "data") + " --size 540x960" + choice;
        const ShellRun told = Shell(run + " --frames 12");
        ASSERT_EQ(told.code, 0) << told.out;
        const std::string marker = "First frame shown ";
        const auto at = told.out.find(marker);
        ASSERT_NE(at, std::string::npos) << told.out;
        const auto frameAt = told.out.find(", frame ", at);
        ASSERT_NE(frameAt, std::string::npos) << told.out;
        const int shown = std::atoi(told.out.c_str() + frameAt + 8);
        ASSERT_GE(shown, 2) << "the start-up draws frames before the level is there: " << told.out;

        const fs::path before = dir / "before.png", first = dir / "first.png", settled = dir / "settled.png";
        const ShellRun r =
            Shell(run + " --screenshot " + ShellQuote(before) + " --at-frame 1" + " --screenshot " +
                  ShellQuote(first) + " --at-frame " + std::to_string(shown) + " --screenshot " +
                  ShellQuote(settled) + " --at-frame 90");
        ASSERT_EQ(r.code, 0) << r.out;
        const Bitmap b = ImageFile::Load(before.string()), f = ImageFile::Load(first.string()),
                     s = ImageFile::Load(settled.string());
        ASSERT_FALSE(b.Empty() || f.Empty() || s.Empty()) << r.out;
        EXPECT_LT(Changed(f, s), 0.05) << "the first frame shown looks as the settled start";
        EXPECT_GT(Changed(b, s), 0.1) << "the first frame drawn, held back, did not";
        fs::remove_all(dir);
    }
}
