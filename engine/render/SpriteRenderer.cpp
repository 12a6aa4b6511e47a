/*
 * Binds the sprite component to content and to the world's render registry: authored fields and
 * enum names are read here, and enabling or disabling the component lists or unlists it for
 * drawing.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/render/NamedEnum.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SpriteRenderer, Component, "SpriteRenderer") {
    fields.field("size", &SpriteRenderer::size)
        .field("color", &SpriteRenderer::color)
        .field("texture", &SpriteRenderer::texture)
        .field("facing", &SpriteRenderer::facing)
        .field("shape", &SpriteRenderer::shape)
        .field("ringWidth", &SpriteRenderer::ringWidth)
        .field("blend", &SpriteRenderer::blend)
        .field("alwaysOnTop", &SpriteRenderer::alwaysOnTop);
}

bool FieldCodec<SpriteFacing>::read(const FieldSource& s, SpriteFacing& v, FieldReadContext& ctx) {
    // Keep these names in step with `expected()` in the header, which spells them out separately.
    return detail::readNamedEnum(s, v, ctx, {{"up", SpriteFacing::Up}, {"camera", SpriteFacing::Camera}});
}

bool FieldCodec<SpriteShape>::read(const FieldSource& s, SpriteShape& v, FieldReadContext& ctx) {
    return detail::readNamedEnum(s, v, ctx, {{"quad", SpriteShape::Quad}, {"disc", SpriteShape::Disc}, {"ring", SpriteShape::Ring}});
}

void SpriteRenderer::onEnable() {
    // Without a registry the sprite is simply not listed.
    if (auto* r = world().services().find<RenderRegistry>()) r->sprites.add(this);
}

void SpriteRenderer::onDisable() {
    // Clears the sprite's slot, so enabling it again appends it at the end of the list, not at its
    // old place.
    if (auto* r = world().services().find<RenderRegistry>()) r->sprites.remove(this);
}

} // namespace engine
