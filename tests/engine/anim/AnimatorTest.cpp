/*
 * Drives an Animator on a small procedural rig and checks what it does to state names, poses,
 * events and the log. Game time moves only when a test steps or runs the world, mostly by 1/60 s a
 * frame, so a test sets parameters or calls play(), lets time pass, and then reads the result.
 * Events that the clips fire land in the rig's EventLog with their game time. Several expectations
 * rest on the test clips: the walk is a 1 s loop with a Step at 0.5, and the attack fires events
 * at 0.3 and 1.0 before fading to Idle over 0.1 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "AnimTestSupport.h"

using namespace engine;
using engine::testing::AnimWorld;

namespace {
constexpr double kDt = 1.0 / 60.0;

// Folds the angle into -180 to 180, so a backward swing reported as 350 becomes -10 and two swings
// can be compared or subtracted without a jump at zero.
float legSwing(const AnimWorld::Rig& rig) {
    const Vec3 e = rig.child("LegL").transform().localEulerAngles();
    return e.x > 180.0f ? e.x - 360.0f : e.x;
}

class AttackAtSpeed : public ::testing::TestWithParam<float> {};
} // namespace

TEST_P(AttackAtSpeed, ATriggerEntersItsStateAndTheClipsEventsFireAtTheirClipTimes) {
    const float speed = GetParam();
    AnimWorld w;
    auto rig = w.makeRig();
    rig.animator->speed = speed;
    w.run(0.5, kDt);
    ASSERT_EQ(rig.animator->currentStateName(), "Idle");
    rig.animator->setTrigger("Attack");
    w.world.step(kDt); // the transition is taken in this frame; the state moves from the next one
    EXPECT_EQ(rig.animator->currentStateName(), "Attack0");
    // Zero point for the event times. At speed 1.5 the event at 0.3 is due 0.2 s after this and
    // the one at 1.0 about 0.67 s after it, both well inside the 1.5 s run below.
    const float entered = w.world.clock().time();
    w.run(1.5, kDt);
    // Events at clip times 0.3 and 1.0 play at 1/speed of that in game time, each in the frame
    // whose clock reaches it.
    for (const auto& [name, clipTime] : std::map<std::string, float>{{"DealDamages", 0.3f}, {"EndAttack", 1.0f}}) {
        ASSERT_EQ(rig.events->count(name), 1) << name;
        // How long after its due time the event arrived: from zero, less a little float rounding,
        // up to but not including one frame.
        const float late = rig.events->firstTime(name) - (entered + clipTime / speed);
        EXPECT_GE(late, -1e-4f) << name;
        EXPECT_LT(late, float(kDt)) << name;
    }
    ASSERT_EQ(rig.events->count("UseParticleOnGround"), 1);
    // Handlers without an argument record 0, so a 2 in the second entry places the particle event
    // right after the first event of the attack.
    EXPECT_EQ(rig.events->entries[1].argument, 2);
}

INSTANTIATE_TEST_SUITE_P(Animator, AttackAtSpeed, ::testing::Values(1.0f, 1.5f));

TEST(Animator, PartsTheCurrentClipsHoldStillAreNotMoved) {
    // Idle moves the body only; the legs the walk swings keep their pose, and stay unmoved (a part
    // written every frame would count as moved, and with it everything below it).
    AnimWorld w;
    AnimWorld::Rig rig = w.makeRig();
    w.run(0.5);
    Transform& leg = rig.child("LegL").transform();
    Transform& body = rig.child("Body").transform();
    (void)leg.position();
    (void)body.position();
    // The version is compared instead of the pose because writing the same pose again would leave
    // the values equal.
    const std::uint32_t legVersion = leg.poseVersion(), bodyVersion = body.poseVersion();
    w.run(0.25);
    EXPECT_EQ(leg.poseVersion(), legVersion);
    EXPECT_NE(body.poseVersion(), bodyVersion) << "the idle bob still moves the body";
}

TEST(Animator, ATriggerIsConsumedOnceByTheTransitionThatTakesIt) {
    AnimWorld w;
    auto rig = w.makeRig();
    rig.animator->setTrigger("Attack");
    // Long enough for the attack and its fade to finish, so a trigger left set would start a
    // second attack and add to the count.
    w.run(3.0, kDt);
    EXPECT_EQ(rig.events->count("DealDamages"), 1);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
    rig.animator->setTrigger("Attack");
    rig.animator->setTrigger("Attack"); // setting twice is still one trigger
    w.run(3.0, kDt);
    EXPECT_EQ(rig.events->count("DealDamages"), 2);
}

TEST(Animator, AnExitTimeHoldsTheStateUntilItsClipEndsThenCrossFades) {
    AnimWorld w;
    auto rig = w.makeRig();
    rig.animator->setTrigger("Attack");
    w.world.step(kDt);
    w.run(0.9, kDt);
    EXPECT_EQ(rig.animator->currentStateName(), "Attack0");
    EXPECT_FALSE(rig.animator->isInTransition());
    w.run(0.15, kDt); // past 1.0: fading to Idle over 0.1 s
    EXPECT_TRUE(rig.animator->isInTransition());
    EXPECT_EQ(rig.animator->nextStateName(), "Idle");
    w.run(0.1, kDt);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
    EXPECT_FALSE(rig.animator->isInTransition());
}

TEST(Animator, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirOwnTarget) {
    AnimWorld w;
    auto rig = w.makeRig();
    rig.animator->setBool("Walk", true);
    w.run(0.5, kDt);
    ASSERT_EQ(rig.animator->currentStateName(), "Walk");
    rig.animator->setTrigger("Die");
    w.world.step(kDt);
    EXPECT_EQ(rig.animator->currentStateName(), "Die");
    w.run(0.25, kDt);
    const float before = rig.animator->normalizedTime();
    rig.animator->setTrigger("Die"); // no self transition: the death plays on
    // Shorter than the 0.25 s already played, so a restarted death would now be at about 0.1 s and
    // fall below the earlier time.
    w.run(0.1, kDt);
    EXPECT_EQ(rig.animator->currentStateName(), "Die");
    EXPECT_GT(rig.animator->normalizedTime(), before);
}

namespace {
struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    const char* expected;
};
class Conditions : public ::testing::TestWithParam<ConditionCase> {};
} // namespace

TEST_P(Conditions, PickTheStateTheirParametersSelect) {
    const ConditionCase& c = GetParam();
    AnimWorld w;
    auto rig = w.makeRig();
    c.set(*rig.animator);
    // Enough to take the transition, yet short of the end of an attack: even at double speed this
    // is 0.4 s of a clip that has an event at 1.0.
    w.run(0.2, kDt);
    // During a fade the current state is still the one being left, so the target is read from the
    // next state.
    EXPECT_EQ(rig.animator->isInTransition() ? rig.animator->nextStateName() : rig.animator->currentStateName(),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Animator, Conditions,
    ::testing::Values(ConditionCase{"BoolTrue", [](Animator& a) { a.setBool("Walk", true); }, "Walk"},
                      ConditionCase{"BoolBackToFalse",
                                    [](Animator& a) {
                                        a.setBool("Walk", true);
                                        // Puts the animator in Walk at once. Without it the
                                        // animator would simply still be in Idle, and the way back
                                        // would go untested.
                                        a.play("Walk");
                                        a.setBool("Walk", false);
                                    },
                                    "Idle"},
                      ConditionCase{"IntEqualsZero", [](Animator& a) { a.setTrigger("Attack"); }, "Attack0"},
                      ConditionCase{"IntGreater",
                                    [](Animator& a) {
                                        a.setInteger("AttackID", 2);
                                        a.setTrigger("Attack");
                                    },
                                    "Attack1"},
                      ConditionCase{"TriggerWithoutMatchingInt",
                                    [](Animator& a) {
                                        // Fits neither attack, so the trigger alone must not start
                                        // one: the conditions of a transition have to hold
                                        // together.
                                        a.setInteger("AttackID", -1);
                                        a.setTrigger("Attack");
                                    },
                                    "Idle"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Animator, ALoopingClipFiresItsEventOncePerPassEvenSeveralInOneStep) {
    AnimWorld w;
    auto rig = w.makeRig();
    // play() jumps straight to Walk, but the bool has to be set as well or the transition back to
    // Idle would be taken.
    rig.animator->setBool("Walk", true);
    rig.animator->play("Walk");
    w.run(3.0, kDt);
    EXPECT_EQ(rig.events->count("Step"), 3); // at 0.5, 1.5, 2.5
    // Nine times 1/3 s moves the clip by 3 s, from 3.0 to 6.0, past the steps at 3.5, 4.5 and 5.5.
    rig.animator->speed = 9.0f;
    w.world.step(1.0 / 3.0); // three whole loops in one frame
    EXPECT_EQ(rig.events->count("Step"), 6);
}

TEST(Animator, SpeedZeroAndDisablingFreezeThePoseAndTheEvents) {
    AnimWorld w;
    auto rig = w.makeRig();
    rig.animator->setBool("Walk", true);
    rig.animator->play("Walk");
    w.run(0.2, kDt);
    rig.animator->speed = 0.0f;
    const float frozenSwing = legSwing(rig);
    const float frozenTime = rig.animator->normalizedTime();
    w.run(1.0, kDt);
    EXPECT_EQ(legSwing(rig), frozenSwing);
    EXPECT_EQ(rig.animator->normalizedTime(), frozenTime);
    EXPECT_EQ(rig.events->count("Step"), 0);

    rig.animator->speed = 1.0f;
    rig.animator->setEnabled(false);
    w.run(1.0, kDt);
    EXPECT_EQ(rig.animator->normalizedTime(), frozenTime);
    rig.animator->setEnabled(true);
    w.run(0.5, kDt);
    EXPECT_NEAR(rig.animator->normalizedTime(), frozenTime + 0.5f, 1e-3);
    // From 0.2 to 0.7 the clip passes 0.5 once. Had the frozen seconds counted, whole extra loops
    // would have added steps.
    EXPECT_EQ(rig.events->count("Step"), 1);
}

TEST(Animator, RebindPutsTheInitialPoseBackAndStartsOver) {
    AnimWorld w;
    auto rig = w.makeRig();
    const Quat armRest = rig.child("Body/ArmR").transform().localRotation();
    const Vec3 bodyRest = rig.child("Body").transform().localPosition();
    rig.animator->setBool("Walk", true);
    rig.animator->setTrigger("Die");
    w.run(0.7, kDt);
    // Makes sure there is something to undo; otherwise the scale check after rebind would prove
    // nothing.
    ASSERT_NE(rig.child("Body").transform().localScale(), Vec3(1.0f)); // the death squashed the body
    // No step follows before the checks, so rebind itself has to write the rest pose, choose the
    // default state and reset the parameters.
    rig.animator->rebind();
    EXPECT_EQ(rig.child("Body/ArmR").transform().localRotation(), armRest);
    EXPECT_EQ(rig.child("Body").transform().localPosition(), bodyRest);
    EXPECT_EQ(rig.child("Body").transform().localScale(), Vec3(1.0f));
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
    EXPECT_FALSE(rig.animator->getBool("Walk"));
    EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 0.0f);
}

TEST(Animator, TheCycleOffsetShiftsTheWalkPhase) {
    AnimWorld w;
    auto a = w.makeRig("A");
    auto b = w.makeRig("B");
    for (auto* rig : {&a, &b}) {
        rig->animator->setBool("Walk", true);
        rig->animator->play("Walk");
    }
    b.animator->setFloat("WalkOffset", 0.25f);
    std::vector<float> swingA, swingB;
    for (int i = 0; i < 90; ++i) {
        w.world.step(kDt);
        swingA.push_back(legSwing(a));
        swingB.push_back(legSwing(b));
    }
    // B is a quarter of the 1 s loop ahead: B now is A 15 frames later.
    for (int i = 0; i + 15 < 90; ++i) ASSERT_NEAR(swingB[std::size_t(i)], swingA[std::size_t(i + 15)], 1e-3) << i;
    // The comparison above would also hold for legs that never move, so this demands a visible
    // difference between the two.
    EXPECT_GT(std::abs(swingA[10] - swingB[10]), 5.0f);
}

TEST(Animator, CrossFadesBlendTheTwoPoses) {
    AnimWorld w;
    auto rig = w.makeRig();
    const Vec3 bodyRest = rig.child("Body").transform().localPosition();
    w.run(0.5, kDt); // Idle bobs the body up; Walk leaves it at rest
    rig.animator->setBool("Walk", true);
    w.world.step(kDt); // the 0.1 s fade starts here
    ASSERT_TRUE(rig.animator->isInTransition());
    const float idleHeight = rig.child("Body").transform().localPosition().y;
    w.run(0.05, kDt); // halfway through the 0.1 s fade
    const float blended = rig.child("Body").transform().localPosition().y;
    EXPECT_LT(blended, idleHeight);
    EXPECT_GT(blended, bodyRest.y);
    w.run(0.1, kDt);
    // 0.15 s after the fade began Idle has no share left, so the body is exactly at rest with no
    // remainder of the blend.
    EXPECT_EQ(rig.child("Body").transform().localPosition(), bodyRest);
}

TEST(Animator, AMissingChildIsReportedOnceAndSkipped) {
    AnimWorld w;
    LogCapture log(w.world.log());
    auto rig = w.makeRig("NoArm", false);
    rig.animator->setBool("Walk", true);
    rig.animator->play("Walk");
    w.run(1.0, kDt);
    int mentions = 0;
    for (const auto& line : log.lines()) mentions += line.find("Body/ArmR") != std::string::npos ? 1 : 0;
    EXPECT_EQ(mentions, 1);
    EXPECT_NE(legSwing(rig), 0.0f); // the rest of the rig still moves
}

TEST(Animator, EventsReachEveryReceiverAndUnhandledOnesAreReportedOnce) {
    AnimWorld w;
    LogCapture log(w.world.log());
    auto rig = w.makeRig();
    auto& second = rig.root->addComponent<engine::testing::EventLog>();
    // A controller whose clip calls a function nobody handles.
    auto controller = std::make_shared<AnimatorController>(*w.unitController());
    // Copying the controller copies its states but only the pointers to their clips, so the clip
    // needs a copy of its own before an event is added. Otherwise other users of the shared clip
    // would get the event too.
    auto clip = std::make_shared<AnimationClip>(*controller->states[1].clip);
    clip->events.push_back({0.25f, "Dance", 0});
    clip->sortEvents();
    controller->states[1].clip = clip;
    controller->invalidate();
    rig.animator->setController(controller);
    rig.animator->setBool("Walk", true);
    rig.animator->play("Walk");
    // Two passes fire Dance twice, at 0.25 and 1.25, yet one report is expected.
    w.run(2.0, kDt);
    EXPECT_EQ(rig.events->count("Step"), 2);
    EXPECT_EQ(second.count("Step"), 2);
    int reports = 0;
    for (const auto& line : log.lines()) reports += line.find("'Dance'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(Animator, AReceiverThatDisablesTheAnimatorStopsTheRemainingEvents) {
    AnimWorld w;
    auto rig = w.makeRig();
    // Runs inside the delivery of the event, so the animator is switched off halfway through the
    // events of one step.
    rig.events->after = [&](std::string_view name) {
        if (name == "DealDamages") rig.animator->setEnabled(false);
    };
    rig.animator->speed = 6.0f;
    rig.animator->setTrigger("Attack");
    // Enters the attack; the clip starts moving in the next step, so the whole 0.2 s there counts:
    // 6 * 0.2 = 1.2.
    w.world.step(kDt);
    w.world.step(0.2); // 1.2 of the clip in one step: DealDamages, then (not delivered) the rest
    EXPECT_EQ(rig.events->count("DealDamages"), 1);
    EXPECT_EQ(rig.events->count("UseParticleOnGround"), 0);
    EXPECT_EQ(rig.events->count("EndAttack"), 0);
}

TEST(Animator, UnknownParametersAndWrongTypesAreReportedAndIgnored) {
    AnimWorld w;
    LogCapture log(w.world.log());
    auto rig = w.makeRig();
    rig.animator->setBool("Run", true);
    rig.animator->setFloat("Walk", 1.0f);
    rig.animator->play("Fly");
    EXPECT_FALSE(rig.animator->getBool("Run"));
    EXPECT_FALSE(rig.animator->getBool("Walk"));
    EXPECT_TRUE(log.contains("no parameter 'Run'"));
    EXPECT_TRUE(log.contains("'Walk' is a bool, not a float"));
    EXPECT_TRUE(log.contains("no state 'Fly'"));
    w.run(0.1, kDt);
    EXPECT_EQ(rig.animator->currentStateName(), "Idle");
}

TEST(Animator, TemplateCopiesAnimateTheirOwnChildren) {
    AnimWorld w;
    LogCapture quiet(w.world.log()); // the grunt has no event receiver: its steps are reported
    GameObject& prototype = w.library.loadTemplate("Units/Grunt");
    GameObject& first = w.world.instantiate(prototype);
    GameObject& second = w.world.instantiate(prototype);
    auto* a1 = first.getComponent<Animator>();
    auto* a2 = second.getComponent<Animator>();
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(a2, nullptr);
    EXPECT_FLOAT_EQ(a1->speed, 1.5f);
    a1->setBool("Walk", true);
    w.run(0.5, kDt);
    EXPECT_EQ(a1->isInTransition() ? a1->nextStateName() : a1->currentStateName(), "Walk");
    EXPECT_EQ(a2->currentStateName(), "Idle");
    // The identity rotation is the rest pose of the leg. The second copy and the prototype must
    // still have it, which shows that the first animator moves its own children and not those it
    // was copied from.
    EXPECT_NE(first.findChild("LegL")->transform().localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(second.findChild("LegL")->transform().localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(prototype.findChild("LegL")->transform().localRotation(), Quat(1, 0, 0, 0));
}
