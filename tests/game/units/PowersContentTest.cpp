// The shipped powers: every hero carries an entry power and two or three button powers of the eight
// kinds, each with its icon, its casting clip and effects that tell it apart; held effects last as
// long as their power and bursts do not; the summoned creature is ready to fight.
#include <map>
#include <set>

#include "UnitWorld.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameConstants.h"
#include "game/powers/BouncingShoot.h"
#include "game/powers/Fury.h"
#include "game/powers/Grab.h"
#include "game/powers/LaserEyes.h"
#include "game/powers/MultiProjectiles.h"
#include "game/powers/Stun.h"
#include "game/powers/Summoning.h"
#include "game/powers/ZoneAttack.h"
#include "game/screens/BHero.h"
#include "game/units/Creature.h"
#include "game/units/Hero.h"

using namespace units_test;
using engine::GameObject;
using Kelvora::Power;

namespace {

// These names must match the strings kindOf returns letter for letter. The first test looks each
// returned name up here, and the deployment test compares the whole set, so a new kind needs an
// entry here and a branch in kindOf.
const std::vector<std::string> kKinds = {"ZoneAttack", "Stun",  "BouncingShoot", "MultiProjectiles",
                                         "Fury",       "Grab",  "Summoning",     "LaserEyes"};

// The first cast that succeeds decides the name, so a class derived from another one in this list
// has to be tested before its base. The fallback name is deliberately absent from kKinds, which
// makes the lookup in the first test fail for an unlisted kind.
std::string kindOf(const Power& p) {
    if (dynamic_cast<const Kelvora::ZoneAttack*>(&p)) return "ZoneAttack";
    if (dynamic_cast<const Kelvora::Stun*>(&p)) return "Stun";
    if (dynamic_cast<const Kelvora::BouncingShoot*>(&p)) return "BouncingShoot";
    if (dynamic_cast<const Kelvora::MultiProjectiles*>(&p)) return "MultiProjectiles";
    if (dynamic_cast<const Kelvora::Fury*>(&p)) return "Fury";
    if (dynamic_cast<const Kelvora::Grab*>(&p)) return "Grab";
    if (dynamic_cast<const Kelvora::Summoning*>(&p)) return "Summoning";
    if (dynamic_cast<const Kelvora::LaserEyes*>(&p)) return "LaserEyes";
    return "a plain Power";
}

/// A hero's powers with their identifiers: the buttons 0, 1 (, 2), then the entry as -1.
std::vector<std::pair<int, const Power*>> powersOf(const Kelvora::Hero& hero) {
    // The pointers are borrowed from the hero and are valid only while it lives. The entry is
    // appended even when it is null, so callers that dereference it rely on the hero having one,
    // which the first test asserts before it calls this.
    std::vector<std::pair<int, const Power*>> out;
    for (std::size_t i = 0; i < hero.powers.size(); ++i) out.emplace_back(int(i), hero.powers[i].get());
    out.emplace_back(-1, hero.entryPower.get());
    return out;
}

/// Seconds the power holds its owner still from its activation (it walks again then), or 0 for the
/// powers that never stop it and play no casting clip (zone attack, stun).
float holdOf(const Power& p) {
    if (dynamic_cast<const Kelvora::BouncingShoot*>(&p)) return 1.0f;
    // There is one gap fewer than there are waves. With a first delay of 0.5, gaps of 0.25 and 3
    // waves this gives 0.5 + 0.25 * 2 + 1 = 2 seconds; a single wave adds no gap at all.
    if (const auto* m = dynamic_cast<const Kelvora::MultiProjectiles*>(&p))
        return m->delayFirstWaves + m->delayBetweenWaves * float(m->waves - 1) + 1.0f;
    if (const auto* f = dynamic_cast<const Kelvora::Fury*>(&p)) return f->delayToStart;
    // The stages of a grab follow one another, so their times add up: the wait before the throw,
    // the flight, the pause after the catch and the pull.
    if (const auto* g = dynamic_cast<const Kelvora::Grab*>(&p))
        return g->delayToStart + g->travelDuration + g->grabDelayAfterCatch + g->grabSlowness;
    if (const auto* s = dynamic_cast<const Kelvora::Summoning*>(&p)) return s->endSummoning;
    if (const auto* l = dynamic_cast<const Kelvora::LaserEyes*>(&p)) return l->duration;
    // Zero also serves as a mark: the casting clip test skips its length limit for such a power,
    // though it still demands a clip in the power's state.
    return 0.0f;
}

// A missing state and a state without a clip both give -1, so one check for a length above zero
// catches either.
float clipLength(const engine::Animator& anim, const std::string& state) {
    const int i = anim.controller->findState(state);
    if (i < 0) return -1.0f;
    const auto& clip = anim.controller->states[std::size_t(i)].clip;
    return clip ? clip->length : -1.0f;
}

/// Effects a power shows for as long as it runs and then removes itself (by field), and the effects
/// it leaves to the 2 s clean-up of every burst.
struct PowerEffects {
    // Each entry pairs the field's name, used in failure traces, with a borrowed pointer to the
    // effect. The lists may overlap: a stun's effect is both held and carried by an enemy, so it
    // has to pass the tests of both lists.
    std::vector<std::pair<std::string, const GameObject*>> held, bursts, onEnemies;
};

PowerEffects effectsOf(const Power& p) {
    PowerEffects e;
    auto held = [&](const char* field, const engine::Handle<GameObject>& h) {
        // An unset field is left out, so an optional effect causes no failure and the entries
        // added through these two helpers are never null.
        if (h) e.held.emplace_back(field, h.get());
    };
    auto burst = [&](const char* field, const engine::Handle<GameObject>& h) {
        if (h) e.bursts.emplace_back(field, h.get());
    };
    if (const auto* z = dynamic_cast<const Kelvora::ZoneAttack*>(&p)) {
        burst("fxZone", z->fxZone);
        for (const auto& h : z->fxHits) burst("fxHits", h);
    } else if (const auto* s = dynamic_cast<const Kelvora::Stun*>(&p)) {
        held("fxStun", s->fxStun);
        if (s->fxStun) e.onEnemies.emplace_back("fxStun", s->fxStun.get());
    } else if (const auto* b = dynamic_cast<const Kelvora::BouncingShoot*>(&p)) {
        burst("fxHit", b->fxHit);
        held("fxStun", b->fxStun);
        if (b->fxStun) e.onEnemies.emplace_back("fxStun", b->fxStun.get());
        // The bouncing object goes into this list alone. The test of what rides on an enemy
        // inspects it, while the test of effect durations does not see it.
        e.onEnemies.emplace_back("bouncingObject", b->bouncingObject.get());
    } else if (const auto* m = dynamic_cast<const Kelvora::MultiProjectiles*>(&p)) {
        burst("fxHit", m->fxHit);
    } else if (const auto* f = dynamic_cast<const Kelvora::Fury*>(&p)) {
        held("fxBoost", f->fxBoost);
        held("fxEyesBoost", f->fxEyesBoost);
    } else if (const auto* g = dynamic_cast<const Kelvora::Grab*>(&p)) {
        held("catchLink", g->catchLink);
        if (g->catchLink) e.onEnemies.emplace_back("catchLink", g->catchLink.get());
    } else if (const auto* su = dynamic_cast<const Kelvora::Summoning*>(&p)) {
        held("fxPointer", su->fxPointer);
        burst("fxSpawn", su->fxSpawn);
    } else if (const auto* l = dynamic_cast<const Kelvora::LaserEyes*>(&p)) {
        held("fxEyes", l->fxEyes);
        for (const auto& h : l->fxHits) burst("fxHits", h);
    }
    return e;
}

// Adds up the particles alive at this moment over the emitters found under the root, so one
// emitter between two puffs does not make the whole effect count as empty.
std::size_t liveParticles(const GameObject& root) {
    std::size_t n = 0;
    for (const auto* s : root.getComponentsInChildren<engine::ParticleSystem>()) n += s->particleCount();
    return n;
}

} // namespace

