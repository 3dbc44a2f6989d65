// Every SVG under content/art has its rasterised PNG in content/textures, at
// the size the SVG declares, under a name a sprite can be loaded by.
#include "platform/content/ContentLibrary.h"
#include "platform/render/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(ArtSources, EachSvgHasItsPngAtTheDeclaredSize) {
    const fs::path content = KERF_CONTENT_DIR;
    // Width must come before height inside the svg tag, both as bare whole numbers in double
    // quotes, so width="64px" finds no match. The \s before each name keeps stroke-width from
    // being taken for width.
    const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    std::set<std::string> names;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content / "art")) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        const std::string name = entry.path().stem().string();
        // Art is walked through its subfolders but the PNGs lie in one flat folder, so two SVGs
        // with the same stem would share one PNG.
        EXPECT_TRUE(names.insert(name).second) << name << " is used twice";
        EXPECT_TRUE(ContentLibrary::IsLoadableName(name)) << name;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::smatch m;
        const std::string svg = text.str();
        // The match keeps iterators into svg, so that string has to stay alive until m[1] and m[2]
        // are read.
        ASSERT_TRUE(std::regex_search(svg, m, size)) << entry.path() << " declares no pixel size";
        const Bitmap png = ImageFile::Load((content / "textures" / (name + ".png")).string());
        ASSERT_FALSE(png.Empty()) << name << ".png is missing: run tools/make_art.py";
        EXPECT_EQ(png.width, std::stoi(m[1])) << name;
        EXPECT_EQ(png.height, std::stoi(m[2])) << name;
    }
    // With no SVG in the folder the loop would pass without having compared anything.
    EXPECT_GT(count, 0) << "the art folder was found";
}

} // namespace
