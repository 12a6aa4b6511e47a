/*
 * Drives a boss that reuses the hero's behaviour but has its own target choice, attack start and
 * death. An attack start compares the hit point ratio with the front threshold; below it, a power
 * and an aura with the same index go off, then the index advances and the threshold is erased, so
 * both stay in step. Death pays out, takes the boss off the current step's list and, if that ends
 * the step, schedules the next one. A game state listener, held from onCreate to onDestroy, shows
 * the hit point bar when play begins.
 */
#include "game/units/DarkHero.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DataManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameSound.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/powers/Power.h"
#include "game/screens/DarkBossHPBar.h"
#include "game/screens/MenuGame.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace Kelvora {

using engine::GameObject;
using engine::Vec3;

ENGINE_DEFINE_COMPONENT(DarkHero, Hero, "DarkHero") {
    fields.field("activatePowerBelowHPRatio", &DarkHero::activatePowerBelowHPRatio)
        .field("auraVFX", &DarkHero::auraVFX)
        .field("moneyValueMin", &DarkHero::moneyValueMin)
        .field("moneyValueMax", &DarkHero::moneyValueMax)
        .field("expValue", &DarkHero::expValue)
        .field("sfxRoar", &DarkHero::sfxRoar)
        .field("sfxMoney", &DarkHero::sfxMoney)
        .check([](const DarkHero& b) -> std::string {
            const std::size_t uses = b.activatePowerBelowHPRatio.size();
            // Each threshold fires powers[i] and plays auraVFX[i]: a shorter list would fire nothing.
            if (b.powers.size() < uses)
                return "has " + std::to_string(b.powers.size()) + " powers for " + std::to_string(uses) +
                       " thresholds in activatePowerBelowHPRatio (powers needs one per threshold)";
            if (b.auraVFX.size() < uses)
                return "has " + std::to_string(b.auraVFX.size()) + " auraVFX for " + std::to_string(uses) +
                       " thresholds in activatePowerBelowHPRatio (auraVFX needs one per threshold)";
            for (std::size_t i = 0; i < uses; ++i)
                if (!b.auraVFX[i]) return "has an empty auraVFX[" + std::to_string(i) + "] (each needs a ParticleSystem)";
            if (!b.isEnemy) return "needs isEnemy set: a boss fights on the enemy side, listed in its step";
            if (!b.gameObject().getComponent<engine::NavMeshObstacle>())
                return "needs a NavMeshObstacle on its object (heroes walk round it, like round an enemy)";
            return {};
        });
}

namespace {
Map* currentMap() {
    Game* g = KVBehaviour::game();
    return g ? g->map() : nullptr;
}
GameObject* avatarObject() {
    Player* p = KVBehaviour::player();
    Character* c = p ? p->Character() : nullptr;
    return c ? &c->gameObject() : nullptr;
}
} // namespace

void DarkHero::onCreate() {
    Hero::onCreate();
    if (Game* g = game()) _stateListener = g->onStateChange().connect([this](Game::States s) { ShowHBar(s); });
}

void DarkHero::onDestroy() {
    // The listener captured this, so it must go before the boss does, or a later state change
    // would call into a destroyed object.
    _stateListener.disconnect();
    Hero::onDestroy();
}

void DarkHero::ShowHBar(Game::States gameState) {
    if (gameState != Game::States::Playing) return; // the bar hides itself at the end of play
    Game* g = game();
    MenuGame* menu = g ? g->menuGame.get() : nullptr;
    DarkBossHPBar* bar = menu ? menu->darkBossHPBar.get() : nullptr;
    if (!bar) return;
    bar->Display();
    bar->SetupHPBar(*this);
}

void DarkHero::SearchTarget(UnitCharacter* ignoredUnit) {
    const Vec3 here = transform().position();
    GameObject* best = nullptr;
    float bestDistance = 999.0f;
    GameObject* avatar = avatarObject();
    if (GameObject* current = _target.get(); current && current != avatar) {
        const UnitCharacter* unit = current->getComponent<UnitCharacter>();
        if (!unit || unit->currentHP() <= 0.0f) {
            _target.reset();
        } else {
            best = current;
            // Dividing favours the current target: at 4 units it counts as about 3, so a hero at
            // 3.5 does not take over but one at 2.9 does.
            bestDistance = engine::distance(current->transform().position(), here) / 1.33f;
        }
    }
    const Player* p = player();
    if (!p || p->heroes.empty()) {
        _target = avatar;
    } else {
        for (const auto& handle : p->heroes) {
            Hero* hero = handle.get();
            if (!hero || hero == ignoredUnit || hero->currentHP() <= 0.0f) continue;
            const float d = engine::distance(hero->transform().position(), here);
            if (d < bestDistance) {
                best = &hero->gameObject();
                bestDistance = d;
            }
        }
        // With heroes listed but none eligible, this leaves the boss without a target; the avatar
        // is chosen only when the list is empty or there is no player.
        _target = best;
    }
    SetWalk(true);
}

