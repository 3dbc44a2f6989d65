/*
 * Builds a small skin scene as JSON and runs the skin manager on it in a headless engine. SceneFor
 * turns a catalogue into one manager object whose children are the skin records, and the manager's
 * lists point to them by id. Start adds that scene under a new name and loads it; Restart quits
 * the running world, replaces the engine and calls Start again over the same saved values.
 * Behaviours are registered in the constructor, before a scene names them.
 */
#include "SkinsFixture.h"

#include "app/GameSetup.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/World.h"

using nlohmann::json;

namespace {

// N has no case of its own: every letter not listed here counts as Normal.
const char* TypeName(char letter) {
    switch (letter) {
    case 'M':
        return "MeshSkin";
    case 'S':
        return "SpecialSkin";
    case 'O':
        return "SpecialOffer";
    case 'P':
        return "Premium";
    case 'E':
        return "Empty";
    default:
        return "Normal";
    }
}

// The id serves as the object's name too, and it is what the ref entries of the manager's lists
// must match.
json Record(const std::string& id, const char* type, json fields) {
    // json::array is spelled out because nested braces alone could be read as an object.
    return {{"id", id},
            {"name", id},
            {"behaviours", json::array({{{"type", type}, {"fields", std::move(fields)}}})}};
}

} // namespace

SkinsFixture::SkinsFixture() {
    RegisterGameBehaviours();
}

SkinsFixture::~SkinsFixture() {
    // Runs before the members are destroyed, so the world is emptied while the engine and the
    // store still exist.
    engine.world().Clear();
}

json SkinsFixture::SceneFor(const Catalogue& c) {
    // Holds the full records, while the three lists below hold only references in index order:
    // index 4 of the bricks is "brick4".
    json children = json::array();
    json bricks = json::array(), saws = json::array(), trails = json::array();
    for (std::size_t i = 0; i < c.bricks.size(); ++i) {
        const std::string id = "brick" + std::to_string(i);
        children.push_back(Record(id, "BrickSkinProperties",
                                  {{"texture", id}, {"uiSprite", id}, {"skinType", TypeName(c.bricks[i])}}));
        bricks.push_back({{"ref", id}});
    }
    for (int i = 0; i < c.saws; ++i) {
        const std::string id = "saw" + std::to_string(i);
        children.push_back(Record(id, "SawSkinProperties", {{"uiSprite", id}}));
        saws.push_back({{"ref", id}});
    }
    for (int i = 0; i < c.trails; ++i) {
        const std::string id = "trail" + std::to_string(i);
        children.push_back(Record(id, "TrailSkinProperties", {{"uiSprite", id}}));
        trails.push_back({{"ref", id}});
    }
    // These three are children but stand in none of the lists, so no index leads to them.
    children.push_back(Record("defaultBrick", "BrickSkinProperties", {{"uiSprite", "defaultBrick"}}));
    children.push_back(Record("defaultTrail", "TrailSkinProperties", {{"uiSprite", "defaultTrail"}}));
    children.push_back(Record("premiumTrail", "TrailSkinProperties", {{"uiSprite", "premiumTrail"}}));
    json legendary = json::array();
    for (const auto& [index, product] : c.legendary)
        legendary.push_back({{"id", index}, {"iapID", product}});
    json fields = {{"allBrickSkins", bricks},
                   {"allSawSkins", saws},
                   {"allTrailSkins", trails},
                   {"defaultBrickSkin", {{"ref", "defaultBrick"}}},
                   {"defaultTrailSkin", {{"ref", "defaultTrail"}}},
                   {"premiumTrailSkin", {{"ref", "premiumTrail"}}},
                   {"lastNonSpecialSkin", c.lastNonSpecialSkin},
                   {"premiumSkinIndex", c.premiumSkinIndex},
                   {"legendarySkinsIDs", legendary}};
    json manager = {{"name", "Skin Manager"},
                    {"behaviours", json::array({{{"type", "SkinManager"}, {"fields", fields}}})},
                    {"children", children}};
    return {{"objects", json::array({manager})}};
}

void SkinsFixture::Start(const Catalogue& catalogue) {
    // The counter belongs to the test and is not reset by a restart, so each start gets a name not
    // used before.
    const std::string name = "Skins " + std::to_string(++scenes_);
    engine.content().AddScene(name, SceneFor(catalogue));
    const ContentErrors errors = engine.world().LoadSceneNow(name);
    // An ASSERT returns from the function it stands in, which therefore has to return void.
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    ASSERT_TRUE(SkinManager::Of(engine.world()).instance);
}

void SkinsFixture::Restart(const Catalogue& catalogue) {
    // The quit must reach the old world before the next line destroys it.
    engine.world().SendQuit();
    fresh.Restart();
    Start(catalogue);
}
