/*
 * Steps a headless world in fixed sixtieths of a second and checks on which frame each sequence
 * effect shows. The coroutines report through pointers to counters and flags that are locals of
 * the test, so a result is read after an exact number of frames. Covered are waiting, nesting,
 * stopping, delayed calls and the death of the owner.
 */
#include "TestWorld.h"

#include "platform/core/Behaviour.h"

#include <gtest/gtest.h>

namespace {

class Owner : public Behaviour {};

// Waits before it counts, so starting it adds nothing and each later frame adds one.
Sequence CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++*counter;
    }
}

Sequence WaitThenMark(Wait wait, bool* done) {
    co_await wait;
    *done = true;
}

Sequence Parent(int* counter, bool* done) {
    co_await CountFrames(counter, 3);
    *done = true;
}

struct Sequences : ::testing::Test {
    TestWorld t;
    Owner& owner = t.world().CreateObject("owner").Add<Owner>();
};

TEST_F(Sequences, RunsAtOnceUntilItsFirstWait) {
    int n = 0;
    const auto h = owner.StartSequence(CountFrames(&n, 2));
    EXPECT_TRUE(owner.IsSequenceRunning(h));
    t.Frames(1);
    EXPECT_EQ(n, 1);
    t.Frames(5);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(owner.IsSequenceRunning(h));
}

TEST_F(Sequences, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    struct Case {
        Wait wait;
        float timeScale;
        int framesBefore; // frames that must not finish it
        int warmUpFrames; // run first at a quarter speed, so game and real clocks no longer agree
    };
    // Half a second is 30 frames, so 29 must not finish it. Half speed needs 60 and double speed
    // 15, hence 59 and 14. At scale 0 game time stands still and 200 frames are not enough.
    for (const Case& c : {Case{Seconds(0.5), 1.0f, 29, 0}, Case{Seconds(0.5), 0.5f, 59, 0},
                          Case{RealSeconds(0.5), 0.5f, 29, 0}, Case{Seconds(0.5), 0.0f, 200, 0},
                          Case{Seconds(0.5), 0.5f, 59, 120}, Case{RealSeconds(0.5), 0.5f, 29, 120},
                          Case{Seconds(0.5), 2.0f, 14, 120}}) {
        SCOPED_TRACE("warm-up " + std::to_string(c.warmUpFrames));
        TestWorld w;
        auto& o = w.world().CreateObject("o").Add<Owner>();
        w.engine.time().timeScale = 0.25f;
        // 120 frames at a quarter speed are 2 real seconds but 0.5 game seconds, so a wait that
        // mixed the two clocks would end at the wrong time.
        w.Frames(c.warmUpFrames);
        w.engine.time().timeScale = c.timeScale;
        bool done = false;
        o.StartSequence(WaitThenMark(c.wait, &done));
        w.Frames(c.framesBefore);
        EXPECT_FALSE(done) << "scale " << c.timeScale;
        if (c.timeScale > 0) {
            w.Frames(2);
            EXPECT_TRUE(done) << "scale " << c.timeScale;
        }
    }
}

TEST_F(Sequences, StopByHandleAndByOwner) {
    int a = 0, b = 0;
    const auto ha = owner.StartSequence(CountFrames(&a, 100));
    owner.StartSequence(CountFrames(&b, 100));
    t.Frames(2);
    owner.StopSequence(ha);
    t.Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    owner.StopAllSequences();
    t.Frames(2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(t.world().sequences().RunningCount(), 0u);
}

TEST_F(Sequences, OwnerDestroyedMidWaitEndsItsSequencesAndChildren) {
    int n = 0;
    bool done = false;
    owner.StartSequence(Parent(&n, &done));
    t.Frames(1);
    t.world().Destroy(owner.gameObject());
    t.Frames(5);
    // One count comes before the destroy and one in the first frame after the call. The child
    // never reaches its third, so the parent is never resumed.
    EXPECT_EQ(n, 2) << "the frame of the destroy still ran";
    EXPECT_FALSE(done);
    EXPECT_EQ(t.world().sequences().RunningCount(), 0u);
}

// Counts how many of its kind are alive, to see a sequence's locals destroyed.
struct Tracked {
    int* alive;
    explicit Tracked(int* a) : alive(a) { ++*alive; }
    ~Tracked() { --*alive; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
};

Sequence HoldForever(int* alive) {
    Tracked local(alive);
    for (;;)
        co_await NextFrame();
}

Sequence HoldWithChild(int* alive) {
    Tracked local(alive);
    co_await HoldForever(alive);
}

TEST_F(Sequences, DestroyingTheOwnerDestroysTheLocalsOfItsSequences) {
    int alive = 0;
    owner.StartSequence(HoldWithChild(&alive));
    owner.StartSequence(HoldForever(&alive));
    t.Frames(2);
    // One local belongs to the parent, one to its awaited child and one to the second sequence.
    ASSERT_EQ(alive, 3);
    t.world().Destroy(owner.gameObject());
    t.Frames(1);
    EXPECT_EQ(alive, 0);
}

TEST_F(Sequences, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    int n = 0;
    bool done = false;
    owner.StartSequence(Parent(&n, &done));
    // There is no spare frame: the parent goes on in the same frame in which its child finishes.
    t.Frames(3);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(done);
}

Sequence StopsItself(Owner* o, int* after) {
    co_await NextFrame();
    o->StopAllSequences();
    ++*after; // still runs: stopping takes effect at the next wait
    co_await NextFrame();
    ++*after;
}

TEST_F(Sequences, ASequenceStoppingItselfEndsAtItsNextWait) {
    int after = 0;
    owner.StartSequence(StopsItself(&owner, &after));
    t.Frames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(Sequences, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    // 10 seconds are 600 frames: 599 are too few, 602 are enough, and 700 more would show a
    // repeated call.
    owner.Invoke([&] { ++calls; }, 10.0);
    t.Frames(599);
    EXPECT_EQ(calls, 0);
    t.Frames(3);
    EXPECT_EQ(calls, 1);
    t.Frames(700);
    EXPECT_EQ(calls, 1);
}

} // namespace
