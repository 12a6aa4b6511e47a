#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ServiceRegistry.h"

namespace engine {

class Component;

/// Points in the frame where engine modules plug in (see World::step for the whole order).
enum class FramePhase {
    FixedStep,  ///< after the components' fixed steps, once per fixed step (physics)
    Input,      ///< gesture and pointer reports
    Tweens,     ///< after delayed callbacks
    Navigation, ///< crowd agents move
    Animation,  ///< animators advance and fire their events
    PreRender,  ///< after late steps: audio listener/sources, UI layout
    Render,
};

struct SystemId {
    std::uint64_t id = 0;
};

struct WorldDef {
    std::uint32_t seed = 12345; ///< seed of the shared random generator
};

/// The scene: owns every game object (and so every component), the clock, the scheduler of
/// delayed calls, the shared random generator, the log, the registered component types, the
/// template prototypes and the per-world services. No global state: tests make and drop worlds.
///
/// Object lifetime: objects are created active; `destroy` marks them and the world frees them at
/// the end of the frame (handles to them stay alive until then). Destroying an object destroys its
/// descendants. Freeing happens only in `step`, `quit` and the destructor.
class World {
public:
    explicit World(const WorldDef& def = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    ComponentRegistry& components() { return registry_; }
    ServiceRegistry& services() { return services_; }

    /// A new, empty, active object (top level when `parent` is null).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Copies `source` and its subtree under `parent`, keeping the source's pose as local pose.
    /// References inside the copied tree are remapped to the copies; others are kept. If the copy is
    /// active in the hierarchy, its creation and enable steps run before this returns.
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    /// As above, then sets the copy's world position and rotation.
    GameObject& instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);

    /// Destroys at the end of this frame (or after `delay` seconds of game time).
    void destroy(GameObject& object, float delay = 0.0f);
    void destroy(Component& component);

    /// First active object with this name, in hierarchy order; a path "A/B/C" starts at a top-level
    /// object. Null when absent.
    GameObject* find(std::string_view nameOrPath) const;
    std::vector<GameObject*> rootObjects() const;

    /// A new top-level prototype: part of the template library, never active, never run.
    GameObject& createPrototype(std::string name);
    /// A new top-level prototype copied from `source` (a template built on another one).
    GameObject& clonePrototype(const GameObject& source);
    /// Frees a prototype tree at once (it never ran, so there is no lifecycle to honour).
    void destroyPrototype(GameObject& prototype);

    /// Runs one frame after `realDelta` seconds of wall time. Frame order, the one place it lives:
    ///  1. first-frame steps of live components that have not had theirs (repeated until none is
    ///     left, so objects made by first-frame steps start in the same frame; a component made live
    ///     later in a frame starts at the beginning of the next one and gets no per-frame step before);
    ///  2. fixed steps: while a 0.02 s step of scaled time is due, every started live component's
    ///     fixed step, then the FixedStep systems (physics);
    ///  3. Input systems (gestures, pointer reports);
    ///  4. per-frame steps;
    ///  5. delayed callbacks whose time has come;
    ///  6. Tweens systems;
    ///  7. Navigation, then Animation systems (animation events fire here);
    ///  8. late per-frame steps;
    ///  9. PreRender, then Render systems;
    /// 10. end of frame: delayed destroys that are due, then deferred destroys.
    void step(double realDelta);

    /// Application sent to the background (true) or back (false): notice to active objects.
    void notifyPause(bool paused);
    /// Quit notice to active objects, then destruction of everything. The world stays usable
    /// (empty) afterwards.
    void quit();
    bool isQuitting() const { return quitting_; }
    /// Asks the frame loop that drives this world to stop after the current frame (the game's own
    /// "exit", a bot that has played its levels). The loop then calls quit().
    void requestStop(int exitCode = 0) {
        stopRequested_ = true;
        exitCode_ = exitCode;
    }
    bool stopRequested() const { return stopRequested_; }
    int exitCode() const { return exitCode_; }

    SystemId addSystem(FramePhase phase, std::function<void()> run);
    void removeSystem(SystemId id);

    /// Raised after an object's layer changes (physics refilters its colliders).
    Event<GameObject&> layerChanged;
    /// Raised by notifyPause after the components heard it (audio holds its voices while paused).
    Event<bool> pauseChanged;

    /// Bumped whenever any transform's pose version is (see Transform::poseVersion). A cache that
    /// has read every pose it follows can skip a whole scan while this has not changed.
    std::uint64_t poseEpoch() const { return poseEpoch_; }

    // --- used by GameObject, Transform and Component ---
    void notePoseChange() { ++poseEpoch_; }
    void setObjectActive(GameObject& object, bool active);
    void reparent(GameObject& object, GameObject* newParent, bool keepWorldPose);
    void onComponentAttached(Component& component);
    void setComponentEnabled(Component& component, bool enabled);
    bool isHiddenRoot(const GameObject* object) const {
        return object == sceneRoot_.get() || object == libraryRoot_.get();
    }

private:
    void activateSubtree(GameObject& object);
    void markActive(GameObject& object, std::vector<Handle<Component>>& waiting);
    void deactivateSubtree(GameObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    std::unique_ptr<GameObject> cloneTree(const GameObject& source,
                                          std::vector<std::pair<const GameObject*, GameObject*>>& objects,
                                          std::vector<std::pair<const Component*, Component*>>& components);
    /// Copies with references remapped and attaches under `parent`; runs no lifecycle step.
    GameObject& cloneAndAttach(const GameObject& source, GameObject& parent);
    GameObject& attachChild(std::unique_ptr<GameObject> child, GameObject& parent);
    std::unique_ptr<GameObject> detachChild(GameObject& child);

    void runFirstFrameSteps();
    void runFixedSteps();
    void runUpdates(bool late);
    void runPhase(int phase);
    void runSystems(FramePhase phase);
    void processDestroys();
    void destroyObjectNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void destroyEverything();
    void compactLiveList();

    Log log_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_;
    ComponentRegistry registry_;
    ServiceRegistry services_;

    std::unique_ptr<GameObject> sceneRoot_;   // parent of top-level objects; always active
    std::unique_ptr<GameObject> libraryRoot_; // parent of prototypes; never active

    // Live components per per-frame phase (0 fixed, 1 update, 2 late), in the order they went live.
    // A component whose hook turns out to be the base's empty one leaves that list for good.
    std::vector<Component*> phaseLists_[3];
    std::vector<Handle<Component>> pendingStart_;     // live components waiting for their first frame
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void()> run;
    };
    std::vector<System> systems_;
    std::uint64_t nextSystemId_ = 1;
    std::uint64_t fixedStepCount_ = 0;
    std::uint64_t poseEpoch_ = 0;
    int iterating_ = 0; // > 0 while walking a phase list: compaction waits
    bool quitting_ = false;
    bool stopRequested_ = false;
    int exitCode_ = 0;
};

} // namespace engine
