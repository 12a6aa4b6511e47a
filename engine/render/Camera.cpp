/*
 * Turns the camera's transform and lens fields into view and projection matrices, and uses them to
 * convert between world points and pixels. Both directions take their size from the same place,
 * the target texture, else the screen service, else a default Screen, so they agree with the
 * aspect ratio. Nothing is cached, so a changed field or transform shows in the next call. While
 * enabled, the camera is listed in the render registry, if the world has one.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/NamedEnum.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Camera, Component, "Camera") {
    fields.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("clearMode", &Camera::clearMode)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask);
}

bool FieldCodec<CameraClear>::read(const FieldSource& s, CameraClear& v, FieldReadContext& ctx) {
    return detail::readNamedEnum(s, v, ctx,
                                 {{"sky", CameraClear::Sky}, {"color", CameraClear::SolidColor},
                                  {"depth", CameraClear::DepthOnly}, {"nothing", CameraClear::Nothing}});
}

Vec2 Camera::pixelSize() const {
    // The minimum of 1 keeps a zero-sized target from causing a division by zero in the aspect
    // ratio and the pixel conversions.
    if (targetTexture) return {float(std::max(1, targetTexture->width())), float(std::max(1, targetTexture->height()))};
    if (attached())
        if (const Screen* screen = world().services().find<Screen>())
            return {float(std::max(1, screen->width)), float(std::max(1, screen->height))};
    const Screen fallback;
    return {float(fallback.width), float(fallback.height)};
}

float Camera::aspect() const {
    const Vec2 size = pixelSize();
    return size.x / size.y;
}

Mat4 Camera::viewMatrix() const {
    if (!attached()) return Mat4(1.0f);
    const Transform& t = transform();
    // The camera's own scale must not squash the view: build from position and rotation only.
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float zNear = std::max(nearClip, 1e-4f);
    // Near must be above zero and far beyond near, or the projection divides by zero. Authored
    // near 10 and far 5 give a far plane of 10.01.
    const float zFar = std::max(farClip, zNear * 1.001f);
    return glm::perspectiveLH_NO(radians(fov), aspect(), zNear, zFar);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    const Vec2 size = pixelSize();
    // In this projection w is the depth along forward, so a point level with the camera cannot be
    // divided and gets the centre pixel. A point behind still gets a pixel, but mirrored; its
    // negative z tells it apart.
    if (std::abs(clip.w) < 1e-12f) return {size.x * 0.5f, size.y * 0.5f, view.z};
    const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, view.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Ray ray = screenPointToRay({screen.x, screen.y});
    // The ray's direction is not the forward axis off-centre: scale so the point sits z along forward.
    const Vec3 forward = attached() ? transform().forward() : axis::forward;
    const float along = glm::dot(ray.direction, forward);
    const float nearDistance = glm::dot(ray.origin - (attached() ? transform().position() : Vec3(0)), forward);
    // The ray starts on the near plane, so that distance is taken off first. With z 10, near
    // distance 0.1 and along 0.8, t is 9.9 / 0.8 = 12.375.
    const float t = along > 1e-6f ? (screen.z - nearDistance) / along : 0.0f;
    return ray.point(t);
}

Ray Camera::screenPointToRay(const Vec2& pixel) const {
    const Vec2 size = pixelSize();
    const Vec2 ndc(pixel.x / size.x * 2.0f - 1.0f, 1.0f - pixel.y / size.y * 2.0f);
    const Mat4 inverse = glm::inverse(viewProjectionMatrix());
    // Clip depth runs from -1 at the near plane to 1 at the far plane; dividing by w afterwards
    // undoes the perspective.
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = Vec3(nearPoint);
    const Vec3 d = Vec3(farPoint) - Vec3(nearPoint);
    ray.direction = glm::length2(d) > 0 ? glm::normalize(d) : axis::forward;
    return ray;
}

void Camera::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->cameras.add(this);
}

void Camera::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->cameras.remove(this);
}

} // namespace engine
