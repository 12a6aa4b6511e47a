#pragma once
#include <memory>
#include <string>

namespace engine {

class AssetReadContext;
class ContentLibrary;
class FieldSource;

/// The render module's asset kinds: how meshes, materials and textures are read from content.
///
/// "Mesh" (JSON, a file or inline), one of three forms:
///  - a shape: {"shape": "box" | "roundedBox" | "sphere" | "capsule" | "cylinder" | "cone" |
///    "plane" | "quad", "size": [x, y, z], "radius", "height", "segments", "rings",
///    "subdivisions", "smooth", "color", "offset": [x, y, z]} (see MeshShapeDef for meanings);
///  - parts merged into one mesh: {"parts": [shape + "position", "rotation" (Euler degrees),
///    "scale"], ...]};
///  - raw arrays, as written by a generator: {"positions": [x, y, z, ...], "indices": [...],
///    optional "normals", "uvs", "colors" (r, g, b, a per vertex), "smooth"}.
/// "Material" (JSON): "shader", "color", "texture", "emission", "rimStrength", "shininess",
///  "blend", "doubleSided", "receiveFog", "renderQueue", "skyZenith", "skyHorizon", "skyGround",
///  "skyExponent", "sunGlow" (see Material).
/// "Texture": a PNG file.
/// Unknown keys, wrong types and out-of-range indices are content errors naming the JSON path.
class RenderContent {
public:
    /// Registers the three kinds (kinds already registered are left alone).
    static void registerKinds(ContentLibrary& library);

    static std::shared_ptr<void> readMesh(const FieldSource& root, AssetReadContext& ctx);
    static std::shared_ptr<void> readMaterial(const FieldSource& root, AssetReadContext& ctx);
    static std::shared_ptr<void> loadTexture(const std::string& file);
};

} // namespace engine
