/*
 * Builds small worlds of boxes and spheres at known coordinates and checks two ways of finding
 * them: ray and sphere queries, answered on the spot, and contacts, worked out during a physics
 * step and handed to behaviours on both objects. The fixture's helpers make the objects and turn
 * results into names, so expectations are mostly lists of names in order. A query sees a changed
 * object at once, while the contact logs change when a step is run. The last tests cover bodies
 * that fall, take impulses or are kinematic, and fields read from JSON.
 */
#include "platform/physics/Physics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Remembers the name of every collider's object it was told it touched.
class ContactRecorder : public Behaviour {
  public:
    std::vector<std::string> touched;
    // The name is copied, so the log can still be read once the other object is gone.
    void OnTriggerContact(Collider& other) override { touched.push_back(other.gameObject().name); }
};

// Moves its object by a fixed step in every physics step, as a brick does.
class StepMover : public Behaviour {
  public:
    Vec3 step{0.0f};
    void OnPhysicsStep() override { gameObject().SetPosition(gameObject().Position() + step); }
};

// Destroys whatever touches it, the way a cut destroys a connection.
class DestroyOnContact : public Behaviour {
  public:
    int contacts = 0;
    void OnTriggerContact(Collider& other) override {
        ++contacts;
        // Destroys in the middle of the step's contact delivery, so contacts found earlier in the
        // same step may still refer to the object.
        world().DestroyImmediate(other.gameObject());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // The world is built from the time and the content, and the physics reference is bound to the
    // world, so these members must stay declared in this order.
    Time time;
    ContentLibrary content{""};
    World world{time, content};
    Physics& physics = world.physics();

    GameObject& Object(const std::string& name, const Vec3& position, const char* layer = "Default") {
        GameObject& obj = world.CreateObject(name);
        obj.localPosition = position;
        // LayerIndex answers -1 for a name it does not know, so a misspelt layer raises no error
        // here.
        obj.layer = Physics::LayerIndex(layer);
        return obj;
    }
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                     const char* layer = "Default") {
        GameObject& obj = Object(name, position, layer);
        BoxCollider& box = obj.Add<BoxCollider>();
        // The shape is filled in after Add, so the tests rely on queries and steps reading its
        // current fields and not those it had when added.
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false,
                           const char* layer = "Default") {
        GameObject& obj = Object(name, position, layer);
        SphereCollider& sphere = obj.Add<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return sphere;
    }
    // Runs physics steps and nothing else of a frame; a test that needs the end of a frame calls
    // FinishFrame itself.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.RunPhysicsStep();
    }
    std::string RayHitName(const Vec3& origin, const Vec3& dir, float maxDistance,
                           LayerMask mask = Physics::kAllLayers, bool hitTriggers = true) {
        RaycastHit hit;
        // An empty string stands for a miss, so a test object needs a name to be told from one.
        if (!physics.RayCast(origin, dir, maxDistance, mask, &hit, hitTriggers)) return "";
        return hit.collider->gameObject().name;
    }
    std::vector<std::string> OverlapNames(const Vec3& center, float radius,
                                          LayerMask mask = Physics::kAllLayers, bool hitTriggers = true) {
        // The order of the query is kept, because the expected lists are compared element by
        // element.
        std::vector<std::string> names;
        for (Collider* c : physics.OverlapSphere(center, radius, mask, hitTriggers))
            names.push_back(c->gameObject().name);
        return names;
    }
};

using Names = std::vector<std::string>;

// Masks the board builds at namespace scope must not depend on the order the
// program's files are initialised in: they are made at compile time.
static_assert(Physics::Mask({"Bricks", "Walls"}) == 0b110);
// Bit i of a mask stands for layer i: Bricks is 1 and Walls is 2, giving 0b010 | 0b100 = 0b110. An
// unknown name adds no bit, so it neither stops the build nor widens the mask.
static_assert(Physics::Mask({"no such layer"}) == 0);

