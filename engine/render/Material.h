#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

/// How a material is shaded.
enum class ShaderKind {
    Lit,      ///< sun + sky ambient + rim light + fog; the default for the world and its units
    Unlit,    ///< colour (and texture) as is, fogged
    Particle, ///< billboards and lines: colour x vertex colour x soft shape or texture, no lighting
    Sky,      ///< gradient sky: zenith, horizon and ground colours; drawn behind everything
};

/// How a material's pixels combine with what is behind them.
enum class BlendMode {
    Opaque,   ///< writes depth; alpha ignored
    Alpha,    ///< straight alpha blending, drawn after opaque geometry, back to front
    Additive, ///< adds light (glows, sparks), drawn after opaque geometry
};

/// Surface description shared by reference: every renderer holding the same std::shared_ptr draws
/// with it, so changing a shared material's colour recolours all of them at once. A renderer that
/// needs its own copy asks for one (MeshRenderer::instanceMaterial()).
///
/// Colours are in display space, components in [0, 1] (emission may go above 1).
class Material {
public:
    Material();
    /// A copy with its own identity (same look, changed independently from now on).
    Material(const Material& other);
    /// Takes over the look of `other`; this material keeps its identity.
    Material& operator=(const Material& other);

    /// The base colour, multiplied with the texture and vertex colours. Tweens drive it.
    Color color() const { return color_; }
    void setColor(const Color& c) {
        if (c == color_) return;
        color_ = c;
        ++colorVersion_;
    }
    /// Counts colour changes: whatever keeps a copy of the colour (geometry merged with the colour
    /// in its vertices) compares it to the count it saw to know when to refresh.
    std::uint64_t colorVersion() const { return colorVersion_; }

    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    std::shared_ptr<Texture> texture;      ///< null: plain colour
    Color emission = Color(0, 0, 0, 1);    ///< added after lighting (rgb; alpha unused)
    float rimStrength = 0.35f;             ///< 0 = no rim light; about 0.3-0.6 makes figures pop
    float shininess = 0.0f;                ///< 0 = matte; > 0 adds a soft sun highlight
    bool doubleSided = false;              ///< draw back faces too (leaves, flags, capes)
    bool receiveFog = true;
    int renderQueue = 0;                   ///< order inside its blend group: lower draws first

    /// Sky gradient (shader Sky): colour straight up, at the horizon and straight down;
    /// `skyExponent` > 1 keeps the horizon colour lower in the sky.
    Color skyZenith = Color::hex(0x3d8ff0);
    Color skyHorizon = Color::hex(0xbfe6ff);
    Color skyGround = Color::hex(0x8fb7cf);
    float skyExponent = 1.0f;
    float sunGlow = 0.25f; ///< strength of the soft halo drawn around the sun direction

    /// Unique per instance (copies get a new one); the renderer batches draws by it.
    std::uint64_t id() const { return id_; }

private:
    Color color_ = Color::white();
    std::uint64_t colorVersion_ = 0;
    std::uint64_t id_;
};

template <>
struct AssetKind<Material> {
    static constexpr const char* name = "Material";
};

/// Enumerations named by strings in content ("lit", "alpha" ...).
template <>
struct FieldCodec<ShaderKind> {
    static std::string expected() { return "\"lit\", \"unlit\", \"particle\" or \"sky\""; }
    static bool read(const FieldSource& s, ShaderKind& v, FieldReadContext& ctx);
};
template <>
struct FieldCodec<BlendMode> {
    static std::string expected() { return "\"opaque\", \"alpha\" or \"additive\""; }
    static bool read(const FieldSource& s, BlendMode& v, FieldReadContext& ctx);
};

} // namespace engine
