/*
 * Turns authored objects into meshes and materials, and image files into textures, for the content
 * library that registerKinds() plugs them into. Each object reader builds a table from key names
 * to readers that write into its own variables, lets readKeys() run it, then makes any checks that
 * need several values. A mesh takes one of three forms, chosen by key: raw arrays, a list of
 * parts, or a single shape. Raw meshes are filled at once, while generated ones hold a function
 * that builds them later. A failed field is reported at its place in the source and yields null.
 */
#include "engine/render/RenderContent.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/NamedEnum.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

/// Lets field codecs read inside an asset file: errors go to the asset's context, asset fields
/// (a material's texture) load by resource path, and scene references are refused.
class AssetFields final : public FieldReadContext {
public:
    explicit AssetFields(AssetReadContext& ctx) : ctx_(ctx) {}
    void fail(const FieldSource& at, const std::string& message) override {
        // Remembered because readKeys() must stop even when a codec reports an error here yet
        // returns true.
        failed_ = true;
        ctx_.fail(at, message);
    }
    void resolveObject(const FieldSource& at, const std::string&, const std::string&, std::function<bool(GameObject*)>) override {
        fail(at, "an asset cannot refer to scene objects");
    }
    std::shared_ptr<void> resolveAsset(const FieldSource& value, const std::string& kind) override {
        if (value.kind() != FieldSource::Kind::String) {
            fail(value, "expected the resource path of a " + kind + ", got " + FieldSource::describe(value.kind()));
            return nullptr;
        }
        // A nested asset that fails to load becomes an error on the field naming it; exceptions
        // other than ContentError pass through.
        try {
            return ctx_.loadAsset(kind, value.asString());
        } catch (const ContentError& e) {
            fail(value, e.what());
            return nullptr;
        }
    }
    bool failed() const { return failed_; }

private:
    AssetReadContext& ctx_;
    bool failed_ = false;
};

using KeyReader = std::function<bool(const FieldSource&)>;
using KeyTable = std::vector<std::pair<const char*, KeyReader>>;

// Binds a variable to the codec of its type. Both references are kept, so the variable and `f`
// must outlive the table.
template <class T>
KeyReader into(T& target, AssetFields& f) {
    return [&target, &f](const FieldSource& s) { return FieldCodec<T>::read(s, target, f); };
}

/// Reads every key of an object through the table; an unknown key is an error listing the known ones.
bool readKeys(const FieldSource& object, AssetFields& f, const KeyTable& table) {
    if (object.kind() != FieldSource::Kind::Object) {
        f.fail(object, std::string("expected an object, got ") + FieldSource::describe(object.kind()));
        return false;
    }
    // Follows the order of keys(), not the table's, so no reader may rely on another having run.
    // An absent key leaves its variable at the default, and the first error ends the read.
    for (const std::string& key : object.keys()) {
        const KeyReader* reader = nullptr;
        for (const auto& [name, r] : table)
            if (key == name) reader = &r;
        auto value = object.member(key);
        if (!reader) {
            std::string known;
            for (const auto& entry : table) known += (known.empty() ? "" : ", ") + std::string(entry.first);
            f.fail(*value, "unknown key '" + key + "'; known keys: " + known);
            return false;
        }
        if (!(*reader)(*value) || f.failed()) return false;
    }
    return true;
}

bool readShapeName(const FieldSource& s, MeshShape& v, AssetFields& f) {
    return detail::readNamedEnum(s, v, f,
                                 {{"box", MeshShape::Box}, {"roundedBox", MeshShape::RoundedBox}, {"sphere", MeshShape::Sphere},
                                  {"capsule", MeshShape::Capsule}, {"cylinder", MeshShape::Cylinder}, {"cone", MeshShape::Cone},
                                  {"plane", MeshShape::Plane}, {"quad", MeshShape::Quad}});
}

// Adds the keys that a lone shape and a mesh part have in common; `d` and `f` are held by
// reference for as long as the table is used.
void addShapeKeys(KeyTable& t, MeshShapeDef& d, AssetFields& f) {
    t.push_back({"shape", [&d, &f](const FieldSource& s) { return readShapeName(s, d.shape, f); }});
    t.push_back({"size", into(d.size, f)});
    t.push_back({"radius", into(d.radius, f)});
    t.push_back({"height", into(d.height, f)});
    t.push_back({"segments", into(d.segments, f)});
    t.push_back({"rings", into(d.rings, f)});
    t.push_back({"subdivisions", into(d.subdivisions, f)});
    t.push_back({"smooth", into(d.smooth, f)});
    t.push_back({"color", into(d.color, f)});
    t.push_back({"offset", into(d.offset, f)});
}