TEST(PhysicsLayers, NamedLayersMapBothWaysAndBuildMasks) {
    const char* names[] = {"Default",     "Bricks",   "Walls",       "Floor Cells", "SubWalls",
                           "Connections", "Triggers", "Decorations", "UI"};
    // The place of a name in the array is its layer index, so changing the order of layers changes
    // the masks built from them.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Physics::LayerIndex(names[i]), i);
        EXPECT_EQ(Physics::LayerName(i), names[i]);
    }
    EXPECT_EQ(Physics::LayerIndex("bricks"), -1); // names are exact
    EXPECT_EQ(Physics::LayerIndex(""), -1);
    // Indices run from 0 to 8; one past either end gives an empty name.
    EXPECT_EQ(Physics::LayerName(9), "");
    EXPECT_EQ(Physics::LayerName(-1), "");
    EXPECT_EQ(Physics::Mask({"Bricks", "Walls"}), 0b110u);
    EXPECT_EQ(Physics::Mask({"Walls", "No Such Layer"}), 0b100u);
    EXPECT_EQ(Physics::Mask({}), 0u);
}

// A unit box at the origin and a sphere of radius 0.5 at x = 5.
struct RayCase {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    bool hits;
    // Measured in world units from the origin, whatever the length of dir. In cases that miss,
    // this and the collider name are fillers that are not read.
    float distance;
    const char* collider;
};

TEST_F(PhysicsTest, RayCastFindsSurfacesUpToAndIncludingMaxDistance) {
    Box("box", Vec3(0), Vec3(1));
    Sphere("ball", Vec3(5, 0, 0), 0.5f);
    // The box has its faces at -0.5 and 0.5, so from x = -2 the near one is 1.5 away. The diagonal
    // ray goes from (-1, -1) to the edge at (-0.5, -0.5), a distance of sqrt(0.5). The tangent ray
    // meets the ball's top at z = 0, 3 units from its start at z = -3.
    const RayCase cases[] = {
        {"box face exactly at max distance", {-2, 0, 0}, {1, 0, 0}, 1.5f, true, 1.5f, "box"},
        {"box face just beyond max distance", {-2, 0, 0}, {1, 0, 0}, 1.49f, false, 0, ""},
        {"pointing away from the box", {-2, 0, 0}, {-1, 0, 0}, 10, false, 0, ""},
        {"direction need not be unit length", {-2, 0, 0}, {4, 0, 0}, 1.5f, true, 1.5f, "box"},
        {"starting inside the box", {0.2f, 0.1f, 0}, {0, 0, 1}, 0.1f, true, 0, "box"},
        {"grazing the top face", {-2, 0.5f, 0}, {1, 0, 0}, 5, true, 1.5f, "box"},
        {"passing just over the top face", {-2, 0.51f, 0}, {1, 0, 0}, 5, false, 0, ""},
        {"diagonal onto the box edge", {-1, -1, 0}, {1, 1, 0}, 1, true, std::sqrt(0.5f), "box"},
        {"sphere surface exactly at max distance", {3, 0, 0}, {1, 0, 0}, 1.5f, true, 1.5f, "ball"},
        {"sphere surface beyond max distance", {3, 0, 0}, {1, 0, 0}, 1.4f, false, 0, ""},
        {"tangent to the sphere", {5, 0.5f, -3}, {0, 0, 1}, 5, true, 3, "ball"},
        {"beside the sphere", {5, 0.51f, -3}, {0, 0, 1}, 5, false, 0, ""},
        {"sphere behind the origin", {7, 0, 0}, {1, 0, 0}, 10, false, 0, ""},
        {"nearest of two along the ray", {-2, 0, 0}, {1, 0, 0}, 100, true, 1.5f, "box"},
        {"zero direction", {-2, 0, 0}, {0, 0, 0}, 100, false, 0, ""},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_EQ(physics.RayCast(c.origin, c.dir, c.maxDistance, Physics::kAllLayers, &hit), c.hits);
        // A miss has no collider to look at, and the zero direction must not reach the normalize
        // below, which would divide by its length.
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.collider);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        const Vec3 expected = c.origin + glm::normalize(c.dir) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expected), 0, 1e-5f);
    }
}

TEST_F(PhysicsTest, RayCastReportsTheNearestColliderWhateverTheOrderEnabled) {
    // Enabled far first, then looked at from both ends, so a ray cast that returned the first or
    // the last collider enabled would fail one of the two checks. From x = -1 the near box is 1.5
    // away and the far one 3.5.
    Box("far", Vec3(3, 0, 0), Vec3(1));
    Box("near", Vec3(1, 0, 0), Vec3(1));
    EXPECT_EQ(RayHitName(Vec3(-1, 0, 0), Vec3(1, 0, 0), 10), "near");
    EXPECT_EQ(RayHitName(Vec3(5, 0, 0), Vec3(-1, 0, 0), 10), "far");
}

