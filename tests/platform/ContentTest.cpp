/*
 * Checks how JSON scenes, templates and materials become objects in a World, and how faults in
 * them are reported. Most tests register content in memory with a library that has no root folder;
 * the file tests add a second library and world over the test data folder. ContentProbe takes
 * fields of many kinds from content, and its creation step writes to a shared log that is cleared
 * before each test. Failure tests look for an error's file, place and reason, and many also check
 * that no object was built and no creation step ran.
 */
#include "platform/PlatformBehaviours.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Material.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Content may give a direction by name or by number, and the tests use both, so the order matters:
// 0 is Up, 1 Right, 2 Down and 3 Left.
enum class Direction { Up, Right, Down, Left };

// One log for the whole process, since behaviours made by the library have no link to the test.
// The fixture's SetUp empties it.
std::vector<std::string>& LifeLog() {
    static std::vector<std::string> log;
    return log;
}

// A behaviour with a field of every kind content can set. Its creation step
// notes its object's name and what its references point at by then.
class ContentProbe : public Behaviour {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2i cell{0};
    Vec2 offset{0.0f};
    Vec3 axis{0.0f};
    Rgba tint;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> words;
    std::vector<Rgba> colours;
    // Template references keep the template's name; a null in content leaves them empty.
    TemplateRef spawn;
    std::vector<TemplateRef> spawns;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    Material* material = nullptr;
    Direction direction = Direction::Up;
    std::vector<Direction> directions;
    // Content names an object by id here, and the reference resolves to the ContentProbe on that
    // object. An object without one is an error.
    Ref<ContentProbe> peer;
    // Not listed in Fields, so content cannot set it; it counts OnEnable calls.
    int enables = 0;

    // The names given here are the keys content uses and also appear in error paths. A key in
    // content that is not visited here is reported as an unknown field, so a new member needs its
    // own line.
    void Fields(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("cell", cell);
        v.Field("offset", offset);
        v.Field("axis", axis);
        v.Field("tint", tint);
        v.Field("ints", ints);
        v.Field("floats", floats);
        v.Field("words", words);
        v.Field("colours", colours);
        v.Field("spawn", spawn);
        v.Field("spawns", spawns);
        v.Field("target", target);
        v.Field("targets", targets);
        v.Field("material", material);
        v.Field("direction", direction);
        v.Field("directions", directions);
        v.Field("peer", peer);
    }
    // Writes "A->B" when the target is already resolved and just "A" when it is not, so a single
    // log entry shows both the order of creation and the state of the references.
    void OnCreate() override {
        std::string entry = gameObject().name;
        if (GameObject* t = target.get()) entry += "->" + t->name;
        LifeLog().push_back(entry);
    }
    void OnEnable() override { ++enables; }
};

// Has no fields. It serves as a second type to append to a template, and as the wrong type for a
// reference that wants a ContentProbe.
class ContentMarker : public Behaviour {};

// Must run before a scene that names these types is built. Both fixtures inherit the call, so it
// runs once for each of their suites, and registering the same name again has to be harmless.
void RegisterTestBehaviours() {
    RegisterPlatformBehaviours();
    BehaviourRegistry::Add<ContentProbe>("ContentProbe");
    BehaviourRegistry::Add<ContentMarker>("ContentMarker");
}

// The file name that errors carry for a scene added from memory. It has to match the name "Test"
// used by Load.
const std::string kScene = "scene \"Test\" (in memory)";
std::string MemoryTemplate(const std::string& name) {
    return "template \"" + name + "\" (in memory)";
}
// KERF_TEST_DATA is a macro set by the build.
const std::filesystem::path kContent = std::filesystem::path(KERF_TEST_DATA) / "content";

// Every object of the world below the roots, depth first.
void CollectAll(GameObject* o, std::vector<GameObject*>& out) {
    // A parent is listed before its children, and siblings keep their order.
    out.push_back(o);
    for (GameObject* c : o->Children())
        CollectAll(c, out);
}

class ContentTest : public ::testing::Test {
  protected:
    // Runs once per suite, ahead of its first test, since the registry is shared and not part of
    // the fixture.
    static void SetUpTestSuite() { RegisterTestBehaviours(); }
    void SetUp() override { LifeLog().clear(); }

    // Adding "Test" again replaces the scene before it, which the tests that load in a loop depend
    // on. The world is not emptied here; such loops call Clear themselves when a load succeeds.
    ContentErrors Load(const json& scene) {
        lib.AddScene("Test", scene);
        return lib.BuildScene(world, "Test");
    }
    // Returns the first match in depth-first order, or null, so names looked up this way should be
    // unique within a scene.
    GameObject* Named(const std::string& name) const {
        for (GameObject* o : AllObjects())
            if (o->name == name) return o;
        return nullptr;
    }
    std::vector<GameObject*> AllObjects() const {
        std::vector<GameObject*> out;
        for (GameObject* r : world.Roots())
            CollectAll(r, out);
        return out;
    }

    // The world is constructed from the clock and the library, so both are declared before it and
    // destroyed after it.
    Time time;
    // An empty root means no files: this library knows just what a test adds to it.
    ContentLibrary lib{""};
    World world{time, lib};
};

