/*
 * Drives a level from step to step and answers the units' target queries. onStart collects the
 * steps, and NextStep advances stepCount, then either sends the avatar onward or starts the
 * ending, through the hostage or a delayed win. Each query builds a fresh list of raw pointers
 * from the current step's enemies or the player's heroes and hands it, with an eligibility test,
 * to a shared helper. The pointers returned own nothing and hold only as long as the unit exists.
 */
#include "game/world/Map.h"

#include <algorithm>
#include <functional>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/player/Player.h"
#include "game/screens/MenuGame.h"
#include "game/units/Enemy.h"
#include "game/units/Hero.h"
#include "game/units/Hostage.h"
#include "game/world/Step.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(Map, KVBehaviour, "Map") {
    fields.check([](const Map& m) -> std::string {
        // A map without a step has nothing to fight and nothing that ends the attempt.
        if (m.gameObject().getComponentsInChildren<Step>(true).empty())
            return "has no step (a child with a Step holding enemies); an attempt on it could never end";
        for (const Enemy* e : m.gameObject().getComponentsInChildren<Enemy>(true))
            if (!e->gameObject().getComponentInParent<Step>())
                return "has enemy '" + e->gameObject().hierarchyPath() + "' outside every step (put it under a Step)";
        // A step without enemies could never be cleared: the map would stall there for good.
        for (const Step* s : m.gameObject().getComponentsInChildren<Step>(true)) {
            // Only units flagged isEnemy count, the same test Step::SetEnemies uses to fill its
            // list.
            bool hasEnemy = false;
            for (const UnitCharacter* u : s->gameObject().getComponentsInChildren<UnitCharacter>(true)) hasEnemy |= u->isEnemy;
            if (!hasEnemy) return "has step '" + s->gameObject().hierarchyPath() + "' with no enemy to clear it";
        }
        return {};
    });
}

void Map::onCreate() {
    KVBehaviour::onCreate();
    if (Player* p = player()) p->KillAllHeroes();
}

void Map::onStart() {
    Game* g = game();
    if (MenuGame* menu = g ? g->menuGame.get() : nullptr) menu->OpenMenu(menu->MenuControls.get());
    steps.clear();
    // The order in which the children are found is the order of play: stepCount indexes this list,
    // and its first entry becomes currentStep.
    for (Step* s : gameObject().getComponentsInChildren<Step>()) steps.emplace_back(s);
    currentStep = steps.empty() ? engine::Handle<Step>() : steps.front();
    if (Player* p = player()) p->InitCharacter();
    _hostage = gameObject().getComponentInChildren<Hostage>();
}

void Map::ActivateFirstStep() {
    // The range test also covers a map whose step list is empty.
    if (stepCount >= 0 && stepCount < int(steps.size()))
        if (Step* s = steps[std::size_t(stepCount)].get()) s->StartStep();
}

void Map::NextStep() {
    Game* g = game();
    if (!g || g->state() != Game::States::Playing || !_canCallNextStep) return;
    // Closed before the count moves, so two calls in quick succession cannot skip a step. On the
    // last step it is not opened again, so the ending cannot start twice.
    _canCallNextStep = false;
    ++stepCount;
    // With three steps the calls raise stepCount to 1, 2 and then 3; at 3 there is no step left to
    // index and the ending starts.
    if (stepCount == int(steps.size())) {
        if (Player* p = player()) p->KillAllHeroes();
        if (MenuGame* menu = g->menuGame.get()) menu->CloseMenus();
        if (Hostage* h = _hostage.get()) {
            // Returns without scheduling a win here, since the hostage's sequence brings its own.
            h->DeliverHostage(); // its sequence ends the attempt
            return;
        }
        // The win fires a second later, so the game is held by a handle and the call is dropped if
        // it is gone by then.
        engine::Handle<Game> gameHandle(g);
        InvokeCallback(1.0f, [gameHandle] {
            if (Game* gg = gameHandle.get()) gg->Win();
        });
        return;
    }
    Step* next = steps[std::size_t(stepCount)].get();
    // GoTo starts the enemies only when the avatar's jump completes. By then currentStep names the
    // new step, which the target queries made on activation depend on.
    if (next) next->GoTo();
    currentStep = next;
    InvokeCallback(1.0f, [this] { _canCallNextStep = true; });
}

