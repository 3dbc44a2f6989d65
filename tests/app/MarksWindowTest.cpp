// Marks beside colours as the player sees them: a tiny level with a brick
// group, its button, a key and a door, drawn in a real window with the marks
// on and with them turned off in the save. The two pictures differ only where
// the marks stand: on the group's bricks and over the door, inside the board.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include "platform/render/ImageFile.h"
#include "presentation/AccessSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

Bitmap Shot(const fs::path& dir, bool marks) {
    const fs::path data = dir / (marks ? "on" : "off");
    {
        Prefs prefs;
        if (!prefs.Open(data.string())) return {};
        prefs.SetInt(AccessSettings::kMarksKey, marks ? 1 : 0);
    }
    const fs::path shot = dir / (std::string(marks ? "on" : "off") + ".png");
    const std::string level = std::string(KERF_CONTENT_DIR) + "/../tests/presentation/data/marks.json";
    Shell(KerfBinary() + " --seed 1 --size 270x480 --data-dir " + ShellQuote(data) + " --level-file " +
          ShellQuote(level) + " --screenshot " + ShellQuote(shot) + " --at-frame 40 >/dev/null 2>&1");
    return ImageFile::Load(shot.string());
}

TEST(MarksWindow, TheMarksAreDrawnOnTheGroupAndOverTheDoorAndNowhereElse) {
    RUN_WITH_A_DISPLAY();
    const fs::path dir = fs::temp_directory_path() / ("kerf-marks-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const Bitmap on = Shot(dir, true), off = Shot(dir, false);
    ASSERT_FALSE(on.Empty());
    ASSERT_FALSE(off.Empty());
    ASSERT_EQ(on.width, off.width);
    ASSERT_EQ(on.height, off.height);
    int differ = 0, outsideBoard = 0;
    for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * on.width + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(on.pixels[i + c] - off.pixels[i + c]));
            if (d < 40) continue;
            ++differ;
            // The board fills the middle band of the portrait picture.
            if (y < on.height / 4 || y > on.height * 3 / 4) ++outsideBoard;
        }
    EXPECT_GT(differ, 150) << "the marks show";
    EXPECT_EQ(outsideBoard, 0) << "and nothing else changed";
    fs::remove_all(dir);
}

} // namespace