class ContentFileTest : public ContentTest {
  protected:
    // A separate library and world, so content from files does not mix with the in-memory ones of
    // the base fixture. The clock is shared.
    ContentLibrary files{kContent};
    World fileWorld{time, files};
};

// ---- Building valid content ---------------------------------------------

TEST_F(ContentTest, NestedChildrenKeepTheirHierarchyAndObjectKeys) {
    const auto errors = Load(json::parse(R"({"objects": [
        {"name": "Board", "tag": "Root", "layer": "Walls", "position": [1, 2, 3], "scale": 2,
         "children": [
            {"name": "Row", "rotation": [0, 90, 0], "scale": [1, 2, 3], "active": false,
             "children": [{"name": "Cell", "behaviours": [{"type": "ContentProbe", "enabled": false}]}]},
            {"name": "Lamp"}]},
        {"name": "Other"}]})"));
    ASSERT_TRUE(errors.empty()) << ToString(errors);

    ASSERT_EQ(world.Roots().size(), 2u);
    GameObject* board = world.Roots()[0];
    EXPECT_EQ(board->name, "Board");
    EXPECT_EQ(board->tag, "Root");
    EXPECT_EQ(board->layer, Physics::LayerIndex("Walls"));
    EXPECT_EQ(board->localPosition, Vec3(1, 2, 3));
    // A single number for scale applies to all three axes.
    EXPECT_EQ(board->localScale, Vec3(2));
    ASSERT_EQ(board->Children().size(), 2u);
    GameObject* row = board->Child(0);
    EXPECT_EQ(row->name, "Row");
    // Rotation is written in degrees but kept as a rotation value, so the angle read back needs a
    // tolerance.
    EXPECT_NEAR(kmath::YawDegrees(row->localRotation), 90.0f, 1e-3f);
    EXPECT_EQ(row->localScale, Vec3(1, 2, 3));
    EXPECT_FALSE(row->ActiveSelf());
    EXPECT_EQ(board->Child(1)->name, "Lamp");
    EXPECT_TRUE(board->Child(1)->ActiveInHierarchy());

    GameObject* cell = row->Child(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name, "Cell");
    // Cell is not switched off itself; it is inactive because its parent Row is.
    EXPECT_FALSE(cell->ActiveInHierarchy());
    ASSERT_NE(cell->Get<ContentProbe>(), nullptr);
    // A behaviour's own switch is separate from its object's active state, so it is checked apart.
    EXPECT_FALSE(cell->Get<ContentProbe>()->enabled());
    EXPECT_EQ(world.Roots()[1]->name, "Other");
}

