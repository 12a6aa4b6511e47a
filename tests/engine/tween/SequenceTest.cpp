/*
 * Checks that a sequence lays tweens, callbacks, gaps and other sequences on one timeline and then
 * plays, loops, rewinds and kills them as a unit. The tests tie linear tweens to plain floats,
 * step a fresh world in fixed frames, and compare the floats with values worked out from the
 * playhead's time. A tween has to be added before it starts running, and from then on it is
 * controlled through its sequence. Since a nested tween takes its start value only when it is
 * reached, writes made between two runs affect the expected numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using engine::testing::TweenWorld;

namespace {

constexpr double kDt = 1.0 / 64.0; // exact in binary, so item times land on frame boundaries

struct Value {
    float v = 0.0f;
};

// The getter and setter hold a reference to the value, so it must outlive the frames in which the
// tween runs. Linear easing keeps expected numbers simple: progress equals elapsed time over
// duration.
Tween linear(TweenManager& tweens, Value& value, float end, float duration) {
    return tweens.to([&value] { return value.v; }, [&value](float x) { value.v = x; }, end, duration)
        .setEase(Ease::Linear);
}

/// Records at which game time named events happened.
struct Timeline {
    World& world;
    std::map<std::string, std::vector<float>> at;
    // The returned callback keeps its own copy of the name but points back at this Timeline, which
    // must stay in place while the callback can still fire.
    std::function<void()> mark(std::string name) {
        return [this, name] { at[name].push_back(world.clock().time()); };
    }
};

} // namespace

TEST(Sequence, PlacesAppendedJoinedAndInsertedItemsOnItsTimeline) {
    TweenWorld w;
    Timeline times{w.world, {}};
    Value a, b, c, d;
    Sequence s = w.tweens.sequence();
    // The append cursor moves 0, 1, 2.25, 2.75: a fills the first second, b shares its start, and
    // c waits 0.25 s and then runs for 1 s. Inserting d at 0.5 leaves the cursor alone, so the
    // interval still begins at 2.25 and the callback lands at 2.75.
    s.append(linear(w.tweens, a, 1, 1.0f).onStart(times.mark("a")))
        .join(linear(w.tweens, b, 1, 0.5f).onStart(times.mark("b")))
        .append(linear(w.tweens, c, 1, 1.0f).setDelay(0.25f).onStart(times.mark("c")))
        .insert(0.5f, linear(w.tweens, d, 1, 0.25f).onStart(times.mark("d")))
        .appendInterval(0.5f)
        .appendCallback(times.mark("callback"));
    s.onComplete(times.mark("complete"));
    EXPECT_FLOAT_EQ(s.duration(), 2.75f);
    w.run(3.0, kDt);
    const std::map<std::string, float> expected = {{"a", 0.0f},      {"b", 0.0f},       {"c", 1.25f},
                                                   {"d", 0.5f},      {"callback", 2.75f}, {"complete", 2.75f}};
    for (const auto& [name, time] : expected) {
        // Looking up a name that never fired creates an empty list, so a missing event fails here,
        // and the assert stops the test before element 0 is read.
        ASSERT_EQ(times.at[name].size(), 1u) << name;
        // Made before the first frame, the sequence's clock is the game clock: each item fires in the
        // frame whose clock reaches its time (items at 0 in the first frame).
        EXPECT_NEAR(times.at[name][0], std::max(time, float(kDt)), 1e-4f) << name;
    }
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(c.v, 1.0f);
    EXPECT_EQ(d.v, 1.0f);
}

TEST(Sequence, NestedTweensReadTheirStartWhenThePlayheadReachesThem) {
    TweenWorld w;
    Value x, y;
    Sequence s = w.tweens.sequence();
    s.append(linear(w.tweens, x, 1, 1.0f)).append(linear(w.tweens, x, 3, 1.0f)).append(linear(w.tweens, y, 10, 1.0f));
    w.run(1.5, kDt);
    // Halfway from 1 to 3 is 2; a start read while building the sequence would have been 0 and
    // given 1.5.
    EXPECT_NEAR(x.v, 2.0f, 1e-4); // the second tween starts from the first one's end
    y.v = 6.0f;                    // changed before its tween is reached
    w.run(1.0, kDt);
    // At 2.5 s the third tween is halfway from 6 to 10. Had it kept the 0 that y held at build
    // time, the result would be 5.
    EXPECT_NEAR(y.v, 8.0f, 1e-4);
}

TEST(Sequence, RestartLoopsReplayFromTheStartAndFireCallbacksEveryLoop) {
    TweenWorld w;
    Value x;
    int callbacks = 0, completes = 0;
    Sequence s = w.tweens.sequence();
    s.append(linear(w.tweens, x, 1, 0.5f)).append(linear(w.tweens, x, 3, 0.5f)).appendCallback([&] { ++callbacks; });
    s.setLoops(3, LoopType::Restart).onComplete([&] { ++completes; });
    w.run(1.25, kDt); // a quarter into the second loop: back on the first tween
    // A value of 0.5 shows that the first tween runs from 0 again, not from the 3 on which the
    // first loop ended.
    EXPECT_NEAR(x.v, 0.5f, 1e-4);
    EXPECT_EQ(callbacks, 1);
    // The total is now 3.25 s, past the three loops of one second, so a fourth callback or a
    // second completion would show up.
    w.run(2.0, kDt);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(x.v, 3.0f);
}

TEST(Sequence, YoyoLoopsPlayBackwardsAndAnEvenCountEndsAtTheStart) {
    TweenWorld w;
    Value x, y;
    std::vector<float> callbackValues;
    Sequence s = w.tweens.sequence();
    s.append(linear(w.tweens, x, 1, 0.5f))
        .appendCallback([&] { callbackValues.push_back(x.v); })
        .append(linear(w.tweens, y, 2, 0.5f));
    s.setLoops(2, LoopType::Yoyo);
    // One second forwards and 0.75 s back puts the playhead at 0.25 s. The tween of y, which
    // covers 0.5 to 1 s, is fully undone by then.
    w.run(1.75, kDt); // back pass, halfway back through the first tween
    EXPECT_EQ(y.v, 0.0f);
    EXPECT_NEAR(x.v, 0.5f, 1e-4);
    w.run(0.25, kDt);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_EQ(y.v, 0.0f);
    EXPECT_EQ(callbackValues.size(), 2u); // passed once forwards and once backwards
    EXPECT_FALSE(s.isActive());
}

TEST(Sequence, SequencesNestAndKeepTheirOwnTiming) {
    TweenWorld w;
    Value x, y;
    Sequence inner = w.tweens.sequence();
    inner.appendInterval(0.5f).append(linear(w.tweens, y, 1, 0.5f));
    Sequence outer = w.tweens.sequence();
    outer.append(linear(w.tweens, x, 1, 1.0f)).append(inner);
    EXPECT_FLOAT_EQ(outer.duration(), 2.0f);
    // The inner sequence starts at 1 s, so its own clock shows 0.75 s: its 0.5 s gap is over and y
    // is halfway.
    w.run(1.75, kDt);
    EXPECT_NEAR(y.v, 0.5f, 1e-4);
    w.run(0.25, kDt);
    EXPECT_EQ(y.v, 1.0f);
    EXPECT_FALSE(outer.isActive());
}

TEST(Sequence, KillByTargetOfANestedTweenStopsTheWholeSequence) {
    TweenWorld w;
    Value x, y;
    int owner = 0;
    Sequence s = w.tweens.sequence();
    s.append(linear(w.tweens, x, 1, 1.0f)).append(linear(w.tweens, y, 1, 1.0f).setTarget(TweenTarget::id(&owner)));
    w.run(0.5, kDt);
    // The tagged tween would start only at 1 s, yet its target already counts as tweening at 0.5
    // s. The kill returns 1 because the sequence goes as a whole, which freezes x at 0.5.
    EXPECT_TRUE(w.tweens.isTweening(TweenTarget::id(&owner)));
    EXPECT_EQ(w.tweens.kill(TweenTarget::id(&owner)), 1);
    w.run(2.0, kDt);
    EXPECT_NEAR(x.v, 0.5f, 1e-4);
    EXPECT_EQ(y.v, 0.0f);
    EXPECT_FALSE(s.isActive());
}

TEST(Sequence, KillWithCompletePlaysEverythingToTheEnd) {
    TweenWorld w;
    Value x, y;
    int callbacks = 0, completes = 0;
    Sequence s = w.tweens.sequence();
    s.append(linear(w.tweens, x, 1, 1.0f)).appendCallback([&] { ++callbacks; }).append(linear(w.tweens, y, 4, 1.0f));
    s.onComplete([&] { ++completes; });
    w.run(0.5, kDt);
    s.kill(true);
    // No frame is stepped after the kill, so the rest of x, the callback at 1 s and the whole
    // tween of y must all have been played before kill returns.
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(y.v, 4.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completes, 1);
}

TEST(Sequence, RefusesTweensThatAlreadyRunOrBelongElsewhereAndControlOfNestedTweens) {
    TweenWorld w;
    LogCapture log(w.world.log());
    Value x, y;
    Tween running = linear(w.tweens, x, 1, 1.0f);
    w.run(0.25, kDt);
    Tween nested = linear(w.tweens, y, 1, 1.0f);
    Sequence first = w.tweens.sequence();
    Sequence second = w.tweens.sequence();
    // The first tween has been running for 0.25 s and is refused; the second has not started and
    // is accepted, which makes the sequence 1 s long.
    first.append(running).append(nested);
    second.append(nested);
    first.append(first);
    EXPECT_FLOAT_EQ(first.duration(), 1.0f); // only `nested` was taken
    EXPECT_FLOAT_EQ(second.duration(), 0.0f);
    // A nested tween ignores a direct kill and logs a warning, so it stays active and still
    // reaches 1 with its sequence.
    nested.kill();
    EXPECT_TRUE(nested.isActive());
    EXPECT_TRUE(log.contains("before it starts"));
    EXPECT_TRUE(log.contains("cannot contain itself"));
    EXPECT_TRUE(log.contains("control the sequence"));
    w.run(1.0, kDt);
    EXPECT_EQ(x.v, 1.0f); // the refused tween ran on its own
    EXPECT_EQ(y.v, 1.0f);
}