class PowersContent : public UnitWorld {
protected:
    // These are the components of the loaded templates, not of spawned units. Tests that use them
    // read the shipped settings without running a fight, and must not change them, since other
    // units are made from the same templates.
    std::vector<const Kelvora::Hero*> heroes() {
        std::vector<const Kelvora::Hero*> out;
        for (const std::string& path : templatesUnder("Heroes")) out.push_back(content->loadTemplate(path).getComponent<Kelvora::Hero>());
        return out;
    }
};

TEST_F(PowersContent, EveryHeroCarriesAnEntryPowerAndTwoOrThreeButtonPowersEachWithItsKindsIcon) {
    std::map<std::string, const engine::Texture*> iconOfKind;
    std::set<const engine::Texture*> icons;
    for (const Kelvora::Hero* hero : heroes()) {
        SCOPED_TRACE(hero->nickName);
        ASSERT_TRUE(hero->entryPower) << "fired on landing";
        EXPECT_GE(hero->powers.size(), 2u);
        EXPECT_LE(hero->powers.size(), 3u) << "the card has room for three buttons";
        std::set<std::string> buttonKinds;
        // The entry comes last with the identifier -1 and is exempt from the two button rules
        // below: it may repeat the kind of a button and has no minimum cooldown.
        for (const auto& [id, power] : powersOf(*hero)) {
            SCOPED_TRACE("power " + std::to_string(id));
            ASSERT_NE(power, nullptr);
            const std::string kind = kindOf(*power);
            ASSERT_NE(std::find(kKinds.begin(), kKinds.end(), kind), kKinds.end()) << kind;
            if (id >= 0) {
                EXPECT_TRUE(buttonKinds.insert(kind).second) << "two buttons of one hero do the same: " << kind;
                EXPECT_GE(power->cooldown, 8.0f) << "a button that comes back too often turns the fight into a tap race";
            }
            ASSERT_NE(power->sPower, nullptr) << "icon";
            ASSERT_NE(power->sPower->texture, nullptr);
            EXPECT_EQ(power->sPower->texture->width(), 256);
            EXPECT_EQ(power->sPower->texture->height(), 256);
            const engine::Texture* icon = power->sPower->texture.get();
            // emplace leaves an existing entry alone, so the first power of a kind fixes the icon
            // and later ones are compared with it.
            const auto [it, first] = iconOfKind.emplace(kind, icon);
            EXPECT_EQ(it->second, icon) << "every " << kind << " shows the same icon";
            // Uniqueness is tested only when a kind first appears. A second hero with the same
            // kind brings the same icon again, and inserting it then would wrongly report a clash.
            // Together the two checks tie each kind to exactly one icon.
            if (first) {
                EXPECT_TRUE(icons.insert(icon).second) << kind << " shares its icon with another kind";
            }
        }
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(PowersContent, TheHeroesOnTheDeploymentButtonsUseAllEightPowers) {
    const GameObject& buttons = content->loadTemplate("Roster/DeployButtons");
    std::set<std::string> used;
    int deployable = 0;
    for (const auto* b : buttons.getComponentsInChildren<Kelvora::BHero>(true)) {
        ASSERT_TRUE(b->hero);
        ++deployable;
        // Entry powers count as used too, so a kind that no button offers still passes if some
        // hero fires it on landing.
        for (const auto& [id, power] : powersOf(*b->hero)) used.insert(kindOf(*power));
    }
    EXPECT_EQ(deployable, int(templatesUnder("Heroes").size())) << "every hero has its button";
    // Comparing whole sets fails in both directions: when a kind is carried by no hero, and when a
    // power is of no listed kind.
    EXPECT_EQ(used, std::set<std::string>(kKinds.begin(), kKinds.end()));
}

TEST_F(PowersContent, EveryPowerPlaysItsOwnCastingClipOnItsTriggerOnlyWhileItHoldsTheHero) {
    for (const std::string& path : templatesUnder("Heroes")) {
        SCOPED_TRACE(path);
        GameObject& unit = spawn(path);
        const auto& hero = *unit.getComponent<Kelvora::Hero>();
        auto& anim = animator(unit);
        run(hero.activationTime);
        // The entry power may be casting still.
        ASSERT_TRUE(runUntil([&] { return anim.currentStateName() == "Idle"; }, 4.0));
        for (const auto& [id, power] : powersOf(hero)) {
            const std::string trigger = "Special" + std::to_string(id);
            const std::string state = id < 0 ? "CastEntry" : "Cast" + std::to_string(id);
            SCOPED_TRACE(trigger);
            const float length = clipLength(anim, state);
            ASSERT_GT(length, 0.0f) << "a clip of its own in state " << state;
            // The limit depends on how the power is cast. For a hold of 2 seconds a button's clip
            // may last 2 + 0.15 = 2.15 seconds, but the entry's only 2 - 0.4 + 0.15 = 1.75,
            // because it starts late within the same hold.
            const float hold = holdOf(*power);
            // The entry's clip starts when it cuts into the drop-in, later than the power.
            const float late = id < 0 ? 0.4f : 0.0f;
            if (hold > 0.0f) {
                EXPECT_LE(length, hold - late + 0.15f) << "the hero would slide along in the gesture once it walks again";
            }
            // The trigger goes straight to the animator, so this exercises the clip and its
            // transitions without activating the power itself.
            anim.setTrigger(trigger);
            ASSERT_TRUE(runUntil([&] { return anim.currentStateName() == state; }, 0.3));
            const engine::Quat arm = unit.findChild("Model/Body/ArmR")->transform().localRotation();
            // The second sample must fall inside the clip: one of 0.5 seconds is sampled after
            // 0.2, one of 1 second after 0.3.
            run(std::min(0.3, double(length) * 0.4));
            // The absolute dot product of two unit quaternions is the cosine of half the angle
            // between them; the sign is dropped because q and -q are the same rotation. A
            // difference of 1e-3 therefore asks for a turn of about 5 degrees.
            EXPECT_GT(1.0f - std::abs(glm::dot(arm, unit.findChild("Model/Body/ArmR")->transform().localRotation())), 1e-3f)
                << "a gesture that shows";
            // The hero has to be back in Idle before the next pass sets another trigger, or that
            // cast would start from the wrong state.
            EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == "Idle"; }, double(length) + 0.5));
        }
        world->destroy(unit);
        world->step(1.0 / 60.0);
    }
}

