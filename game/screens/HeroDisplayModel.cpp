/*
 * Gives the hero browser a copy of a hero's figure and switches that copy between its own
 * materials and dark ones. BuildFigure runs once from onCreate: it instantiates the figure, notes
 * each mesh renderer with its material in _paints, and starts the idle clip. onEnable then
 * repaints from IsUnlocked, so the look depends on _paints having been filled first. Without a
 * figure _paints stays empty and repainting changes no material.
 */
#include "game/screens/HeroDisplayModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/units/Hero.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(HeroDisplayModel, KVBehaviour, "HeroDisplayModel") {
    fields.field("hero", &HeroDisplayModel::hero)
        .field("roleKey", &HeroDisplayModel::roleKey)
        .check([](const HeroDisplayModel& m) -> std::string {
            const Hero* h = m.hero.get();
            if (!h) return "needs a hero (the hero template it shows)";
            if (!h->gameObject().findChild(HeroDisplayModel::kFigureChild)) return "shows hero '" + h->nickName + "', whose template has no '" + HeroDisplayModel::kFigureChild + "' child to copy";
            if (m.roleKey.empty()) return "needs a roleKey (the string-table key of the hero's role)";
            return {};
        });
}

namespace {
/// Share of its colour a locked hero keeps: a dark silhouette that still shows its shape.
constexpr float kLockedShade = 0.16f;
} // namespace

// False also when no hero is set, so RefreshLook darkens whenever ownership cannot be established.
bool HeroDisplayModel::IsUnlocked() const {
    const DataManager* d = dataManager();
    const Hero* h = hero.get();
    return d && h && d->IsHeroUnlocked(h->nickName);
}

void HeroDisplayModel::onCreate() {
    KVBehaviour::onCreate();
    BuildFigure();
}

void HeroDisplayModel::BuildFigure() {
    const Hero* h = hero.get();
    const engine::GameObject* figure = h ? h->gameObject().findChild(kFigureChild) : nullptr;
    if (!figure) {
        world().log().error("hero browser model '" + gameObject().hierarchyPath() + "' has no hero figure to show");
        return;
    }
    engine::GameObject& copy = world().instantiate(*figure, &gameObject());
    copy.setLayerRecursively(gameObject().layer());
    for (engine::MeshRenderer* r : copy.getComponentsInChildren<engine::MeshRenderer>(true))
        _paints.push_back({r, r->sharedMaterial(), nullptr});
    // The hero's own controller drives the copy: its clips name the figure's parts from the hero's
    // root ("Model/Body/..."), which this object now stands in for.
    if (const auto* animator = h->gameObject().getComponent<engine::Animator>()) {
        auto& own = gameObject().addComponent<engine::Animator>(*animator);
        own.play("Idle");
    }
}

void HeroDisplayModel::onEnable() { RefreshLook(); }

void HeroDisplayModel::SetDarkened(bool dark) {
    _darkened = dark;
    for (Paint& p : _paints) {
        engine::MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        // The dark material is made on the first darkening and kept in p.dark for later ones. It
        // is a separate copy because the renderer's own material is shared: recolouring that one
        // would darken its other users and lose the colour to restore.
        if (dark && !p.dark) {
            p.dark = p.own ? std::make_shared<engine::Material>(*p.own) : std::make_shared<engine::Material>();
            const engine::Color c = p.dark->color();
            // A red of 0.5 becomes 0.08, while alpha is kept as it was. Emission and texture are
            // cleared next, so neither adds detail over the scaled colour.
            p.dark->setColor(engine::Color(c.r * kLockedShade, c.g * kLockedShade, c.b * kLockedShade, c.a));
            p.dark->emission = engine::Color(0, 0, 0, 1);
            p.dark->texture = nullptr;
        }
        r->setSharedMaterial(dark ? p.dark : p.own);
    }
}

} // namespace Kelvora