TEST_F(ContentTest, FieldsOfEveryKindAreRead) {
    // Template names in fields are checked while the scene is built, so "Spark" has to exist even
    // though nothing here instantiates it.
    lib.AddTemplate("Spark", json::parse(R"({"name": "Spark"})"));
    const auto errors = Load(json::parse(R"({"objects": [
        {"id": "a", "name": "A", "behaviours": [{"type": "ContentProbe", "fields": {
            "flag": true, "count": -3, "speed": 2, "label": "hi", "cell": [4, 5], "offset": [0.5, -1],
            "axis": [1, 2, 3], "tint": "#ff000080", "ints": [1, 2], "floats": [0.5, 1], "words": ["x", "y"],
            "colours": [[0, 1, 0, 1], "#0000ff"], "spawn": "Spark", "spawns": [{"template": "Spark"}, null],
            "target": {"ref": "b"}, "targets": [{"ref": "b"}, null, {"ref": "a"}], "material": "Steel",
            "direction": "Left", "directions": ["Down", 1], "peer": {"ref": "b"}}}]},
        {"id": "b", "name": "B", "behaviours": [{"type": "ContentProbe"}]}]})"));
    ASSERT_TRUE(errors.empty()) << ToString(errors);

    auto* p = Named("A")->Get<ContentProbe>();
    GameObject* b = Named("B");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -3);
    EXPECT_EQ(p->speed, 2.0f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->cell, Vec2i(4, 5));
    EXPECT_EQ(p->offset, Vec2(0.5f, -1.0f));
    EXPECT_EQ(p->axis, Vec3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(p->tint, (Rgba{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(p->ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->floats, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"x", "y"}));
    // A colour can be a list of parts from 0 to 1 or a hex string; a hex string of six digits gets
    // full alpha.
    EXPECT_EQ(p->colours, (std::vector<Rgba>{{0, 1, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(p->spawn.name, "Spark");
    ASSERT_EQ(p->spawns.size(), 2u);
    EXPECT_EQ(p->spawns[0].name, "Spark");
    EXPECT_TRUE(p->spawns[1].empty());
    // B stands after A in the scene, so this reference points forward to an object listed later.
    EXPECT_EQ(p->target.get(), b);
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), b);
    // A null in a list keeps its place as an empty reference instead of being dropped, so the
    // entries after it do not shift.
    EXPECT_EQ(p->targets[1].get(), nullptr);
    EXPECT_EQ(p->targets[2].get(), Named("A"));
    // No material file exists for this library, so "Steel" is made on demand, and both lookups
    // must give the same object.
    EXPECT_EQ(p->material, lib.FindMaterial("Steel"));
    EXPECT_EQ(p->direction, Direction::Left);
    // The list mixes the two spellings: the name "Down" and the number 1, which is Right.
    EXPECT_EQ(p->directions, (std::vector<Direction>{Direction::Down, Direction::Right}));
    EXPECT_EQ(p->peer.get(), b->Get<ContentProbe>());
}

TEST_F(ContentTest, EnumsAreReadByNameOrByNumber) {
    struct Case {
        json value;
        Direction expected;
    };
    const Case cases[] = {
        {"Up", Direction::Up}, {"Left", Direction::Left}, {0, Direction::Up}, {3, Direction::Left}};
    for (const Case& c : cases) {
        // Each case builds an object called "E", and Named would find the one left from the case
        // before.
        world.Clear();
        // nlohmann reads a braced list of string-and-value pairs as an object and other braced
        // lists as arrays, so the number of braces decides which one comes out. The outer pair is
        // "objects" with an array of one object.
        json scene = {
            {"objects",
             {{{"name", "E"},
               {"behaviours", {{{"type", "ContentProbe"}, {"fields", {{"direction", c.value}}}}}}}}}};
        const auto errors = Load(scene);
        ASSERT_TRUE(errors.empty()) << c.value << ": " << ToString(errors);
        EXPECT_EQ(Named("E")->Get<ContentProbe>()->direction, c.expected) << c.value;
    }
}

TEST_F(ContentTest, TemplateOverridesReplaceKeysAppendBehavioursAndSetFields) {
    // "lid" is an id inside the template. Both instances below get a child of their own with it,
    // and the ids must not clash.
    lib.AddTemplate("Crate", json::parse(R"({"tag": "Crate", "layer": "Bricks", "position": [9, 9, 9],
        "behaviours": [{"type": "ContentProbe", "fields": {"count": 1, "label": "crate", "target": {"ref": "lid"}}}],
        "children": [{"id": "lid", "name": "Lid"}]})"));
    const auto errors = Load(json::parse(R"({"objects": [
        {"id": "big", "template": "Crate", "name": "Big", "position": [3, 0, 1], "scale": 2, "layer": "Walls",
         "fields": {"ContentProbe": {"count": 5, "peer": {"ref": "plain"}}},
         "behaviours": [{"type": "ContentMarker"}], "children": [{"name": "Sticker"}]},
        {"id": "plain", "template": "Crate"}]})"));
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    ASSERT_EQ(world.Roots().size(), 2u);

    GameObject* big = world.Roots()[0];
    EXPECT_EQ(big->name, "Big");
    EXPECT_EQ(big->tag, "Crate");
    EXPECT_EQ(big->layer, Physics::LayerIndex("Walls"));
    // The instance's position replaces the template's [9, 9, 9]; the two are not added.
    EXPECT_EQ(big->localPosition, Vec3(3, 0, 1));
    EXPECT_EQ(big->localScale, Vec3(2));
    // The template's behaviours come first and the instance's own are appended, so the marker is
    // at index 1. Children follow the same rule below.
    ASSERT_EQ(big->Behaviours().size(), 2u);
    EXPECT_NE(dynamic_cast<ContentMarker*>(big->Behaviours()[1].get()), nullptr);
    ASSERT_EQ(big->Children().size(), 2u);
    EXPECT_EQ(big->Child(0)->name, "Lid");
    EXPECT_EQ(big->Child(1)->name, "Sticker");
    auto* bigProbe = big->Get<ContentProbe>();
    // An override touches just the fields it names: count changes from 1 to 5 while the label
    // stays as the template set it.
    EXPECT_EQ(bigProbe->count, 5);
    EXPECT_EQ(bigProbe->label, "crate");
    EXPECT_EQ(bigProbe->target.get(), big->Child(0));

    // Without overrides an instance is the template as written, named after it,
    // and its template-internal references point into its own copy.
    GameObject* plain = world.Roots()[1];
    EXPECT_EQ(plain->name, "Crate");
    EXPECT_EQ(plain->layer, Physics::LayerIndex("Bricks"));
    EXPECT_EQ(plain->localPosition, Vec3(9, 9, 9));
    auto* plainProbe = plain->Get<ContentProbe>();
    EXPECT_EQ(plainProbe->count, 1);
    EXPECT_EQ(plainProbe->target.get(), plain->Child(0));
    // A reference written in an override is resolved among the scene's ids, unlike "lid", which is
    // looked up within the template instance.
    EXPECT_EQ(bigProbe->peer.get(), plainProbe);
}

TEST_F(ContentTest, APathInAReferenceReachesIntoATemplateInstanceByChildNames) {
    lib.AddTemplate("Panel", json::parse(R"({"children": [{"name": "Body", "children": [
        {"name": "Title", "behaviours": [{"type": "ContentProbe"}]}]}]})"));
    const auto errors = Load(json::parse(R"({"objects": [
        {"behaviours": [{"type": "ContentProbe", "fields": {
            "target": {"ref": "panel", "path": "Body/Title"},
            "targets": [{"ref": "panel", "path": "Body"}, {"ref": "panel"}],
            "peer": {"ref": "panel", "path": "Body/Title"}}}]},
        {"id": "panel", "template": "Panel"}]})"));
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    GameObject* panel = world.Roots()[1];
    GameObject* title = panel->Child(0)->Child(0);
    auto* probe = world.Roots()[0]->Get<ContentProbe>();
    // The path is walked by child names from the object with the given id: panel, then Body, then
    // Title. Without a path the reference means the object itself.
    EXPECT_EQ(probe->target.get(), title);
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[0].get(), panel->Child(0));
    EXPECT_EQ(probe->targets[1].get(), panel);
    EXPECT_EQ(probe->peer.get(), title->Get<ContentProbe>());

    // In turn: a child that does not exist, an empty path, an empty step between two slashes, and
    // a path that is not text. Each must be an error, not a fallback to the panel itself.
    for (const char* bad : {R"({"ref": "panel", "path": "Body/Nope"})", R"({"ref": "panel", "path": ""})",
                            R"({"ref": "panel", "path": "Body//Title"})", R"({"ref": "panel", "path": 3})"}) {
        SCOPED_TRACE(bad);
        // The valid scene above left two roots in the world, which would break the check for none
        // at the end of the loop.
        world.Clear();
        const auto e = Load(json::parse(std::string(R"({"objects": [{"behaviours": [{"type": "ContentProbe",
            "fields": {"target": )") + bad +
                                        R"(}}]}, {"id": "panel", "template": "Panel"}]})"));
        ASSERT_EQ(e.size(), 1u) << ToString(e);
        // The error points at the field that holds the reference, not at the object it names.
        EXPECT_EQ(e[0].where, "/objects/0/behaviours/0/fields/target");
        EXPECT_EQ(world.Roots().size(), 0u);
    }
}

TEST_F(ContentTest, CreationStepsRunInCreationOrderWithReferencesResolved) {
    lib.AddTemplate(
        "Crate",
        json::parse(R"({"behaviours": [{"type": "ContentProbe", "fields": {"target": {"ref": "lid"}}}],
        "children": [{"id": "lid", "name": "Lid", "behaviours": [{"type": "ContentProbe"}]}]})"));
    const auto errors = Load(json::parse(R"({"objects": [
        {"name": "A", "behaviours": [{"type": "ContentProbe", "fields": {"target": {"ref": "last"}}}],
         "children": [{"name": "A1", "template": "Crate"}, {"name": "A2", "behaviours": [{"type": "ContentProbe"}]}]},
        {"id": "last", "name": "B", "behaviours": [{"type": "ContentProbe"}]}]})"));
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    // Order is depth first: A, its child A1 from the template, A1's Lid, then A2 and last B. The
    // entry "A->B" shows that references are set before the first creation step, although B's own
    // step comes last.
    EXPECT_EQ(LifeLog(), (std::vector<std::string>{"A->B", "A1->Lid", "Lid", "A2", "B"}));
    EXPECT_EQ(Named("A")->Get<ContentProbe>()->enables, 1);
}