TEST_F(PowersContent, TheEntryCastCutsIntoTheDropInOnlyAfterBothOfItsEvents) {
    for (const std::string& path : templatesUnder("Heroes")) {
        SCOPED_TRACE(path);
        GameObject& unit = spawn(path);
        auto& anim = animator(unit);
        auto& events = recorder(unit);
        // As a power with a casting clip does when the drop-in fires it.
        ASSERT_TRUE(runUntil([&] { return events.first("UseEntryPower") != nullptr; }, 1.0));
        // Set as soon as the first event is seen, this is the earliest a cast can ask to cut in.
        // The transition must still wait for the second event, which would otherwise be lost with
        // the rest of the drop-in.
        anim.setTrigger("Special-1");
        ASSERT_TRUE(runUntil([&] { return anim.currentStateName() == "CastEntry"; }, 1.0)) << "it plays during the landing pose";
        EXPECT_EQ(events.named("ActivateBPowers").size(), 1u) << "the buttons came before the cut";
        // Running on past the cast shows that neither event fires a second time on the way back to
        // Idle.
        run(2.5);
        EXPECT_EQ(events.named("UseEntryPower").size(), 1u);
        EXPECT_EQ(events.named("ActivateBPowers").size(), 1u);
        world->destroy(unit);
        world->step(1.0 / 60.0);
    }
}

