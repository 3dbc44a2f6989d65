// Per-brick skin actions and saw model drivers on a tiny scene: a brick with
// a mesh and a trail, a brick without a mesh, and a saw with a model.
#include "SkinsFixture.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "board/Saw.h"
#include "platform/content/Material.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "skins/DiceSkinCustomActions.h"
#include "skins/LaserSawAnimatedMaterial.h"
#include "skins/PremiumSkinCustomActions.h"

#include <cmath>
#include <set>

using nlohmann::json;

namespace {

class SkinActionsTest : public SkinsFixture {
  protected:
    void SetUp() override {
        // Builds a template with a single behaviour. The extra braces around the behaviour matter:
        // nlohmann reads a list of string-keyed pairs as an object, and one more level makes it an
        // array holding that object.
        auto action = [](const char* type, json fields = json::object()) {
            return json{{"name", std::string(type)}, {"behaviours", {{{"type", type}, {"fields", fields}}}}};
        };
        engine.content().AddTemplate("Dice", action("DiceSkinCustomActions", {{"material", "Die"}}));
        engine.content().AddTemplate("Rubik", action("RubikSkinCustomActions"));
        engine.content().AddTemplate("Lego",
                                     action("LegoSkinCustomActions", {{"secondaryMaterial", "Blue"}}));
        engine.content().AddTemplate("TrailReplace", action("TrailReplaceSkinCustomAction"));
        engine.content().AddTemplate(
            "Premium", action("PremiumSkinCustomActions", {{"textures", json::array({"p0", "p1", "p2"})}}));
        engine.content().AddTemplate("PremiumNone", action("PremiumSkinCustomActions"));
        // The bare brick has a Holder where the other has its Mesh, so both have a first child for
        // the skin actions to sit under, and both have a Trail. The saw's model carries both
        // animator drivers, with a wait of 0.5 seconds and speeds of 0.2 and 3.
        engine.content().AddScene("Board", json::parse(R"({"objects": [
          {"name": "Brick", "behaviours": [{"type": "Brick", "fields": {"meshFilter": {"ref": "mesh"}}}],
           "children": [
             {"id": "mesh", "name": "Mesh", "behaviours": [{"type": "MeshFilter", "fields": {"mesh": "brick"}},
                                                           {"type": "MeshRenderer", "fields": {"material": "Plain"}}]},
             {"name": "Trail", "children": [{"name": "Effect", "behaviours": [{"type": "ParticleSystem"}]}]}]},
          {"name": "Bare Brick", "behaviours": [{"type": "Brick"}],
           "children": [{"name": "Holder"}, {"name": "Trail"}]},
          {"name": "Saw", "behaviours": [{"type": "Saw", "fields": {"skinRoot": {"ref": "root"}}}],
           "children": [{"id": "root", "name": "Root", "children": [
             {"name": "Model", "behaviours": [{"type": "Animator"},
                                              {"type": "SawSkinAnimatorBool", "fields": {"time": 0.5}},
                                              {"type": "SawSkinAnimatorFloat", "fields": {"speeds": [0.2, 3]}}]}]}]}
        ]})"));
        ASSERT_TRUE(engine.world().LoadSceneNow("Board").empty());
        // No level fills the board's list in this scene, so the bricks are entered by hand. Apply
        // goes through the board and would have nothing to work on otherwise.
        for (Brick* b : engine.world().FindAll<Brick>())
            engine.world().System<Board>().allBricks.push_back(Ref<Brick>(b));
        brick = engine.world().FindByName("Brick")->Get<Brick>();
        bare = engine.world().FindByName("Bare Brick")->Get<Brick>();
    }
    GameObject& Mesh() const { return *brick->MeshObject(); }
    Material* MeshMaterial() const { return Mesh().Get<MeshRenderer>()->material; }
    static bool TrailShown(Brick* b) { return b->gameObject().FindChild("Trail")->ActiveSelf(); }
    // Copies of an action template are placed under the brick's first child, Mesh or Holder.
    // Neither has children in the scene, so the number of children is the number of copies.
    static std::size_t ActionsOn(Brick* b) { return b->gameObject().Child(0)->Children().size(); }
    // Null stands for the default skin, which undoes the changes of the current actions and adds
    // none.
    void Apply(const char* actions) {
        engine.world().System<Board>().UpdateCustomSkinActions(TemplateRef{actions ? actions : ""});
    }

    Brick* brick = nullptr;
    Brick* bare = nullptr;
};

