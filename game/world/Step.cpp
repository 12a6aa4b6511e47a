/*
 * Runs one fight of the map: it gathers the enemies below it, activates them and tells when none
 * are left. GoTo takes control from the player and starts the avatar's jump, whose completion
 * brings the heroes over and calls StartStep, which gives control back. The first step has no jump
 * and is started directly by the map.
 */
#include "game/world/Step.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameSound.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"
#include "game/units/UnitCharacter.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Step, KVBehaviour, "Step") {
    fields.field("startPos", &Step::startPos).field("jumpForce", &Step::jumpForce).field("jumpTime", &Step::jumpTime);
}

void Step::onStart() { SetEnemies(); }

void Step::SetEnemies() {
    // Cleared first, so a repeated call does not list a unit twice.
    enemies.clear();
    for (UnitCharacter* unit : gameObject().getComponentsInChildren<UnitCharacter>()) {
        if (!unit->isEnemy) continue;
        enemies.emplace_back(unit);
        unit->OnEnteredStep(*this);
    }
}

void Step::StartStep() {
    Player* p = player();
    if (p) {
        p->SetControl(true, -1.0f);
        p->canSpawn = true;
    }
    // Activation may change the list (a unit that dies at once); walk a snapshot.
    const auto snapshot = enemies;
    for (const auto& e : snapshot)
        if (UnitCharacter* unit = e.get()) unit->Activate();
}

// Looks only at the list, not at isDead: a dead enemy holds the step open until it is taken off.
// Each call on an empty list plays the victory animation again.
bool Step::CheckEnd() {
    if (!enemies.empty()) return false;
    if (Player* p = player())
        for (const auto& h : p->heroes)
            if (Hero* hero = h.get()) hero->VictoryAnimation();
    return true;
}

void Step::GoTo() {
    Player* p = player();
    if (!p) return;
    p->SetControl(false, -1.0f);
    Character* avatar = p->Character();
    engine::GameObject* start = startPos.get();
    auto* tweens = world().services().find<engine::TweenManager>();
    if (!avatar || !start || !tweens) {
        world().log().error("step '" + gameObject().hierarchyPath() + "' cannot move the avatar: missing " +
                            (!avatar ? "avatar" : !start ? "startPos" : "tween manager"));
        return;
    }
    engine::Transform& body = avatar->transform();
    GameSound::Play(avatar->sfxJump);
    engine::tweenRotate(*tweens, body, start->transform().localEulerAngles(), 0.5f, engine::RotateMode::Fast);
    // The step may be gone when the jump ends; the handle then gives null and nothing is started.
    engine::Handle<Step> self(this);
    engine::tweenJump(*tweens, body, start->transform().position(), jumpForce, 1, jumpTime).onComplete([self] {
        Step* step = self.get();
        if (!step) return;
        // The heroes are moved before StartStep, so they are in place when the activated enemies
        // search for targets.
        if (Player* pl = player()) pl->TeleportAllHeroes();
        step->StartStep();
    });
}

} // namespace Kelvora
