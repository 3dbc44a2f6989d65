// The floor elements' table, read the three ways the game reads it: a level
// file's characters, the scene built from them, and the scene loaded from the
// real templates.
#include "board/BoardElement.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using nlohmann::json;

namespace {

// A 2 x 1 board with the element on the west cell and a brick on the east one.
std::optional<LevelFile> LevelWith(char glyph, ContentErrors& errors) {
    const json level = {{"scene", "Element Test"},
                        {"size", {2, 1}},
                        {"floor", {std::string{glyph, '.'}}},
                        {"bricks", {".B"}}};
    return LevelFile::FromJson(level, "element.json", errors);
}

const json* ObjectNamed(const json& scene, const std::string& name) {
    for (const json& o : scene["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

} // namespace

TEST(BoardElementTable, EachGlyphAndEachTileNamesOneRow) {
    std::set<char> glyphs;
    for (const BoardElement& e : BoardElement::FloorElements()) {
        SCOPED_TRACE(std::string("glyph ") + e.glyph);
        EXPECT_TRUE(glyphs.insert(e.glyph).second) << "given twice";
        EXPECT_EQ(BoardElement::ForGlyph(e.glyph), &e);
        EXPECT_EQ(&BoardElement::ForTile(e.tile), &e) << "two rows read to the same tile";
    }
    for (char unknown : {'x', 'B', ' ', '0', '\0'})
        EXPECT_EQ(BoardElement::ForGlyph(unknown), nullptr) << unknown;
    EXPECT_EQ(BoardElement::GlyphList(), ". # O ^ _ k L R U D or a group digit 1-9");
}

TEST(BoardElementTable, EveryRowReadsAndBuildsAsItsRowSays) {
    for (const BoardElement& e : BoardElement::FloorElements()) {
        SCOPED_TRACE(std::string("glyph ") + e.glyph);
        ContentErrors errors;
        const auto level = LevelWith(e.glyph, errors);
        ASSERT_TRUE(level) << ToString(errors);
        const LevelFile::Tile& read = level->TileAt({1, 1});
        EXPECT_EQ(read.kind, e.tile.kind);
        EXPECT_EQ(read.spikeRaised, e.tile.spikeRaised);
        EXPECT_EQ(read.push, e.tile.push);
        EXPECT_EQ(read.group, e.tile.group);
        const json scene = LevelSceneBuilder::BuildScene(*level);
        if (!e.templateName) continue;
        const json* instance = ObjectNamed(scene, std::string(e.templateName) + " (1, 1)");
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ((*instance)["template"], e.templateName);
    }
}

TEST(BoardElementTable, EveryTemplateAndTheFieldsItsRowSetsLoadWithoutAnError) {
    RegisterGameBehaviours();
    for (const BoardElement& e : BoardElement::FloorElements()) {
        if (!e.templateName) continue;
        SCOPED_TRACE(std::string("glyph ") + e.glyph);
        Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
        ContentErrors errors;
        const auto level = LevelWith(e.glyph, errors);
        ASSERT_TRUE(level) << ToString(errors);
        engine.content().AddScene("Element Test", LevelSceneBuilder::BuildScene(*level));
        const ContentErrors loadErrors = engine.world().LoadSceneNow("Element Test");
        EXPECT_TRUE(loadErrors.empty()) << ToString(loadErrors);
    }
}
