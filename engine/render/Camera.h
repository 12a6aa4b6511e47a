#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Texture;

/// What a camera does to its target before drawing.
enum class CameraClear {
    Sky,        ///< the scene's sky (RenderSettings::skyMaterial), or the background colour without one
    SolidColor, ///< the background colour
    DepthOnly,  ///< keeps the colour of earlier cameras, clears depth (overlays of 3D on 3D)
    Nothing,
};

/// A perspective view of the world from its object: it looks along the object's forward (+Z) with
/// the object's up. Cameras draw in increasing `depth`; cameras with a target texture draw before
/// the screen's. Without a render service the projection helpers still work (the game aims with
/// them in headless runs), against the world's Screen size.
///
/// Screen points are in pixels of the camera's target (the Screen, or the target texture), origin
/// top-left, y down. Authored fields: "fieldOfView", "nearClip", "farClip", "clearMode",
/// "backgroundColor", "depth", "cullingMask".
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; ///< vertical, degrees (clamped to 1..179 on use)
    float nearClip = 0.3f;     ///< world units, > 0
    float farClip = 1000.0f;   ///< world units, > nearClip
    CameraClear clearMode = CameraClear::Sky;
    Color backgroundColor = Color::hex(0x9fd3f5);
    float depth = 0.0f;
    int cullingMask = -1; ///< bit n set: objects on layer n are drawn
    /// Render into this texture (made with Texture::renderTarget) instead of the screen. The camera
    /// shares it: it stays valid while either holds it.
    std::shared_ptr<Texture> targetTexture;

    /// Size in pixels of what this camera draws into.
    Vec2 pixelSize() const;
    float aspect() const;
    /// World to view space (view space: +X right, +Y up, +Z forward, left-handed).
    Mat4 viewMatrix() const;
    /// View space to clip space (OpenGL convention: depth -1 at near, +1 at far).
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    /// Pixel position (x, y) of a world point and its distance in front of the camera (z, world
    /// units, along the forward axis; negative behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    /// The world point at pixel (x, y) and `z` world units in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    /// Ray from the near plane through a pixel, direction of unit length.
    Ray screenPointToRay(const Vec2& pixel) const;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (unsigned(cullingMask) >> layer) & 1u; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<Camera>;
    RenderListSlot renderSlot_; // where the render registry lists this component
};

template <>
struct FieldCodec<CameraClear> {
    static std::string expected() { return "\"sky\", \"color\", \"depth\" or \"nothing\""; }
    static bool read(const FieldSource& s, CameraClear& v, FieldReadContext& ctx);
};

} // namespace engine
