#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Camera;
class GameObject;
class Texture;
} // namespace engine
namespace engine::ui {
class RawImage;
}

namespace Kelvora {

class HeroDisplayModel;
class HeroManager;

/// The 3D view of the hero browser: one hero model at a time, turning slowly, drawn by the camera
/// controller's UI camera into a render texture that the browser's raw image shows. The models stand
/// on a stage of their own, away from every map. The camera draws only while the browser is on screen.
///
/// The texture is square, the smallest power of two that covers the raw image's longest side on
/// screen (between kMinTextureSize and kMaxTextureSize): a phone's view is not drawn at the size of a
/// tablet's, which costs the GPU's time and memory for pixels nobody sees. It is made again when the
/// view's size on screen asks for another.
///
/// When the GPU cannot make the render texture the raw image shows the shown hero's portrait instead
/// (said once in the log).
class Display3DModelInUI : public KVBehaviour {
    ENGINE_COMPONENT(Display3DModelInUI)
public:
    static constexpr int kMinTextureSize = 128;
    static constexpr int kMaxTextureSize = 1024;

    /// One model per hero, in browsing order; each carries a HeroDisplayModel. Every hero of
    /// `registry` has exactly one model (checked at load).
    std::vector<engine::Handle<engine::GameObject>> heroes;
    /// The hero registry template the models must match.
    engine::Handle<HeroManager> registry;
    /// Degrees per second the shown model turns about its vertical axis.
    float turnSpeed = 24.0f;
    /// Made before the first frame, released on destruction; owned by the view.
    std::shared_ptr<engine::Texture> renderTexture;

    engine::Camera* modelCamera() const;
    engine::ui::RawImage* modelRawImage() const;
    int currentIndex() const { return _currentIndex; }
    /// The model at `index`, or null.
    HeroDisplayModel* modelAt(int index) const;
    /// Hides the model shown, shows the one at `index`.
    void ShowHero(int index);
    /// The raw image shows portraits because the render texture could not be made.
    bool showsPortraits() const { return _portraits; }

protected:
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void SetModelActive(int index, bool active);
    /// The texture side the raw image needs as laid out now; 0 while it has no size on screen.
    int NeededTextureSize() const;
    /// Gives the camera and the raw image a texture of `size` (the one they have, if it fits).
    void UseTextureOfSize(int size);
    void FallBackToPortraits();
    void ShowPortrait();
    int _currentIndex = 0;
    bool _portraits = false;
    engine::Connection _indexListener;
};

} // namespace Kelvora
