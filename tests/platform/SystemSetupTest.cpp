#include "TestWorld.h"

#include "platform/core/Event.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Kinds of their own, so that the steps added here meet no other test's systems.
struct Raiser : WorldSystem {
    Event<> onRaised;
    std::vector<std::string> heard;
};
struct Bystander : WorldSystem {
    int made = 0;
};

void AddSteps() {
    World::AddSystemSetup<Raiser>(
        "first", [](World&, Raiser& r) { r.onRaised.AddListener([&r] { r.heard.push_back("first"); }); });
    World::AddSystemSetup<Raiser>("second", [](World& world, Raiser& r) {
        // A step may reach other systems of its world while its own is being made.
        ++world.System<Bystander>().made;
        r.onRaised.AddListener([&r] { r.heard.push_back("second"); });
    });
    World::AddSystemSetup<Raiser>("first", [](World&, Raiser& r) {
        r.onRaised.AddListener([&r] { r.heard.push_back("first again"); });
    });
}

TEST(SystemSetup, StepsRunOncePerWorldInTheOrderFirstAdded) {
    AddSteps();
    for (int i = 0; i < 2; ++i) {
        TestWorld t;
        Raiser& r = t.world().System<Raiser>();
        t.world().System<Raiser>(); // made already: no step runs again
        r.onRaised.Raise();
        EXPECT_EQ(r.heard, (std::vector<std::string>{"first again", "second"}))
            << "a name added again replaces its step and keeps its place";
        EXPECT_EQ(t.world().System<Bystander>().made, 1);
    }
}

TEST(SystemSetup, AKindWithNoStepsIsMadeBare) {
    AddSteps();
    TestWorld t;
    EXPECT_EQ(t.world().System<Bystander>().made, 0);
}

} // namespace
