// Skins on the board: mesh, trail, colour and per-brick actions go onto
// ordinary bricks only; the skin manager applies its defaults at level start.
#include "BoardFixture.h"

#include "board/Board.h"
#include "board/Connection.h"
#include "board/Saw.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "skins/SkinManager.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// One board holds both kinds of brick, so a test can show in a single pass that a skin reaches the
// ordinary bricks, whose GroupID is 0, and passes over the group brick.
class BrickSkinTest : public BoardFixture {
  protected:
    void SetUp() override {
        engine.content().AddTemplate("Sparkles", json::parse(R"({"name": "Sparkles"})"));
        engine.content().AddTemplate("SawModel", json::parse(R"({"name": "Saw Model"})"));
        // The rows give no rotation, so the fourth brick is added by template at the centre of {4,
        // 1} and turned 90 degrees about y, which gives the mesh test something to straighten.
        const Vec3 at = scene.CellCenter({4, 1});
        scene.With({{"template", "Brick"}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, 90, 0}}});
        scene.Saw({1, 2}, 'E');
    }
    static std::vector<ParticleSystem*> Trails(Brick& b) {
        return b.gameObject().GetAllInChildren<ParticleSystem>();
    }
    static const std::string& Mesh(Brick& b) { return b.meshFilter->mesh; }

    // The bottom row is y = 1, so the group 1 brick sits at {1, 2} and a joined pair at {1, 1} and
    // {2, 1}. With the turned brick from SetUp that makes three ordinary bricks and one group
    // brick.
    BoardScene scene{{"....", "...."}, {"1...", "BB.."}};
};

TEST_F(BrickSkinTest, TrailsAreReplacedOncePerOrdinaryBrick) {
    Load(scene);
    // The second round catches a replacement that adds a trail beside the old one: the count would
    // then be 2.
    for (int round = 0; round < 2; ++round) {
        board().ApplyTrailSkinAll(TemplateRef{"NewTrail"});
        for (Brick* b : Bricks()) {
            SCOPED_TRACE("round " + std::to_string(round) + ", brick in group " +
                         std::to_string(b->GroupID()));
            const auto trails = Trails(*b);
            ASSERT_EQ(trails.size(), 1u);
            EXPECT_EQ(trails[0]->gameObject().name, b->GroupID() == 0 ? "New Trail" : "Trail");
        }
    }
    board().UpdateParticlesColor(Rgba{0, 1, 0, 1});
    for (Brick* b : Bricks())
        EXPECT_EQ(Trails(*b)[0]->startColor, (Rgba{0, 1, 0, 1})) << "group bricks too";
    board().ApplyTrailSkinAll(TemplateRef{});
    for (Brick* b : Bricks())
        EXPECT_EQ(Trails(*b).size(), 1u) << "no template keeps the trail";
}

TEST_F(BrickSkinTest, AMeshSkinStraightensOrdinaryBricksAndMayHideConnectors) {
    Load(scene);
    Brick& turned = *BrickAt({4, 1});
    // If the brick started straight, the rotation check below would pass without the skin doing
    // anything.
    ASSERT_NE(turned.gameObject().Rotation(), Quat(1, 0, 0, 0));
    board().ApplyMeshSkinAll("rounded", false);
    for (Brick* b : Bricks()) {
        EXPECT_EQ(Mesh(*b), b->GroupID() == 0 ? "rounded" : "brick");
        if (b->GroupID() == 0) {
            EXPECT_EQ(b->gameObject().Rotation(), Quat(1, 0, 0, 0));
        }
    }
    // Passing false hides the connector's mesh object but does not cut: the joint between {1, 1}
    // and {2, 1} still counts as active.
    ASSERT_EQ(Connection::ActiveConnectionsCount(engine.world()), 1);
    EXPECT_FALSE(board().allConnections[0]->meshObject->ActiveSelf());
    board().ApplyMeshSkinAll("", true);
    EXPECT_EQ(Mesh(turned), "rounded") << "a skin without a mesh leaves the mesh";
    EXPECT_TRUE(board().allConnections[0]->meshObject->ActiveSelf());
}

TEST_F(BrickSkinTest, CustomActionsGoUnderTheMeshOfOrdinaryBricks) {
    Load(scene);
    int updates = 0;
    // Listeners go on all four bricks, the group brick included, so a count of 3 rather than 4
    // shows that it was not told.
    for (Brick* b : Bricks())
        b->onCustomActionsUpdated.AddListener([&] { ++updates; }, this);
    board().UpdateCustomSkinActions(TemplateRef{"Sparkles"});
    EXPECT_EQ(updates, 3);
    for (Brick* b : Bricks()) {
        GameObject* mesh = b->gameObject().Child(0);
        EXPECT_EQ(mesh->FindChild("Sparkles") != nullptr, b->GroupID() == 0);
    }
    board().UpdateCustomSkinActions(TemplateRef{});
    EXPECT_EQ(updates, 6) << "the old actions are told to go even when none replace them";
}

TEST_F(BrickSkinTest, TheSkinManagerAppliesItsDefaultsWhenTheLevelStarts) {
    scene.With(json::parse(R"({"name": "Skins", "behaviours": [{"type": "SkinManager", "fields": {
        "defaultBrickSkin": {"ref": "defaultBrick"}, "allSawSkins": [{"ref": "saw0"}]}}],
      "children": [
        {"id": "defaultBrick", "behaviours": [{"type": "BrickSkinProperties", "fields": {"mesh": "rounded"}}]},
        {"id": "saw0", "behaviours": [{"type": "SawSkinProperties",
                                       "fields": {"sliceSpeed": 0.4, "smallPrefab": "SawModel"}}]}]})"));
    Load(scene);
    EXPECT_FLOAT_EQ(board().SliceSpeedMultiplier(), 0.4f);
    EXPECT_FLOAT_EQ(SkinManager::GetCurrentSawSkin(engine.world()).sliceSpeed, 0.4f);
    EXPECT_EQ(Mesh(*BrickAt({1, 1})), "rounded");
    Saw& saw = *engine.world().FindFirst<Saw>();
    engine.RunFrames(1);
    ASSERT_EQ(saw.skinRoot->Children().size(), 1u);
    // The expected name comes from the template's JSON, not from its key SawModel.
    EXPECT_EQ(saw.skinRoot->Child(0)->name, "Saw Model");
    // The manager stays for the next level and skins it too.
    BoardScene next({"..."}, {"B.."});
    // Nothing in the new scene names a skin, so the rounded mesh can only come from the manager
    // loaded with the previous level.
    engine.content().AddScene("Next", next.ToJson());
    ASSERT_TRUE(engine.world().LoadSceneNow("Next").empty());
    engine.RunFrames(1);
    EXPECT_EQ(Mesh(*Bricks().front()), "rounded");
}

} // namespace
