/*
 * Follows pointer input from the event queue to the pan reports a listener receives. Events are
 * pushed into InputService directly or scripted by its synthetic pointer, and they wait there
 * until World::step dispatches them. A registered PointerHandler that accepts the press owns that
 * gesture; otherwise the PanRecognizer turns it into Began, Executing and Ended reports. The
 * fixture records those reports, so a test queues input, steps some frames and compares states,
 * deltas and positions. Pushing an event reports nothing by itself, so step before checking its
 * effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputService.h"
#include "engine/input/PanRecognizer.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// Members are built in declaration order, and the order matters: the service has to be installed
// in the world before the recognizer is added, because a recognizer without one logs a warning.
struct PanFixture : ::testing::Test {
    std::vector<PanReport> reports; // outlives the world: its teardown may still report Ended
    engine::Connection listener;
    World world;
    InputService& input = installInput(world);
    GameObject& player = world.createObject("Player");
    PanRecognizer& pan = player.addComponent<PanRecognizer>();

    void SetUp() override {
        listener = pan.panned.connect([this](const PanReport& r) { reports.push_back(r); });
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    std::vector<PanState> states() const {
        std::vector<PanState> out;
        for (const auto& r : reports) out.push_back(r.state);
        return out;
    }
    // Adds up the travel over all reports, so a stray jump shows whichever report carries it.
    Vec2 sumOfDeltas() const {
        Vec2 sum{0, 0};
        for (const auto& r : reports) sum += r.delta;
        return sum;
    }
};

using S = PanState;

TEST_F(PanFixture, DragReportsBeganExecutingEndedWithUpwardsPositiveDeltas) {
    // Four moves cover 60 pixels across and 80 up, which gives 15 and 20 per frame.
    input.synthetic().drag({100, 500}, {160, 420}, 4);
    // One frame for the press, four for the moves and one for the release.
    runFrames(6);
    // This has to be an ASSERT, since the loop below indexes reports 1 to 4 and would run past the
    // end of a shorter list.
    ASSERT_EQ(states(), (std::vector<S>{S::Began, S::Executing, S::Executing, S::Executing, S::Executing, S::Ended}));
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(reports[i].delta.x, 15.0f);
        EXPECT_FLOAT_EQ(reports[i].delta.y, 20.0f) << "moving up the screen (y pixels shrinking) is positive";
    }
    EXPECT_EQ(reports.front().position, Vec2(100, 500));
    EXPECT_EQ(reports.back().position, Vec2(160, 420));
    EXPECT_FALSE(pan.isPanning());
}

TEST_F(PanFixture, PressThatNeverMovesStillBeginsAndEnds) {
    input.synthetic().tap({50, 50}, 3);
    runFrames(2);
    // The finger is still held after two frames. Without movement there is no Executing report,
    // but the pan counts as running.
    EXPECT_EQ(states(), (std::vector<S>{S::Began}));
    EXPECT_TRUE(pan.isPanning());
    runFrames(3);
    EXPECT_EQ(states(), (std::vector<S>{S::Began, S::Ended}));
}

TEST_F(PanFixture, EventsAreDispatchedInTheInputPhaseOfTheNextStep) {
    // The second field tells pointers apart: events with the same number belong to the same
    // finger.
    input.push({PointerEvent::Type::Down, 0, {10, 10}});
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(input.queuedCount(), 1u);
    world.step(kFrame);
    EXPECT_EQ(states(), (std::vector<S>{S::Began}));
    EXPECT_EQ(input.queuedCount(), 0u);
}

TEST_F(PanFixture, MovesQueuedInOneFrameMergeIntoOneReport) {
    input.push({PointerEvent::Type::Down, 0, {10, 10}});
    input.push({PointerEvent::Type::Move, 0, {12, 10}});
    input.push({PointerEvent::Type::Move, 0, {15, 4}});
    input.push({PointerEvent::Type::Move, 0, {20, 0}});
    world.step(kFrame);
    ASSERT_EQ(states(), (std::vector<S>{S::Began, S::Executing}));
    // The three moves add up to 2 + 3 + 5 across and 0 + 6 + 4 up, the same as going straight from
    // (10, 10) to (20, 0).
    EXPECT_EQ(reports[1].delta, Vec2(10, 10));
}

TEST_F(PanFixture, StartThresholdHoldsBeganBackAndKeepsTheMovementBeforeIt) {
    pan.startThreshold = 10;
    input.synthetic().tap({0, 0}, 1);
    runFrames(3);
    EXPECT_TRUE(reports.empty()) << "a tap that never travels the threshold is no pan";

    input.push({PointerEvent::Type::Down, 0, {100, 100}});
    // 4 pixels from the press stay below the threshold of 10, so nothing may be reported yet.
    input.push({PointerEvent::Type::Move, 0, {104, 100}});
    world.step(kFrame);
    EXPECT_TRUE(reports.empty());
    // This move is 8 pixels long but ends 12 from the press. The pan starts because the distance
    // is measured from the press point and not from the previous event.
    input.push({PointerEvent::Type::Move, 0, {112, 100}});
    world.step(kFrame);
    ASSERT_EQ(states(), (std::vector<S>{S::Began, S::Executing}));
    EXPECT_EQ(reports[1].delta, Vec2(12, 0)) << "the whole way from the press point";
}

TEST_F(PanFixture, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    input.push({PointerEvent::Type::Down, 0, {0, 0}});
    input.push({PointerEvent::Type::Down, 7, {300, 300}});
    // Merging and tracking go by pointer: if this move leaked into the first finger's, the delta
    // below would not be (0, 5).
    input.push({PointerEvent::Type::Move, 7, {400, 400}});
    input.push({PointerEvent::Type::Up, 7, {400, 400}});
    input.push({PointerEvent::Type::Move, 0, {0, -5}});
    world.step(kFrame);
    ASSERT_EQ(states(), (std::vector<S>{S::Began, S::Executing}));
    EXPECT_EQ(reports[1].delta, Vec2(0, 5));
    EXPECT_TRUE(pan.isPanning());

    input.push({PointerEvent::Type::Up, 0, {0, -5}});
    // The release and the new press share a frame and are handled in queue order, so the lead
    // changes hands without an idle frame between.
    input.push({PointerEvent::Type::Down, 7, {300, 300}});
    world.step(kFrame);
    EXPECT_EQ(states(), (std::vector<S>{S::Began, S::Executing, S::Ended, S::Began}))
        << "once the first finger is up, another one can lead";
}

TEST_F(PanFixture, ACancelEndsWhereTheFingerLastWasWhateverPositionItCarries) {
    input.push({PointerEvent::Type::Down, 0, {200, 300}});
    input.push({PointerEvent::Type::Move, 0, {210, 300}});
    // Taking the cancel's own position seriously would add a jump of (-210, 300) to the travel.
    input.push({PointerEvent::Type::Cancel, 0, {0, 0}});
    world.step(kFrame);
    ASSERT_EQ(states(), (std::vector<S>{S::Began, S::Executing, S::Ended}));
    EXPECT_EQ(sumOfDeltas(), Vec2(10, 0)) << "no jump to the cancel's position";
    EXPECT_EQ(reports.back().position, Vec2(210, 300));
}

TEST_F(PanFixture, CancelAndALostReleaseBothEndThePan) {
    input.push({PointerEvent::Type::Down, 0, {0, 0}});
    input.push({PointerEvent::Type::Cancel, 0, {0, 0}});
    input.push({PointerEvent::Type::Down, 0, {5, 5}});
    input.push({PointerEvent::Type::Down, 0, {9, 9}}); // the release of the previous press was lost
    world.step(kFrame);
    // Four events give five reports, because the repeated press first ends the old pan and then
    // begins a new one.
    EXPECT_EQ(states(), (std::vector<S>{S::Began, S::Ended, S::Began, S::Ended, S::Began}));
}

TEST_F(PanFixture, DisablingMidGestureEndsThePanAndSilencesItUntilTheNextPress) {
    input.push({PointerEvent::Type::Down, 0, {0, 0}});
    world.step(kFrame);
    pan.setEnabled(false);
    // Ended arrives inside setEnabled, without waiting for the next step.
    EXPECT_EQ(states(), (std::vector<S>{S::Began, S::Ended}));
    pan.setEnabled(true);
    input.push({PointerEvent::Type::Move, 0, {0, 30}});
    input.push({PointerEvent::Type::Up, 0, {0, 30}});
    world.step(kFrame);
    EXPECT_EQ(reports.size(), 2u) << "re-enabled mid-gesture, it waits for a new press";
}

TEST_F(PanFixture, DestroyedRecogniserIsForgottenSafely) {
    input.push({PointerEvent::Type::Down, 0, {0, 0}});
    world.step(kFrame);
    world.destroy(player);
    world.step(kFrame);
    input.push({PointerEvent::Type::Move, 0, {0, 30}});
    input.push({PointerEvent::Type::Up, 0, {0, 30}});
    world.step(kFrame); // must not touch the freed recogniser (the sanitizer build checks)
    // Ended comes from the destruction; the later move and release add nothing.
    EXPECT_EQ(states(), (std::vector<S>{S::Began, S::Ended}));
}

/// Takes presses inside a rectangle, like a button would.
struct FakeWidget : PointerHandler {
    PixelRect area;
    std::vector<std::string> log;
    explicit FakeWidget(PixelRect r) : area(r) {}
    // The return value decides who owns the gesture: true claims it, false leaves it to others.
    // The area is tested here alone, so moves and the release arrive wherever they happen. A
    // refused press is not logged, which keeps the log to gestures the widget owns.
    bool pointerDown(Vec2 p) override {
        if (!area.contains(p)) return false;
        log.push_back("down");
        return true;
    }
    void pointerMove(Vec2) override { log.push_back("move"); }
    void pointerUp(Vec2, bool cancelled) override { log.push_back(cancelled ? "cancel" : "up"); }
};

TEST_F(PanFixture, AHandlerThatTakesThePressOwnsTheWholeGestureAndThePanNeverHearsOfIt) {
    FakeWidget widget({0, 0, 100, 100});
    input.addPointerHandler(widget);
    input.synthetic().drag({50, 50}, {400, 400}, 2); // starts on the widget, ends far outside
    runFrames(4);
    // The drag leaves the area on its first move, at (225, 225), yet the widget hears it to the
    // end.
    EXPECT_EQ(widget.log, (std::vector<std::string>{"down", "move", "move", "up"}));
    EXPECT_TRUE(reports.empty());

    input.synthetic().drag({300, 300}, {50, 50}, 1); // starts outside, ends on the widget
    runFrames(3);
    // Ending on the widget gives it nothing: ownership is settled at the press, and this one was
    // outside.
    EXPECT_EQ(widget.log.size(), 4u);
    EXPECT_EQ(states(), (std::vector<S>{S::Began, S::Executing, S::Ended}));
    // The service was given a reference to this local, and the world outlives the test body, so it
    // has to be unregistered before it goes out of scope.
    input.removePointerHandler(widget);
}

TEST_F(PanFixture, RemovingTheOwningHandlerMidGestureDropsTheRestOfIt) {
    FakeWidget widget({0, 0, 100, 100});
    input.addPointerHandler(widget);
    input.push({PointerEvent::Type::Down, 0, {10, 10}});
    world.step(kFrame);
    input.removePointerHandler(widget);
    input.push({PointerEvent::Type::Move, 0, {20, 20}});
    input.push({PointerEvent::Type::Up, 0, {20, 20}});
    world.step(kFrame);
    EXPECT_EQ(widget.log, (std::vector<std::string>{"down"}));
    // The pan does not inherit the orphaned gesture, as it never saw a press for it.
    EXPECT_TRUE(reports.empty());
    // Nobody is told about the release, but the service itself must not go on treating the pointer
    // as held.
    EXPECT_FALSE(input.isPointerDown());
}

TEST(SyntheticPointer, GesturesQueueOneAfterTheOther) {
    // Reports are stored with the frame they arrived in, since the timing is what this test
    // checks.
    std::vector<std::pair<std::uint64_t, PanReport>> seen;
    World world;
    InputService& input = installInput(world);
    GameObject& o = world.createObject("O");
    const engine::Connection listener = o.addComponent<PanRecognizer>().panned.connect(
        [&](const PanReport& r) { seen.emplace_back(world.clock().frameCount(), r); });
    // A hold of 0 frames puts press and release into the same frame.
    input.synthetic().tap({1, 1}, 0);
    input.synthetic().wait(2);
    input.synthetic().drag({0, 0}, {10, 0}, 2);
    EXPECT_FALSE(input.synthetic().idle());
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    EXPECT_TRUE(input.synthetic().idle());
    std::vector<std::pair<std::uint64_t, PanState>> frames;
    for (const auto& [f, r] : seen) frames.emplace_back(f, r.state);
    using P = std::pair<std::uint64_t, PanState>;
    // The tap takes frame 1 and the wait frames 2 and 3, so the drag presses in 4, moves in 5 and
    // 6 and releases in 7. Ten steps leave room for the queue to run dry.
    EXPECT_EQ(frames, (std::vector<P>{{1, S::Began}, {1, S::Ended}, {4, S::Began}, {5, S::Executing},
                                      {6, S::Executing}, {7, S::Ended}}));
}

TEST(InputModule, InstallingTwiceKeepsOneServiceAndOneDispatchPerFrame) {
    int executing = 0;
    World world;
    InputService& a = installInput(world);
    InputService& b = installInput(world);
    EXPECT_EQ(&a, &b);
    GameObject& o = world.createObject("O");
    // The comparison adds 1 for an Executing report and 0 for the others.
    const engine::Connection listener = o.addComponent<PanRecognizer>().panned.connect([&](const PanReport& r) { executing += r.state == S::Executing; });
    a.synthetic().drag({0, 0}, {0, 10}, 3);
    for (int i = 0; i < 6; ++i) world.step(kFrame);
    // One report per move of the drag; a move dispatched twice could push the count past 3.
    EXPECT_EQ(executing, 3);
}

TEST(PanRecognizer, WithoutAnInputServiceItWarnsInsteadOfFailing) {
    World world;
    // Capturing starts before the component is added, because the warning is logged while it is
    // being added and no step follows.
    LogCapture capture(world.log());
    world.createObject("O").addComponent<PanRecognizer>();
    EXPECT_TRUE(capture.contains("no InputService"));
}

} // namespace
