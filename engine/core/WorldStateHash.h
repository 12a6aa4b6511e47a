#pragma once
#include <cstdint>

namespace engine {

class World;

/// A 64-bit fingerprint of what a world's scene holds now: every object in hierarchy order, with
/// its name, layer, own active flag and the exact bits of its local position, rotation and scale.
/// Two runs that should play the same (a seeded replay on two machines, two builds) print it after
/// every frame; the first frame whose fingerprints differ is where they part. Not a checksum of
/// components' private state: a difference there shows up once it moves or switches something.
std::uint64_t worldStateHash(World& world);

} // namespace engine