TEST_F(ContentTest, InstantiatedTemplatesGoUnderTheirParentAndRunTheirCreationSteps) {
    lib.AddTemplate(
        "Crate",
        json::parse(R"({"behaviours": [{"type": "ContentProbe", "fields": {"target": {"ref": "lid"}}}],
        "children": [{"id": "lid", "name": "Lid"}]})"));
    // Has no probe, so it adds nothing to the log checked below.
    GameObject& holder = world.CreateObject("Holder");
    // Instantiating at run time resolves the template's internal reference and runs the creation
    // steps before it returns, as the log shows.
    GameObject* crate = world.Instantiate("Crate", &holder);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Parent(), &holder);
    EXPECT_EQ(crate->name, "Crate");
    EXPECT_EQ(LifeLog(), (std::vector<std::string>{"Crate->Lid"}));
}

TEST_F(ContentTest, MaterialsAreSharedByNameAndMadeWithDefaults) {
    Material* m = lib.FindMaterial("Glass");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Glass");
    EXPECT_EQ(m->color, Rgba{});
    EXPECT_EQ(m->outlineWidth, 0.0f);
    // The same name must give the same object, so that its users share one material. Scenes rely
    // on this when they compare material pointers.
    EXPECT_EQ(lib.FindMaterial("Glass"), m);
    EXPECT_NE(lib.FindMaterial("Sand"), m);
    EXPECT_EQ(lib.FindMaterial(""), nullptr);
}

// ---- Files ------------------------------------------------------------------