/// The generator clamps counts to its limits; in content a count outside them is a mistake (a
/// sign typo, a runaway number), so it is refused where it is written.
bool countsInRange(const MeshShapeDef& d, const FieldSource& at, AssetFields& f) {
    struct Limit {
        const char* key;
        int value, min, max;
    };
    // Both ends are allowed, so 3 segments pass and 2 are refused. The defaults 16, 8 and 1 lie
    // inside, so a count left out never fails.
    for (const Limit& l : {Limit{"segments", d.segments, 3, 256}, Limit{"rings", d.rings, 1, 128},
                           Limit{"subdivisions", d.subdivisions, 1, 256}})
        if (l.value < l.min || l.value > l.max) {
            f.fail(at.member(l.key) ? *at.member(l.key) : at, std::string(l.key) + " must be from " +
                                                                   std::to_string(l.min) + " to " + std::to_string(l.max) +
                                                                   ", got " + std::to_string(l.value));
            return false;
        }
    return true;
}

/// One generated shape of a mesh and where it sits in the mesh.
struct MeshPart {
    MeshShapeDef def;
    Mat4 transform{1.0f};
};

bool readPart(const FieldSource& part, AssetFields& f, MeshPart& out) {
    MeshShapeDef& def = out.def;
    Vec3 position(0), scale(1);
    Quat rotation(1, 0, 0, 0);
    KeyTable t;
    addShapeKeys(t, def, f);
    t.push_back({"position", into(position, f)});
    t.push_back({"rotation", into(rotation, f)});
    t.push_back({"scale", into(scale, f)});
    if (!readKeys(part, f, t) || !countsInRange(def, part, f)) return false;
    // `def` starts as a box, so a missing shape would otherwise pass unnoticed as one.
    if (!part.member("shape")) {
        f.fail(part, "a mesh part needs a \"shape\"");
        return false;
    }
    // Applied right to left: scale, rotate, move. With scale 2, a quarter turn about +Y and
    // position (0, 1, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2), then (0, 1, -2). The
    // shape's own `offset` belongs to the generated positions, so it is scaled and turned as well.
    out.transform = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
    return true;
}

// Reads a mesh given as flat number arrays. All validation comes before the mesh is made, so the
// copying loops can index without further checks.
std::shared_ptr<Mesh> readRaw(const FieldSource& root, AssetFields& f) {
    std::vector<float> positions, normals, uvs, colors;
    // Wide and signed so that a negative or huge index is caught by the range check before
    // narrowing to 32 bits.
    std::vector<std::int64_t> indices;
    bool smooth = true;
    const KeyTable t = {{"positions", into(positions, f)}, {"normals", into(normals, f)}, {"uvs", into(uvs, f)},
                        {"colors", into(colors, f)},       {"indices", into(indices, f)}, {"smooth", into(smooth, f)}};
    if (!readKeys(root, f, t)) return nullptr;
    const std::size_t n = positions.size() / 3;
    // Reports at the offending key, or at the whole object when that key is absent, and hands `ok`
    // back so that calls can be chained.
    auto check = [&](bool ok, const char* key, const std::string& what) {
        if (!ok) f.fail(root.member(key) ? *root.member(key) : root, what);
        return ok;
    };
    // Positions come first since the later checks count by `n`: 4 vertices need 12 normal, 8 uv
    // and 16 colour numbers. The chain stops at the first failure, so one problem is reported at a
    // time.
    if (!check(positions.size() % 3 == 0 && n > 0, "positions", "positions must hold x, y, z for at least one vertex") ||
        !check(normals.empty() || normals.size() == n * 3, "normals", "normals must hold x, y, z for every vertex") ||
        !check(uvs.empty() || uvs.size() == n * 2, "uvs", "uvs must hold u, v for every vertex") ||
        !check(colors.empty() || colors.size() == n * 4, "colors", "colors must hold r, g, b, a for every vertex") ||
        !check(!indices.empty() && indices.size() % 3 == 0, "indices", "indices must list three corners per triangle"))
        return nullptr;
    for (std::int64_t i : indices)
        if (!check(i >= 0 && std::size_t(i) < n, "indices",
                   "index " + std::to_string(i) + " is outside the " + std::to_string(n) + " vertices"))
            return nullptr;

    auto mesh = std::make_shared<Mesh>();
    std::vector<MeshVertex>& vertices = mesh->editVertices();
    std::vector<std::uint32_t>& corners = mesh->editIndices();
    vertices.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
        MeshVertex& mv = vertices[v];
        mv.position = {positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]};
        // Zeroed because face normals are summed into it when none were authored.
        mv.normal = Vec3(0);
        if (!uvs.empty()) mv.uv = {uvs[v * 2], uvs[v * 2 + 1]};
        if (!colors.empty()) mv.color = Color(colors[v * 4], colors[v * 4 + 1], colors[v * 4 + 2], colors[v * 4 + 3]);
    }
    for (std::int64_t i : indices) corners.push_back(std::uint32_t(i));
    if (normals.empty()) {
        // Area-weighted vertex normals, the usual smooth default for generated geometry.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            MeshVertex &a = vertices[corners[i]], &b = vertices[corners[i + 1]], &c = vertices[corners[i + 2]];
            // The cross product's length is twice the triangle's area, so a face of area 3 pulls
            // three times as hard as one of area 1. Corner order sets the side: (0,0,0), (1,0,0),
            // (0,1,0) gives +Z.
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += face;
            b.normal += face;
            c.normal += face;
        }
    } else {
        for (std::size_t v = 0; v < n; ++v) vertices[v].normal = {normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]};
    }
    // Authored normals are brought to unit length too. A vertex used by no triangle, or only by
    // zero-area ones, sums to nearly nothing; normalizing zero would give NaN, so it points up
    // instead.
    for (MeshVertex& v : vertices) v.normal = glm::length2(v.normal) > 1e-20f ? glm::normalize(v.normal) : Vec3(0, 1, 0);
    if (!smooth) mesh->makeFlatShaded();
    mesh->markChanged();
    return mesh;
}

} // namespace

