/*
 * Checks how scenery objects are shifted and thrown, and how a floor material gets its texture
 * from a list. The static calls on SurroundObject take the world and no object, so a test creates
 * its decorations first, makes the call and then reads the transform or body. The texture tests
 * read the result from the Material that the behaviour points to.
 */
#include "platform/content/Material.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/RandomMaterialTexture.h"
#include "presentation/SurroundObject.h"

#include <gtest/gtest.h>

namespace {

struct Decor : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 5, .headlessFrameTime = 1.0f / 60.0f}};
    ~Decor() override { engine.world().Clear(); }
    SurroundObject& Decoration(Vec3 at) {
        GameObject& o = engine.world().CreateObject("Tree");
        o.localPosition = at;
        o.Add<Rigidbody>().isKinematic = true;
        return o.Add<SurroundObject>();
    }
};

TEST_F(Decor, ZOffsetMovesDecorationsAwayFromTheMiddleLine) {
    SurroundObject& north = Decoration({1, 0, 6});
    SurroundObject& south = Decoration({-2, 0, -6});
    SurroundObject& middle = Decoration({3, 0, 0});
    SurroundObject::AddZOffset(engine.world(), 1);
    EXPECT_EQ(north.gameObject().Position(), Vec3(1, 0, 7));
    EXPECT_EQ(south.gameObject().Position(), Vec3(-2, 0, -7));
    EXPECT_EQ(middle.gameObject().Position(), Vec3(3, 0, -1)) << "z = 0 counts as the south side";
    // Offsets add up on the current position: z goes from 6 to 7 and back to 6.
    SurroundObject::AddZOffset(engine.world(), -1);
    EXPECT_EQ(north.gameObject().Position(), Vec3(1, 0, 6));
}

TEST_F(Decor, PushingMakesBodiesDynamicAndThrowsThemUp) {
    SurroundObject& d = Decoration({0, 0, 5});
    SurroundObject::PushObjects(engine.world());
    const Rigidbody* rb = d.gameObject().Get<Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_FLOAT_EQ(rb->velocity.y, 22.0f);
    // Sideways speed and spin about y are held to bounds, while the upward speed and the zero spin
    // about x are exact.
    EXPECT_LE(std::abs(rb->velocity.x), 5.0f);
    EXPECT_LE(std::abs(rb->velocity.z), 5.0f);
    EXPECT_EQ(rb->angularVelocity.x, 0.0f);
    EXPECT_LE(std::abs(rb->angularVelocity.y), 20.0f);
}

TEST_F(Decor, TextureIndexWrapsAndNegativeChangesNothing) {
    Material floor;
    floor.mainTexture = "start";
    GameObject& o = engine.world().CreateObject("Floor Texture");
    auto& changer = o.Add<RandomMaterialTexture>();
    changer.material = &floor;
    changer.textures = {"a", "b", "c", "d", "e"};
    std::vector<int> raised;
    changer.onMaterialChanged.AddListener([&](int i) { raised.push_back(i); });
    // The index wraps by the list size: 12 mod 5 = 2 sets "c", and the listener hears 2, not 12.
    changer.SetTexture(12);
    EXPECT_EQ(floor.mainTexture, "c");
    changer.SetTexture(-1);
    EXPECT_EQ(floor.mainTexture, "c");
    EXPECT_EQ(raised, std::vector<int>({2}));
    // An empty list leaves nothing to wrap by, so the call must raise no event and the count stays
    // at 1.
    changer.textures.clear();
    changer.SetTexture(3);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(Decor, ATextureIsPickedWhenCreated) {
    Material floor;
    GameObject& o = engine.world().CreateObject("Floor Texture");
    // Fields are set before the creation step when content builds an object;
    // here the object is live, so the step runs as the behaviour is added.
    auto changer = std::make_unique<RandomMaterialTexture>();
    changer->material = &floor;
    changer->textures = {"a", "b", "c"};
    o.AddBehaviour(std::move(changer));
    EXPECT_TRUE(floor.mainTexture == "a" || floor.mainTexture == "b" || floor.mainTexture == "c")
        << floor.mainTexture;
}

} // namespace
