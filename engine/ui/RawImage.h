#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {
class Texture;
}

namespace engine::ui {

/// Any texture drawn to the rectangle, e.g. a camera's render target (a 3D view inside a screen).
/// Without a texture it draws a plain rectangle of its colour.
class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    /// A "Texture" asset in content, or set in code (render targets are made at run time).
    std::shared_ptr<Texture> texture;
    /// Part of the texture shown: x, y, width, height in texture coordinates, origin at the
    /// texture's top-left (the first row of its pixels), y down.
    Vec4 uvRect{0, 0, 1, 1};

    void populate(GraphicMesh& mesh, const PaintContext& ctx) override;
};

} // namespace engine::ui
