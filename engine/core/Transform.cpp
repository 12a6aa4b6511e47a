/*
 * Stores a local pose for each object and derives its world pose from the parent chain on demand.
 * Setters change a local value and mark the subtree dirty; the next world read climbs to the
 * nearest clean ancestor and composes matrices back down. World-space setters convert into the
 * parent's space and end in the local setters, so the world values are purely a cache. The
 * hierarchy itself lives in the owning game objects, and reparenting is handed to the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Several setter calls without a world read in between raise poseVersion_ by one in total, because
// the second call already finds the transform dirty.
void Transform::markDirty() {
    // Invariant: a dirty transform has only dirty descendants, so the walk can stop early.
    if (dirty_) return;
    dirty_ = true;
    ++poseVersion_; // a clean transform was read since its last change: count this one
    owner_->world().notePoseChange();
    for (auto& c : owner_->children_) c->transform_.markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    // Applied to a point from right to left: scale, rotation, then translation. With scale 2, no
    // rotation and position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        p->updateWorld();
        world_ = p->world_ * local;
        // Kept apart from the matrix, whose axes also carry scale. Normalizing stops rounding
        // errors from growing along a deep chain.
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

Vec3 Transform::position() const {
    updateWorld();
    return Vec3(world_[3]);
}

void Transform::setPosition(const Vec3& p) {
    if (const Transform* par = parent())
        setLocalPosition(par->inverseTransformPoint(p));
    else
        setLocalPosition(p);
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent times local, so the parent is undone on the left. Under a parent
    // turned 90 degrees, a wanted 120 degrees about the same axis becomes a local 30.
    if (const Transform* par = parent())
        setLocalRotation(glm::inverse(par->rotation()) * q);
    else
        setLocalRotation(q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    if (glm::length2(dir) < 1e-12f) return; // looking at itself: keep the current rotation
    setRotation(lookRotation(dir, worldUp));
}

void Transform::translate(const Vec3& offset, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const Vec3& eulerDegrees, Space relativeTo) {
    const Quat q = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

Mat4 Transform::localToWorldMatrix() const {
    updateWorld();
    return world_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    updateWorld();
    return Vec3(world_ * Vec4(local, 1.0f));
}

Vec3 Transform::transformVector(const Vec3& local) const {
    updateWorld();
    // A w of zero drops the translation but keeps rotation and scale.
    return Vec3(world_ * Vec4(local, 0.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    updateWorld();
    return Vec3(glm::inverse(world_) * Vec4(world, 1.0f));
}

std::size_t Transform::childCount() const { return owner_->children_.size(); }

Transform& Transform::child(std::size_t index) const {
    assert(index < owner_->children_.size());
    return owner_->children_[index]->transform_;
}

// An empty path returns this transform, and empty or "." segments are skipped. The first child
// with a matching name is taken without backtracking, so a later sibling of the same name is not
// searched.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (auto& c : current->owner_->children_)
            if (c->name() == part) {
                next = &c->transform_;
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::siblingIndex() const { return owner_->indexInParent(); }

void Transform::setSiblingIndex(std::size_t index) { owner_->moveToSiblingIndex(index); }

void Transform::setAsLastSibling() { owner_->moveToSiblingIndex(owner_->siblingCount() - 1); }

// A transform counts as a child of itself; World::reparent relies on this to refuse an object as
// its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    owner_->world().reparent(*owner_, newParent ? &newParent->gameObject() : nullptr, keepWorldPose);
}

} // namespace engine
