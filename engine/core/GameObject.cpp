/*
 * Keeps an object's place in the hierarchy, its layer and its components, and involves the World
 * when others must hear of a change. Top-level objects hang under a hidden root, which parent()
 * reports as null, while the sibling methods use the raw parent so that they work at the top level
 * too.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        world_->log().warning("layer " + std::to_string(layer) + " is outside 0-31; '" + name_ + "' keeps layer " +
                              std::to_string(layer_));
        return;
    }
    if (layer == layer_) return;
    // Stored before the event is raised, so listeners already read the new layer.
    layer_ = layer;
    world_->layerChanged.invoke(*this);
}

void GameObject::setLayerRecursively(int layer) {
    forEachInHierarchy([layer](GameObject& o) { o.setLayer(layer); });
}

void GameObject::setActive(bool active) { world_->setObjectActive(*this, active); }

GameObject* GameObject::parent() const { return world_->isHiddenRoot(parent_) ? nullptr : parent_; }

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->gameObject() : nullptr;
}

std::string GameObject::hierarchyPath() const {
    std::string path = name_;
    // The walk stops below the hidden root, giving for example "Level/Door/Handle".
    for (const GameObject* p = parent(); p; p = p->parent()) path = p->name_ + "/" + path;
    return path;
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
    assert(component && !component->owner_);
    // Taken before the move below, which empties the pointer.
    Component& ref = *component;
    // The owner is set and the component stored before the world is told of it.
    ref.owner_ = this;
    components_.push_back(std::move(component));
    world_->onComponentAttached(ref);
    return ref;
}

std::size_t GameObject::indexInParent() const {
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    assert(false && "object missing from its parent's children");
    return 0;
}

std::size_t GameObject::siblingCount() const { return parent_->children_.size(); }

void GameObject::moveToSiblingIndex(std::size_t index) {
    auto& siblings = parent_->children_;
    const std::size_t from = indexInParent();
    // The index counts positions after removal: in A, B, C, D, moving A to 2 gives B, C, A, D. The
    // clamp equals the size after the erase, so a larger index appends.
    index = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + std::ptrdiff_t(from));
    siblings.insert(siblings.begin() + std::ptrdiff_t(index), std::move(self));
}

} // namespace engine
