// The board elements' tables (floor cells, saws and doors, bricks), read the
// ways the game reads them: a level file's characters and kinds, the scene
// built from them, the scene loaded from the real templates, and the
// generator's drafts.
#include "board/BoardElement.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "levelgen/LevelDraft.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using nlohmann::json;

namespace {

// A 2 x 1 board with the element on the west cell and a brick on the east one.
std::optional<LevelFile> LevelWith(char glyph, ContentErrors& errors) {
    // Braces make the floor row a list of two characters, so '#' gives "#."; with parentheses the
    // first character would be taken as a repeat count, 35 dots for '#'.
    const json level = {{"scene", "Element Test"},
                        {"size", {2, 1}},
                        {"floor", {std::string{glyph, '.'}}},
                        {"bricks", {".B"}}};
    return LevelFile::FromJson(level, "element.json", errors);
}

// A 2 x 1 board with the edge between its two cells and a brick west of it.
json LevelWithEdge(const BoardElement::EdgeRow& row) {
    // Cells count from 1, so (1, 1) is the west cell and its side E is the line it shares with (2,
    // 1).
    json edge = {{"kind", row.kind}, {"x", 1}, {"y", 1}, {"side", "E"}};
    // The key is written only for a big row, so the other rows also check that an edge without it
    // reads as not big.
    if (row.big) edge["big"] = true;
    return {{"scene", "Edge Test"},
            {"size", {2, 1}},
            {"floor", {".."}},
            {"bricks", {"B."}},
            {"edges", json::array({edge})}};
}

// A 2 x 1 board with the brick on the east cell.
json LevelWithBrick(char glyph) {
    return {{"scene", "Brick Test"},
            {"size", {2, 1}},
            {"floor", {".."}},
            {"bricks", json::array({std::string{'.', glyph}})}};
}

// The object of that name anywhere in the scene.
const json* Named(const json& objects, const std::string& name) {
    // Searches depth first, testing an object before its children, so the first match in document
    // order wins. The result points into the given JSON, which must outlive it. An object without
    // a name counts as having the empty one.
    for (const json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (const json* found = Named(o["children"], name)) return found;
    }
    return nullptr;
}

// The scene is const, so looking up "objects" cannot add the key: it must already be there.
// Callers keep the scene in a local variable because the returned pointer refers into it.
const json* ObjectNamed(const json& scene, const std::string& name) {
    return Named(scene["objects"], name);
}

// Builds the level's scene and loads it against the real content in an engine of its own, so
// scenes added for earlier rows are not there. An expectation rather than an assertion lets the
// caller's loop go on to the next row.
void ExpectLoads(const LevelFile& level) {
    RegisterGameBehaviours();
    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
    engine.content().AddScene(level.SceneName(), LevelSceneBuilder::BuildScene(level));
    const ContentErrors loadErrors = engine.world().LoadSceneNow(level.SceneName());
    EXPECT_TRUE(loadErrors.empty()) << ToString(loadErrors);
}

} // namespace

// Addresses are compared, not contents: a lookup must hand back the table's own row, so two rows
// with one glyph or one tile cannot both pass.
TEST(BoardElementTable, EachGlyphAndEachTileNamesOneRow) {
    std::set<char> glyphs;
    for (const BoardElement& e : BoardElement::FloorElements()) {
        SCOPED_TRACE(std::string("glyph ") + e.glyph);
        EXPECT_TRUE(glyphs.insert(e.glyph).second) << "given twice";
        EXPECT_EQ(BoardElement::ForGlyph(e.glyph), &e);
        EXPECT_EQ(&BoardElement::ForTile(e.tile), &e) << "two rows read to the same tile";
    }
    // 'B' is a brick's character, not a floor one, and '0' lies just below the group digits 1 to
    // 9.
    for (char unknown : {'x', 'B', ' ', '0', '\0'})
        EXPECT_EQ(BoardElement::ForGlyph(unknown), nullptr) << unknown;
    // The text is compared whole, order included, with the nine digits folded into one phrase.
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
        // A row without a template has no instance of its own to look up; its reading was still
        // checked above.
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
        // The rows all load under the same scene name, so a new engine per row keeps them apart.
        Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
        ContentErrors errors;
        const auto level = LevelWith(e.glyph, errors);
        ASSERT_TRUE(level) << ToString(errors);
        engine.content().AddScene("Element Test", LevelSceneBuilder::BuildScene(*level));
        const ContentErrors loadErrors = engine.world().LoadSceneNow("Element Test");
        EXPECT_TRUE(loadErrors.empty()) << ToString(loadErrors);
    }
}