TEST_F(PowersContent, HeldEffectsLastAsLongAsTheirPowerAndBurstsAreLeftToTheTwoSecondCleanUp) {
    // Effects are recognised by address, so a power must refer to the very template that
    // loadTemplate returns for a path under Fx.
    std::set<const GameObject*> shipped;
    for (const std::string& path : templatesUnder("Fx")) shipped.insert(&content->loadTemplate(path));
    // Held effects are gathered from all heroes before any burst is checked, because one hero's
    // burst might be another hero's held effect.
    std::set<const GameObject*> held;
    for (const Kelvora::Hero* hero : heroes())
        for (const auto& [id, power] : powersOf(*hero))
            for (const auto& [field, fx] : effectsOf(*power).held) held.insert(fx);
    for (const Kelvora::Hero* hero : heroes())
        for (const auto& [id, power] : powersOf(*hero)) {
            const PowerEffects e = effectsOf(*power);
            for (const auto& [field, fx] : e.bursts) {
                SCOPED_TRACE(hero->nickName + " " + field + " " + fx->name());
                EXPECT_TRUE(shipped.count(fx)) << "one of Fx/";
                EXPECT_FALSE(held.count(fx)) << "a held effect never ends: left to the clean-up it would stay 2 s";
            }
        }
    EXPECT_GE(held.size(), 6u);
    for (const GameObject* fx : held) {
        SCOPED_TRACE(fx->name());
        EXPECT_TRUE(shipped.count(fx));
        GameObject& copy = world->instantiate(*fx);
        // Four seconds is twice the clean-up time of a burst, so an emitter that merely plays out
        // a short burst will have stopped by now.
        run(4.0);
        const auto emitters = copy.getComponentsInChildren<engine::ParticleSystem>();
        for (const auto* s : emitters) EXPECT_TRUE(s->isPlaying()) << s->gameObject().name() << " stopped while its power runs";
        // An effect made of sprites alone has no emitters and is not asked for particles; the
        // check after this one accepts either sort.
        if (!emitters.empty()) {
            EXPECT_GT(liveParticles(copy), 0u);
        }
        EXPECT_FALSE(copy.getComponentsInChildren<engine::SpriteRenderer>().empty() && emitters.empty())
            << "it shows something";
        world->destroy(copy);
    }
}

