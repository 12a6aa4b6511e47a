#pragma once
#include <string>

#include "engine/core/Handle.h"

namespace engine {
class ContentLibrary;
class GameObject;
class World;
} // namespace engine

namespace engine::ads {

/// Where the SDK draws: one top-level object with a canvas above every other (its own sort order)
/// and a safe-area child, made on first use. Full-screen views cover the whole screen (they keep
/// their own content inside the safe area); banners go inside the safe area. Main thread only.
class AdOverlays {
public:
    AdOverlays(World& world, ContentLibrary* content, int sortOrder);
    ~AdOverlays();
    AdOverlays(const AdOverlays&) = delete;
    AdOverlays& operator=(const AdOverlays&) = delete;

    /// A copy of the template at `resourcePath`, active, on the SDK's canvas. Null when it cannot be
    /// made (no content library, no UI, a template that does not load); `error` then says why.
    GameObject* open(const std::string& resourcePath, bool insideSafeArea, std::string& error);
    /// Destroys a view made by `open` (nothing when it is already gone).
    void close(Handle<GameObject>& view);
    /// Scales the canvas for the screen's shape: by its width in portrait, its height in landscape,
    /// so a full-screen creative authored for the portrait reference always fits.
    void fitToScreen();

private:
    GameObject* root(std::string& error);

    World& world_;
    ContentLibrary* content_;
    int sortOrder_;
    Handle<GameObject> root_;
    Handle<GameObject> safe_;
};

} // namespace engine::ads
