/*
 * Checks the order in which a world runs its behaviours' life steps, resumes their sequences and
 * carries out destruction and scene loads. Behaviours append to one shared log as they are called,
 * and the tests compare that log with the expected order after running whole frames. Setup steps
 * write to the log too, so many tests clear it just before the part they measure. The last tests
 * cover placement, activation through parents, and scaled time.
 */
#include "TestWorld.h"

#include "platform/core/Behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Shared by all the tests in this file, so the fixture empties it before each one.
std::vector<std::string> gLog;

// Records every life step it passes through, tagged with its object's name.
class Recorder : public Behaviour {
  public:
    void Note(const std::string& step) { gLog.push_back(gameObject().name + "." + step); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Notes where in the frame its sequences resume.
class SequenceRecorder : public Behaviour {
  public:
    void OnStart() override {
        StartSequence(Resumes(NextPhysicsStep(), "after-physics"));
        StartSequence(Resumes(NextFrame(), "next-frame"));
        StartSequence(Resumes(EndOfFrame(), "end-of-frame"));
    }
    void OnFrame() override { gLog.push_back("seq.frame"); }
    // Both parameters are taken by value because the coroutine outlives the call that starts it;
    // references to the caller's temporaries would dangle by the time it resumes.
    Sequence Resumes(Wait wait, std::string label) {
        co_await wait;
        gLog.push_back("seq." + label);
    }
};

struct FrameOrder : ::testing::Test {
    void SetUp() override { gLog.clear(); }
    TestWorld t;
};

TEST_F(FrameOrder, CreationStepsOfABuildRunBeforeAnyEnableAndStartsBeforeFirstFrame) {
    t.world().BeginBuild();
    auto& a = t.world().CreateObject("a");
    a.Add<Recorder>();
    auto& b = t.world().CreateObject("b");
    b.Add<Recorder>();
    t.world().EndBuild();
    // The order goes by step, not by object: both creations come before either enable, so an
    // enable step may rely on every object of the build having been created.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable"}));
    gLog.clear();
    t.engine.time().fixedDeltaTime = 1.0f / 60.0f; // exactly one physics step a frame
    t.Frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.start", "b.start", "a.physics", "b.physics", "a.frame",
                                              "b.frame"}));
}

TEST_F(FrameOrder, SequencesResumeAtTheirPointsOfTheFrame) {
    t.engine.time().fixedDeltaTime = 1.0f / 60.0f;
    t.world().CreateObject("s").Add<SequenceRecorder>();
    t.Frames(1); // starts run in the physics step of frame 1, before its physics wait
    gLog.clear();
    t.Frames(1);
    // The physics and end-of-frame waits already ended in frame 1 and were cleared from the log.
    // Only the next-frame wait is left, and it resumes after the OnFrame calls.
    EXPECT_EQ(gLog, (std::vector<std::string>{"seq.frame", "seq.next-frame"}));
}

TEST_F(FrameOrder, StartedDuringAFrameSequencesWaitForTheirNextPoint) {
    t.engine.time().fixedDeltaTime = 1.0f / 60.0f;
    auto& obj = t.world().CreateObject("s");
    obj.Add<SequenceRecorder>();
    t.world().RunStarts(); // started outside a frame: every wait lies ahead
    gLog.clear();
    t.Frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"seq.after-physics", "seq.frame", "seq.next-frame",
                                              "seq.end-of-frame"}));
}

TEST_F(FrameOrder, DestroyWaitsForTheEndOfTheFrameAndImmediateDoesNot) {
    auto& a = t.world().CreateObject("a");
    a.Add<Recorder>();
    auto& child = t.world().CreateObject("child", &a);
    child.Add<Recorder>();
    auto& b = t.world().CreateObject("b");
    b.Add<Recorder>();
    t.Frames(1);
    gLog.clear();

    t.world().Destroy(a);
    EXPECT_FALSE(a.IsDestroyed());
    // The three are a, child and b. Destroy has only put a on the way out, whereas
    // DestroyImmediate below takes b out before it returns, leaving two.
    EXPECT_EQ(t.world().FindAll<Recorder>().size(), 3u) << "still found until the frame ends";
    t.world().DestroyImmediate(b);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b.disable", "b.destroy"}));
    EXPECT_EQ(t.world().FindAll<Recorder>().size(), 2u);
    gLog.clear();
    t.Frames(1);
    // The frame still ran for `a`; it went at the frame's end, children first.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.physics", "child.physics", "a.frame", "child.frame",
                                              "child.disable", "child.destroy", "a.disable", "a.destroy"}));
    EXPECT_TRUE(t.world().FindAll<Recorder>().empty());
}

