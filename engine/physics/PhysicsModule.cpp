/*
 * Sets up physics in a world and reads its two asset kinds from content. installPhysics registers
 * the readers, then the component types, then the service and the system that steps it. The
 * readers share small helpers that report the first problem through the read context and return
 * false or null, upon which the reader gives up the whole asset. Nothing half-read is handed back.
 */
#include "engine/physics/PhysicsModule.h"

#include <limits>
#include <memory>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Reads exactly three numbers. On failure out may be partly written: [1, 2, "x"] sets the first
// two components before it fails. The callers then drop the object that holds it.
bool readVec3(const FieldSource& value, Vec3& out, AssetReadContext& ctx) {
    if (value.kind() != FieldSource::Kind::Array || value.size() != 3) {
        ctx.fail(value, "expected an array of 3 numbers");
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        auto element = value.element(i);
        if (!element->isNumber()) {
            ctx.fail(*element, "expected a number");
            return false;
        }
        out[int(i)] = float(element->asNumber());
    }
    return true;
}

// Returns the member only if it is an array. A missing member is reported against root, since
// there is no value of its own to point at.
std::unique_ptr<FieldSource> requireArray(const FieldSource& root, const char* key, AssetReadContext& ctx) {
    auto value = root.member(key);
    if (!value || value->kind() != FieldSource::Kind::Array) {
        ctx.fail(value ? *value : root, std::string("expected \"") + key + "\" to be an array");
        return nullptr;
    }
    return value;
}

// Refuses keys outside the known list, so a misspelt key is an error and not silently ignored.
// Missing keys pass here; requiring them is left to the caller.
bool checkKeys(const FieldSource& root, std::initializer_list<const char*> known, AssetReadContext& ctx) {
    if (root.kind() != FieldSource::Kind::Object) {
        ctx.fail(root, "expected an object");
        return false;
    }
    for (const std::string& key : root.keys()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) {
            ctx.fail(*root.member(key), "unknown key \"" + key + "\"");
            return false;
        }
    }
    return true;
}

std::shared_ptr<void> readTriangleMesh(const FieldSource& root, AssetReadContext& ctx) {
    if (!checkKeys(root, {"vertices", "indices"}, ctx)) return nullptr;
    auto vertices = requireArray(root, "vertices", ctx);
    // Indices are looked up only once vertices is valid, so one bad file gives one error, and the
    // single null test below covers both arrays.
    auto indices = vertices ? requireArray(root, "indices", ctx) : nullptr;
    if (!indices) return nullptr;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices.resize(vertices->size());
    for (std::size_t i = 0; i < vertices->size(); ++i)
        if (!readVec3(*vertices->element(i), mesh->vertices[i], ctx)) return nullptr;
    mesh->indices.reserve(indices->size());
    for (std::size_t i = 0; i < indices->size(); ++i) {
        auto index = indices->element(i);
        // The kind test comes first because asInteger is meant for integers. The range test runs
        // before the cast to 32 bits, which would otherwise wrap: -1 would turn into 4294967295.
        if (index->kind() != FieldSource::Kind::Integer || index->asInteger() < 0 ||
            index->asInteger() > std::numeric_limits<std::int32_t>::max()) {
            ctx.fail(*index, "expected a vertex number (an integer >= 0)");
            return nullptr;
        }
        mesh->indices.push_back(std::uint32_t(index->asInteger()));
    }
    // The elements are well formed by now; this applies the mesh's own rules to the data as a
    // whole, the same check that MeshCollider::setMesh makes.
    if (std::string problem = mesh->problem(); !problem.empty()) {
        ctx.fail(root, "unusable triangle mesh: " + problem);
        return nullptr;
    }
    return mesh;
}

// Both keys are optional; an absent one leaves the value PhysicsSettings starts with.
std::shared_ptr<void> readPhysicsSettings(const FieldSource& root, AssetReadContext& ctx) {
    if (!checkKeys(root, {"gravity", "ignoreCollisions"}, ctx)) return nullptr;
    auto settings = std::make_shared<PhysicsSettings>();
    if (auto gravity = root.member("gravity"); gravity && !readVec3(*gravity, settings->gravity, ctx)) return nullptr;
    if (root.member("ignoreCollisions")) {
        auto pairs = requireArray(root, "ignoreCollisions", ctx);
        if (!pairs) return nullptr;
        for (std::size_t i = 0; i < pairs->size(); ++i) {
            auto pair = pairs->element(i);
            int layers[2] = {-1, -1};
            bool ok = pair->kind() == FieldSource::Kind::Array && pair->size() == 2;
            // Stops at the first bad entry. [6, 8] is stored as the pair (6, 8), while [3, 40]
            // fails on its second entry and refuses the whole asset.
            for (std::size_t k = 0; ok && k < 2; ++k) {
                auto layer = pair->element(k);
                ok = layer->kind() == FieldSource::Kind::Integer && layer->asInteger() >= 0 && layer->asInteger() < 32;
                if (ok) layers[k] = int(layer->asInteger());
            }
            if (!ok) {
                ctx.fail(*pair, "expected a pair of layers [a, b], each 0-31");
                return nullptr;
            }
            settings->ignoreCollisions.emplace_back(layers[0], layers[1]);
        }
    }
    return settings;
}

} // namespace

// The asset kinds are handled before the check for an existing service, so a second call that
// brings a content library still registers them there, although it adds no further types or
// systems.
PhysicsWorld& installPhysics(World& world, ContentLibrary* content) {
    if (content) {
        if (!content->hasAssetKind(AssetKind<const TriangleMesh>::name))
            content->registerAssetKind(AssetKind<const TriangleMesh>::name, &readTriangleMesh);
        if (!content->hasAssetKind(AssetKind<PhysicsSettings>::name))
            content->registerAssetKind(AssetKind<PhysicsSettings>::name, &readPhysicsSettings);
    }
    if (PhysicsWorld* existing = world.services().find<PhysicsWorld>()) return *existing;

    ComponentRegistry& types = world.components();
    types.add<BoxCollider>();
    types.add<SphereCollider>();
    types.add<CapsuleCollider>();
    types.add<MeshCollider>();
    types.add<Rigidbody>();
    types.add<CharacterJoint>();
    types.add<Ragdoll>();

    PhysicsWorld& physics = world.services().emplace<PhysicsWorld>(world);
    // The system keeps a reference to the service, so the service must exist for as long as the
    // system can run.
    world.addSystem(FramePhase::FixedStep, [&physics] { physics.simulate(float(Clock::kFixedStep)); });
    return physics;
}

} // namespace engine
