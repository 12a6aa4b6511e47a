#include "engine/ui/RawImage.h"

#include "engine/core/FieldCodec.h"
#include "engine/render/Texture.h"

namespace engine::ui {

ENGINE_DEFINE_COMPONENT(RawImage, Graphic, "RawImage") {
    fields.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

void RawImage::populate(GraphicMesh& mesh, const PaintContext& ctx) {
    mesh.texture = texture;
    // Local space is y up, texture rows run down: the rectangle's bottom samples the rect's last row.
    const Vec2 uvBottomLeft{uvRect.x, uvRect.y + uvRect.w};
    const Vec2 uvTopRight{uvRect.x + uvRect.z, uvRect.y};
    mesh.addQuad(ctx.rect.min(), ctx.rect.max(), uvBottomLeft, uvTopRight, ctx.modulate(color));
}

} // namespace engine::ui
