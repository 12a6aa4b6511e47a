/*
 * Copies vectors, quaternions and poses between the engine's maths types and Bullet's.
 */
#include "engine/physics/BulletMath.h"

#include <LinearMath/btTransform.h>

namespace engine::detail {

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform toBt(const Vec3& position, const Quat& rotation) { return btTransform(toBt(rotation), toBt(position)); }
Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Quat's constructor takes w first, while Bullet's takes it last.
Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace engine::detail