TEST_F(PowersContent, WhatRidesOnAnEnemyKeepsItsOwnColoursAndTouchesNothing) {
    std::set<const GameObject*> checked;
    for (const Kelvora::Hero* hero : heroes())
        for (const auto& [id, power] : powersOf(*hero))
            for (const auto& [field, fx] : effectsOf(*power).onEnemies) {
                // Several heroes may share an effect, so each is inspected once, and the count at
                // the end is of distinct effects.
                if (!checked.insert(fx).second) continue;
                SCOPED_TRACE(field + " " + fx->name());
                // An enemy tints every mesh under it on a hit and on its death, and its ragdoll
                // switches on every collider under it.
                EXPECT_TRUE(fx->getComponentsInChildren<engine::MeshRenderer>(true).empty());
                EXPECT_TRUE(fx->getComponentsInChildren<engine::Collider>(true).empty());
                EXPECT_FALSE(fx->getComponentsInChildren<engine::SpriteRenderer>(true).empty()) << "it shows";
            }
    EXPECT_GE(checked.size(), 3u);
}

TEST_F(PowersContent, ZoneBlowsRingTheirRangeAndGrabsAndLasersStartWithTheirPartsHidden) {
    int zones = 0, grabs = 0, lasers = 0;
    for (const Kelvora::Hero* hero : heroes())
        for (const auto& [id, power] : powersOf(*hero)) {
            SCOPED_TRACE(hero->nickName + " " + power->gameObject().name());
            if (const auto* z = dynamic_cast<const Kelvora::ZoneAttack*>(power)) {
                ++zones;
                ASSERT_TRUE(z->fxZone);
                const GameObject* wave = z->fxZone->findChild("Wave");
                ASSERT_NE(wave, nullptr);
                const auto* ring = wave->getComponent<engine::SpriteRenderer>();
                ASSERT_NE(ring, nullptr);
                // Half the sprite's width times the zone's scale is the radius drawn. A ring 2
                // wide at scale 3 reaches 3, which fits a range of 3 with 0.15 to spare either
                // way.
                EXPECT_NEAR(ring->size.x * 0.5f * z->zoneScale, z->range, 0.05f * z->range)
                    << "the ring shows where the blow hits";
                EXPECT_TRUE(z->focusHero) << "a blow that is not centred on its hero does nothing";
            } else if (const auto* g = dynamic_cast<const Kelvora::Grab*>(power)) {
                ++grabs;
                ASSERT_TRUE(g->lineRenderer);
                EXPECT_FALSE(g->lineRenderer->gameObject().activeSelf()) << "the line shows from the throw on";
                ASSERT_TRUE(g->secondLinePos);
                EXPECT_FALSE(g->secondLinePos->getComponentsInChildren<engine::MeshRenderer>(true).empty()) << "a hook";
            } else if (const auto* l = dynamic_cast<const Kelvora::LaserEyes*>(power)) {
                ++lasers;
                ASSERT_TRUE(l->fxImpact);
                EXPECT_FALSE(l->fxImpact->activeSelf()) << "the impact shows once a beam hits";
                EXPECT_TRUE(l->laserMat);
                EXPECT_EQ(hero->eyesPos.size(), 2u) << "two beams";
            }
        }
    // Without these counts the test would pass untouched if no hero carried one of the three
    // kinds.
    EXPECT_GT(zones, 0);
    EXPECT_GT(grabs, 0);
    EXPECT_GT(lasers, 0);
}

