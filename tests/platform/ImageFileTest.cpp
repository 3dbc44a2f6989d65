// PNG files written by the capture tools: whole, read back as written, and never through a link.
#include "platform/render/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(ImageFile, ASavedPictureReadsBackAndALinkAtItsPathLeavesTheTargetAlone) {
    // The process id gives each running copy of the test its own directory, and a leftover from an
    // earlier run is cleared before use.
    const fs::path dir = fs::temp_directory_path() / ("kerf-png-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "precious";
    const fs::path shot = dir / "Screenshot_1.png";
    fs::create_symlink(target, shot);
    Bitmap image;
    image.width = 2;
    image.height = 1;
    image.channels = 4;
    // Two pixels of four channels make 2 x 1 x 4 = 8 bytes; the last alpha is 128, so a round trip
    // that dropped or premultiplied alpha would fail the comparison.
    image.pixels = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_TRUE(ImageFile::SavePng(shot.string(), image));
    EXPECT_FALSE(fs::is_symlink(shot)) << "the link is replaced by the picture";
    // Had the save written through the link, this file would now hold PNG data.
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    const Bitmap back = ImageFile::Load(shot.string());
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_FALSE(fs::exists(dir / "Screenshot_1.png.tmp"));
    fs::remove_all(dir);
}

} // namespace
