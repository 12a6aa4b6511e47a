/*
 * Shows one hero model at a time in the hero browser: a UI camera draws it into a render texture,
 * and a raw image of the browser displays that texture. Start-up picks the texture size, hides the
 * models, shows the first and then follows the browser's index changes. The per-frame update
 * switches the camera on and off, resizes the texture and turns the current model. When the
 * texture cannot be made, the view switches to flat portraits on the same raw image, and the
 * camera stays off.
 */
#include "game/screens/Display3DModelInUI.h"

#include <algorithm>
#include <set>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Sprite.h"
#include "game/core/Game.h"
#include "game/player/Cam.h"
#include "game/screens/HeroDisplayModel.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/screens/MenuHome.h"
#include "game/units/Hero.h"
#include "game/units/HeroManager.h"

namespace Kelvora {

namespace {
std::string heroName(const Hero* h) { return h ? "'" + h->nickName + "'" : "none"; }

/// What is wrong with a model list against the registry's heroes (empty when each hero has one model).
std::string CheckModels(const Display3DModelInUI& view) {
    // Returns the first problem found. The first loop proves that the models shown are listed and
    // distinct, so the second has just the gaps left to find. With heroes A, B and C registered,
    // the list A, C, A fails at heroes[2] as a repeat, and A, C fails for lacking B.
    const HeroManager* registry = view.registry.get();
    if (!registry) return "needs a registry (the hero registry template whose heroes it shows)";
    std::set<const Hero*> shown;
    for (std::size_t i = 0; i < view.heroes.size(); ++i) {
        const std::string at = "heroes[" + std::to_string(i) + "]";
        const engine::GameObject* object = view.heroes[i].get();
        const HeroDisplayModel* model = object ? object->getComponent<HeroDisplayModel>() : nullptr;
        if (!model) return "has no HeroDisplayModel at " + at;
        const Hero* h = model->hero.get();
        const auto& listed = registry->heroes;
        if (std::none_of(listed.begin(), listed.end(), [h](const auto& r) { return r.get() == h; }))
            return "shows hero " + heroName(h) + " at " + at + ", which the registry does not list";
        if (!shown.insert(h).second) return "shows hero " + heroName(h) + " twice (again at " + at + ")";
    }
    for (const auto& r : registry->heroes)
        if (!shown.count(r.get())) return "has no model of the registry's hero " + heroName(r.get());
    return {};
}
} // namespace

ENGINE_DEFINE_COMPONENT(Display3DModelInUI, KVBehaviour, "Display3DModelInUI") {
    fields.field("heroes", &Display3DModelInUI::heroes)
        .field("registry", &Display3DModelInUI::registry)
        .field("turnSpeed", &Display3DModelInUI::turnSpeed)
        .check(CheckModels);
}

engine::Camera* Display3DModelInUI::modelCamera() const {
    const Cam* c = cam();
    return c ? c->kvCameraUI.get() : nullptr;
}

// Looked up again on every call, and null as soon as one link of the chain is missing, so callers
// test the result.
engine::ui::RawImage* Display3DModelInUI::modelRawImage() const {
    const Game* g = game();
    const MenuHome* home = g ? g->menuHome.get() : nullptr;
    const MenuHeroUpgrade* browser = home ? home->menuHeroUpgrade.get() : nullptr;
    return browser ? browser->heroRender.get() : nullptr;
}

HeroDisplayModel* Display3DModelInUI::modelAt(int index) const {
    if (index < 0 || index >= int(heroes.size())) return nullptr;
    const engine::GameObject* object = heroes[std::size_t(index)].get();
    return object ? object->getComponent<HeroDisplayModel>() : nullptr;
}

// Side in pixels of the square texture, 0 while the image has no usable size. Doubling from the
// minimum keeps small layout changes from asking for a new texture: if the minimum were 256, sides
// of 520 and 900 would both give 1024, provided the maximum allows it.
int Display3DModelInUI::NeededTextureSize() const {
    const engine::ui::RawImage* image = modelRawImage();
    const auto* rect = image ? image->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return 0;
    const engine::PixelRect bounds = rect->screenBounds();
    const float side = std::max(bounds.width, bounds.height);
    // Written as a negated comparison so that a NaN side is refused too.
    if (!(side >= 1.0f)) return 0;
    int size = kMinTextureSize;
    while (size < kMaxTextureSize && float(size) < side) size *= 2;
    return size;
}

void Display3DModelInUI::UseTextureOfSize(int size) {
    // onUpdate comes through here each frame, so an unchanged size must cost nothing. On a real
    // change the camera and the image are both moved to the new texture; otherwise one would draw
    // where the other no longer looks.
    if (renderTexture && renderTexture->width() == size) return;
    renderTexture = engine::Texture::renderTarget(size, size, true);
    if (engine::Camera* camera = modelCamera()) camera->targetTexture = renderTexture;
    if (engine::ui::RawImage* image = modelRawImage()) image->texture = renderTexture;
}

void Display3DModelInUI::onStart() {
    // The first frame draws the view: lay the screen out now so that its texture is made once, at
    // the size it is shown (until the browser has a size, the largest).
    if (NeededTextureSize() == 0)
        if (auto* ui = world().services().find<engine::ui::UiService>()) ui->updateLayout();
    const int size = NeededTextureSize();
    UseTextureOfSize(size > 0 ? size : kMaxTextureSize);
    // Models wait hidden; only the one shown is built and drawn.
    for (int i = 0; i < int(heroes.size()); ++i) SetModelActive(i, false);
    // Has to follow the loop above, which would hide this model again.
    ShowHero(0);
    const Game* g = game();
    const MenuHome* home = g ? g->menuHome.get() : nullptr;
    if (MenuHeroUpgrade* browser = home ? home->menuHeroUpgrade.get() : nullptr)
        _indexListener = browser->onIndexChange.connect([this](int index) { ShowHero(index); });
}

void Display3DModelInUI::SetModelActive(int index, bool active) {
    if (index < 0 || index >= int(heroes.size())) return;
    if (engine::GameObject* object = heroes[std::size_t(index)].get()) object->setActive(active);
}

// The old model is hidden before the index changes, since the index is the sole record of which
// one is showing. An index out of range is stored as it is and leaves no model visible; the code
// that reads it checks the range.
void Display3DModelInUI::ShowHero(int index) {
    SetModelActive(_currentIndex, false);
    _currentIndex = index;
    SetModelActive(index, true);
    if (_portraits) ShowPortrait();
}

void Display3DModelInUI::onUpdate() {
    engine::ui::RawImage* image = modelRawImage();
    // Drawing the view costs GPU time: only while the browser is on screen.
    if (engine::Camera* camera = modelCamera()) {
        const bool wanted = !_portraits && image && image->gameObject().activeInHierarchy();
        // Acting on the change alone keeps RefreshLook to the frame in which the view comes back.
        if (camera->enabled() != wanted) {
            camera->setEnabled(wanted);
            // Back on the home screen: a hero may have been freed meanwhile.
            if (HeroDisplayModel* model = wanted ? modelAt(_currentIndex) : nullptr) model->RefreshLook();
        }
    }
    // Tested before the resize below, which could replace the failed texture and lose the failure.
    // The fallback sets `_portraits`, so the next step does not create another.
    if (!_portraits && renderTexture && renderTexture->targetFailed()) FallBackToPortraits();
    if (!_portraits)
        if (const int size = NeededTextureSize(); size > 0) UseTextureOfSize(size);
    if (_currentIndex < 0 || _currentIndex >= int(heroes.size())) return;
    if (engine::GameObject* model = heroes[std::size_t(_currentIndex)].get())
        model->transform().rotate(engine::Vec3(0.0f, turnSpeed * world().clock().deltaTime(), 0.0f));
}

void Display3DModelInUI::FallBackToPortraits() {
    _portraits = true;
    // Read before the reset below, for the log line.
    const int size = renderTexture ? renderTexture->width() : 0;
    world().log().warning("hero browser: the " + std::to_string(size) + "x" + std::to_string(size) +
                          " render texture cannot be made on this GPU; showing the heroes' portraits instead");
    if (engine::Camera* camera = modelCamera()) {
        camera->targetTexture = nullptr;
        camera->setEnabled(false);
    }
    renderTexture.reset();
    ShowPortrait();
}

void Display3DModelInUI::ShowPortrait() {
    engine::ui::RawImage* image = modelRawImage();
    const HeroDisplayModel* model = modelAt(_currentIndex);
    const Hero* h = model ? model->hero.get() : nullptr;
    if (!image) return;
    const engine::ui::Sprite* portrait = h ? h->iHero.get() : nullptr;
    image->texture = portrait ? portrait->texture : nullptr;
    if (!portrait) return;
    const engine::Vec2 tl = portrait->uvTopLeft(), br = portrait->uvBottomRight();
    // The rectangle holds a corner and a size, not two corners: top left (0.25, 0.5) and bottom
    // right (0.5, 0.75) give (0.25, 0.5, 0.25, 0.25).
    image->uvRect = engine::Vec4(tl.x, tl.y, br.x - tl.x, br.y - tl.y);
}

void Display3DModelInUI::onDestroy() {
    _indexListener.disconnect();
    if (renderTexture) {
        // Camera and image belong to other objects, so they are cleared just when they still hold
        // this view's texture.
        if (engine::Camera* camera = modelCamera(); camera && camera->targetTexture == renderTexture)
            camera->targetTexture = nullptr;
        if (engine::ui::RawImage* image = modelRawImage(); image && image->texture == renderTexture) image->texture = nullptr;
        renderTexture.reset();
    }
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
