#include <gtest/gtest.h>

#include <set>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Event, CallsListenersInOrderAndRemovesThemByToken) {
    Event<int> e;
    std::string calls;
    Connection a = e.connect([&](int v) { calls += "a" + std::to_string(v); });
    e.connect([&](int v) { calls += "b" + std::to_string(v); });
    e.invoke(1);
    EXPECT_TRUE(e.disconnect(a));
    EXPECT_FALSE(e.disconnect(a));
    e.invoke(2);
    EXPECT_EQ(calls, "a1b1b2");
}

TEST(Event, ListenersRemovedWhileRaisingAreNotCalledAndAddedOnesWaitForTheNextRaise) {
    Event<> e;
    std::string calls;
    Connection second;
    e.connect([&] {
        calls += "1";
        e.disconnect(second);
        e.connect([&] { calls += "3"; });
    });
    second = e.connect([&] { calls += "2"; });
    e.invoke();
    EXPECT_EQ(calls, "1");
    e.invoke();
    EXPECT_EQ(calls, "113");
}

TEST(Event, CopiesStartWithoutListeners) {
    Event<> e;
    e.connect([] {});
    Event<> copy = e;
    EXPECT_EQ(copy.listenerCount(), 0u);
    EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = r.range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, TheSameSeedReplaysTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int va = a.range(0, 1000);
        EXPECT_EQ(va, b.range(0, 1000));
        differs |= va != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
