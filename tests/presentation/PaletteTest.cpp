/*
 * Checks that images, labels and materials take their colours from the palette in use. A
 * PaletteManager holds blocks of colours, the world's palette state holds the current number, and
 * elements ask for a colour by index. SetPalette changes the number and recolours the registered
 * elements, and an element also colours itself when it is enabled. Tests that need real colours
 * create the manager before their elements.
 */
#include "platform/PlatformBehaviours.h"
#include "platform/content/Material.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/PaletteElementImage.h"
#include "presentation/PaletteElementLabel.h"
#include "presentation/PaletteElementMaterial.h"
#include "presentation/PaletteManager.h"
#include "presentation/PresentationBehaviours.h"

#include <gtest/gtest.h>

namespace {

const Rgba kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};
const Rgba kWhite{1, 1, 1, 1};

struct Palettes : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    Palettes() { PaletteManager::Of(engine.world()).currentPalette = 0; }
    ~Palettes() override {
        engine.world().Clear();
        PaletteManager::Of(engine.world()).currentPalette = 0;
    }
    PaletteManager& Manager(std::vector<PaletteManager::ColorBlock> blocks) {
        auto& m = engine.world().CreateObject("Palette Manager").Add<PaletteManager>();
        // The blocks arrive after the manager has been added, so colours have to be looked up in
        // the list when they are asked for.
        m.colors = std::move(blocks);
        return m;
    }
    // Made as content makes it: fields set before the object wakes.
    Image& TintedImage(int colorIndex, Rgba start = {0, 0, 0, 1}) {
        GameObject& o = engine.world().CreateObject("Image");
        // Inactive while it is put together, so the element first colours the image when
        // colorIndex already has its value.
        o.SetActive(false);
        Image& image = o.Add<Image>();
        image.color = start;
        o.Add<PaletteElementImage>().colorIndex = colorIndex;
        o.SetActive(true);
        return image;
    }
};

TEST_F(Palettes, LevelNumberPicksAPaletteAndIndicesWrap) {
    Manager({{{kRed, kGreen}}, {{kBlue, kGrey, kGreen, kRed}}, {{kGrey}}});
    struct Case {
        int level, colorIndex;
        Rgba expected;
    };
    const Case cases[] = {
        {7, 0, kGrey},  // palette 7 mod 5 = 2: block 2
        {9, 0, kBlue},  // palette 4: block 4 mod 3 = 1
        {9, 5, kGrey},  // colour 5 in a block of 4 is colour 1
        {5, 3, kGreen}, // palette 0, colour 3 mod 2 = 1
    };
    for (const Case& c : cases) {
        // The test itself reduces the level to a palette number from 0 to 4. The lookup then wraps
        // that number by the count of blocks, and the colour index by the size of the chosen
        // block.
        PaletteManager::SetPalette(engine.world(), c.level % 5);
        EXPECT_EQ(PaletteManager::GetColor(engine.world(), c.colorIndex), c.expected)
            << "level " << c.level << ", index " << c.colorIndex;
    }
}

TEST_F(Palettes, SetPaletteRecoloursImagesLabelsAndMaterials) {
    Manager({{{kRed, kGreen}}, {{kBlue, kGrey}}});
    Image& image = TintedImage(1);
    EXPECT_EQ(image.color, kGreen) << "coloured when first enabled";
    GameObject& text = engine.world().CreateObject("Text");
    Label& label = text.Add<Label>();
    text.Add<PaletteElementLabel>().colorIndex = 0;
    Material wall;
    // No index is set here; the blue expected below shows that an element uses colour 0 by
    // default.
    engine.world().CreateObject("Wall tint").Add<PaletteElementMaterial>().material = &wall;

    PaletteManager::SetPalette(engine.world(), 1);
    EXPECT_EQ(image.color, kGrey);
    EXPECT_EQ(label.color, kBlue);
    EXPECT_EQ(wall.color, kBlue);
}

TEST_F(Palettes, DisabledElementsStayRegisteredAndRecolourWhenEnabled) {
    Manager({{{kRed}}, {{kBlue}}, {{kGreen}}});
    Image& image = TintedImage(0);
    engine.RunFrames(1);
    image.gameObject().SetActive(false);
    PaletteManager::SetPalette(engine.world(), 1);
    EXPECT_EQ(image.color, kBlue) << "a disabled element is recoloured too";
    // The image is already blue, so it is given another colour first; otherwise recolouring on
    // enable could not be seen.
    image.color = kGrey;
    image.gameObject().SetActive(true);
    EXPECT_EQ(image.color, kBlue) << "and once more when enabled";

    engine.world().DestroyImmediate(image.gameObject());
    // Runs with one registered element destroyed: the change of palette must cope with that and
    // leave no empty entry in the list.
    PaletteManager::SetPalette(engine.world(), 2);
    for (const auto& e : PaletteManager::Of(engine.world()).allElements)
        EXPECT_TRUE(e) << "a destroyed element leaves the list";
}

TEST_F(Palettes, WithoutAManagerEverythingTurnsWhite) {
    // Starts red, so that white can only come from the element and not from the starting colour.
    Image& image = TintedImage(2, kRed);
    EXPECT_EQ(image.color, kWhite);
    // A list of no blocks cannot be wrapped into, so the lookup has to answer before it takes an
    // index modulo the size.
    Manager({});
    EXPECT_EQ(PaletteManager::GetColor(engine.world(), 0), kWhite)
        << "a manager without palettes gives white too";
}

TEST_F(Palettes, ContentListsPalettesAsFlatColoursWithSizes) {
    RegisterPlatformBehaviours();
    RegisterPresentationBehaviours();
    engine.content().AddScene("First", nlohmann::json::parse(R"({"objects": [
        {"name": "Palettes", "behaviours": [{"type": "PaletteManager", "fields": {
            "colors": ["#ff0000", "#00ff00", "#0000ff", "#808080", "#000000"],
            "colorsPerPalette": [2, 0, 1]}}]}]})"));
    ASSERT_TRUE(engine.world().LoadSceneNow("First").empty());
    ASSERT_TRUE(PaletteManager::Of(engine.world()).instance);
    const auto& blocks = PaletteManager::Of(engine.world()).instance->colors;
    // The sizes 2, 0, 1 give red and green, then nothing, then blue. Grey and black are left over
    // and form the third block.
    ASSERT_EQ(blocks.size(), 3u) << "an empty size is skipped; the colours left over make the last palette";
    EXPECT_EQ(blocks[0].colors.size(), 2u);
    EXPECT_EQ(blocks[1].colors.size(), 1u);
    EXPECT_EQ(blocks[2].colors.size(), 2u);
    EXPECT_EQ(blocks[1].colors[0], kBlue);
}

} // namespace
