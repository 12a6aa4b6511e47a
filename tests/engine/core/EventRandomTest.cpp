/*
 * Pins down how events treat their listeners and how random draws map to ranges. A listener stays
 * registered while the Connection returned by connect lives, so the tests end scopes, move,
 * reassign and copy connections and then raise the event to see who still answers. The random
 * tests check the static mappings from raw bits to a unit value and from there to a range, then
 * show that a seeded generator's draws follow those same mappings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Event, CallsListenersInOrderAndRemovesThemThroughTheirConnection) {
    Event<int> e;
    std::string calls;
    Connection a = e.connect([&](int v) { calls += "a" + std::to_string(v); });
    Connection b = e.connect([&](int v) { calls += "b" + std::to_string(v); });
    e.invoke(1);
    EXPECT_TRUE(a.disconnect());
    EXPECT_FALSE(a.disconnect());
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(b.connected());
    e.invoke(2);
    EXPECT_EQ(calls, "a1b1b2");
}

TEST(Event, ListenersRemovedWhileRaisingAreNotCalledAndAddedOnesWaitForTheNextRaise) {
    Event<> e;
    std::string calls;
    Connection second, third;
    Connection first = e.connect([&] {
        calls += "1";
        second.disconnect();
        // The check keeps the second raise from connecting again. Reassigning would drop the
        // waiting listener and put a new one in its place that waits in turn, so the trace would
        // end as "11" instead of "113".
        if (!third.connected()) third = e.connect([&] { calls += "3"; });
    });
    second = e.connect([&] { calls += "2"; });
    e.invoke();
    EXPECT_EQ(calls, "1");
    e.invoke();
    EXPECT_EQ(calls, "113");
}

TEST(Event, AListenerLastsExactlyAsLongAsItsConnection) {
    Event<> e;
    int calls = 0;
    {
        Connection scoped = e.connect([&] { ++calls; });
        e.invoke();
        EXPECT_EQ(e.listenerCount(), 1u);
    }
    // The scope's end has already removed the listener, so this raise adds nothing and the count
    // stays at 1.
    e.invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.listenerCount(), 0u);

    // Moving hands the listener over; reassigning drops the one held before.
    Connection held = e.connect([&] { calls += 10; });
    Connection moved = std::move(held);
    EXPECT_FALSE(held.connected());
    EXPECT_TRUE(moved.connected());
    // The listener taken over from held is dropped here. The next raise therefore adds 100 to the
    // 1 from before, giving 101; had the old listener survived, it would be 111.
    moved = e.connect([&] { calls += 100; });
    e.invoke();
    EXPECT_EQ(calls, 101);
    EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(Event, ConnectionsOutliveTheirEventHarmlessly) {
    Connection c;
    {
        Event<int> e;
        c = e.connect([](int) {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    EXPECT_FALSE(c.disconnect());
}

TEST(Event, AListenerMayDestroyTheObjectThatOwnsTheEvent) {
    auto owner = std::make_unique<Event<>>();
    int after = 0;
    // Frees the event while its own invoke is still running. The second listener comes later in
    // the list, so it shows whether the raise carries on after that.
    Connection kill = owner->connect([&] { owner.reset(); });
    Connection next = owner->connect([&] { ++after; });
    owner->invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1); // listeners of that raise still run: the raise holds the listener list
    EXPECT_FALSE(next.connected());
}

TEST(Event, CopiesOfEventsAndConnectionsStartWithoutListeners) {
    Event<> e;
    Connection original = e.connect([] {});
    Event<> copy = e;
    EXPECT_EQ(copy.listenerCount(), 0u);
    EXPECT_EQ(e.listenerCount(), 1u);
    // A component copied from a template copies its connection fields: the copy owns nothing.
    {
        Connection copied(original);
        EXPECT_FALSE(copied.connected());
    }
    EXPECT_TRUE(original.connected());
    EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(Random, IntegerRangesExcludeTheTop) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Three distinct values, all within 0 to 2, mean that each one was drawn. The empty range (5,
    // 5) and the reversed one (5, 2) give back their first argument.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, FloatRangesIncludeBothEndsExactlyAndNeverLeaveThem) {
    // The lowest and highest raw draws are the ends of the unit draw...
    EXPECT_EQ(Random::unitFromBits(0u), 0.0f);
    EXPECT_EQ(Random::unitFromBits(0xffffffffu), 1.0f);
    EXPECT_LT(Random::unitFromBits(0x7fffffffu), 1.0f);
    // ... and the ends of the unit draw are the ends of every range, to the bit, in either order:
    // bounds whose difference rounds (the plain min + (max - min) * 1 lands beside max).
    const float bounds[][2] = {{2.0f, 4.0f}, {0.7f, 0.1f}, {-3.3f, 0.001f}, {-1.5f, -0.2f}, {1e-3f, 123.456f}, {5.0f, 5.0f}};
    const float units[] = {0.0f, 1e-7f, 0.25f, 0.5f, 0.999999f, Random::unitFromBits(0xfffffff0u), 1.0f};
    for (const auto& b : bounds) {
        // Pairs such as 0.7 and 0.1 are given high to low. The end checks keep that order, so unit
        // 0 gives 0.7 and unit 1 gives 0.1, while the containment checks need the sorted bounds.
        const float lo = std::min(b[0], b[1]), hi = std::max(b[0], b[1]);
        EXPECT_EQ(Random::lerpRange(b[0], b[1], 0.0f), b[0]) << b[0] << ".." << b[1];
        EXPECT_EQ(Random::lerpRange(b[0], b[1], 1.0f), b[1]) << b[0] << ".." << b[1];
        for (float u : units) {
            const float f = Random::lerpRange(b[0], b[1], u);
            EXPECT_GE(f, lo) << b[0] << ".." << b[1] << " at " << u;
            EXPECT_LE(f, hi) << b[0] << ".." << b[1] << " at " << u;
        }
    }
    // The generator's draws are exactly these mappings of its raw bits.
    Random raw(11), unit(11), ranged(11);
    // The three generators share a seed and advance in step, so each pass sees one raw draw in
    // three forms. If value or range consumed more than one raw draw, the comparison would drift
    // apart from the second pass on.
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t bits = raw.next();
        ASSERT_EQ(unit.value(), Random::unitFromBits(bits));
        ASSERT_EQ(ranged.range(-1.5f, -0.2f), Random::lerpRange(-1.5f, -0.2f, Random::unitFromBits(bits)));
    }
}

TEST(Random, TheSameSeedReplaysTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int va = a.range(0, 1000);
        EXPECT_EQ(va, b.range(0, 1000));
        // Two seeds may agree on single draws by chance, so one difference in the hundred is
        // enough.
        differs |= va != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