TEST_F(PhysicsTest, ShapesFollowTheObjectsScaleAndRotation) {
    BoxCollider& box = Box("box", Vec3(0), Vec3(1));
    box.center = Vec3(1, 0, 0);
    box.gameObject().localScale = Vec3(2, 1, 1); // centre at x = 2, faces at x = 1 and 3
    SphereCollider& ball = Sphere("ball", Vec3(0, 0, 10), 0.5f);
    ball.gameObject().localScale = Vec3(1, 3, 2); // the largest axis: radius 1.5

    RaycastHit hit;
    ASSERT_TRUE(physics.RayCast(Vec3(0, 0, 0), Vec3(1, 0, 0), 5, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 1, 1e-5f);
    // The ball reaches from z = 10 to 11.5, so a sphere around z = 12 needs a radius of 0.5 to
    // touch it.
    EXPECT_FALSE(physics.CheckSphere(Vec3(0, 0, 12), 0.49f, Physics::kAllLayers));
    EXPECT_TRUE(physics.CheckSphere(Vec3(0, 0, 12), 0.5f, Physics::kAllLayers));

    // A box turned 45 degrees about y is taken by its world-aligned bounds.
    box.center = Vec3(0);
    box.gameObject().localScale = Vec3(1);
    // The half width along x becomes 0.5 * cos 45 + 0.5 * sin 45 = sqrt(0.5), about 0.707, so the
    // ray from x = -2 travels about 1.293.
    box.gameObject().localRotation = kmath::FromEulerDegrees(Vec3(0, 45, 0));
    ASSERT_TRUE(physics.RayCast(Vec3(-2, 0, 0), Vec3(1, 0, 0), 5, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 2 - std::sqrt(0.5f), 1e-5f);

    // A child's collider sits where its parent puts it.
    GameObject& parent = Object("parent", Vec3(0, 0, -10));
    parent.localScale = Vec3(2);
    GameObject& child = Object("child", Vec3(1, 0, 0));
    // With false the child keeps its local position, now read in the parent's space: x = 1 under a
    // scale of 2 becomes world x = 2.
    child.SetParent(&parent, false);
    child.Add<BoxCollider>().size = Vec3(0.5f); // world centre (2, 0, -10), half size 0.5
    // The child's near face is at 2 - 0.5 = 1.5 from the ray's start, so 1.5 reaches it and 1.49
    // does not.
    EXPECT_EQ(RayHitName(Vec3(0, 0, -10), Vec3(1, 0, 0), 1.5f), "child");
    EXPECT_EQ(RayHitName(Vec3(0, 0, -10), Vec3(1, 0, 0), 1.49f), "");
}

// A unit box at the origin and a sphere of radius 0.5 at x = 5.
struct SphereCase {
    const char* what;
    Vec3 center;
    float radius;
    bool touches;
};

TEST_F(PhysicsTest, SphereQueriesCountShapesTouchingAtExactlyTheRadius) {
    Box("box", Vec3(0), Vec3(1));
    Sphere("ball", Vec3(5, 0, 0), 0.5f);
    // From (1, 1) the box's edge at (0.5, 0.5) is sqrt(0.5), about 0.7071, away, so 0.7 falls
    // short although it exceeds the 0.5 gap on each axis. From (5.5, 0.5) the ball's surface is
    // 0.7071 - 0.5 = 0.2071 away, just over 0.2. Radius 0 still finds a box around the point,
    // while a negative radius finds nothing even there.
    const SphereCase cases[] = {
        {"centre inside the box", {0.1f, 0.2f, 0}, 0, true},
        {"touching a face", {1, 0, 0}, 0.5f, true},
        {"short of a face", {1, 0, 0}, 0.49f, false},
        {"touching an edge", {1, 1, 0}, std::sqrt(0.5f), true},
        {"short of an edge, though within the box's reach along each axis", {1, 1, 0}, 0.7f, false},
        {"touching the ball", {6, 0, 0}, 0.5f, true},
        {"short of the ball", {6, 0, 0}, 0.49f, false},
        {"short of the ball diagonally", {5.5f, 0.5f, 0}, 0.2f, false},
        {"negative radius", {0, 0, 0}, -1, false},
    };
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(physics.CheckSphere(c.center, c.radius, Physics::kAllLayers), c.touches);
        // Both queries must agree. Box and ball are too far apart for one of these spheres to
        // touch both, so a touching case lists exactly one collider.
        EXPECT_EQ(physics.OverlapSphere(c.center, c.radius, Physics::kAllLayers).size(), c.touches ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, OverlapSphereListsTheColliderAtThePointFirst) {
    // Floor tiles touch their neighbours, so a sphere of half a cell around a
    // tile's centre also reaches the four around it; the tile itself comes
    // first even though it was enabled last.
    Box("east", Vec3(1, 0, 0), Vec3(1, 0.1f, 1), false, "Floor Cells");
    Box("west", Vec3(-1, 0, 0), Vec3(1, 0.1f, 1), false, "Floor Cells");
    Box("north", Vec3(0, 0, 1), Vec3(1, 0.1f, 1), false, "Floor Cells");
    Box("centre", Vec3(0, 0, 0), Vec3(1, 0.1f, 1), false, "Floor Cells");
    // The neighbours' faces are exactly 0.5 away, so all four tiles are found; after the one
    // holding the point, the rest follow in the order they were enabled.
    EXPECT_EQ(OverlapNames(Vec3(0), 0.5f), (Names{"centre", "east", "west", "north"}));
    // The point now lies in the east tile, which spans x from 0.5 to 1.5. The centre tile is 0.4
    // away, and the north one sqrt(0.4 * 0.4 + 0.5 * 0.5), about 0.64, so it drops out.
    EXPECT_EQ(OverlapNames(Vec3(0.9f, 0, 0), 0.5f), (Names{"east", "centre"}));
}

TEST_F(PhysicsTest, QueriesKeepToTheLayersAskedForAndSkipTriggersWhenAsked) {
    Box("trigger", Vec3(1, 0, 0), Vec3(1), true, "Triggers");
    Box("wall", Vec3(3, 0, 0), Vec3(1), false, "Walls");
    Box("brick", Vec3(5, 0, 0), Vec3(1), false, "Bricks");
    const Vec3 o(-1, 0, 0), east(1, 0, 0);

    EXPECT_EQ(RayHitName(o, east, 10), "trigger");
    // A skipped trigger does not stop the ray: it goes on to the wall behind.
    EXPECT_EQ(RayHitName(o, east, 10, Physics::kAllLayers, false), "wall");
    EXPECT_EQ(RayHitName(o, east, 10, Physics::Mask({"Bricks"})), "brick");
    EXPECT_EQ(RayHitName(o, east, 10, Physics::Mask({"Bricks", "Walls"})), "wall");
    EXPECT_EQ(RayHitName(o, east, 10, Physics::Mask({"UI"})), "");
    // A mask of 0 names no layer and finds nothing; it does not mean that any layer will do.
    EXPECT_EQ(RayHitName(o, east, 10, 0), "");

    // The trigger ends at x = 1.5 and the wall begins at 2.5, so a sphere of 0.5 around x = 2 just
    // touches both.
    EXPECT_EQ(OverlapNames(Vec3(2, 0, 0), 0.5f), (Names{"trigger", "wall"}));
    EXPECT_EQ(OverlapNames(Vec3(2, 0, 0), 0.5f, Physics::kAllLayers, false), (Names{"wall"}));
    EXPECT_EQ(OverlapNames(Vec3(2, 0, 0), 0.5f, Physics::Mask({"Triggers"})), (Names{"trigger"}));
    EXPECT_FALSE(physics.CheckSphere(Vec3(1, 0, 0), 0.1f, Physics::kAllLayers, false));
    EXPECT_TRUE(physics.CheckSphere(Vec3(1, 0, 0), 0.1f, Physics::kAllLayers, true));
    EXPECT_FALSE(physics.CheckSphere(Vec3(3, 0, 0), 0.1f, Physics::Mask({"Bricks", "Floor Cells"})));
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    BoxCollider& box = Box("box", Vec3(0), Vec3(1));
    GameObject& parent = Object("parent", Vec3(0));
    GameObject& child = Object("child", Vec3(0, 0, 3));
    child.SetParent(&parent, false);
    child.Add<SphereCollider>();
    // The sphere spans z from 0.5 to 2.5, touching the box's face at 0.5. The child at z = 3 keeps
    // the collider's default radius, which has to be at least 0.5 for the first check to hold.
    const auto found = [&] { return OverlapNames(Vec3(0, 0, 1.5f), 1.0f); };
    ASSERT_EQ(found(), (Names{"box", "child"}));

    box.SetEnabled(false);
    EXPECT_EQ(found(), (Names{"child"}));
    // Switching off the parent takes the child's collider out too, though neither the child nor
    // its collider was touched.
    parent.SetActive(false);
    EXPECT_EQ(found(), (Names{}));
    EXPECT_EQ(RayHitName(Vec3(0, 0, -2), Vec3(0, 0, 1), 10), "");
    // The count covers colliders in use, not those that exist: the box is disabled and the
    // sphere's parent is inactive, so it is 0.
    EXPECT_EQ(physics.ColliderCount(), 0u);

    box.SetEnabled(true);
    parent.SetActive(true);
    EXPECT_EQ(found(), (Names{"box", "child"}));
    box.gameObject().SetActive(false);
    EXPECT_EQ(found(), (Names{"child"}));
    // The child goes with its parent, and at once: no step or end of frame is run before the
    // checks.
    world.DestroyImmediate(parent);
    EXPECT_EQ(found(), (Names{}));
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

// A 0.2-wide box moving 0.8 units per step along x from x = -2 meets a
// 0.1-wide collider at the origin; no single step ends overlapping it.
struct FastMoverCase {
    const char* what;
    bool moverIsTrigger, targetIsTrigger, moverIsSphere;
    // Calls expected on each of the two objects; both are told of the same contact.
    int contacts;
};

TEST_F(PhysicsTest, FastMoverNeverJumpsOverAThinTrigger) {
    const FastMoverCase cases[] = {
        {"solid mover, trigger target", false, true, false, 1},
        {"trigger mover, solid target", true, false, false, 1},
        {"trigger mover, trigger target", true, true, false, 1},
        {"sphere trigger mover", true, false, true, 1},
        {"solids never contact", false, false, false, 0},
    };
    for (const FastMoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the movers and targets of earlier cases would stay in the world and add
        // contacts of their own.
        world.Clear();
        Collider* mover = nullptr;
        if (c.moverIsSphere)
            mover = &Sphere("mover", Vec3(-2, 0, 0), 0.1f, c.moverIsTrigger);
        else
            mover = &Box("mover", Vec3(-2, 0, 0), Vec3(0.2f, 1, 1), c.moverIsTrigger);
        // The half widths of the two boxes add up to 0.1 + 0.05 = 0.15, while the mover's centre
        // stops at -0.4 and then 0.4. Only the volume swept between those two stops crosses the
        // target.
        mover->gameObject().Add<StepMover>().step = Vec3(0.8f, 0, 0);
        auto& moverLog = mover->gameObject().Add<ContactRecorder>();
        BoxCollider& target = Box("target", Vec3(0), Vec3(0.1f, 1, 1), c.targetIsTrigger);
        auto& targetLog = target.gameObject().Add<ContactRecorder>();

        Steps(8); // ends at x = 4.4, far past the target
        // This makes a list of c.contacts copies of the name, empty for 0, so a repeated report
        // fails as surely as a lost one.
        EXPECT_EQ(moverLog.touched, Names(c.contacts, "target"));
        EXPECT_EQ(targetLog.touched, Names(c.contacts, "mover"));
        // Sampled only where it ended each step, the mover never overlaps.
        for (float x = -2; x < 4.5f; x += 0.8f)
            EXPECT_GT(std::abs(x), 0.15f);
    }
}

TEST_F(PhysicsTest, ContactIsReportedOnceWhileTouchingAndAgainAfterSeparating) {
    BoxCollider& trigger = Box("trigger", Vec3(0), Vec3(1), true);
    auto& triggerLog = trigger.gameObject().Add<ContactRecorder>();
    BoxCollider& brick = Box("brick", Vec3(0.5f, 0, 0), Vec3(0.5f));
    auto& brickLog = brick.gameObject().Add<ContactRecorder>();
    GameObject& b = brick.gameObject();

    // The brick spans x from 0.25 to 0.75 and the trigger ends at 0.5, so they overlap in all five
    // steps, yet one report is expected.
    Steps(5);
    EXPECT_EQ(triggerLog.touched, (Names{"brick"}));
    EXPECT_EQ(brickLog.touched, (Names{"trigger"}));

    b.localPosition.x = 3; // the sweep still covers the trigger this step
    Steps(1);
    // The sweep from x = 3 to 5 starts at 2.75, clear of the trigger, and so ends the contact.
    b.localPosition.x = 5;
    Steps(2); // now apart
    EXPECT_EQ(triggerLog.touched.size(), 1u);

    // At 0.75 the brick's left face is at 0.5, exactly on the trigger's right face. Three steps
    // there add a single new report.
    b.localPosition.x = 0.75f; // touching face to face counts
    Steps(3);
    EXPECT_EQ(triggerLog.touched, (Names{"brick", "brick"}));
    EXPECT_EQ(brickLog.touched, (Names{"trigger", "trigger"}));

    // Switching a collider off and on while touching begins a new contact.
    brick.SetEnabled(false);
    Steps(1);
    brick.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(triggerLog.touched.size(), 3u);
}

TEST_F(PhysicsTest, ContactsGoOnlyToEnabledBehavioursOfBothObjects) {
    BoxCollider& trigger = Box("trigger", Vec3(0), Vec3(1), true);
    auto& first = trigger.gameObject().Add<ContactRecorder>();
    auto& off = trigger.gameObject().Add<ContactRecorder>();
    off.SetEnabled(false);
    BoxCollider& brick = Box("brick", Vec3(0), Vec3(0.5f));
    auto& brickLog = brick.gameObject().Add<ContactRecorder>();
    // A second shape on the trigger's own object is no contact of its own.
    trigger.gameObject().Add<SphereCollider>().isTrigger = true;

    // Three colliders make three overlapping pairs. The box and sphere on the trigger's object are
    // left out as a pair, and the brick's pairs with each of them remain.
    Steps(1);
    EXPECT_EQ(first.touched, (Names{"brick", "brick"})); // once per shape of the trigger's object
    EXPECT_EQ(off.touched, (Names{}));
    EXPECT_EQ(brickLog.touched, (Names{"trigger", "trigger"}));
}

TEST_F(PhysicsTest, UnmovedSphereTriggerIsTestedByItsShapeNotItsBounds) {
    SphereCollider& coupon = Sphere("coupon", Vec3(0), 0.5f, true);
    auto& log = coupon.gameObject().Add<ContactRecorder>();
    // Inside the sphere's bounding box at its corner, yet clear of the ball.
    Box("corner", Vec3(0.45f, 0.45f, 0), Vec3(0.1f));
    // The corner box begins at (0.4, 0.4), about 0.566 from the centre and so outside the radius
    // of 0.5, though the sphere's bounds reach 0.5 on both axes. The second step repeats the test
    // with nothing moved.
    Steps(2);
    EXPECT_EQ(log.touched, (Names{}));
    // This box begins at x = 0.45 on the sphere's own axis, 0.05 inside its surface.
    Box("face", Vec3(0.65f, 0, 0), Vec3(0.4f));
    Steps(1);
    EXPECT_EQ(log.touched, (Names{"face"}));
}

// Bounds kept from the last step are worked out again when anything they
// came from changes: the object, an ancestor, the shape.
TEST_F(PhysicsTest, AContactBeginsWhenAnAncestorMovesOrTheShapeGrowsWithTheColliderItselfStill) {
    BoxCollider& trigger = Box("trigger", Vec3(0), Vec3(1), true);
    auto& log = trigger.gameObject().Add<ContactRecorder>();
    // The offset of 10 sits two levels up, so the held box is away from the trigger while its own
    // local position is zero.
    GameObject& grandparent = Object("grandparent", Vec3(10, 0, 0));
    GameObject& parent = Object("parent", Vec3(0, 0, 0));
    parent.SetParent(&grandparent, false);
    GameObject& held = Object("held", Vec3(0, 0, 0));
    held.SetParent(&parent, false);
    held.Add<BoxCollider>().size = Vec3(0.5f);
    BoxCollider& growing = Box("growing", Vec3(0, 0, 3), Vec3(0.5f));
    Steps(3);
    EXPECT_EQ(log.touched, (Names{}));

    // A plain field is written, with no call that could announce the change, so the step itself
    // has to notice that an ancestor moved.
    grandparent.localPosition = Vec3(0, 0, 0);
    Steps(1);
    EXPECT_EQ(log.touched, (Names{"held"})) << "moved by its grandparent";
    // Half of 5 is 2.5, so from z = 3 the box now reaches z = 0.5, exactly the trigger's face.
    growing.size = Vec3(5.0f);
    Steps(1);
    EXPECT_EQ(log.touched, (Names{"held", "growing"})) << "grown where it stands";
    grandparent.localPosition = Vec3(10, 0, 0);
    Steps(2); // the first step's volume is swept from where it was
    // The parent's -10 cancels the grandparent's 10, which puts the held box back at the origin.
    // The growing box has touched the trigger all along and is not reported again.
    parent.localPosition = Vec3(-10, 0, 0);
    Steps(1);
    EXPECT_EQ(log.touched, (Names{"held", "growing", "held"}))
        << "taken away, then brought back by its parent";
}

TEST_F(PhysicsTest, CallbackMayDestroyTheOtherObjectAndLaterContactsOfIt) {
    // A saw touching three bricks at once destroys each as it is told; the
    // bricks, told after the saw, must hear nothing from a destroyed pair.
    BoxCollider& saw = Box("saw", Vec3(0), Vec3(3, 1, 1), true);
    auto& cutter = saw.gameObject().Add<DestroyOnContact>();
    std::vector<ContactRecorder*> logs;
    for (int i = 0; i < 3; ++i) {
        BoxCollider& brick = Box("brick" + std::to_string(i), Vec3(float(i - 1), 0, 0), Vec3(0.5f), true);
        logs.push_back(&brick.gameObject().Add<ContactRecorder>());
    }
    ASSERT_EQ(physics.ColliderCount(), 4u);

    Steps(1);
    EXPECT_EQ(cutter.contacts, 3);
    // These pointers lead into objects already destroyed, so reading them relies on their storage
    // outlasting DestroyImmediate; the read comes before FinishFrame for that reason.
    for (ContactRecorder* log : logs)
        EXPECT_EQ(log->touched, (Names{}));
    // The saw alone is left, even before the frame is finished.
    EXPECT_EQ(physics.ColliderCount(), 1u);
    EXPECT_EQ(world.FindByName("brick1"), nullptr);
    // Finishing the frame and stepping again shows that no contact with a destroyed brick is left
    // over to be delivered later.
    world.FinishFrame();
    Steps(2);
    EXPECT_EQ(cutter.contacts, 3);
}

TEST_F(PhysicsTest, CallbackThatDisablesACollidersStopsItsPendingContacts) {
    // The first brick to be told switches the key off; the second brick's
    // contact with the key, found in the same step, is then dropped.
    BoxCollider& key = Box("key", Vec3(0), Vec3(2, 1, 1), true);
    struct SwitchOff : Behaviour {
        Collider* target = nullptr;
        int calls = 0;
        void OnTriggerContact(Collider&) override {
            ++calls;
            // Used without a check, so target must be set before the first step runs.
            target->SetEnabled(false);
        }
    };
    auto& keyLog = key.gameObject().Add<ContactRecorder>();
    // Made before the second brick on purpose: the expected logs depend on this brick's contact
    // with the key being delivered first.
    auto& first = Box("first", Vec3(-0.5f, 0, 0), Vec3(0.5f)).gameObject().Add<SwitchOff>();
    first.target = &key;
    auto& second = Box("second", Vec3(0.5f, 0, 0), Vec3(0.5f)).gameObject().Add<ContactRecorder>();

    Steps(1);
    EXPECT_EQ(keyLog.touched, (Names{"first"}));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.touched, (Names{}));
}

TEST_F(PhysicsTest, RigidBodyFallsAndRestsOnTheFloor) {
    GameObject& crate = Object("crate", Vec3(1, 5, 2));
    // The crate has no collider and the world holds no floor object, so what stops it is the
    // body's own floor at y = 0.
    Rigidbody& body = crate.Add<Rigidbody>();
    Steps(1);
    EXPECT_LT(crate.Position().y, 5);
    EXPECT_LT(body.velocity.y, 0);
    float lastY = crate.Position().y;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        // Not higher than before, rather than strictly lower, so that a crate already at rest
        // passes while one that bounces fails.
        EXPECT_LE(crate.Position().y, lastY);
        lastY = crate.Position().y;
    }
    Steps(200);
    // Compared exactly: the body must be set down on y = 0 with its velocity cleared, not settle
    // close to it, and x and z must not drift.
    EXPECT_EQ(crate.Position(), Vec3(1, 0, 2));
    EXPECT_EQ(body.velocity, Vec3(0));
}

TEST_F(PhysicsTest, RigidBodyTakesImpulsesAndDragSlowsIt) {
    GameObject& crate = Object("crate", Vec3(0));
    Rigidbody& body = crate.Add<Rigidbody>();
    body.mass = 2;
    body.AddImpulse(Vec3(4, 22, 0));
    body.AddTorqueImpulse(Vec3(0, 10, 0));
    // Impulses act at once, before any step, and are divided by the mass: (4, 22, 0) / 2 = (2, 11,
    // 0). The turning impulse is divided by the same mass, 10 / 2 = 5.
    EXPECT_EQ(body.velocity, Vec3(2, 11, 0));
    EXPECT_EQ(body.angularVelocity, Vec3(0, 5, 0));

    Steps(10);
    // The crate starts at floor height, so this also shows that the floor does not hold back a
    // body moving upwards.
    EXPECT_GT(crate.Position().y, 1);
    EXPECT_GT(crate.Position().x, 0);
    EXPECT_LT(body.velocity.x, 2); // drag
    EXPECT_NEAR(body.velocity.z, 0, 1e-6f);
    const float yaw = kmath::YawDegrees(crate.Rotation());
    // The size of the angle is checked and not its sign, so the test does not fix the direction of
    // the turn.
    EXPECT_GT(std::abs(yaw), 10); // spinning about y only
    // If the crate's own up axis still points up, it has not tilted about x or z.
    EXPECT_NEAR(glm::length(crate.Rotation() * Vec3(0, 1, 0) - Vec3(0, 1, 0)), 0, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyStaysWhereGameCodePutsIt) {
    GameObject& crate = Object("crate", Vec3(0, 3, 0));
    Rigidbody& body = crate.Add<Rigidbody>();
    body.isKinematic = true;
    // Impulses on a kinematic body are dropped, not saved up: the velocity below is still zero,
    // and once made dynamic the crate falls instead of shooting up.
    body.AddImpulse(Vec3(0, 50, 0));
    body.AddTorqueImpulse(Vec3(0, 50, 0));
    Steps(20);
    EXPECT_EQ(crate.Position(), Vec3(0, 3, 0));
    EXPECT_EQ(crate.Rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(body.velocity, Vec3(0));

    // Made dynamic, as decorations are when the level ends, it falls.
    body.isKinematic = false;
    Steps(5);
    EXPECT_LT(crate.Position().y, 3);
}

TEST_F(PhysicsTest, ContentSetsTheNamedFields) {
    ContentErrors errors;
    // Works for any component the reader can fill. The parsed JSON is held in a local declared
    // before the reader, so it outlives it.
    const auto read = [&](auto& target, const char* text) {
        const nlohmann::json fields = nlohmann::json::parse(text); // the reader keeps a reference
        JsonFieldReader reader(fields, "test.json", "fields", errors, JsonFieldReader::Pass::Values, {});
        reader.Read(target, "test");
    };
    GameObject& obj = Object("obj", Vec3(0));
    // An inactive object's colliders take no part in the physics, so the fields are filled while
    // the components are out of use.
    obj.SetActive(false);
    auto& box = obj.Add<BoxCollider>();
    read(box, R"({"isTrigger": true, "center": [1, 2, 3], "size": [0.5, 1, 2]})");
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.center, Vec3(1, 2, 3));
    EXPECT_EQ(box.size, Vec3(0.5f, 1, 2));
    auto& ball = obj.Add<SphereCollider>();
    read(ball, R"({"isTrigger": true, "center": [0, 1, 0], "radius": 0.25})");
    EXPECT_EQ(ball.radius, 0.25f);
    EXPECT_EQ(ball.center, Vec3(0, 1, 0));
    auto& body = obj.Add<Rigidbody>();
    read(body, R"({"isKinematic": true, "useGravity": false, "mass": 3, "drag": 0.1, "angularDrag": 2})");
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FALSE(body.useGravity);
    EXPECT_EQ(body.mass, 3);
    // 0.1 has no exact binary form, so this field is compared with a tolerance; 0.25, 3 and 2 are
    // exact and can be compared directly.
    EXPECT_FLOAT_EQ(body.drag, 0.1f);
    EXPECT_EQ(body.angularDrag, 2);
    // The three reads share one error list, so this check at the end covers them together.
    EXPECT_TRUE(errors.empty()) << ToString(errors);
}

} // namespace