TEST_F(PowersContent, TheSummonedCreatureStepsOutTrotsAndBitesAndIsNoUnit) {
    std::set<const GameObject*> creatures;
    for (const Kelvora::Hero* hero : heroes())
        for (const auto& [id, power] : powersOf(*hero))
            if (const auto* s = dynamic_cast<const Kelvora::Summoning*>(power)) {
                ASSERT_TRUE(s->summonTemplate);
                creatures.insert(s->summonTemplate.get());
            }
    ASSERT_FALSE(creatures.empty());
    for (const GameObject* proto : creatures) {
        SCOPED_TRACE(proto->name());
        const auto* c = proto->getComponent<Kelvora::Creature>();
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->force, 0.0f);
        EXPECT_GE(c->range, 1.0f) << "it reaches an enemy's body from beside it";
        EXPECT_TRUE(proto->getComponentsInChildren<engine::Collider>(true).empty()) << "nothing aims at, hits or pushes it";
        EXPECT_NE(proto->layer(), Kelvora::Layers::kLivingUnits);
        EXPECT_FALSE(proto->getComponentsInChildren<engine::MeshRenderer>(true).empty());

        GameObject& wolf = world->instantiate(*proto);
        auto& anim = *wolf.getComponent<Kelvora::Creature>()->animator;
        // No frame is run between making the copy and this check, so Idle has to be the state the
        // animator starts in.
        EXPECT_EQ(anim.currentStateName(), "Idle") << "it steps out of the portal";
        EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == "Walk"; }, 1.5));
        anim.setTrigger("Attack");
        EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == "Attack"; }, 0.2));
        // The time limit is the template's own attack delay, so shortening that delay means the
        // bite clip must still fit within it.
        EXPECT_TRUE(runUntil([&] { return anim.currentStateName() == "Walk"; }, double(c->attackDelay)))
            << "the bite is over before the next may start";
        world->destroy(wolf);
    }
    EXPECT_EQ(problems(), std::vector<std::string>{});
}