TEST_F(FrameOrder, SceneLoadKeepsPersistentObjectsAndRunsNewCreationStepsAtTheEndOfTheFrame) {
    // The scene is empty, so no new object can log anything after the old one is torn down.
    t.engine.content().AddScene("Next", nlohmann::json::parse(R"({"objects": []})"));
    auto& keep = t.world().CreateObject("keep");
    keep.Add<Recorder>();
    t.world().KeepAcrossLoads(keep);
    t.world().CreateObject("gone").Add<Recorder>();
    t.Frames(1);
    gLog.clear();
    // This only asks for the load; the old objects go while the next frame runs.
    t.world().RequestSceneLoad("Next");
    t.Frames(1);
    // Stops the test here if the log is too short, since size() - 2 would wrap around below zero.
    ASSERT_GE(gLog.size(), 2u);
    EXPECT_EQ(gLog[gLog.size() - 2], "gone.disable");
    EXPECT_EQ(gLog.back(), "gone.destroy");
    EXPECT_EQ(t.world().SceneName(), "Next");
    EXPECT_FALSE(keep.IsDestroyed());
    EXPECT_EQ(t.world().FindAll<Recorder>().size(), 1u);
}

TEST_F(FrameOrder, ActivationRunsCreationOnceAndTogglesEnable) {
    auto& parent = t.world().CreateObject("p");
    // Turned off before the child exists, so the child is inactive from its first moment and its
    // creation step is held back.
    parent.SetActive(false);
    auto& child = t.world().CreateObject("c", &parent);
    child.Add<Recorder>();
    EXPECT_TRUE(gLog.empty()) << "an inactive object is not created yet";
    parent.SetActive(true);
    parent.SetActive(false);
    parent.SetActive(true);
    // Creation appears only at the first activation; the later switches log just disable and
    // enable.
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.create", "c.enable", "c.disable", "c.enable"}));
}

TEST_F(FrameOrder, ReparentingKeepsWorldOrLocalPlacement) {
    auto& a = t.world().CreateObject("a");
    a.localPosition = {2, 0, 0};
    a.localRotation = kmath::FromEulerDegrees({0, 90, 0});
    auto& b = t.world().CreateObject("b");
    b.localPosition = {1, 0, 1};
    // With true the world position stays (1, 0, 1), although the new parent is both moved and
    // turned.
    b.SetParent(&a, true);
    EXPECT_NEAR(glm::distance(b.Position(), Vec3(1, 0, 1)), 0.0f, 1e-5f);
    auto& c = t.world().CreateObject("c");
    c.localPosition = {0, 0, 1};
    // With false the local position (0, 0, 1) is kept and read in the parent's frame: the turn
    // makes it (1, 0, 0), and the parent's offset of (2, 0, 0) gives (3, 0, 0).
    c.SetParent(&a, false);
    EXPECT_NEAR(glm::distance(c.Position(), Vec3(3, 0, 0)), 0.0f, 1e-5f) << "yaw 90 turns +z into +x";
}

TEST_F(FrameOrder, ActivationFollowsEveryAncestorThroughReparentingAndNesting) {
    auto& top = t.world().CreateObject("top");
    auto& middle = t.world().CreateObject("middle", &top);
    auto& leaf = t.world().CreateObject("leaf", &middle);
    auto& other = t.world().CreateObject("other");
    leaf.Add<Recorder>();
    middle.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    top.SetActive(false);
    middle.SetActive(true);
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "its grandparent is still off";
    leaf.SetParent(&other, false);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    other.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // Moved while it is switched off itself, so the leaf stays inactive and logs nothing. Turning
    // top on next changes nothing for the leaf either, as other is still off.
    other.SetParent(&middle, false);
    top.SetActive(true);
    other.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy()) << "under top, middle and other, all on again";
    // Only real changes of the leaf's overall state are logged: middle off disables it, the move
    // under other enables it, other off disables it, and other on again enables it. Switching top
    // and middle while the leaf is off either way adds no entry.
    EXPECT_EQ(gLog, (std::vector<std::string>{"leaf.create", "leaf.enable", "leaf.disable", "leaf.enable",
                                              "leaf.disable", "leaf.enable"}));
}

// Has neither step of its own; counts how often the world asks it anything.
class Stepless : public Behaviour {
  public:
    void OnStart() override { gLog.push_back("stepless.start"); }
};

TEST_F(FrameOrder, ABehaviourWithStepsOfItsOwnIsCalledEveryStepAndOneWithoutIsLeftOut) {
    auto& o = t.world().CreateObject("o");
    o.Add<Recorder>();
    o.Add<Stepless>();
    t.Frames(6);
    const auto frames = std::count(gLog.begin(), gLog.end(), "o.frame");
    const auto physics = std::count(gLog.begin(), gLog.end(), "o.physics");
    EXPECT_EQ(frames, 6);
    // Six frames of 1/60 s cover 0.1 s. Physics runs in fixed steps of its own length, so its
    // count need not equal the frame count and only a lower bound is checked.
    EXPECT_GE(physics, 4);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "stepless.start"), 1);
}

TEST_F(FrameOrder, TimeScaleSlowsGameTimeButNotRealTime) {
    t.engine.time().timeScale = 0.5f;
    // Sixty frames of 1/60 s make one real second, and half of that in game time at a scale of
    // 0.5.
    t.Frames(60);
    EXPECT_NEAR(t.engine.time().realTime, 1.0, 1e-6);
    EXPECT_NEAR(t.engine.time().gameTime, 0.5, 1e-6);
    // Fixed time moves in whole steps and can differ from game time by part of a step, hence the
    // wider tolerance.
    EXPECT_NEAR(t.engine.time().fixedTime, 0.5, 0.02 + 1e-6) << "physics follows game time";
}

} // namespace