float DarkHero::CurrentRatioHP() const {
    const float max = GetMaxHP();
    // The guard avoids a division by zero; the resulting 0 counts as below any positive threshold.
    return max > 0.0f ? currentHP() / max : 0.0f;
}

bool DarkHero::CheckIfCanUsePower() const {
    // Only the front entry is tested, so the list works as stages when sorted from high to low:
    // with 0.7 and 0.3, a boss at 0.5 uses one power and then waits until it is below 0.3.
    return !activatePowerBelowHPRatio.empty() && CurrentRatioHP() < activatePowerBelowHPRatio.front();
}

// Needs a non-empty list, since erasing from an empty vector is undefined. StartAttack meets this
// by calling it only after CheckIfCanUsePower returned true.
void DarkHero::RemovePowerAfterUse() {
    ++_currentIndex;
    activatePowerBelowHPRatio.erase(activatePowerBelowHPRatio.begin());
}

void DarkHero::StartAttack() {
    if (!CheckIfCanUsePower()) {
        Hero::StartAttack();
        return;
    }
    world().log().info("GO ");
    GameSound::PlayAt(sfxRoar, gameObject());
    if (Cam* c = cam()) {
        c->CamShakeHeavy();
        c->FastZoom(6.0f);
    }
    FirePower(_currentIndex);
    SwitchAura(_currentIndex);
    // Comes last because the two calls above use the index it advances. The threshold is spent
    // even when FirePower found no power to fire.
    RemovePowerAfterUse();
}

void DarkHero::FirePower(int index) {
    // The load check counts the powers but does not look for empty entries, so an empty slot is
    // caught here.
    if (index < 0 || index >= int(powers.size()) || !powers[std::size_t(index)]) {
        world().log().warning("boss '" + gameObject().hierarchyPath() + "' has no power " + std::to_string(index));
        return;
    }
    // The boss's own way (not CreatePower): the copy keeps powerID 0 and aims at the player's heroes.
    GameObject& copy = world().instantiate(powers[std::size_t(index)]->gameObject(), &gameObject());
    Power* power = copy.getComponent<Power>();
    if (!power) return;
    // Owner and side are set before Activate, so the power already has them when it starts.
    power->owner = this;
    power->isDarkPower = true;
    AnimSpecial(index);
    power->Activate();
}

void DarkHero::SwitchAura(int index) {
    const auto aura = [this](int i) -> engine::ParticleSystem* {
        return i >= 0 && i < int(auraVFX.size()) ? auraVFX[std::size_t(i)].get() : nullptr;
    };
    // Index 0 is the first power use, which has no earlier aura to stop.
    if (index > 0)
        if (engine::ParticleSystem* before = aura(index - 1)) before->stop();
    if (engine::ParticleSystem* now = aura(index)) {
        // An aura authored inactive (so it shows nothing before its stage) is switched on here.
        now->gameObject().setActive(true);
        now->play();
    }
}

void DarkHero::Die(const Vec3& damageSource, float projectionForce_, float projectionUpForce_) {
    // A boss already marked dead must not pay out, raise its events or end the step a second time.
    if (_isAlreadyDead) return;
    Hero::Die(damageSource, projectionForce_, projectionUpForce_);
    Map* map = currentMap();
    GameObject* mapObject = map ? &map->gameObject() : nullptr;
    if (const GameObject* fx = fxDie.get())
        world().instantiate(*fx, transform().position() + Vec3(0, 1, 0), fx->transform().localRotation(), mapObject);
    gameObject().setActive(false);
    if (auto* agent = _agent.get()) agent->setEnabled(false);
    if (auto* obstacle = gameObject().getComponent<engine::NavMeshObstacle>()) obstacle->setEnabled(false);
    Step* step = map ? map->currentStep.get() : nullptr;
    // Done before CheckEnd is asked below, so the step is judged without this boss in its list.
    if (step) std::erase_if(step->enemies, [this](const engine::Handle<UnitCharacter>& e) { return e.get() == this; });
    gameObject().setLayer(Layers::kDeadUnits);
    if (DataManager* d = dataManager()) {
        // With the defaults of 50 and 75 this pays 50 to 74; the account and the event get the
        // same amount.
        const int money = world().random().range(moneyValueMin, moneyValueMax);
        d->AddMoney(money);
        OnMoneyDropped.invoke(transform().position(), money);
    }
    GameSound::Play(sfxMoney);
    OnDieDarkHero.invoke(expValue);
    Game* g = game();
    if (step && step->CheckEnd() && g) {
        // On the game object: the boss is inactive now, and its own callbacks no longer run.
        engine::Handle<Game> gameHandle(g);
        // The handle is resolved when the 2 s are over, because the game may be gone by then;
        // NextStep goes to whichever map is current at that moment.
        g->InvokeCallback(2.0f, [gameHandle] {
            if (Game* gg = gameHandle.get())
                if (Map* m = gg->map()) m->NextStep();
        });
    }
}

} // namespace Kelvora