TEST_F(ContentFileTest, SceneFileWithTemplateFileAndMaterialFile) {
    // The expected values below come from the files in the test data folder, so a change to those
    // files has to be made here as well.
    const auto errors = files.BuildScene(fileWorld, "Board");
    ASSERT_TRUE(errors.empty()) << ToString(errors);

    ASSERT_EQ(fileWorld.Roots().size(), 1u);
    GameObject* floor = fileWorld.Roots()[0];
    EXPECT_EQ(floor->layer, Physics::LayerIndex("Floor Cells"));
    EXPECT_EQ(floor->localScale, Vec3(4, 1, 4));
    ASSERT_EQ(floor->Children().size(), 2u);

    GameObject* brick = floor->Child(0);
    EXPECT_EQ(brick->name, "Brick A");
    EXPECT_EQ(brick->tag, "Brick");
    EXPECT_EQ(brick->layer, Physics::LayerIndex("Bricks"));
    EXPECT_EQ(brick->localPosition, Vec3(1, 0, 2));
    auto* probe = brick->Get<ContentProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    ASSERT_EQ(brick->Children().size(), 1u);
    // The reference inside the template file leads to this instance's own child.
    EXPECT_EQ(probe->target.get(), brick->Child(0));
    EXPECT_EQ(brick->Child(0)->localScale, Vec3(0.5f));
    ASSERT_NE(brick->Get<BoxCollider>(), nullptr);
    EXPECT_EQ(brick->Get<BoxCollider>()->size, Vec3(0.9f, 1, 0.9f));

    ASSERT_NE(probe->material, nullptr);
    // The material must come from the library that built the scene; the base fixture's library
    // holds separate objects.
    EXPECT_EQ(probe->material, files.FindMaterial("Wood"));
    EXPECT_EQ(probe->material->mainTexture, "wood.png");
    EXPECT_EQ(probe->material->color, (Rgba{128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 128 / 255.0f}));
    EXPECT_EQ(probe->material->outlineWidth, 0.25f);

    GameObject* marker = floor->Child(1);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(marker->tag, "Marker");
    // A reference from the scene file to a template instance gives the root object of that
    // instance.
    EXPECT_EQ(marker->Get<ContentProbe>()->target.get(), brick);
}

