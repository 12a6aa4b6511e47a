#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/KVBehaviour.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace Kelvora {

class EntityDamageable;

/// Short floating damage numbers over the units hit, on the in-game screen's layer this component sits
/// on (a full-screen rectangle): hits on enemies (dealt by heroes) in one colour, hits on heroes in
/// another, power hits bigger and in their own colour. Kept readable in a crowded fight: at most
/// `maxShown` at a time (a power hit replaces the oldest, an ordinary one is skipped), each gone after
/// `lifetime`, and none where it would cover a rectangle of `keepClearOf` (the cards, the buttons).
/// Listens only while its object is active (the in-game screen during play).
class DamageNumbers : public KVBehaviour {
    ENGINE_COMPONENT(DamageNumbers)
public:
    engine::Handle<engine::ui::Text> numberTemplate; ///< a Text anchored at the layer's centre
    engine::Color enemyHitColor = engine::Color::hex(0xfff3b0); ///< on the enemy side, dealt by heroes
    engine::Color heroHitColor = engine::Color::hex(0xff4d4d);  ///< on a hero, dealt by enemies
    engine::Color powerHitColor = engine::Color::hex(0xffa21a);
    float powerScale = 1.6f;
    float lifetime = 0.6f;
    float rise = 90.0f; ///< canvas units the number drifts up over its life
    int maxShown = 8;
    std::vector<engine::Handle<engine::ui::RectTransform>> keepClearOf;

    /// Numbers on screen now, oldest first.
    std::vector<engine::ui::Text*> shown() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Show(EntityDamageable& unit, float damage, bool powerHit);
    bool CoversKeptClear(engine::Vec2 at, engine::Vec2 size) const;

    std::vector<engine::Handle<engine::GameObject>> _live;
    engine::Connection _hitListener;
};

} // namespace Kelvora