void Map::RefreshEnemyTargets() {
    Step* s = currentStep.get();
    if (!s) return;
    // SearchTarget is virtual and may change the enemy list, so the loop walks a copy.
    const auto snapshot = s->enemies;
    for (const auto& e : snapshot)
        if (UnitCharacter* u = e.get()) u->SearchTarget(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<UnitCharacter*> Map::StepEnemies() const {
    // Drops handles that no longer resolve but does not look at isDead; that test is left to each
    // query's filter.
    std::vector<UnitCharacter*> out;
    if (const Step* s = currentStep.get())
        for (const auto& e : s->enemies)
            if (UnitCharacter* u = e.get()) out.push_back(u);
    return out;
}

std::vector<UnitCharacter*> Map::FieldHeroes() const {
    std::vector<UnitCharacter*> out;
    if (const Player* p = player())
        for (const auto& h : p->heroes)
            if (Hero* hero = h.get()) out.push_back(hero);
    return out;
}

// Compares object names, not addresses: ignoring one unit named "Bat" leaves out every unit of
// that name. A null on either side matches nothing.
bool Map::IsIgnored(const std::vector<UnitCharacter*>& enemies, const UnitCharacter* enemy) {
    return std::any_of(enemies.begin(), enemies.end(), [&](const UnitCharacter* e) {
        return e && enemy && e->gameObject().name() == enemy->gameObject().name();
    });
}

namespace {

using Filter = std::function<bool(const UnitCharacter&)>;

UnitCharacter* closest(const std::vector<UnitCharacter*>& candidates, const engine::Vec3& from, const Filter& eligible) {
    float best = 9999.0f;
    UnitCharacter* found = nullptr;
    for (UnitCharacter* u : candidates) {
        if (!eligible(*u)) continue;
        const float d = engine::distance(from, u->transform().position());
        if (d < best) {
            best = d;
            found = u;
        }
    }
    return found;
}

// Filters first and draws once, so ineligible units do not cost a retry. The upper bound of range
// is used as exclusive: four eligible units give an index from 0 to 3.
UnitCharacter* randomOf(engine::World& world, const std::vector<UnitCharacter*>& candidates, const Filter& eligible) {
    std::vector<UnitCharacter*> pool;
    for (UnitCharacter* u : candidates)
        if (eligible(*u)) pool.push_back(u);
    if (pool.empty()) return nullptr;
    return pool[std::size_t(world.random().range(0, int(pool.size())))];
}

std::vector<UnitCharacter*> randomSeveral(engine::World& world, const std::vector<UnitCharacter*>& candidates, int count,
                                          const Filter& eligible) {
    std::vector<UnitCharacter*> pool;
    for (UnitCharacter* u : candidates)
        if (eligible(*u)) pool.push_back(u);
    // With too few eligible units all of them are returned in list order, without a draw.
    if (int(pool.size()) <= count) return pool;
    std::vector<UnitCharacter*> out;
    while (int(out.size()) < count) {
        const int i = world.random().range(0, int(pool.size()));
        out.push_back(pool[std::size_t(i)]);
        // Removing the drawn unit keeps it from being picked twice: from five units, the first
        // index is drawn from 0 to 4 and the second from 0 to 3.
        pool.erase(pool.begin() + i);
    }
    return out;
}

std::vector<UnitCharacter*> closestSeveral(std::vector<UnitCharacter*> copy, const engine::Vec3& from, int count,
                                           const Filter& eligible) {
    if (int(copy.size()) <= count) return copy;
    std::vector<UnitCharacter*> out;
    // Each pass takes the nearest eligible unit left and erases it from the by-value copy, so the
    // result runs from near to far: distances 9, 3 and 5 with a count of 2 give 3, then 5.
    while (int(out.size()) < count) {
        UnitCharacter* u = closest(copy, from, eligible);
        // No eligible unit is left, so the result is shorter than asked.
        if (!u) break;
        out.push_back(u);
        copy.erase(std::find(copy.begin(), copy.end(), u));
    }
    return out;
}

} // namespace

// The filter compares addresses, so a null `ignored` leaves nobody out.
UnitCharacter* Map::FindRandomEnemy(const UnitCharacter* ignored) {
    return randomOf(world(), StepEnemies(), [&](const UnitCharacter& u) { return &u != ignored; });
}

UnitCharacter* Map::FindRandomHero(const UnitCharacter* ignored) {
    return randomOf(world(), FieldHeroes(), [&](const UnitCharacter& u) { return &u != ignored; });
}

// Excludes units by address, unlike FindClosestEnemyExcept, which goes by object name through
// IsIgnored. Returns null when every enemy is dead or ignored.
UnitCharacter* Map::FindRandomEnemyExcept(const std::vector<UnitCharacter*>& ignored) {
    return randomOf(world(), StepEnemies(), [&](const UnitCharacter& u) {
        return !u.isDead() && std::find(ignored.begin(), ignored.end(), &u) == ignored.end();
    });
}

UnitCharacter* Map::FindRandomHeroExcept(const std::vector<UnitCharacter*>& ignored) {
    return randomOf(world(), FieldHeroes(), [&](const UnitCharacter& u) {
        return !u.isDead() && std::find(ignored.begin(), ignored.end(), &u) == ignored.end();
    });
}

UnitCharacter* Map::FindClosestEnemy(const engine::Vec3& from, const UnitCharacter* ignored) {
    return closest(StepEnemies(), from, [&](const UnitCharacter& u) { return &u != ignored && !u.isDead(); });
}

// Gives null when the field has no living hero other than `ignored`, so callers must test the
// result.
UnitCharacter* Map::FindClosestHero(const engine::Vec3& from, const UnitCharacter* ignored) {
    return closest(FieldHeroes(), from, [&](const UnitCharacter& u) { return &u != ignored && !u.isDead(); });
}

UnitCharacter* Map::FindClosestEnemyExcept(const engine::Vec3& from, const std::vector<UnitCharacter*>& ignored) {
    return closest(StepEnemies(), from, [&](const UnitCharacter& u) { return !IsIgnored(ignored, &u) && !u.isDead(); });
}

// The ignored list works by name here: one listed hero also rules out others whose objects share
// its name.
UnitCharacter* Map::FindClosestHeroExcept(const engine::Vec3& from, const std::vector<UnitCharacter*>& ignored) {
    return closest(FieldHeroes(), from, [&](const UnitCharacter& u) { return !IsIgnored(ignored, &u) && !u.isDead(); });
}

std::vector<UnitCharacter*> Map::FindRandomEnemies(int n, const UnitCharacter* ignored) {
    return randomSeveral(world(), StepEnemies(), n,
                         [&](const UnitCharacter& u) { return u.isEnemy && &u != ignored && !u.isDead(); });
}

// With two eligible heroes and n = 3 both come back; n is an upper limit, not a promised size.
std::vector<UnitCharacter*> Map::FindRandomHeroes(int n, const UnitCharacter* ignored) {
    return randomSeveral(world(), FieldHeroes(), n, [&](const UnitCharacter& u) { return &u != ignored && !u.isDead(); });
}

std::vector<UnitCharacter*> Map::FindClosestEnemies(const engine::Vec3& from, int n, const UnitCharacter* ignored) {
    return closestSeveral(StepEnemies(), from, n,
                          [&](const UnitCharacter& u) { return &u != ignored && !u.isDead() && u.isEnemy; });
}

std::vector<UnitCharacter*> Map::FindClosestHeroes(const engine::Vec3& from, int n, const UnitCharacter* ignored) {
    return closestSeveral(FieldHeroes(), from, n, [&](const UnitCharacter& u) { return &u != ignored && !u.isDead(); });
}

} // namespace Kelvora