TEST(BoardElementTable, EverySawAndDoorRowReadsBuildsLoadsAndDraftsAsItsRowSays) {
    // Kind and size together make the key, so one kind may have both a big and an ordinary row.
    std::set<std::pair<std::string, bool>> named;
    for (const BoardElement::EdgeRow& row : BoardElement::EdgeElements()) {
        SCOPED_TRACE(std::string(row.kind) + (row.big ? " (big)" : ""));
        EXPECT_TRUE(named.insert({row.kind, row.big}).second) << "given twice";
        EXPECT_EQ(BoardElement::ForEdgeKind(row.kind, row.big), &row);
        ContentErrors errors;
        const auto level = LevelFile::FromJson(LevelWithEdge(row), "edge.json", errors);
        ASSERT_TRUE(level) << ToString(errors);
        ASSERT_EQ(level->Edges().size(), 1u);
        const LevelFile::Edge& read = level->Edges()[0];
        EXPECT_EQ(read.kind, row.edgeKind);
        EXPECT_EQ(read.big, row.big);
        EXPECT_EQ(&BoardElement::ForEdge(read), &row);
        const json scene = LevelSceneBuilder::BuildScene(*level);
        // Edge instances are named by objectName, cell and side, while floor and brick instances
        // use the template's name and the cell.
        const json* instance = ObjectNamed(scene, std::string(row.objectName) + " (1, 1) E");
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ((*instance)["template"], row.templateName);
        ExpectLoads(*level);
        // The generator writes back what it read.
        std::string error;
        const auto draft = LevelDraft::FromJson(LevelWithEdge(row), error);
        ASSERT_TRUE(draft) << error;
        const json written = json::parse(draft->ToFileText());
        EXPECT_EQ(written["edges"][0]["kind"], row.kind);
        // A missing "big" counts as false, so the draft may leave it out for ordinary rows.
        EXPECT_EQ(written["edges"][0].value("big", false), row.big);
    }
    EXPECT_EQ(BoardElement::EdgeKindList(), "\"saw\" or \"door\"");
    EXPECT_EQ(BoardElement::ForEdgeKind("gate"), nullptr);
    EXPECT_EQ(BoardElement::ForEdgeKind("door", true), nullptr) << "a door has one model";
}

TEST(BoardElementTable, EveryBrickRowReadsBuildsAndLoadsAsItsRowSays) {
    std::set<char> glyphs;
    for (const BoardElement::BrickRow& row : BoardElement::BrickElements()) {
        SCOPED_TRACE(std::string("brick ") + row.glyph);
        EXPECT_TRUE(glyphs.insert(row.glyph).second) << "given twice";
        EXPECT_EQ(BoardElement::ForBrickGlyph(row.glyph), &row);
        // The group read from a level must lead back to the same row, so two rows cannot share a
        // group.
        EXPECT_EQ(&BoardElement::ForBrickGroup(row.group), &row);
        ContentErrors errors;
        const auto level = LevelFile::FromJson(LevelWithBrick(row.glyph), "brick.json", errors);
        ASSERT_TRUE(level) << ToString(errors);
        EXPECT_EQ(level->BrickAt({2, 1}), row.group);
        const json scene = LevelSceneBuilder::BuildScene(*level);
        const json* instance = ObjectNamed(scene, std::string(row.templateName) + " (2, 1)");
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ((*instance)["template"], row.templateName);
        ExpectLoads(*level);
    }
    // '.' marks a cell with no brick, and 'b' shows that case matters, since 'B' is a brick.
    for (char unknown : {'.', 'b', '0', 'x'})
        EXPECT_EQ(BoardElement::ForBrickGlyph(unknown), nullptr) << unknown;
}
