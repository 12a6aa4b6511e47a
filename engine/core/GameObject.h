#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;

namespace detail {
/// `c` as a T, or null. Component classes are matched through their type descriptions (a walk up a
/// short chain of pointers); only interfaces that are not components need a dynamic_cast. Lookups
/// run every frame in many places, and dynamic_cast compares type names with strcmp here.
template <class T>
T* componentAs(Component* c);
} // namespace detail

/// A node of the scene: a name, a layer (0-31), an own active flag, a transform, ordered children
/// and components. Owned by its parent (or by the world at the top level); create, copy and destroy
/// objects through the World. Active in the hierarchy = own flag and every ancestor's.
class GameObject : public Trackable {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    /// Layers are 0-31; anything else is refused with a log line.
    void setLayer(int layer);
    /// Sets the layer of this object and all its descendants.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs creation/enable steps of the subtree now; deactivating runs disable steps now
    /// and drops the delayed calls of its components for good.
    void setActive(bool active);
    /// Destroy was requested; the object still exists until the end of the frame.
    bool isPendingDestroy() const { return pendingDestroy_; }
    /// Part of a template prototype (never active, never runs).
    bool isPrototype() const { return prototype_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    /// Parent object; null at the top level.
    GameObject* parent() const;
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    /// Descendant by slash-separated path of names; null when absent.
    GameObject* findChild(std::string_view path) const;
    /// Path from the top-level ancestor, for messages ("Map3/Step1/Enemy").
    std::string hierarchyPath() const;

    /// Adds a component. On an active object its creation and enable steps run before this returns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c));
        return ref;
    }
    /// Adds an already-built component (e.g. made from a type description).
    Component& attachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant, depth first in hierarchy order. Inactive objects are
    /// skipped unless `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// First T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// This object and its descendants, hierarchy order (parent before children, siblings in order).
    template <class Fn>
    void forEachInHierarchy(Fn&& fn) {
        fn(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInHierarchy(fn);
    }

private:
    friend class World;
    friend class Transform;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        for (const auto& c : children_) c->collectInChildren(out, includeInactive);
    }
    std::size_t indexInParent() const;
    std::size_t siblingCount() const;
    void moveToSiblingIndex(std::size_t index);

    World* world_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool prototype_ = false;
    GameObject* parent_ = nullptr; // the world's hidden root for top-level objects
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

} // namespace engine
