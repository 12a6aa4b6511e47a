/*
 * Checks animation at three levels: the value a track gives at a time, the errors that stop bad
 * clip and controller JSON from loading, and the structure read from a good controller. The track
 * tests build keys in memory and need no world. The refusal cases come from a table; each one is
 * written to its own temporary folder, loaded through a real ContentLibrary, and its error text is
 * searched for fragments. The last test takes its controller from AnimWorld in the support header
 * and checks it mostly by index, so it depends on the order of states and transitions in the test
 * data.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(AnimationTrack, InterpolatesLinearlySmoothlyOrInSteps) {
    AnimationTrack track;
    // The mode stored on a key rules the segment that starts there, not the one that ends there:
    // key 0 is Linear, so 0.25 gives 2.5, and key 1 is Step, so 1.99 still gives 10. The mode of
    // the last key has no segment to act on.
    track.keys = {{0.0f, Vec3(0.0f), KeyInterpolation::Linear},
                  {1.0f, Vec3(10.0f), KeyInterpolation::Step},
                  {2.0f, Vec3(20.0f), KeyInterpolation::Smooth},
                  {3.0f, Vec3(0.0f), KeyInterpolation::Linear}};
    struct Probe {
        float time;
        float expected;
    };
    // The probes at -1 and 4 lie outside the keys and expect the first and last values, so there
    // is no extrapolation. Those at 1, 2 and 3 fall exactly on keys.
    for (const Probe& p : {Probe{-1.0f, 0.0f}, Probe{0.25f, 2.5f}, Probe{1.0f, 10.0f}, Probe{1.99f, 10.0f},
                           Probe{2.0f, 20.0f}, Probe{3.0f, 0.0f}, Probe{4.0f, 0.0f}})
        EXPECT_NEAR(track.sample(p.time).x, p.expected, 1e-4) << "t = " << p.time;
    // Smooth: leaves key 2 with the slope of its neighbours ((0 - 10) / 2 per second) and
    // arrives flat at the last key.
    const float h = 1e-3f;
    // A one-sided difference over h also picks up some of the curve's bend, which is why the
    // tolerance is much wider than for the plain samples above. A larger h would increase that
    // error.
    EXPECT_NEAR((track.sample(2.0f + h).x - track.sample(2.0f).x) / h, -5.0f, 0.05f);
    EXPECT_NEAR((track.sample(3.0f).x - track.sample(3.0f - h).x) / h, 0.0f, 0.1f); // a straight line: -20
}

TEST(AnimationTrack, ASearchFromTheLastSegmentGivesTheSameValues) {
    // A looping walk sampled frame after frame: forward within a segment and across keys, on key
    // times, a jump back after the loop, a jump forward over several keys, outside the keys, and a
    // NaN (held at the first key). Each value equals a fresh search's, bit for bit.
    AnimationTrack track;
    // The uneven spacing and mixed modes matter: a segment index that is off by one gives a
    // visibly different value at most of the times below.
    track.keys = {{0.0f, {0, 0, 0}, KeyInterpolation::Smooth},   {0.2f, {30, -5, 2}, KeyInterpolation::Smooth},
                  {0.45f, {-10, 4, 1}, KeyInterpolation::Linear}, {0.5f, {5, 5, 5}, KeyInterpolation::Step},
                  {0.8f, {12, -2, 0}, KeyInterpolation::Smooth},  {1.0f, {0, 0, 0}, KeyInterpolation::Smooth}};
    const float times[] = {0.0f, 0.01f, 0.05f, 0.2f,  0.21f, 0.44f, 0.45f, 0.46f, 0.5f, 0.79f, 0.99f, 1.0f,
                           0.02f, 0.03f, 0.9f, 0.1f, -0.5f, 1.5f, 0.47f, std::nanf(""), 0.6f, 0.6f};
    // Comparing bit patterns is stricter than comparing floats: it tells 0 from -0, and a NaN
    // result would equal itself only if its bits matched. The copy takes the first 12 bytes of the
    // Vec3, so it relies on x, y and z being three packed 32-bit floats.
    const auto bits = [](const Vec3& v) {
        std::uint32_t b[3];
        std::memcpy(b, &v, sizeof b);
        return std::vector<std::uint32_t>(b, b + 3);
    };
    // Declared outside the loop on purpose: each call starts from the segment that the previous
    // time left behind, which is the reuse under test. Resetting it per time would test only fresh
    // searches.
    std::size_t segment = 0;
    for (float t : times) {
        SCOPED_TRACE(::testing::Message() << "t = " << t);
        EXPECT_EQ(bits(track.sample(t, segment)), bits(track.sample(t)));
        // Whatever the time was, even NaN or 1.5, the index left behind must stay inside the keys,
        // because the next call starts from it.
        EXPECT_LT(segment, track.keys.size());
    }
    EXPECT_EQ(bits(track.sample(std::nanf(""))), bits(track.keys.front().value));
    // A segment left by a longer track (the channel's clip changed) is no trouble either.
    AnimationTrack shorter;
    shorter.keys = {{0.0f, {1, 2, 3}}, {0.5f, {3, 2, 1}}};
    // Segment 4 is valid in the six-key track (0.8 to 1.0) but lies past both keys of this one.
    // The call must still find the right place and write back 0, the only segment here.
    segment = 4;
    EXPECT_EQ(bits(shorter.sample(0.25f, segment)), bits(shorter.sample(0.25f)));
    EXPECT_EQ(segment, 0u);
}

namespace {

// One refusal case: the files to write, the asset to ask for and what the error must say.
struct BadContent {
    // Serves as both the test's name suffix and part of its folder name, so it must be unique and
    // made of letters, digits or underscores, as GoogleTest requires of parameter names.
    const char* name;
    std::map<std::string, std::string> files; // resource path -> JSON
    const char* kind;
    const char* load;
    std::vector<std::string> expected; // fragments of the error message
};

// A valid clip, so a controller case that uses it can fail only through the controller's own
// mistake.
const std::string kClip = R"({"length": 1, "tracks": [{"path": "Body", "property": "localPosition", "keys": [[0, 0, 0, 0]]}]})";

// Expected fragments give the JSON pointer of the fault plus a few telling words, rather than the
// whole message. Which file is named matters too: a fault in an inline clip is reported against
// the controller (Ctl/Bad.json, /states/0/clip/length), while a fault in a separate clip file is
// reported against that file (Anim/Broken.json, /tracks/0), even though the controller was the
// asset asked for.
std::vector<BadContent> badContent() {
    return {
        {"KeyTimesGoingBack",
         {{"Anim/Bad", R"({"length": 1, "tracks": [{"path": "Body", "property": "localPosition",
                          "keys": [[0.5, 0, 0, 0], [0.2, 1, 1, 1]]}]})"}},
         "AnimationClip", "Anim/Bad", {"Anim/Bad.json", "/tracks/0/keys/1", "strictly increase"}},
        {"UnknownProperty",
         {{"Anim/Bad", R"({"length": 1, "tracks": [{"path": "Body", "property": "worldPosition", "keys": [[0, 0, 0, 0]]}]})"}},
         "AnimationClip", "Anim/Bad", {"/tracks/0/property", "worldPosition"}},
        {"KeyValueNotAVector",
         {{"Anim/Bad", R"({"length": 1, "tracks": [{"path": "Body", "property": "localScale", "keys": [{"time": 0, "value": [1, 2]}]}]})"}},
         "AnimationClip", "Anim/Bad", {"/tracks/0/keys/0/value", "array of 3 numbers"}},
        {"EventAfterTheEnd",
         {{"Anim/Bad", R"({"length": 1, "events": [{"time": 1.5, "function": "DealDamages"}]})"}},
         "AnimationClip", "Anim/Bad", {"/events/0/time", "outside the clip"}},
        {"MisspelledKey",
         {{"Anim/Bad", R"({"length": 1, "loops": true})"}}, "AnimationClip", "Anim/Bad", {"/loops", "unknown key 'loops'"}},
        {"TransitionToAnUnknownState",
         {{"Anim/Clip", kClip},
          {"Ctl/Bad", R"({"states": [{"name": "Idle", "clip": "Anim/Clip"}],
                         "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})"}},
         "AnimatorController", "Ctl/Bad", {"Ctl/Bad.json", "/transitions/0/to", "unknown state 'Run'"}},
        {"ConditionModeForTheWrongType",
         {{"Ctl/Bad", R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
                         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Walk", "mode": "greater", "value": 1}]}]})"}},
         "AnimatorController", "Ctl/Bad", {"/transitions/0/conditions/0/mode", "\"true\" or \"false\""}},
        {"TransitionThatWouldFireEveryFrame",
         {{"Ctl/Bad", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})"}},
         "AnimatorController", "Ctl/Bad", {"/transitions/0", "needs a condition or an exit time"}},
        {"TriggerWithADefault",
         {{"Ctl/Bad", R"({"parameters": [{"name": "Attack", "type": "trigger", "default": true}], "states": [{"name": "A"}]})"}},
         "AnimatorController", "Ctl/Bad", {"/parameters/0/default", "no default"}},
        {"SpeedParameterThatIsNotAFloat",
         {{"Ctl/Bad", R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "A", "speedParameter": "Walk"}]})"}},
         "AnimatorController", "Ctl/Bad", {"/states/0/speedParameter", "not a float parameter"}},
        {"BrokenInlineClip",
         {{"Ctl/Bad", R"({"states": [{"name": "A", "clip": {"length": 0}}]})"}},
         "AnimatorController", "Ctl/Bad", {"Ctl/Bad.json", "/states/0/clip/length", "above 0"}},
        {"ClipFileWithAnError",
         {{"Anim/Broken", R"({"length": 1, "tracks": [{"path": "Body", "keys": []}]})"},
          {"Ctl/Bad", R"({"states": [{"name": "A", "clip": "Anim/Broken"}]})"}},
         "AnimatorController", "Ctl/Bad", {"Anim/Broken.json", "/tracks/0", "missing \"property\""}},
        {"MissingClipFile",
         {{"Ctl/Bad", R"({"states": [{"name": "A", "clip": "Anim/Nowhere"}]})"}},
         "AnimatorController", "Ctl/Bad", {"Anim/Nowhere.json", "does not exist"}},
    };
}

// Carries only the parameter; each test builds its own world and folder.
class BadAnimationContent : public ::testing::TestWithParam<BadContent> {};

} // namespace

TEST_P(BadAnimationContent, IsRefusedWithTheFileTheJsonPathAndWhatWasExpected) {
    const BadContent& c = GetParam();
    // The process id and case name keep test processes running side by side out of each other's
    // folders. The removal that follows clears leftovers of an earlier run that had the same id.
    const fs::path root = fs::temp_directory_path() / ("kelvora-anim-" + std::to_string(::getpid()) + "-" + c.name);
    fs::remove_all(root);
    for (const auto& [path, json] : c.files) {
        // Resource paths carry no extension: "Anim/Bad" becomes Anim/Bad.json under the root. The
        // parent folder has to be created first, since ofstream does not create folders.
        const fs::path file = root / (path + ".json");
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the library reads it.
        std::ofstream(file) << json;
    }
    World world;
    ContentLibrary library(world, root.string());
    installAnimation(world, &library);
    try {
        library.loadAsset(c.kind, c.load);
        // Records the failure without leaving the test, so the folder is still removed below. Only
        // a ContentError counts as a proper refusal; any other exception escapes this handler and
        // GoogleTest reports it as a failure.
        ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
        for (const auto& fragment : c.expected) EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
    fs::remove_all(root);
}

// Names each test after its case instead of its index, so a failure reads as KeyTimesGoingBack
// rather than 0.
INSTANTIATE_TEST_SUITE_P(Animation, BadAnimationContent, ::testing::ValuesIn(badContent()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AnimationContent, ControllersReadTheirStatesTransitionsAndSharedClips) {
    engine::testing::AnimWorld w;
    auto controller = w.unitController();
    ASSERT_EQ(controller->states.size(), 5u);
    EXPECT_EQ(controller->states[std::size_t(controller->defaultState)].name, "Idle");
    const AnimatorState& walk = controller->states[std::size_t(controller->findState("Walk"))];
    EXPECT_TRUE(walk.loop);
    // The state keeps the parameter's index, not its name, hence the lookup on the other side.
    EXPECT_EQ(walk.cycleOffsetParameter, controller->findParameter("WalkOffset"));
    // Both attack states share one loaded clip.
    EXPECT_EQ(controller->states[2].clip, controller->states[3].clip);
    EXPECT_FLOAT_EQ(controller->states[3].speed, 2.0f);
    const AnimatorTransition& any = controller->transitions[0];
    // A source of -1 stands for any state.
    EXPECT_EQ(any.from, -1);
    EXPECT_EQ(any.conditions[0].mode, ConditionMode::If);
    // The list holds transition indices. Transition 0 belongs to no single state, yet it must
    // appear for Idle, and ahead of Idle's own.
    EXPECT_EQ(controller->transitionsFrom(controller->findState("Idle")).front(), 0); // any-state first
    // A channel is one property of one path, so Body counts three times and each limb once: 3 + 1
    // + 1 + 1 = 6.
    EXPECT_EQ(controller->channels().size(), 6u); // Body pos/rot/scale, LegL, LegR, ArmR rotations
}
