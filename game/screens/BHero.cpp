/*
 * Sends one hero to the map from a button. onCreate dresses the button from the hero template,
 * onStart connects the click and may start the tutorial pulse, and onUpdate keeps the button's
 * clickable state in step with the player's limits. SpawnHero then deploys the hero and hides the
 * button.
 */
#include "game/screens/BHero.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/DataManager.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(BHero, KVBehaviour, "BHero") {
    fields.field("unlockByDefault", &BHero::unlockByDefault)
        .field("hero", &BHero::hero)
        .field("bSelect", &BHero::bSelect)
        .field("isTutorialButton", &BHero::isTutorialButton)
        .field("iHero", &BHero::iHero)
        .field("slot", &BHero::slot);
}

void BHero::onCreate() {
    KVBehaviour::onCreate();
    Hero* h = hero.get();
    if (!h) {
        world().log().error("deployment button '" + gameObject().hierarchyPath() + "' has no hero template");
        return;
    }
    // The hero is unlocked only if its nickName is not yet unlocked in the stored data.
    if (DataManager* d = dataManager(); d && unlockByDefault && !d->IsHeroUnlocked(h->nickName)) d->UnlockHero(h->nickName);
    if (auto* icon = iHero.get(); icon && h->iHero) icon->sprite = h->iHero;
    if (auto* b = bSelect.get())
        if (auto* img = b->gameObject().getComponent<engine::ui::Image>()) img->color = h->secondaryColor;
}

void BHero::onStart() {
    const DataManager* d = dataManager();
    auto* tweens = world().services().find<engine::TweenManager>();
    // The endless yoyo swells for 0.5 s and shrinks for 0.5 s, until SpawnHero kills it.
    if (d && d->GetLevel() == 1 && isTutorialButton && tweens)
        engine::tweenScale(*tweens, transform(), 1.25f, 0.5f).setEase(engine::Ease::Linear).setLoops(-1, engine::LoopType::Yoyo);
    // The handler captures this, so onDestroy has to disconnect it.
    if (auto* b = bSelect.get()) _click = b->onClick.connect([this] { SpawnHero(); });
}

void BHero::onDestroy() {
    _click.disconnect();
    KVBehaviour::onDestroy();
}

void BHero::onUpdate() {
    const Player* p = player();
    if (auto* b = bSelect.get())
        b->interactable = !used && p && p->canSpawn && int(p->heroes.size()) < p->heroesMax;
}

void BHero::SpawnHero() {
    Player* p = player();
    Hero* h = hero.get();
    // The limit is tested again because interactable dates from the last update and the hero count
    // may have grown since.
    if (!p || !h || int(p->heroes.size()) >= p->heroesMax) return;
    // While this is set, onUpdate keeps the button unclickable even if its object is shown again.
    used = true;
    p->SpawnHero(*h);
    gameObject().setActive(false);
    if (isTutorialButton) {
        isTutorialButton = false;
        // The tween must die before the scale is reset, or its next step would overwrite the 1.0.
        if (auto* tweens = world().services().find<engine::TweenManager>()) tweens->kill(engine::TweenTarget(gameObject()));
        transform().setLocalScale(engine::Vec3(1.0f));
    }
}

} // namespace Kelvora