TEST_F(SkinActionsTest, ADieRollsAndEachReapplicationRestoresBeforeRollingAgain) {
    Material* plain = MeshMaterial();
    Material* die = engine.content().FindMaterial("Die");
    std::set<std::pair<int, int>> rolls;
    for (int round = 0; round < 40; ++round) {
        Apply("Dice");
        // The same height in every round shows that the old copy put the mesh back first. Without
        // that the offsets would add up to 1.0 in the second round and 1.5 in the third.
        EXPECT_EQ(Mesh().localPosition, Vec3(0, 0.5f, 0));
        EXPECT_EQ(MeshMaterial(), die);
        const Vec3 e = kmath::ToEulerDegrees(Mesh().localRotation);
        // Rounded to whole degrees, so tiny differences from the quaternion conversion do not
        // count as new rolls.
        rolls.insert({static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y))});
        // The replaced copy leaves the scene with the next frame, so counting before it could
        // still find two.
        engine.RunFrames(1);
        ASSERT_EQ(ActionsOn(brick), 1u) << "the old copy went, the new one stays";
    }
    // Quarter turns about one axis offer four positions, so more than four different rolls need a
    // second axis.
    EXPECT_GT(rolls.size(), 4u) << "quarter turns drawn at random";
    Apply(nullptr);
    EXPECT_EQ(Mesh().localPosition, Vec3(0.0f));
    EXPECT_EQ(Mesh().localRotation, Quat(1, 0, 0, 0));
    EXPECT_EQ(MeshMaterial(), plain);
    engine.RunFrames(1);
    EXPECT_EQ(ActionsOn(brick), 0u);
}

// No frame runs between the two calls, so the first copy is still waiting to be removed when the
// second acts. Its clean-up must not undo the second copy's changes: the height has to be 0.5,
// neither 0 nor 1.
TEST_F(SkinActionsTest, TwoSkinChangesInOneFrameLeaveOnlyTheLastCopysChanges) {
    Material* die = engine.content().FindMaterial("Die");
    Apply("Dice");
    Apply("Dice");
    EXPECT_EQ(MeshMaterial(), die);
    EXPECT_EQ(Mesh().localPosition, Vec3(0, 0.5f, 0));
    engine.RunFrames(1);
    EXPECT_EQ(ActionsOn(brick), 1u);
}

TEST_F(SkinActionsTest, APuzzleCubeTurnsAndHidesTheTrailUntilTheDefaultSkinReturns) {
    Apply("Rubik");
    EXPECT_FALSE(TrailShown(brick));
    const Vec3 e = kmath::ToEulerDegrees(Mesh().localRotation);
    // Half a degree is added so that an angle just under a multiple of 90 does not wrap to nearly
    // 90. For example 179.9 becomes 180.4 and leaves 0.4, within 0.6 of 0.5, while a turn of 45
    // leaves 45.5 and fails.
    EXPECT_NEAR(std::fmod(std::abs(e.y) + 0.5f, 90.0f), 0.5f, 0.6f) << "quarter turns about the vertical";
    Apply(nullptr);
    EXPECT_TRUE(TrailShown(brick));
    EXPECT_EQ(Mesh().localRotation, Quat(1, 0, 0, 0));
}

TEST_F(SkinActionsTest, AboutHalfTheToyBricksTakeTheSecondColour) {
    Material* blue = engine.content().FindMaterial("Blue");
    int changed = 0;
    const int rounds = 400;
    for (int i = 0; i < rounds; ++i) {
        Apply("Lego");
        if (MeshMaterial() == blue) ++changed;
    }
    // Expects 200 of 400, give or take 50. The standard deviation of 400 fair draws is 10, so the
    // margin is five times that and a fair draw practically does not miss it.
    EXPECT_NEAR(changed, rounds / 2, rounds / 8);
    Apply(nullptr);
    EXPECT_NE(MeshMaterial(), blue);
}

// An action that needs a mesh has to remove itself from the bare brick and leave nothing changed.
// That is why the trail stays visible even under "Rubik", which hides it on a brick with a mesh.
// "TrailReplace" needs no mesh and works on both.
TEST_F(SkinActionsTest, ABrickWithoutAMeshDropsEveryActionButTheTrailHider) {
    for (const char* kind : {"Dice", "Rubik", "Lego", "Premium"}) {
        SCOPED_TRACE(kind);
        Apply(kind);
        engine.RunFrames(1);
        EXPECT_EQ(ActionsOn(bare), 0u);
        EXPECT_TRUE(TrailShown(bare));
    }
    Apply("TrailReplace");
    EXPECT_FALSE(TrailShown(bare));
    EXPECT_FALSE(TrailShown(brick));
    Apply(nullptr);
    EXPECT_TRUE(TrailShown(bare));
    EXPECT_TRUE(TrailShown(brick));
}

