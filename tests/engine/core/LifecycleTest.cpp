/*
 * Checks the order in which a world calls the lifecycle steps of its components. A Recorder writes
 * each step it receives into a shared list of strings, and the tests compare that list with an
 * expected trace after creating, stepping, disabling, reparenting or destroying objects. Frame
 * lengths are chosen to control how many fixed steps of 0.02 s fall due, and time left over from
 * one frame counts towards the next. The list has to outlive the world, because tearing the world
 * down still records steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

/// Records every lifecycle step it receives as "<name>.<step>" into a shared trace.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    Recorder() = default;
    Recorder(std::vector<std::string>* t, std::string n) : trace(t), name(std::move(n)) {}
    // May stay null, in which case log records nothing. Tests use this to set up a component
    // silently and attach the trace later.
    std::vector<std::string>* trace = nullptr;
    std::string name;
    // Each hook runs after its own step has been logged, so in a trace the step comes before
    // whatever the hook creates, as in "spawner.update", "new.create".
    std::function<void(Recorder&)> onCreateHook, onStartHook, onUpdateHook;

protected:
    void log(const char* step) {
        if (trace) trace->push_back(name + "." + step);
    }
    void onCreate() override {
        log("create");
        if (onCreateHook) onCreateHook(*this);
    }
    void onEnable() override { log("enable"); }
    void onStart() override {
        log("start");
        if (onStartHook) onStartHook(*this);
    }
    void onFixedUpdate() override { log("fixed"); }
    void onUpdate() override {
        log("update");
        if (onUpdateHook) onUpdateHook(*this);
    }
    void onLateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    void onPause(bool paused) override { log(paused ? "pause" : "resume"); }
    void onQuit() override { log("quit"); }
};

ENGINE_DEFINE_COMPONENT(Recorder, Component, "Recorder") {}

constexpr double kFrame = 0.05; // 2.5 fixed steps of 0.02 s per frame

class LifecycleTest : public ::testing::Test {
protected:
    Recorder& add(GameObject& o, const std::string& name) { return o.addComponent<Recorder>(&trace, name); }
    // Hands over what was recorded so far and leaves the list empty, so the next expectation sees
    // only later steps.
    std::vector<std::string> take() { return std::exchange(trace, {}); }

    std::vector<std::string> trace; // outlives the world, whose teardown still records
    World world;
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, AFrameRunsItsStepsInTheDocumentedOrder) {
    GameObject& o = world.createObject("O");
    add(o, "a");
    EXPECT_EQ(take(), (Trace{"a.create", "a.enable"})) << "an object added to an active object is created at once";

    world.step(kFrame); // 0.05 s: two fixed steps are due
    EXPECT_EQ(take(), (Trace{"a.start", "a.fixed", "a.fixed", "a.update", "a.late"}));
    // The first frame used 0.04 s of its 0.05 s. The 0.01 s left over joins the new 0.05 s, and
    // 0.06 s makes three fixed steps.
    world.step(kFrame); // 0.10 s: three fixed steps in all by now... 0.1/0.02 = 5 in total
    EXPECT_EQ(take(), (Trace{"a.fixed", "a.fixed", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, TransitionsProduceTheExpectedTraces) {
    struct Case {
        const char* label;
        std::function<void(World&, GameObject&, Recorder&)> act;
        Trace expected;
    };
    // The deferred destroy expects an empty trace because it is read before a frame has ended. The
    // case after it adds a step of 0 s: too little time for a fixed step, yet update and late
    // still run before disable and destroy. Quitting does not wait for a frame and tears the
    // component down inside the call.
    const std::vector<Case> cases = {
        {"disable component", [](World&, GameObject&, Recorder& r) { r.setEnabled(false); }, {"a.disable"}},
        {"deactivate object", [](World&, GameObject& o, Recorder&) { o.setActive(false); }, {"a.disable"}},
        {"deactivate and reactivate", [](World&, GameObject& o, Recorder&) { o.setActive(false); o.setActive(true); },
         {"a.disable", "a.enable"}},
        {"destroy (deferred)", [](World& w, GameObject& o, Recorder&) { w.destroy(o); }, {}},
        {"destroy, then the frame ends", [](World& w, GameObject& o, Recorder&) { w.destroy(o); w.step(0); },
         {"a.update", "a.late", "a.disable", "a.destroy"}},
        {"pause and resume", [](World& w, GameObject&, Recorder&) { w.notifyPause(true); w.notifyPause(false); },
         {"a.pause", "a.resume"}},
        {"quit", [](World& w, GameObject&, Recorder&) { w.quit(); }, {"a.quit", "a.disable", "a.destroy"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> t; // outlives the world, whose teardown still records
        World w;
        GameObject& o = w.createObject("O");
        auto& r = o.addComponent<Recorder>(&t, "a");
        // Gets create, enable and start out of the way. With the list cleared afterwards, the
        // expected trace holds just what the action causes.
        w.step(kFrame);
        t.clear();
        c.act(w, o, r);
        EXPECT_EQ(t, c.expected) << c.label;
    }
}

TEST_F(LifecycleTest, InstantiateRunsCreationOfTheWholeTreeInHierarchyOrderInsideTheCall) {
    GameObject& proto = world.createPrototype("P");
    add(proto, "root");
    GameObject& child = world.createObject("C", &proto);
    add(child, "child");
    world.createObject("D", &child).addComponent<Recorder>().name = "grandchild";
    EXPECT_TRUE(take().empty()) << "prototypes never run";

    // The grandchild was built without a trace, so the pointer is set on the prototype's recorders
    // before copying. The copies carry both name and pointer, which is why their steps show up in
    // the same list.
    for (Recorder* r : proto.getComponentsInChildren<Recorder>(true)) r->trace = &trace;
    GameObject& copy = world.instantiate(proto);
    // Each object is created and enabled before its child is created, so a parent is already
    // enabled when its child's onCreate runs.
    EXPECT_EQ(take(), (Trace{"root.create", "root.enable", "child.create", "child.enable", "grandchild.create",
                             "grandchild.enable"}));
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(LifecycleTest, NeverActiveObjectsAreNeverCreatedNorDestroyed) {
    GameObject& o = world.createObject("O");
    o.setActive(false);
    add(o, "a");
    world.step(kFrame);
    // Destroying takes effect at the end of a frame, hence the second step. A component that never
    // received create gets no disable or destroy either.
    world.destroy(o);
    world.step(kFrame);
    EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartAtTheBeginningOfTheNextAndNotBefore) {
    GameObject& spawner = world.createObject("Spawner");
    auto& s = add(spawner, "spawner");
    int spawned = 0;
    s.onUpdateHook = [&](Recorder& self) {
        // Spawns in the first update only; otherwise the second frame's trace would contain
        // another creation.
        if (spawned++ == 0) add(self.world().createObject("New"), "new");
    };
    world.step(0.01);
    EXPECT_EQ(take(), (Trace{"spawner.create", "spawner.enable", "spawner.start", "spawner.update", "new.create",
                             "new.enable", "spawner.late"}))
        << "no per-frame step for a component made during the frame";
    // The first frame's 0.01 s was too short for a fixed step. This one brings the total to 0.02
    // s, so one falls due, and the new component receives it after its start.
    world.step(0.01);
    EXPECT_EQ(take(), (Trace{"new.start", "spawner.fixed", "new.fixed", "spawner.update", "new.update", "spawner.late",
                             "new.late"}));
}

TEST_F(LifecycleTest, ObjectsMadeByFirstFrameStepsStartInTheSameFrame) {
    auto& s = add(world.createObject("S"), "s");
    // Unlike an object made during update, one made during start is still picked up by the same
    // frame: it starts and then gets that frame's update and late steps.
    s.onStartHook = [&](Recorder& self) { add(self.world().createObject("Child"), "child"); };
    take();
    world.step(0.01);
    EXPECT_EQ(take(), (Trace{"s.start", "child.create", "child.enable", "child.start", "s.update", "child.update",
                             "s.late", "child.late"}));
}

TEST_F(LifecycleTest, DisabledComponentsStartOnlyOnceEnabled) {
    GameObject& o = world.createObject("O");
    // Built without a trace so that create, enable and the disable below go unrecorded. The trace
    // is attached once the component is disabled, and the list then stays empty until it is
    // enabled again.
    auto& r = o.addComponent<Recorder>();
    r.setEnabled(false);
    r.trace = &trace;
    r.name = "a";
    world.step(kFrame);
    EXPECT_TRUE(take().empty());
    r.setEnabled(true);
    // The earlier frame left 0.01 s over even though this component was disabled, so another 0.01
    // s is enough for one fixed step.
    world.step(0.01);
    EXPECT_EQ(take(), (Trace{"a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAtTheEndOfTheFrame) {
    GameObject& parent = world.createObject("Parent");
    add(parent, "parent");
    GameObject& child = world.createObject("Child", &parent);
    add(child, "child");
    Handle<GameObject> childHandle(child);
    world.step(kFrame);
    take();
    world.destroy(parent);
    EXPECT_TRUE(childHandle.alive()) << "a destroyed object still exists until the end of the frame";
    EXPECT_TRUE(parent.isPendingDestroy());
    world.step(kFrame);
    const Trace t = take();
    // The child's destroy must be the last entry, while the parent's may stand anywhere before it.
    EXPECT_EQ(t.back(), "child.destroy");
    EXPECT_NE(std::find(t.begin(), t.end(), "parent.destroy"), t.end());
    EXPECT_FALSE(childHandle.alive());
    EXPECT_EQ(world.find("Child"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentRemovesOnlyIt) {
    GameObject& o = world.createObject("O");
    auto& a = add(o, "a");
    add(o, "b");
    world.step(kFrame);
    take();
    world.destroy(a);
    // With the 0.01 s left from the frame before, this makes exactly one fixed step. Component a
    // still goes through all the steps of this frame before its disable and destroy.
    world.step(0.01);
    EXPECT_EQ(take(), (Trace{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late", "a.disable", "a.destroy"}))
        << "a destroyed component runs to the end of the frame";
    EXPECT_EQ(o.getComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivatesAndKeepsWorldPose) {
    GameObject& hidden = world.createObject("Hidden");
    hidden.transform().setPosition({10, 0, 0});
    hidden.setActive(false);
    GameObject& o = world.createObject("O");
    o.transform().setPosition({1, 2, 3});
    add(o, "a");
    take();
    // The world position stays at (1, 2, 3), so under a parent at (10, 0, 0) the local position
    // becomes (1 - 10, 2, 3) = (-9, 2, 3).
    o.transform().setParent(&hidden.transform());
    EXPECT_EQ(take(), (Trace{"a.disable"}));
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_NEAR(glm::distance(o.transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(o.transform().localPosition(), Vec3(-9, 2, 3)), 0.0f, 1e-5f);
}

} // namespace
