// Content fields that are lists of records: arrays of objects, one key per
// field of the record.
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The strings given to Field are the JSON keys, and the initialisers are what a record keeps for a
// key it leaves out: {"level": "B"} gives swipes 3 and a null marker.
struct Goal {
    std::string level;
    int swipes = 3;
    Ref<GameObject> marker;
    void Fields(FieldVisitor& v) {
        v.Field("level", level);
        v.Field("swipes", swipes);
        v.Field("marker", marker);
    }
};

struct Goals {
    // Starts with one record whose swipes, 9, differ from Goal's own 3, so a list left alone can
    // be told from one that was read or default-made.
    std::vector<Goal> goals{{"kept", 9, {}}};
    void Fields(FieldVisitor& v) { v.Field("goals", goals); }
};

// Forwards to the list's Fields, so in a scene the key "goals" stands directly in the behaviour's
// "fields", with no "list" level between.
class GoalHolder : public Behaviour {
  public:
    Goals list;
    void Fields(FieldVisitor& v) override { list.Fields(v); }
};

// Changes target in place and returns the problems found instead of throwing. The two strings come
// back in each error: "goals.json" as its file, "/fields" as the start of its where.
ContentErrors ReadValues(const json& fields, Goals& target) {
    ContentErrors errors;
    JsonFieldReader reader(fields, "goals.json", "/fields", errors, JsonFieldReader::Pass::Values, {});
    reader.Read(target, "Goals");
    return errors;
}

} // namespace

TEST(RecordListField, ReplacesTheListAndAMissingMemberKeepsTheRecordsDefault) {
    Goals target;
    const ContentErrors errors =
        ReadValues(json::parse(R"({"goals": [{"level": "A", "swipes": 1}, {"level": "B"}, {}]})"), target);
    EXPECT_TRUE(errors.empty()) << ToString(errors);
    // Three records in, three out: the "kept" record is replaced, where appending would give four.
    ASSERT_EQ(target.goals.size(), 3u);
    EXPECT_EQ(target.goals[0].level, "A");
    EXPECT_EQ(target.goals[0].swipes, 1);
    EXPECT_EQ(target.goals[1].level, "B");
    EXPECT_EQ(target.goals[1].swipes, 3);
    EXPECT_EQ(target.goals[2].level, "");

    // Reuses the target that now holds three records, so an empty array must clear them, not count
    // as nothing to read.
    ASSERT_TRUE(ReadValues(json::parse(R"({"goals": []})"), target).empty());
    EXPECT_TRUE(target.goals.empty());
}

TEST(RecordListField, AWrongListIsReportedWhereItIsAndLeavesTheListAlone) {
    const struct {
        const char* fields;
        // A path of keys and zero-based indexes: the 7 in [{"level": "A"}, 7] is the second
        // element, hence /fields/goals/1.
        const char* where;
        const char* reason;
    } cases[] = {
        {R"({"goals": 5})", "/fields/goals", "expected a list of objects"},
        {R"({"goals": {"level": "A"}})", "/fields/goals", "expected a list of objects"},
        {R"({"goals": [{"level": "A"}, 7]})", "/fields/goals/1", "expected an object of the record's fields"},
        {R"({"goals": [["A", 1]]})", "/fields/goals/0", "expected an object of the record's fields"},
        {R"({"goals": [{"level": 4}]})", "/fields/goals/0/level", "expected a string"},
        {R"({"goals": [{"level": "A", "swipes": "many"}]})", "/fields/goals/0/swipes",
         "expected a whole number"},
        {R"({"goals": [{"level": "A", "swipe": 2}]})", "/fields/goals/0/swipe",
         "unknown field \"swipe\" of a record of goals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new target for each case, so the record checked below can only come from the
        // initialiser.
        Goals target;
        const ContentErrors errors = ReadValues(json::parse(c.fields), target);
        ASSERT_EQ(errors.size(), 1u) << ToString(errors);
        EXPECT_EQ(errors[0].file, "goals.json");
        EXPECT_EQ(errors[0].where, c.where);
        EXPECT_EQ(errors[0].reason, c.reason);
        // All or nothing: even where a valid record precedes the bad one, as with the 7, none of
        // the new list may land.
        ASSERT_EQ(target.goals.size(), 1u);
        EXPECT_EQ(target.goals[0].level, "kept");
        EXPECT_EQ(target.goals[0].swipes, 9);
    }
}

TEST(RecordListField, RecordsReferToObjectsOfTheirScene) {
    // Has to come before BuildScene, which meets this name as the "type" in the scene.
    BehaviourRegistry::Add<GoalHolder>("GoalHolder");
    Time time;
    ContentLibrary library{""};
    World world{time, library};
    // The record names an object that comes later in the file.
    library.AddScene("Goals", json::parse(R"({"objects": [
        {"name": "Holder", "behaviours": [{"type": "GoalHolder", "fields": {
            "goals": [{"level": "A", "marker": {"ref": "t"}}, {"level": "B"}]}}]},
        {"id": "t", "name": "Target"}]})"));
    const ContentErrors errors = library.BuildScene(world, "Goals");
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    const GoalHolder* holder = world.FindFirst<GoalHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->list.goals.size(), 2u);
    // The ref "t" matches the target's id, not its name. The assert also guards the dereference on
    // the next line.
    ASSERT_NE(holder->list.goals[0].marker.get(), nullptr);
    EXPECT_EQ(holder->list.goals[0].marker->name, "Target");
    EXPECT_EQ(holder->list.goals[1].marker.get(), nullptr);
    EXPECT_EQ(holder->list.goals[1].level, "B");
}