TEST_F(ContentFileTest, HasSceneAndHasTemplateAcceptOnlyPlainNamesTheyCanLoad) {
    files.AddScene("Memory", json::parse(R"({"objects": []})"));
    // A provider is a pair of functions: one says whether it knows a name, the other makes the
    // scene. Comparing rfind at position 0 with 0 tests for a leading "Level ".
    files.AddSceneProvider(
        {[](const std::string& n) { return n.rfind("Level ", 0) == 0; },
         [](const std::string&, ContentErrors&) { return json::parse(R"({"objects": []})"); }});
    struct Case {
        std::string name;
        bool scene;
    };
    // The name with a NUL passes its length, since a string built from a plain literal would stop
    // at the NUL and become the valid name "Board". The ten characters are "Board", the NUL and
    // ".png".
    const Case cases[] = {{"Board", true},
                          {"Memory", true},
                          {"Level 3", true},
                          {"Nothing", false},
                          {"", false},
                          {"../content/scenes/Board", false},
                          {"scenes/Board", false},
                          {"..\\scenes\\Board", false},
                          {"Board\\x", false},
                          {"..", false},
                          // A NUL would cut the name short where the system reads it; other control
                          // characters have no place in a name either.
                          {std::string("Board\0.png", 10), false},
                          {"Bo\nard", false},
                          {"/Board", false}};
    for (const Case& c : cases)
        EXPECT_EQ(files.HasScene(c.name), c.scene) << '"' << c.name << '"';
    // The world must give the same answer as its library, so that a caller can ask either one.
    for (const Case& c : cases)
        EXPECT_EQ(fileWorld.CanLoadScene(c.name), c.scene) << '"' << c.name << '"';

    EXPECT_TRUE(files.HasTemplate("Brick"));
    // A template sorted into a folder keeps its plain name.
    EXPECT_TRUE(files.HasTemplate("Panel"));
    // Folders are for sorting files and are not part of the name.
    EXPECT_FALSE(files.HasTemplate("ui/Panel"));
    GameObject* panel = fileWorld.Instantiate("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Children().size(), 1u);
    // Scenes and templates have separate names: "Board" exists as a scene only.
    EXPECT_FALSE(files.HasTemplate("Board"));
    EXPECT_FALSE(files.HasTemplate("../templates/Brick"));
    EXPECT_FALSE(lib.HasScene("Board")) << "a library without a root has no files";
}

TEST_F(ContentFileTest, ProvidersBuildScenesNotFoundInMemoryOrAsFiles) {
    int builds = 0;
    // Claims "Board" as well, a name that also exists as a scene file, to show which of the two is
    // taken.
    files.AddSceneProvider({[](const std::string& n) { return n.rfind("Level ", 0) == 0 || n == "Board"; },
                            [&](const std::string& n, ContentErrors& errors) -> std::optional<json> {
                                ++builds;
                                if (n == "Level 13") {
                                    // A provider reports failure by adding its own error and
                                    // returning no scene. The file and place it gives need not
                                    // name a JSON file.
                                    errors.push_back({"levels/13.txt", "row 2", "bad cell"});
                                    return std::nullopt;
                                }
                                return json{{"objects", {{{"name", n}}}}};
                            }});
    EXPECT_TRUE(files.BuildScene(fileWorld, "Level 2").empty());
    EXPECT_NE(fileWorld.FindByName("Level 2"), nullptr);

    const auto errors = files.BuildScene(fileWorld, "Level 13");
    // The provider's error is passed on alone, without a second one for the scene that did not
    // come.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "levels/13.txt");

    EXPECT_TRUE(files.BuildScene(fileWorld, "Board").empty());
    // The two level scenes account for both builds, so "Board" never reached the provider.
    EXPECT_EQ(builds, 2) << "a scene file wins over a provider";
}

TEST_F(ContentFileTest, FilesAreParsedOnce) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("kerf_content_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(kContent, root, std::filesystem::copy_options::recursive);
    {
        // Lives in an inner block so that the library and its world are gone before the folder is
        // deleted.
        ContentLibrary copy(root);
        World copyWorld(time, copy);
        ASSERT_TRUE(copy.BuildScene(copyWorld, "Board").empty());
        // Opening for writing empties each file, so what remains on disk is not valid JSON. The
        // second build can succeed only from what the library kept in memory.
        for (const char* file : {"scenes/Board.json", "templates/Brick.json"})
            std::ofstream(root / file) << "{ broken";
        // Removes the first build's objects, so that the "Brick A" found below comes from the
        // second one.
        copyWorld.Clear();
        const auto errors = copy.BuildScene(copyWorld, "Board");
        EXPECT_TRUE(errors.empty()) << ToString(errors);
        EXPECT_NE(copyWorld.FindByName("Brick A"), nullptr);
    }
    std::filesystem::remove_all(root);
}

// ---- Errors -----------------------------------------------------------------

const ContentError* FindError(const ContentErrors& errors, const std::string& file,
                              const std::string& where) {
    // Both texts must match exactly. The result points into the list passed in, so that list has
    // to outlive it.
    for (const ContentError& e : errors)
        if (e.file == file && e.where == where) return &e;
    return nullptr;
}

// One faulty scene and the error it must produce. The scene is kept as text, since malformed JSON
// could not be held as a parsed value.
struct ErrorCase {
    const char* label;
    std::string scene; // JSON text
    std::string file;
    std::string where;
    std::string reason; // a part of it
};

TEST_F(ContentTest, FaultsAreReportedWithFilePathAndReasonAndNothingIsBuilt) {
    // The two templates contain each other. Adding them is fine; the loop is found when a scene
    // uses one.
    lib.AddTemplate("LoopA", json::parse(R"({"children": [{"template": "LoopB"}]})"));
    lib.AddTemplate("LoopB", json::parse(R"({"children": [{"template": "LoopA"}]})"));
    lib.AddTemplate("Plain", json::parse(R"({"name": "Plain"})"));
    lib.AddTemplate("BadFields",
                    json::parse(R"({"behaviours": [{"type": "ContentProbe", "fields": {"count": 1.5}}]})"));
    const ErrorCase cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", kScene, "line 2, column 16",
         "syntax error"},
        {"unknown behaviour type", R"({"objects": [{"name": "A"}, {"behaviours": [{"type": "Nope"}]}]})",
         kScene, "/objects/1/behaviours/0/type", "unknown behaviour type \"Nope\""},
        {"missing template", R"({"objects": [{"children": [{"template": "Ghost"}]}]})", kScene,
         "/objects/0/children/0/template", "no template named \"Ghost\""},
        {"template recursion", R"({"objects": [{"template": "LoopA"}]})", MemoryTemplate("LoopB"),
         "/children/0/template", "template recursion: LoopA -> LoopB -> LoopA"},
        {"field of the wrong type",
         R"({"objects": [{"name": "A"}, {"behaviours": [{"type": "ContentProbe", "fields": {"count": "three"}}]}]})",
         kScene, "/objects/1/behaviours/0/fields/count", "expected a whole number"},
        {"field in a template file", R"({"objects": [{"template": "BadFields"}]})",
         MemoryTemplate("BadFields"), "/behaviours/0/fields/count", "expected a whole number"},
        {"unknown field",
         R"({"objects": [{"behaviours": [{"type": "ContentProbe", "fields": {"speeed": 1}}]}]})", kScene,
         "/objects/0/behaviours/0/fields/speeed", "unknown field \"speeed\" of behaviour ContentProbe"},
        {"dangling ref",
         R"({"objects": [{"behaviours": [{"type": "ContentProbe", "fields": {"targets": [null, {"ref": "nobody"}]}}]}]})",
         kScene, "/objects/0/behaviours/0/fields/targets/1", "no object with id \"nobody\""},
        {"ref to an object without the behaviour",
         R"({"objects": [{"behaviours": [{"type": "ContentProbe", "fields": {"peer": {"ref": "m"}}}]},
                         {"id": "m", "behaviours": [{"type": "ContentMarker"}]}]})",
         kScene, "/objects/0/behaviours/0/fields/peer", "\"m\" has no behaviour of the type"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", kScene, "/objects/0/layer",
         "unknown layer \"Lava\""},
        {"unknown enum name",
         R"({"objects": [{"behaviours": [{"type": "ContentProbe", "fields": {"direction": "Sideways"}}]}]})",
         kScene, "/objects/0/behaviours/0/fields/direction", "expected one of Up, Right, Down, Left"},
        {"enum number out of range",
         R"({"objects": [{"behaviours": [{"type": "ContentProbe", "fields": {"directions": ["Up", 4]}}]}]})",
         kScene, "/objects/0/behaviours/0/fields/directions/1", "expected one of"},
        {"missing template in a field",
         R"({"objects": [{"behaviours": [{"type": "ContentProbe", "fields": {"spawn": "Ghost"}}]}]})", kScene,
         "/objects/0/behaviours/0/fields/spawn", "no template named \"Ghost\""},
        {"override of a behaviour the template lacks",
         R"({"objects": [{"template": "Plain", "fields": {"ContentProbe": {"count": 1}}}]})", kScene,
         "/objects/0/fields/ContentProbe", "the template has no behaviour \"ContentProbe\""},
        {"overrides without a template", R"({"objects": [{"fields": {"ContentProbe": {}}}]})", kScene,
         "/objects/0/fields", "has no template"},
        {"id used twice", R"({"objects": [{"id": "x"}, {"children": [{"id": "x"}]}]})", kScene,
         "/objects/1/children/0/id", "id \"x\" is used twice"},
        {"misspelt object key", R"({"objects": [{"postion": [1, 2, 3]}]})", kScene, "/objects/0/postion",
         "unknown key \"postion\""},
        {"bad transform", R"({"objects": [{"position": [1, 2]}]})", kScene, "/objects/0/position",
         "expected [x, y, z]"},
        {"no object list", R"({"object": []})", kScene, "/objects", "expected a list of objects"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        LifeLog().clear();
        // Replaces the scene of the previous case. The world needs no clearing, since each load
        // here must leave it empty.
        lib.AddScene("Test", c.scene);
        const auto errors = lib.BuildScene(world, "Test");
        // Searches the list instead of taking its first entry, so a case may produce further
        // errors without failing.
        const ContentError* e = FindError(errors, c.file, c.where);
        ASSERT_NE(e, nullptr) << ToString(errors);
        EXPECT_THAT(e->reason, HasSubstr(c.reason));
        // The printed form joins file, place and reason with colons, which is the text people see
        // in the log.
        EXPECT_THAT(ToString(errors), HasSubstr(c.file + ": " + c.where + ": "));
        EXPECT_EQ(world.Roots().size(), 0u) << "a failed load builds nothing";
        EXPECT_TRUE(LifeLog().empty()) << "no creation step runs for a failed load";
    }
}

