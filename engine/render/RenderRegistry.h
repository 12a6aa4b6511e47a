#pragma once
#include <algorithm>
#include <vector>

namespace engine {

class BlobShadow;
class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

/// The render components that are live (enabled, on active objects) in one world, in the order
/// they went live. A world service installed with the render components, headless runs included;
/// components add themselves when enabled and remove themselves when disabled, so nothing listed
/// here is ever disabled or destroyed. The renderer and the particle simulation walk these lists.
class RenderRegistry {
public:
    std::vector<MeshRenderer*> meshes;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particles;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    std::vector<BlobShadow*> shadows;

    template <class T>
    static void add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    /// Keeps the order of the others (cameras of equal depth draw in the order they went live).
    template <class T>
    static void remove(std::vector<T*>& list, T* item) {
        if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
    }
};

} // namespace engine
