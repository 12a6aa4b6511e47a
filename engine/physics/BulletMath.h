#pragma once
// Internal to engine/physics: conversions between engine maths and Bullet's. Bullet's types are only
// declared here; the physics sources that call these include Bullet themselves. Both sides use the
// same axes and quaternion convention, so the conversions copy components unchanged.
#include "engine/core/Math.h"

class btQuaternion;
class btTransform;
class btVector3;

namespace engine::detail {

btVector3 toBt(const Vec3& v);
btQuaternion toBt(const Quat& q);
btTransform toBt(const Vec3& position, const Quat& rotation);
Vec3 toVec3(const btVector3& v);
Quat toQuat(const btQuaternion& q);

} // namespace engine::detail