// Children nested `depth` levels deep, as text: built by hand so that the test does not recurse itself.
std::string NestedScene(int depth) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i)
        text += "{\"children\": [";
    text += "{}";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

TEST_F(ContentTest, DeepNestingIsRefusedWithTheFileAndTheDepth) {
    struct Case {
        int depth;
        const char* reason;
    };
    // 100,000 levels once overflowed the stack, 10,000 took a gigabyte; the parser now stops at the bound.
    for (const Case& c :
         {Case{100000, "nest deeper than 128 levels"}, Case{10000, "nest deeper than 128 levels"},
          Case{63, "nest deeper than 128 levels"}}) { // 63 levels of children: 129 of JSON
        SCOPED_TRACE(c.depth);
        lib.AddScene("Test", NestedScene(c.depth));
        const auto errors = lib.BuildScene(world, "Test");
        // Exactly one error is expected, however far the text goes past the bound.
        ASSERT_EQ(errors.size(), 1u) << ToString(errors);
        EXPECT_EQ(errors[0].file, kScene);
        EXPECT_THAT(errors[0].reason, HasSubstr(c.reason));
        EXPECT_EQ(world.Roots().size(), 0u);
    }
    // Within the bound a deep scene builds whole.
    EXPECT_TRUE(Load(NestedScene(62)).empty());
    // 62 nested levels plus the innermost object make 63. The text then nests 127 levels, and one
    // depth more would make 129, over the limit of 128.
    EXPECT_EQ(AllObjects().size(), 63u);
}

TEST_F(ContentTest, ObjectsNestedThroughTemplatesAreBoundedToo) {
    // Each template holds the next: shallow files, deep objects.
    constexpr int kTemplates = 70;
    // Step0 holds Step1 and so on; the last one is an empty object that ends the chain. The JSON
    // bound does not catch this, as each template is just a few levels deep. The chain of 70 has
    // to be longer than the limit of 64.
    for (int i = 0; i < kTemplates; ++i)
        lib.AddTemplate("Step" + std::to_string(i),
                        i + 1 < kTemplates
                            ? json{{"children", {{{"template", "Step" + std::to_string(i + 1)}}}}}
                            : json::object());
    const auto errors = Load(json::parse(R"({"objects": [{"template": "Step0"}]})"));
    ASSERT_EQ(errors.size(), 1u) << ToString(errors);
    // Step0 is the first level, so Step63 is the 64th and the last one allowed.
    EXPECT_EQ(errors[0].file, MemoryTemplate("Step63")); // its child would be the 65th level
    EXPECT_EQ(errors[0].where, "/children/0");
    EXPECT_THAT(errors[0].reason, HasSubstr("deeper than 64 levels"));
    EXPECT_EQ(world.Roots().size(), 0u);
}

TEST_F(ContentTest, AFaultyTemplateUsedManyTimesIsReportedOnce) {
    lib.AddTemplate("BadFields",
                    json::parse(R"({"behaviours": [{"type": "ContentProbe", "fields": {"nope": 1}}]})"));
    const auto errors = Load(json::parse(
        R"({"objects": [{"template": "BadFields"}, {"template": "BadFields"}, {"template": "BadFields"}]})"));
    // The fault belongs to the template, so three uses of it must not repeat the same error.
    EXPECT_EQ(errors.size(), 1u) << ToString(errors);
}