std::shared_ptr<void> RenderContent::readMesh(const FieldSource& root, AssetReadContext& ctx) {
    AssetFields f(ctx);
    if (root.kind() != FieldSource::Kind::Object) {
        f.fail(root, std::string("expected a mesh object, got ") + FieldSource::describe(root.kind()));
        return nullptr;
    }
    // Tested first, so an object mixing "positions" with "shape" or "parts" fails in readRaw() as
    // having an unknown key.
    if (root.member("positions")) return readRaw(root, f);
    if (auto parts = root.member("parts")) {
        // Keys beside the parts would otherwise be ignored silently.
        if (root.size() != 1) {
            f.fail(root, "a mesh with \"parts\" has no other keys (put shape keys inside each part)");
            return nullptr;
        }
        if (parts->kind() != FieldSource::Kind::Array || parts->size() == 0) {
            f.fail(*parts, "expected a non-empty array of parts");
            return nullptr;
        }
        // Sized up front so each part is filled in place. The lambda then takes over the whole
        // list, since it can run after this function has returned.
        std::vector<MeshPart> read(parts->size());
        for (std::size_t i = 0; i < parts->size(); ++i)
            if (!readPart(*parts->element(i), f, read[i])) return nullptr;
        // Checked now, generated when first drawn (never, in a world without a GPU).
        return std::make_shared<Mesh>([read = std::move(read)](Mesh& mesh) {
            for (const MeshPart& part : read) mesh.append(*MeshGenerator::create(part.def), part.transform);
        });
    }
    MeshShapeDef def;
    KeyTable t;
    addShapeKeys(t, def, f);
    if (!readKeys(root, f, t) || !countsInRange(def, root, f)) return nullptr;
    // Catches an empty object too, which passes the checks above: it has no unknown key and its
    // counts are the defaults.
    if (!root.member("shape")) {
        f.fail(root, "a mesh needs \"shape\", \"parts\" or \"positions\"");
        return nullptr;
    }
    return std::make_shared<Mesh>([def](Mesh& mesh) { mesh = std::move(*MeshGenerator::create(def)); });
}

std::shared_ptr<void> RenderContent::readMaterial(const FieldSource& root, AssetReadContext& ctx) {
    AssetFields f(ctx);
    auto m = std::make_shared<Material>();
    // The colour is reached through accessors, so it is read into a local that starts at the
    // material's default; without the key, setColor() puts back the same value.
    Color color = m->color();
    const KeyTable t = {{"shader", into(m->shader, f)},
                        {"color", into(color, f)},
                        {"texture", into(m->texture, f)},
                        {"emission", into(m->emission, f)},
                        {"rimStrength", into(m->rimStrength, f)},
                        {"shininess", into(m->shininess, f)},
                        {"blend", into(m->blend, f)},
                        {"doubleSided", into(m->doubleSided, f)},
                        {"receiveFog", into(m->receiveFog, f)},
                        {"renderQueue", into(m->renderQueue, f)},
                        {"skyZenith", into(m->skyZenith, f)},
                        {"skyHorizon", into(m->skyHorizon, f)},
                        {"skyGround", into(m->skyGround, f)},
                        {"skyExponent", into(m->skyExponent, f)},
                        {"sunGlow", into(m->sunGlow, f)}};
    if (!readKeys(root, f, t)) return nullptr;
    m->setColor(color);
    return m;
}

std::shared_ptr<void> RenderContent::loadTexture(const std::string& file) { return Texture::fromImage(Image::load(file)); }

// Kinds already present are left alone, so a second call changes nothing and an earlier
// registration wins. Meshes and materials are parsed from fields, whereas textures load from a
// file path.
void RenderContent::registerKinds(ContentLibrary& library) {
    if (!library.hasAssetKind(AssetKind<Mesh>::name)) library.registerAssetKind(AssetKind<Mesh>::name, &RenderContent::readMesh);
    if (!library.hasAssetKind(AssetKind<Material>::name))
        library.registerAssetKind(AssetKind<Material>::name, &RenderContent::readMaterial);
    if (!library.hasAssetKind(AssetKind<Texture>::name))
        library.registerFileAssetKind(AssetKind<Texture>::name, {".png"}, &RenderContent::loadTexture);
}

} // namespace engine