TEST_F(SkinActionsTest, ThePremiumSkinShimmersOnlyWhileBricksMove) {
    Material* plain = MeshMaterial();
    // A texture name that is not in the skin's list, so any change made by the action shows.
    plain->mainTexture = "palette";
    Apply("Premium");
    engine.RunFrames(30);
    EXPECT_EQ(plain->mainTexture, "palette") << "still while nothing moves";
    // An entry in the board's list is what counts as movement here. The brick itself stays where
    // it is.
    engine.world().System<Board>().movingBricks.push_back(Ref<Brick>(brick));
    engine.RunFrames(4); // the idle wait in progress ends
    std::set<std::string> seen;
    // Samples after every frame for one second. The set must hold all three textures and no
    // "palette", so the action is already at work when the sampling begins.
    for (int i = 0; i < 60; ++i) {
        engine.RunFrames(1);
        seen.insert(plain->mainTexture);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"p0", "p1", "p2"}));
    engine.world().System<Board>().movingBricks.clear();
    // After the moves a burst finishes, then the texture stays.
    engine.RunFrames(12);
    // Which texture it stops on is left open. The test asks only that it stays the same for the
    // next half second.
    const std::string settled = plain->mainTexture;
    engine.RunFrames(30);
    EXPECT_EQ(plain->mainTexture, settled);

    plain->mainTexture = "palette";
    Apply("PremiumNone");
    engine.world().System<Board>().movingBricks.push_back(Ref<Brick>(brick));
    engine.RunFrames(20);
    EXPECT_EQ(plain->mainTexture, "palette") << "no textures, no changes";
    engine.world().System<Board>().movingBricks.clear();
}

// The first cut is at 0 and the second at 0.3 seconds, with a wait of 0.5. At 0.7 the first wait
// would be over, so the flag can still be set only if the second cut started the wait again. The
// last 8 frames bring it to 32 / 60 = 0.53 seconds after that cut.
TEST_F(SkinActionsTest, ACutDuringTheWaitRestartsIt) {
    Saw& saw = *engine.world().FindFirst<Saw>();
    Animator& animator = *engine.world().FindByName("Model")->Get<Animator>();
    EXPECT_FALSE(animator.GetBool("param"));
    EXPECT_FLOAT_EQ(animator.GetFloat("animspeed"), 0.2f);
    saw.onSliced.Raise();
    EXPECT_TRUE(animator.GetBool("param"));
    EXPECT_FLOAT_EQ(animator.GetFloat("animspeed"), 3.0f);
    engine.RunFrames(18); // 0.3 s
    saw.onSliced.Raise();
    engine.RunFrames(24); // 0.7 s after the first cut
    EXPECT_TRUE(animator.GetBool("param")) << "0.4 s after the second cut";
    EXPECT_FLOAT_EQ(animator.GetFloat("animspeed"), 3.0f);
    engine.RunFrames(8); // past 0.5 s after the second
    EXPECT_FALSE(animator.GetBool("param"));
    EXPECT_FLOAT_EQ(animator.GetFloat("animspeed"), 0.2f);
    // A replaced model stops listening.
    engine.world().Destroy(*engine.world().FindByName("Model"));
    engine.RunFrames(1);
    // Nothing is expected of the values here, since the model is gone. A listener left behind
    // would be called for a destroyed object.
    saw.onSliced.Raise();
    engine.RunFrames(1);
}

TEST_F(SkinActionsTest, OneLaserModelCyclesTheSharedMaterialAndAReplacementTakesOver) {
    engine.content().AddTemplate("Laser", json::parse(R"({"name": "Laser", "behaviours": [
        {"type": "LaserSawAnimatedMaterial", "fields": {"material": "Beam", "textures": ["l0", "l1", "l2"]}}]})"));
    Material* beam = engine.content().FindMaterial("Beam");
    GameObject* first = engine.world().Instantiate("Laser");
    // A second model with the same material. If both drove it, the steps would no longer come one
    // at a time in order.
    engine.world().Instantiate("Laser");
    std::vector<std::string> seen;
    // Notes the texture only when it changes, until five entries are found. The limit of 60 frames
    // ends the loop if the material stands still, and the comparison then fails on a short list.
    for (int i = 0; i < 60 && seen.size() < 5; ++i) {
        engine.RunFrames(1);
        if (seen.empty() || seen.back() != beam->mainTexture) seen.push_back(beam->mainTexture);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "l1", "l2", "l0", "l1"})) << "one animator, from entry 1";
    // Destroys the model made first, then adds a new one, so the shared material must not stay
    // tied to a model that no longer exists.
    engine.world().Destroy(*first);
    engine.world().Instantiate("Laser");
    const std::string before = beam->mainTexture;
    engine.RunFrames(12);
    EXPECT_NE(beam->mainTexture, before) << "a later model takes over from a destroyed one";
}

} // namespace