TEST_F(ContentTest, FailedTemplateInstantiationBuildsNothingAndLogsWhy) {
    // Each part is valid by itself; the fault shows when "peer" is resolved, because the child has
    // a marker but no ContentProbe. Failing that late must still leave nothing behind.
    lib.AddTemplate(
        "Mislinked",
        json::parse(R"({"behaviours": [{"type": "ContentProbe", "fields": {"peer": {"ref": "m"}}}],
        "children": [{"id": "m", "behaviours": [{"type": "ContentMarker"}]}]})"));
    std::vector<std::string> logged;
    // Captures a local vector by reference, so the sink is taken out as soon as the two attempts
    // are made.
    Log::SetSink([&](const char*, const std::string& line) { logged.push_back(line); });
    GameObject& holder = world.CreateObject("Holder");
    EXPECT_EQ(world.Instantiate("Ghost", &holder), nullptr);
    EXPECT_EQ(world.Instantiate("Mislinked", &holder), nullptr);
    Log::SetSink({});

    EXPECT_TRUE(holder.Children().empty());
    // The one root is Holder itself, made before the attempts.
    EXPECT_EQ(world.Roots().size(), 1u);
    EXPECT_TRUE(LifeLog().empty());
    // One line per failed attempt, in the order the attempts were made.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_THAT(logged[0], HasSubstr("no template named \"Ghost\""));
    EXPECT_THAT(logged[1], HasSubstr(MemoryTemplate("Mislinked") + ": /behaviours/0/fields/peer"));
}

TEST_F(ContentTest, UnloadableSceneNamesAreReportedNotBuilt) {
    // An unknown name, one that leaves the content folder and an empty one each give a single
    // error. It carries the name as asked for, since there is no file to point to.
    for (const char* name : {"Nowhere", "../Nowhere", ""}) {
        const auto errors = lib.BuildScene(world, name);
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_EQ(errors[0].file, name);
    }
    EXPECT_EQ(world.Roots().size(), 0u);
}

TEST_F(ContentFileTest, MalformedFilesReportTheirPathLineAndColumn) {
    auto errors = files.BuildScene(fileWorld, "Broken");
    ASSERT_EQ(errors.size(), 1u);
    // Errors from files carry the full path on disk, unlike the in-memory label used for added
    // scenes.
    EXPECT_EQ(errors[0].file, (kContent / "scenes" / "Broken.json").string());
    EXPECT_EQ(errors[0].where, "line 4, column 5");

    // The scene is in memory and valid; the fault lies in the template file it uses, and the error
    // must name that file.
    files.AddScene("UsesBroken", json::parse(R"({"objects": [{"template": "Broken"}]})"));
    errors = files.BuildScene(fileWorld, "UsesBroken");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, (kContent / "templates" / "Broken.json").string());
    EXPECT_EQ(errors[0].where, "line 1, column 19");
    EXPECT_EQ(fileWorld.Roots().size(), 0u);
}

TEST_F(ContentFileTest, BadMaterialFilesAreReportedByTheScenesThatUseThem) {
    const std::string file = (kContent / "materials" / "BadColour.json").string();
    files.AddScene("Painted", json::parse(R"({"objects": [{"behaviours": [{"type": "ContentProbe",
        "fields": {"material": "BadColour"}}]}]})"));
    // The second load checks that the faults are reported again and not just when the file is
    // first read. Otherwise a later load would appear to succeed with a bad material.
    for (int load = 0; load < 2; ++load) {
        const auto errors = files.BuildScene(fileWorld, "Painted");
        ASSERT_NE(FindError(errors, file, "/color"), nullptr) << ToString(errors);
        EXPECT_THAT(FindError(errors, file, "/color")->reason, HasSubstr("expected a colour"));
        // Both faults in the file are reported by one load, so reading does not stop at the first.
        ASSERT_NE(FindError(errors, file, "/shine"), nullptr) << ToString(errors);
        EXPECT_EQ(fileWorld.Roots().size(), 0u);
    }
}

} // namespace

namespace {
TEST_F(ContentTest, ANullOverrideClearsABehaviourReferenceAndAnAbsentOneKeepsIt) {
    lib.AddTemplate(
        "Pair",
        json::parse(R"({"behaviours": [{"type": "ContentProbe", "fields": {"peer": {"ref": "other"}}}],
        "children": [{"id": "other", "name": "Other", "behaviours": [{"type": "ContentProbe"}]}]})"));
    const auto errors = Load(json::parse(R"({"objects": [
        {"name": "Cleared", "template": "Pair", "fields": {"ContentProbe": {"peer": null}}},
        {"name": "Kept", "template": "Pair", "fields": {"ContentProbe": {"count": 2}}}]})"));
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    // A null in an override is a value and replaces the template's reference with an empty one.
    EXPECT_EQ(Named("Cleared")->Get<ContentProbe>()->peer.get(), nullptr);
    // This override names just "count", so "peer" keeps the reference from the template.
    EXPECT_NE(Named("Kept")->Get<ContentProbe>()->peer.get(), nullptr);
}
} // namespace
