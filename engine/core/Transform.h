#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

/// Pose of a game object relative to its parent (local) and to the world. Part of its object, never
/// separate. Y up, +Z forward, +X right, left-handed; Euler angles in degrees, applied Z, X, then Y.
/// Reading Euler angles gives values in [0, 360). World values are cached and recomputed lazily
/// after a change to this transform or an ancestor.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    /// Transform of the parent object; null for a top-level object.
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    /// World scale, ignoring any shear a rotated non-uniform parent scale would introduce.
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }
    /// Turns the object so its forward points along `direction` (world up kept).
    void setForward(const Vec3& direction) { setRotation(lookRotation(direction, axis::up)); }

    /// Turns the object so its forward points at `target`, its up as close to `worldUp` as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = axis::up);
    void lookAt(const Transform& target, const Vec3& worldUp = axis::up) { lookAt(target.position(), worldUp); }
    void translate(const Vec3& offset, Space relativeTo = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);

    /// Changes whenever this transform's world pose (position, rotation or scale) may have changed
    /// since it was last read: a change of its own local pose, of an ancestor's, or of its parent.
    /// Lets caches of world poses (physics bodies) skip unchanged objects without comparing matrices.
    /// Record it right after reading the world pose (position(), rotation() or the matrix): only a
    /// change after such a read is guaranteed to bump it.
    std::uint32_t poseVersion() const { return poseVersion_; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 transformVector(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    /// Descendant by slash-separated path of names ("Body/Arm/Hand"); null when absent.
    Transform* find(std::string_view path) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;
    /// Changes the parent (null = top level). By default the world pose is kept.
    void setParent(Transform* newParent, bool keepWorldPose = true);

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void updateWorld() const;

    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    std::uint32_t poseVersion_ = 0;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
};

} // namespace engine
