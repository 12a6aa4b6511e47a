#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Texture;

/// How a world-space sprite is turned.
enum class SpriteFacing {
    Up,     ///< lies flat in its object's XZ plane, facing its up axis (ground markers)
    Camera, ///< always faces the camera (billboard), keeping its object's position
};

/// The picture of a sprite when it has no texture: drawn by the shader, crisp at any size.
enum class SpriteShape { Quad, Disc, Ring };

/// A flat quad in the world: the ground aim marker, selection rings, simple billboards. Unlit; it
/// keeps its colour in fog. Authored fields: "size", "color", "texture", "facing", "shape",
/// "ringWidth", "blend", "alwaysOnTop".
class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    Vec2 size{1, 1}; ///< world units, scaled by the object's scale
    Color color = Color::white();
    std::shared_ptr<Texture> texture; ///< null: `shape` is drawn
    SpriteFacing facing = SpriteFacing::Up;
    SpriteShape shape = SpriteShape::Quad;
    float ringWidth = 0.15f; ///< for Ring: thickness as a fraction of the radius
    BlendMode blend = BlendMode::Alpha;
    bool alwaysOnTop = false; ///< ignore depth (stays visible behind objects)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderList<SpriteRenderer>;
    RenderListSlot renderSlot_; // where the render registry lists this component
};

template <>
struct FieldCodec<SpriteFacing> {
    static std::string expected() { return "\"up\" or \"camera\""; }
    static bool read(const FieldSource& s, SpriteFacing& v, FieldReadContext& ctx);
};
template <>
struct FieldCodec<SpriteShape> {
    static std::string expected() { return "\"quad\", \"disc\" or \"ring\""; }
    static bool read(const FieldSource& s, SpriteShape& v, FieldReadContext& ctx);
};

} // namespace engine
