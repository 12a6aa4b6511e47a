/*
 * Folds the scene into one number by running a single FNV-1a state through the objects in the
 * order that rootObjects and forEachInHierarchy give them. Each byte is mixed into the state left
 * by the bytes before it, so the result depends on the order of visits as well as on content, and
 * reordering the fields in addObject changes every fingerprint.
 */
#include "engine/core/WorldStateHash.h"

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// FNV-1a over raw bytes: simple, and the same on every processor for the same bytes.
class Fnv1a {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 0x100000001b3ull;
        }
    }
    // Hashes the bit pattern, so 0.0f and -0.0f, though equal under ==, feed in different bytes.
    void add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(&bits, sizeof bits);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

void addObject(Fnv1a& h, const GameObject& o) {
    const std::string& name = o.name();
    h.add(name.data(), name.size() + 1); // with its terminator, so "ab"+"c" and "a"+"bc" differ
    // Doubling the layer frees the low bit for the flag: layer 3 gives 7 when active and 6 when
    // not.
    const std::int32_t layerAndActive = o.layer() * 2 + (o.activeSelf() ? 1 : 0);
    h.add(&layerAndActive, sizeof layerAndActive);
    const Transform& t = o.transform();
    const Vec3 p = t.localPosition(), s = t.localScale();
    const Quat r = t.localRotation();
    for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}) h.add(f);
}

} // namespace

std::uint64_t worldStateHash(World& world) {
    Fnv1a h;
    for (GameObject* root : world.rootObjects())
        root->forEachInHierarchy([&h](GameObject& o) { addObject(h, o); });
    return h.value();
}

} // namespace engine
