/*
 * Checks the order in which an event calls its listeners, what happens when listeners are added or
 * removed during a raise, and that seeded random numbers repeat within their ranges.
 */
#include "platform/core/Event.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Events, ListenersRunInTheOrderAdded) {
    Event<int> e;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        e.AddListener([&, i](int) { order.push_back(i); });
    e.Raise(0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Events, ChangesDuringARaise) {
    Event<> e;
    std::vector<char> order;
    // Declared before the first listener so that its lambda can refer to it; the real id arrives
    // below, before any raise.
    Event<>::Id second = 0;
    e.AddListener([&] {
        order.push_back('a');
        e.RemoveListener(second);                     // removed before its turn: skipped
        e.AddListener([&] { order.push_back('n'); }); // added: from the next raise on
    });
    second = e.AddListener([&] { order.push_back('b'); });
    e.AddListener([&] { order.push_back('c'); });
    e.Raise();
    EXPECT_EQ(order, (std::vector<char>{'a', 'c'}));
    order.clear();
    // The first listener now removes an id that is already gone, which must do no harm, and adds
    // another 'n' that stays silent this time.
    e.Raise();
    EXPECT_EQ(order, (std::vector<char>{'a', 'c', 'n'}))
        << "the listener added on this raise waits for the next";
}

TEST(Events, AListenerMayRemoveItselfAndAllOfAnOwnerGo) {
    Event<> e;
    int self = 0, owned = 0;
    Event<>::Id id = 0;
    id = e.AddListener([&] {
        ++self;
        e.RemoveListener(id);
    });
    int ownerTag = 0;
    e.AddListener([&] { ++owned; }, &ownerTag);
    e.AddListener([&] { ++owned; }, &ownerTag);
    e.Raise();
    e.RemoveListenersOf(&ownerTag);
    e.Raise();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(RandomNumbers, SameSeedSameNumbersAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is exclusive, so results run from -3 to 3. Both generators must make the
        // same calls in the same order to stay in step.
        const int x = a.NextInt(-3, 4);
        EXPECT_EQ(x, b.NextInt(-3, 4));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        const float f = a.NextValue();
        EXPECT_EQ(f, b.NextValue());
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.NextInt(5, 5), 5) << "an empty range gives its start";
}
