/*
 * Keeps a tree of game objects alive: it creates, copies, activates, updates and destroys them.
 * Two roots own everything: the scene root, which counts as active, and the library root, whose
 * prototypes receive no lifecycle hooks. Activation creates and enables components, entering them
 * in three phase lists that step() walks in between the systems and the scheduler. destroy() only
 * queues, and the end of the step carries the queue out. Hooks may change the tree at almost any
 * moment, so pending work is held in handles that are tested again on use, and list entries are
 * nulled first and compacted later.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

namespace {

/// Maps the objects and components of a copied tree to their copies. The pairs are kept sorted by
/// original and searched: a map's copy has thousands of them, and a hash map allocated a node for each.
class TreeRemap final : public ReferenceRemap {
public:
    TreeRemap(std::vector<std::pair<const GameObject*, GameObject*>> objects,
              std::vector<std::pair<const Component*, Component*>> components)
        : objects_(sorted(std::move(objects))), components_(sorted(std::move(components))) {}
    GameObject* mapObject(const GameObject* original) const override { return find(objects_, original); }
    Component* mapComponent(const Component* original) const override { return find(components_, original); }

private:
    template <class Pairs>
    static Pairs sorted(Pairs pairs) {
        // std::less orders pointers to unrelated allocations consistently, which a plain < does
        // not promise. The binary search in find() must use this same order.
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
        return pairs;
    }
    template <class Original, class Copy>
    static Copy* find(const std::vector<std::pair<const Original*, Copy*>>& pairs, const Original* original) {
        const auto it = std::lower_bound(pairs.begin(), pairs.end(), original, [](const auto& pair, const Original* key) {
            return std::less<>()(pair.first, key);
        });
        // An original outside the copied tree has no pair, so the answer is null.
        return it != pairs.end() && it->first == original ? it->second : nullptr;
    }

    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

/// Counts nesting of walks over the live list so it is compacted only when nobody iterates it.
struct IterationGuard {
    // A reference to the world's counter. The destructor undoes the increment on every way out of
    // the walk, an exception included.
    int& depth;
    explicit IterationGuard(int& d) : depth(d) { ++depth; }
    ~IterationGuard() { --depth; }
};

} // namespace

// The scene root is marked active directly, which is what lets objects attached below it be
// activated. The library root stays inactive and carries the prototype flag, which attachChild()
// hands down to whatever is put there.
World::World(const WorldDef& def) : random_(def.seed) {
    sceneRoot_ = std::make_unique<GameObject>(*this, "<scene>");
    sceneRoot_->activeInHierarchy_ = true;
    libraryRoot_ = std::make_unique<GameObject>(*this, "<templates>");
    libraryRoot_->activeSelf_ = false;
    libraryRoot_->prototype_ = true;
}

World::~World() {
    destroyEverything();
    // Prototypes never ran: no lifecycle. Services go last, after every component that may use them.
    libraryRoot_.reset();
    scheduler_.clear();
    services_.clear();
}

// ---------------------------------------------------------------------------------------------
// Creation and copies

GameObject& World::attachChild(std::unique_ptr<GameObject> child, GameObject& parent) {
    // Takes ownership of the child and appends it as the last sibling. Active flags are left alone
    // and no hook runs: callers decide on activation once the child is in place.
    GameObject& ref = *child;
    child->parent_ = &parent;
    const bool prototype = parent.prototype_;
    // The flag follows the new parent through the whole subtree, so a prototype's copy placed in
    // the scene becomes an ordinary object, and a scene object copied into the library becomes a
    // prototype.
    child->forEachInHierarchy([prototype](GameObject& o) { o.prototype_ = prototype; });
    parent.children_.push_back(std::move(child));
    ref.transform_.dirty_ = false; // force the walk below
    ref.transform_.markDirty();
    return ref;
}

// The child must have a parent. Ownership passes to the caller, so dropping the result frees the
// whole subtree. The order of the remaining siblings is kept, and no hook runs here.
std::unique_ptr<GameObject> World::detachChild(GameObject& child) {
    GameObject* parent = child.parent_;
    assert(parent);
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &child; });
    assert(it != siblings.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    // A null parent means the top level of the scene. Under an inactive parent the new object is
    // left for a later activation of that parent to reach.
    GameObject& parentObj = parent ? *parent : *sceneRoot_;
    GameObject& obj = attachChild(std::make_unique<GameObject>(*this, std::move(name)), parentObj);
    if (parentObj.activeInHierarchy_) activateSubtree(obj);
    return obj;
}

GameObject& World::createPrototype(std::string name) {
    return attachChild(std::make_unique<GameObject>(*this, std::move(name)), *libraryRoot_);
}

GameObject& World::clonePrototype(const GameObject& source) { return cloneAndAttach(source, *libraryRoot_); }

void World::destroyPrototype(GameObject& prototype) {
    assert(prototype.prototype_ && "destroyPrototype is for template prototypes only");
    // Freed at once instead of being queued, without disable or destroy hooks, because activation
    // never runs for prototypes.
    detachChild(prototype).reset();
}

std::unique_ptr<GameObject> World::cloneTree(const GameObject& source,
                                             std::vector<std::pair<const GameObject*, GameObject*>>& objects,
                                             std::vector<std::pair<const Component*, Component*>>& components) {
    // The copy takes the source's own active flag but not its activity in the hierarchy or its
    // prototype flag. Those depend on where the copy ends up, so attaching and activating settle
    // them.
    auto copy = std::make_unique<GameObject>(*this, source.name_);
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    copy->transform_.localPosition_ = source.transform_.localPosition_;
    copy->transform_.localRotation_ = source.transform_.localRotation_;
    copy->transform_.localScale_ = source.transform_.localScale_;
    objects.emplace_back(&source, copy.get());
    for (const auto& c : source.components_) {
        // Parts already queued for destruction are left out, here and among the children below.
        // They get no pair, so looking them up in the remap gives null.
        if (c->pendingDestroy_) continue;
        std::unique_ptr<Component> cc = c->clone();
        // A class without its own ENGINE_COMPONENT line would be copied as its base. typeid looks
        // through plain pointers here: through a smart pointer's operator* it would be a call it evaluates.
        [[maybe_unused]] const Component* copied = cc.get();
        [[maybe_unused]] const Component* original = c.get();
        assert(copied && typeid(*copied) == typeid(*original) && "component class lacks ENGINE_COMPONENT");
        cc->owner_ = copy.get();
        components.emplace_back(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : source.children_) {
        if (child->pendingDestroy_) continue;
        auto cchild = cloneTree(*child, objects, components);
        // Linked by hand, because attachChild() walks the whole subtree it is given and would
        // repeat that at every level. The single call in cloneAndAttach() covers the finished
        // tree.
        cchild->parent_ = copy.get();
        copy->children_.push_back(std::move(cchild));
    }
    return copy;
}

GameObject& World::cloneAndAttach(const GameObject& source, GameObject& parent) {
    // Two passes are needed: a field may refer to an object or component that is copied later than
    // its holder, so references are remapped only once the whole tree exists.
    std::vector<std::pair<const GameObject*, GameObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;
    auto copy = cloneTree(source, objects, components);
    // The copies are listed before the pairs move into the remap, which sorts them by address.
    // This list keeps hierarchy order.
    std::vector<Component*> copies;
    copies.reserve(components.size());
    for (const auto& entry : components) copies.push_back(entry.second);
    const TreeRemap remap(std::move(objects), std::move(components));
    for (Component* c : copies) {
        Component& cc = *c;
        cc.componentType().forEachField([&](const FieldInfo& f) {
            if (f.remap) f.remap(cc, remap);
        });
    }
    return attachChild(std::move(copy), parent);
}

GameObject& World::instantiate(const GameObject& source, GameObject* parent) {
    GameObject& parentObj = parent ? *parent : *sceneRoot_;
    GameObject& obj = cloneAndAttach(source, parentObj);
    // Unlike createObject(), this tests the copy's own flag, since it came from the source: a copy
    // of a switched-off object stays off until someone activates it.
    if (parentObj.activeInHierarchy_ && obj.activeSelf_) activateSubtree(obj);
    return obj;
}

GameObject& World::instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    // The pose is set before the creation steps run, as they may read it.
    GameObject& parentObj = parent ? *parent : *sceneRoot_;
    GameObject& obj = cloneAndAttach(source, parentObj);
    obj.transform_.setPositionAndRotation(position, rotation);
    if (parentObj.activeInHierarchy_ && obj.activeSelf_) activateSubtree(obj);
    return obj;
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::enableComponent(Component& c) {
    // Set before onEnable(), so a component that disables itself in that hook is seen as live and
    // is properly taken out again.
    c.live_ = true;
    for (int phase = 0; phase < 3; ++phase) {
        if (c.hasNoPhase(phase)) continue;
        // The slot remembers where the component sits, so disabling needs no search. With five
        // entries in the list, the new one gets slot 5.
        c.phaseSlot_[phase] = std::int64_t(phaseLists_[phase].size());
        phaseLists_[phase].push_back(&c);
    }
    // A component disabled before its first step and then enabled again may be queued twice.
    // runFirstFrameSteps() ignores the second entry because started_ is set by then.
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c) {
    c.live_ = false;
    for (int phase = 0; phase < 3; ++phase) {
        // The entry is nulled, not erased: erasing would shift the others, making their stored
        // slots wrong and upsetting a walk in progress. compactLiveList() closes the gaps later.
        if (c.phaseSlot_[phase] >= 0) phaseLists_[phase][std::size_t(c.phaseSlot_[phase])] = nullptr;
        c.phaseSlot_[phase] = -1;
    }
    c.onDisable();
}

void World::markActive(GameObject& o, std::vector<Handle<Component>>& waiting) {
    // Gathers components in hierarchy order, an object's own before its children's. A disabled
    // component that was never created is gathered too, as it still needs onCreate(). A child
    // switched off by its own flag is skipped together with everything below it.
    o.activeInHierarchy_ = true;
    for (auto& c : o.components_)
        if (!c->pendingDestroy_ && !c->destroyed_ && (!c->created_ || (c->enabled_ && !c->live_))) waiting.emplace_back(c.get());
    for (auto& k : o.children_)
        if (k->activeSelf_ && !k->activeInHierarchy_) markActive(*k, waiting);
}

void World::activateSubtree(GameObject& root) {
    if (root.activeInHierarchy_ || root.prototype_) return;
    // The whole tree is marked active first, so a creation step sees it as it will be when the call
    // returns, and the steps can run in creation order across the tree: components of an earlier
    // order first, hierarchy order among equals.
    std::vector<Handle<Component>> waiting;
    markActive(root, waiting);
    // No hook has run since the handles were gathered, so each still points to a component and can
    // be dereferenced here.
    const auto earlier = [](const Handle<Component>& a, const Handle<Component>& b) {
        return a->componentType().creationOrder() < b->componentType().creationOrder();
    };
    // The sort must be stable to keep hierarchy order among equals: components A, B and C with
    // orders 0, 5 and 0 run as A, C, B. A list already in order skips the sort.
    if (!std::is_sorted(waiting.begin(), waiting.end(), earlier)) std::stable_sort(waiting.begin(), waiting.end(), earlier);
    // Steps may add components or children (those ran their own steps already), destroy or deactivate
    // what is still waiting, or activate it through another path: each is checked when its turn comes.
    for (auto& handle : waiting) {
        Component* c = handle.get();
        if (!c || c->pendingDestroy_ || c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
        if (!c->created_) {
            // Set before the hook, so an activation that reaches this component again from inside
            // onCreate() does not create it twice.
            c->created_ = true;
            c->onCreate();
            if (!c->owner_->activeInHierarchy_ || c->pendingDestroy_) continue;
        }
        // onCreate() may have changed enabled_ itself. If it switched the component off, nothing
        // is enabled here; if the component already went live, it is not entered a second time.
        if (c->enabled_ && !c->live_) enableComponent(*c);
    }
}

void World::deactivateSubtree(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    // Cleared before any hook runs, so hooks and nested calls see the object as inactive already.
    o.activeInHierarchy_ = false;
    // Indexed, with the size read again each turn, because a disable step may add components to
    // this object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Raised for components that are not live as well: delayed calls survive disabling a
        // component, but not deactivating its object. The scheduler compares this number with the
        // one it stored.
        ++c.activationEpoch_; // drops its delayed calls for good
        if (c.live_) disableComponent(c);
        if (o.activeInHierarchy_) return; // a disable step re-activated it
    }
    // Hooks of one child may destroy or move another, so the children are held in handles, and one
    // that now has a different parent is left alone.
    std::vector<Handle<GameObject>> kids;
    for (auto& k : o.children_) kids.emplace_back(k.get());
    for (auto& k : kids)
        if (GameObject* kid = k.get(); kid && kid->parent_ == &o) deactivateSubtree(*kid);
}

void World::setObjectActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    // The wish is recorded even when the parent is inactive. It takes effect later, when
    // markActive() comes down from the parent and reads this flag.
    o.activeSelf_ = active;
    if (o.prototype_ || !o.parent_ || !o.parent_->activeInHierarchy_) return;
    if (active)
        activateSubtree(o);
    else
        deactivateSubtree(o);
}

void World::onComponentAttached(Component& c) {
    GameObject& o = *c.owner_;
    // On an inactive object the component stays uncreated, which is how markActive() recognises it
    // when the object is activated.
    if (o.prototype_ || !o.activeInHierarchy_) return;
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && !c.live_ && o.activeInHierarchy_ && !c.pendingDestroy_) enableComponent(c);
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // Before creation only the flag changes. activateSubtree() and onComponentAttached() read it
    // after onCreate() and enable the component then if it is still wanted.
    if (!c.owner_ || !c.created_ || !c.owner_->activeInHierarchy_ || c.destroyed_) return;
    if (enabled && !c.live_)
        enableComponent(c);
    else if (!enabled && c.live_)
        disableComponent(c);
}

void World::reparent(GameObject& o, GameObject* newParent, bool keepWorldPose) {
    GameObject& target = newParent ? *newParent : *sceneRoot_;
    if (o.parent_ == &target) return;
    // Refused because the object would become its own ancestor, cut off from the scene and without
    // an end for any walk up its parents.
    if (target.transform_.isChildOf(o.transform_)) {
        log_.error("cannot parent '" + o.name_ + "' under its own descendant '" + target.name_ + "'");
        return;
    }
    if (o.prototype_ != target.prototype_) {
        log_.error("cannot move '" + o.name_ + "' between the scene and the template library");
        return;
    }
    // Read while the old parent is still attached, since the world pose depends on it.
    const Vec3 pos = o.transform_.position();
    const Quat rot = o.transform_.rotation();
    const Vec3 scale = o.transform_.lossyScale();
    auto owned = detachChild(o);
    attachChild(std::move(owned), target);
    if (keepWorldPose) {
        o.transform_.setPositionAndRotation(pos, rot);
        const Vec3 parentScale = target.transform_.lossyScale();
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. When the
        // parent's scale is practically zero, no local scale could restore the world one, so the
        // world value itself is used. Shear is ignored, as lossyScale() leaves it out.
        auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-9f ? a : a / b; };
        o.transform_.setLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                                    safeDiv(scale.z, parentScale.z)});
    }
    // Hooks run only when activity really changes: a move from one active parent to another
    // neither disables nor enables anything.
    const bool shouldBeActive = target.activeInHierarchy_ && o.activeSelf_;
    if (shouldBeActive && !o.activeInHierarchy_)
        activateSubtree(o);
    else if (!shouldBeActive && o.activeInHierarchy_)
        deactivateSubtree(o);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::destroy(GameObject& o, float delay) {
    if (o.prototype_) {
        log_.error("destroy() called on template prototype '" + o.name_ + "'; prototypes live as long as the library");
        return;
    }
    if (delay > 0.0f) {
        // Due on the scaled clock. The object is not marked as pending meanwhile, and the handle
        // lets the entry lapse if the object goes away earlier.
        delayedDestroys_.push_back({Handle<GameObject>(o), clock_.timePrecise() + double(delay)});
        return;
    }
    if (o.pendingDestroy_) return;
    // Marks the object so that further calls do not queue it twice and copies leave it out. It
    // stays active until processDestroys() runs.
    o.pendingDestroy_ = true;
    destroyQueue_.emplace_back(&o);
}

void World::destroy(Component& c) {
    if (c.pendingDestroy_ || c.destroyed_ || !c.owner_) return;
    c.pendingDestroy_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++c.activationEpoch_;
    if (c.live_) disableComponent(c);
    // Set before onDestroy(), so a nested request to destroy this component returns at once.
    // onDestroy() is called only if onCreate() was.
    c.destroyed_ = true;
    if (c.created_) c.onDestroy();
    GameObject& o = *c.owner_;
    // Searched for only now, because the hooks above may have added or removed components. Erasing
    // the entry frees the component.
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
}

void World::destroyObjectNow(GameObject& o) {
    // A hook may free the object by another path, so the handle is tested before the object is
    // touched again.
    Handle<GameObject> self(o);
    deactivateSubtree(o); // disable steps first, as for a deactivation
    if (!self) return;
    // The whole subtree gets its destroy steps before any of it is freed here, so a component can
    // still reach its parents, siblings and children in onDestroy().
    o.forEachInHierarchy([](GameObject& x) {
        x.pendingDestroy_ = true;
        for (std::size_t i = 0; i < x.components_.size(); ++i) {
            Component& c = *x.components_[i];
            ++c.activationEpoch_;
            if (c.live_) x.world_->disableComponent(c); // re-enabled by a disable step of another
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            if (c.created_) c.onDestroy();
        }
    });
    if (!self || !o.parent_) return;
    detachChild(o).reset();
}

void World::processDestroys() {
    // With the clock at 10.0, a delay of 0.5 is due at 10.5, and the first step to end at that
    // time or later queues the object. The microsecond of slack absorbs float rounding. It is then
    // destroyed in the loop below, in this same call.
    const double now = clock_.timePrecise();
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (it->due <= now + 1e-6) {
            destroy(*it->object);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction steps may destroy more; loop until settled (bounded against runaway content).
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // Each queue is moved out and reset first, so whatever the hooks add lands in a fresh
        // queue for the next round. After 64 rounds the remainder waits for the next step.
        // Components go before objects; handles whose target is already gone are skipped.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : components)
            if (Component* cp = c.get()) destroyComponentNow(*cp);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects)
            if (GameObject* o = h.get()) destroyObjectNow(*o);
    }
}

void World::destroyEverything() {
    // Holds off compaction should a hook step the world meanwhile. The last top-level object goes
    // first, and the list is read again each turn, so objects created by destroy steps are removed
    // as well.
    ++iterating_;
    while (!sceneRoot_->children_.empty()) {
        GameObject& last = *sceneRoot_->children_.back();
        destroyObjectNow(last);
        if (!sceneRoot_->children_.empty() && sceneRoot_->children_.back().get() == &last)
            detachChild(last).reset(); // a step kept it attached: free it anyway
    }
    --iterating_;
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    pendingStart_.clear();
    for (auto& list : phaseLists_) list.clear();
}

// ---------------------------------------------------------------------------------------------
// Frame

void World::runFirstFrameSteps() {
    // onStart() may enable further components, which start in the next round of the same frame.
    // The limit stops content that spawns without end; what is left waits for the next frame.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : batch) {
            Component* c = h.get();
            if (!c || c->started_ || !c->live_) continue; // a disabled one is queued again on enable
            c->started_ = true;
            c->onStart();
        }
    }
}

void World::runFixedSteps() {
    // Several fixed steps may fall in one frame, so they need a count of their own: the frame
    // number could not tell them apart in runPhase().
    ++fixedStepCount_;
    runPhase(0);
}

void World::runUpdates(bool late) { runPhase(late ? 2 : 1); }

void World::runPhase(int phase) {
    IterationGuard guard(iterating_);
    auto& list = phaseLists_[phase];
    // A component re-enabled during the walk is appended and met again further on. If it already
    // updated in frame 7, its stamp is 7 and the second visit is skipped.
    const std::uint64_t stamp = phase == 0 ? fixedStepCount_ : clock_.frameCount();
    // Components that go live during this walk are appended; they have not started, so they wait.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        std::uint64_t& last = phase == 0 ? c->lastFixedStep_ : phase == 1 ? c->lastUpdateFrame_ : c->lastLateFrame_;
        if (last == stamp) continue; // re-enabled during the walk: once per step
        last = stamp;
        if (phase == 0)
            c->onFixedUpdate();
        else if (phase == 1)
            c->onUpdate();
        else
            c->onLateUpdate();
        // The slot is compared again because the hook may have disabled the component, which
        // already nulled this entry.
        if (c->hasNoPhase(phase) && i < list.size() && list[i] == c) {
            list[i] = nullptr; // the base's empty hook: never call it again
            c->phaseSlot_[phase] = -1;
        }
    }
}

void World::runSystems(FramePhase phase) {
    // Indexed, because a system may add others and make the vector reallocate. One added for the
    // phase being run is still reached in this pass.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase && systems_[i].run) {
            auto run = systems_[i].run; // a system may remove itself
            run();
        }
}

void World::compactLiveList() {
    // Moving entries would break a walk in progress, for instance when a hook steps the world, so
    // the gaps then wait for a later step.
    if (iterating_ > 0) return;
    for (int phase = 0; phase < 3; ++phase) {
        auto& list = phaseLists_[phase];
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            // Order is kept and slots are rewritten to match: A, null, B becomes A in slot 0 and B
            // in slot 1. With a stale slot, disabling B would null the wrong entry.
            list[i]->phaseSlot_[phase] = std::int64_t(out);
            list[out++] = list[i];
        }
        list.resize(out);
    }
}

void World::step(double realDelta) {
    clock_.beginFrame(realDelta);
    // Runs before the fixed steps and updates, since runPhase() skips components that have not
    // started. One that goes live later in the frame starts in the next frame.
    runFirstFrameSteps();
    // Zero or more turns, depending on how much time the clock has gathered.
    while (clock_.takeFixedStep()) {
        clock_.setInFixedStep(true);
        runFixedSteps();
        runSystems(FramePhase::FixedStep);
        clock_.setInFixedStep(false);
    }
    runSystems(FramePhase::Input);
    runUpdates(false);
    scheduler_.runDue(clock_);
    runSystems(FramePhase::Tweens);
    runSystems(FramePhase::Navigation);
    runSystems(FramePhase::Animation);
    runUpdates(true);
    runSystems(FramePhase::PreRender);
    runSystems(FramePhase::Render);
    // Comes after rendering, so an object destroyed during the frame still takes part in the rest
    // of it. Compaction follows, to close the gaps this leaves in the phase lists as well.
    processDestroys();
    compactLiveList();
    std::erase_if(systems_, [](const System& s) { return !s.run; });
}

void World::notifyPause(bool paused) {
    // Gathered before any hook runs, because onPause() may change the tree being walked. Disabled
    // components are told too, as long as they were created and their object is active.
    std::vector<Handle<Component>> targets;
    sceneRoot_->forEachInHierarchy([&](GameObject& o) {
        if (!o.activeInHierarchy_ || &o == sceneRoot_.get()) return;
        for (auto& c : o.components_)
            if (c->created_ && !c->destroyed_) targets.emplace_back(c.get());
    });
    for (auto& h : targets)
        if (Component* c = h.get()) c->onPause(paused);
    pauseChanged.invoke(paused);
}

void World::quit() {
    if (quitting_) return;
    // Set first, so a hook that calls quit() again returns at once. All quit hooks are called
    // before destruction begins.
    quitting_ = true;
    std::vector<Handle<Component>> targets;
    sceneRoot_->forEachInHierarchy([&](GameObject& o) {
        if (!o.activeInHierarchy_ || &o == sceneRoot_.get()) return;
        for (auto& c : o.components_)
            if (c->created_ && !c->destroyed_) targets.emplace_back(c.get());
    });
    for (auto& h : targets)
        if (Component* c = h.get()) c->onQuit();
    destroyEverything();
    scheduler_.clear();
}

// ---------------------------------------------------------------------------------------------
// Queries and systems

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const auto slash = nameOrPath.find('/');
        const std::string_view top = nameOrPath.substr(0, slash);
        // Top-level objects may share a name, so each match is tried in turn: for
        // "UI/Panel/Title", a first "UI" without "Panel/Title" does not end the search.
        for (auto& r : sceneRoot_->children_)
            if (r->name_ == top && r->activeInHierarchy_)
                if (GameObject* o = r->findChild(nameOrPath.substr(slash + 1)); o && o->activeInHierarchy_) return o;
        return nullptr;
    }
    GameObject* found = nullptr;
    // Depth first, parents before children, so the first match in hierarchy order wins. An
    // inactive object hides its whole subtree, and the scene root itself is never returned.
    // std::function lets the lambda call itself.
    std::function<bool(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy_) return false;
        if (&o != sceneRoot_.get() && o.name_ == nameOrPath) {
            found = &o;
            return true;
        }
        for (auto& c : o.children_)
            if (visit(*c)) return true;
        return false;
    };
    visit(*sceneRoot_);
    return found;
}

std::vector<GameObject*> World::rootObjects() const {
    // A snapshot of plain pointers, which own nothing. Inactive objects and those waiting for
    // destruction are included.
    std::vector<GameObject*> out;
    for (auto& r : sceneRoot_->children_) out.push_back(r.get());
    return out;
}

SystemId World::addSystem(FramePhase phase, std::function<void()> run) {
    const SystemId id{nextSystemId_++};
    // Within a phase, systems run in the order they were added.
    systems_.push_back({id, phase, std::move(run)});
    return id;
}

void World::removeSystem(SystemId id) {
    // Only cleared here: the list may be walked right now; step() drops cleared entries.
    for (auto& s : systems_)
        if (s.id.id == id.id) s.run = nullptr;
}

} // namespace engine
