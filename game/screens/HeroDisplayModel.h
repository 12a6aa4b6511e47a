#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace Kelvora {

class Hero;

/// One hero of the 3D browser. When first shown it copies the figure of its hero template (the
/// template's "Model" child) under its own object and plays the template's idle clip on it, with none
/// of the hero's behaviour, colliders or sounds. A hero the player does not own is drawn darkened, so
/// the browser shows what can still be freed; the look follows the save every time it is shown.
class HeroDisplayModel : public KVBehaviour {
    ENGINE_COMPONENT(HeroDisplayModel)
public:
    /// The hero template shown (a prototype; it must have a "Model" child and an Animator).
    engine::Handle<Hero> hero;
    /// String-table key of the hero's role, shown under its name.
    std::string roleKey;
    /// The child of a hero template that holds its figure.
    static constexpr const char* kFigureChild = "Model";

    /// The player owns this hero (false without a progress store).
    bool IsUnlocked() const;
    /// Darkened now.
    bool isDarkened() const { return _darkened; }
    /// Darkens it exactly while the player does not own the hero (the save may have changed since).
    void RefreshLook() { SetDarkened(!IsUnlocked()); }

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void BuildFigure();
    void SetDarkened(bool dark);

    struct Paint {
        engine::Handle<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material> own, dark;
    };
    std::vector<Paint> _paints;
    bool _darkened = false;
};

} // namespace Kelvora
