// The shipped unit content: every template of the unit folders loads under the game's content
// rules, heroes are complete and told apart, effects are short bursts, the avatar is ready for
// the deployment and the money hand-over.
#include <cctype>
#include <set>

#include "UnitWorld.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameConstants.h"
#include "game/player/Character.h"
#include "game/units/AnimationEvent.h"
#include "game/units/Enemy.h"
#include "game/units/Hero.h"

using namespace units_test;
using engine::GameObject;

namespace {

const std::vector<std::string> kUnitFolders = {"Heroes", "Enemies", "Characters", "Fx", "Projectiles", "Powers"};

// Gathers the effect objects a unit refers to through its Hero, Enemy and AnimationEvent
// components, whichever it has. Empty handles are skipped, and an effect used in two places
// appears twice, so the caller puts the result in a set.
std::vector<const GameObject*> effectsOf(const GameObject& unit) {
    std::vector<const GameObject*> out;
    auto add = [&](const engine::Handle<GameObject>& h) {
        if (h) out.push_back(h.get());
    };
    if (const auto* hero = unit.getComponent<Kelvora::Hero>()) {
        for (const auto& h : hero->fxHits) add(h);
        add(hero->fxDie);
        add(hero->fxLevelUp);
    }
    if (const auto* enemy = unit.getComponent<Kelvora::Enemy>()) {
        for (const auto& h : enemy->fxHit) add(h);
        add(enemy->explosionVFX);
    }
    if (const auto* events = unit.getComponent<Kelvora::AnimationEvent>())
        for (const auto& h : events->particles) add(h);
    return out;
}

// Accepts 1 to 16 letters or digits: "Rowan" passes, "Big Al" fails on the space.
bool isNickname(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

// GoogleTest constructs a new fixture for each test, so worlds, spawned objects and captured logs
// are not shared between the tests below.
class UnitsContent : public UnitWorld {};

TEST_F(UnitsContent, EveryTemplateOfTheUnitFoldersLoadsUnderTheGameRules) {
    std::size_t loaded = 0;
    for (const std::string& folder : kUnitFolders) {
        // A missing folder gives an empty list rather than an exception, so the check below
        // reports it by name.
        const auto paths = templatesUnder(folder);
        EXPECT_FALSE(paths.empty()) << folder << " is empty";
        for (const std::string& path : paths) {
            // Caught per template, so one broken file is reported and the loop goes on to the
            // rest.
            try {
                content->loadTemplate(path);
                ++loaded;
            } catch (const engine::ContentError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    // These counts are exact: adding or removing a hero or enemy template means updating them
    // here.
    EXPECT_EQ(templatesUnder("Heroes").size(), 7u) << "six heroes and the rich hostage";
    EXPECT_EQ(templatesUnder("Enemies").size(), 6u);
    EXPECT_GT(loaded, 30u);
    EXPECT_EQ(problems(), std::vector<std::string>{}) << "loading logs nothing";
}

TEST_F(UnitsContent, HeroesHaveUniqueNicknamesPortraitsEffectsAndHiddenBonds) {
    std::set<std::string> nicknames;
    std::set<std::string> accents;
    int rich = 0;
    for (const std::string& path : templatesUnder("Heroes")) {
        SCOPED_TRACE(path);
        const GameObject& proto = content->loadTemplate(path);
        const auto* hero = proto.getComponent<Kelvora::Hero>();
        // The component is dereferenced from here on, so a template without it ends the whole
        // test; the heroes after it in the list go unchecked.
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(isNickname(hero->nickName)) << "'" << hero->nickName << "': a short word, part of every stored key";
        EXPECT_TRUE(nicknames.insert(hero->nickName).second) << "nickname used twice: " << hero->nickName;
        EXPECT_FALSE(hero->isEnemy);
        rich += hero->isRich ? 1 : 0;
        ASSERT_NE(hero->iHero, nullptr) << "portrait";
        // The colour is turned into an "r,g,b" text key so that a set can hold it; insert reports
        // false in second when an earlier hero already has that key.
        const auto& c = hero->secondaryColor;
        EXPECT_TRUE(accents.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b)).second)
            << "each hero has its own accent colour";
        EXPECT_FALSE(hero->fxHits.empty());
        EXPECT_TRUE(hero->fxLevelUp);
        EXPECT_EQ(hero->eyesPos.size(), 2u);
        ASSERT_TRUE(hero->hostageObject);
        EXPECT_FALSE(hero->hostageObject->activeSelf()) << "bonds show only on a hostage";
        EXPECT_GT(hero->hostageObject->childCount(), 1u) << "pieces the delivery can shrink one by one";
        EXPECT_GT(hero->maxHPbase, 0.0f);
        EXPECT_GT(hero->force, 0.0f);
        // 300 passes, 250 leaves 50 and fails; zero passes as well.
        EXPECT_EQ(hero->recruitWish % 100, 0) << "proposals go up in hundreds";
        EXPECT_EQ(proto.layer(), Kelvora::Layers::kLivingUnits) << "living units";
    }
    EXPECT_EQ(rich, 1) << "one rich hostage";
}

TEST_F(UnitsContent, EnemiesCarryTheirOwnEffectsAndStandOnTheLivingLayer) {
    std::set<std::string> kinds;
    for (const std::string& path : templatesUnder("Enemies")) {
        SCOPED_TRACE(path);
        const GameObject& proto = content->loadTemplate(path);
        const auto* enemy = proto.getComponent<Kelvora::Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy->isEnemy);
        EXPECT_EQ(proto.layer(), Kelvora::Layers::kLivingUnits);
        EXPECT_FALSE(enemy->fxHit.empty());
        // Strictly less, because equal bounds would leave no amount to pay when the upper one is
        // excluded.
        EXPECT_LT(enemy->moneyValueMin, enemy->moneyValueMax) << "the upper bound is never paid";
        EXPECT_GT(enemy->expValue, 0);
        if (enemy->isMachine) {
            EXPECT_TRUE(enemy->visual->getComponentInChildren<engine::MeshRenderer>(true)) << "the body it hides";
            EXPECT_EQ(proto.getComponent<engine::BlobShadow>(), nullptr) << "the shadow goes with the visual";
        }
        // The first flag that holds names the kind, so a machine that is also a kamikaze counts as
        // a machine. Several enemies may share a kind, but the set must end up with all four.
        kinds.insert(enemy->isMachine ? "machine" : enemy->isKamikaze ? "kamikaze" : enemy->focusPlayerOnly ? "runner" : "other");
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"machine", "kamikaze", "runner", "other"}));
}

TEST_F(UnitsContent, EveryEffectIsAShortBurstThatShowsAndIsGoneWithinTwoSeconds) {
    // Effects are compared by address: a unit's handle has to point at the very object
    // loadTemplate returns for a path under Fx. A separate copy of the same effect would fail,
    // even with an equal name.
    std::set<const GameObject*> used;
    for (const char* folder : {"Heroes", "Enemies"})
        for (const std::string& path : templatesUnder(folder))
            for (const GameObject* fx : effectsOf(content->loadTemplate(path))) used.insert(fx);
    std::set<const GameObject*> shipped;
    for (const std::string& path : templatesUnder("Fx")) shipped.insert(&content->loadTemplate(path));
    for (const GameObject* fx : used) EXPECT_TRUE(shipped.count(fx)) << fx->name() << " is not one of Fx/";

    for (const std::string& path : templatesUnder("Fx")) {
        // Fx/Held/: the powers' effects that last as long as their power (PowersContentTest).
        if (path.rfind("Fx/Held/", 0) == 0) continue;
        SCOPED_TRACE(path);
        GameObject& copy = world->instantiate(content->loadTemplate(path));
        const auto systems = copy.getComponentsInChildren<engine::ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        // The peak over the whole run is kept, since a burst that worked has no particles left at
        // the end.
        std::size_t most = 0;
        // 120 frames of 1/60 s make the two seconds an effect may last.
        for (int frame = 0; frame < 120; ++frame) {
            world->step(1.0 / 60.0);
            std::size_t live = 0;
            for (const auto* s : systems) live += s->particleCount();
            most = std::max(most, live);
        }
        EXPECT_GT(most, 0u) << "it shows something";
        for (const auto* s : systems) EXPECT_FALSE(s->isAlive()) << s->gameObject().name() << " still runs after 2 s";
        // Removed before the next effect is made, so copies don't pile up in the world; the
        // pointers in systems must not be used after this.
        world->destroy(copy);
    }
}

TEST_F(UnitsContent, ProjectilesHaveABodyAndATrailThatFollowsThem) {
    const auto paths = templatesUnder("Projectiles");
    ASSERT_GE(paths.size(), 2u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GameObject& shot = world->instantiate(content->loadTemplate(path));
        // A body of meshes, or of sprites for a missile that rides on the enemies it strikes.
        EXPECT_FALSE(shot.getComponentsInChildren<engine::MeshRenderer>().empty() &&
                     shot.getComponentsInChildren<engine::SpriteRenderer>().empty());
        auto* trail = shot.getComponentInChildren<engine::ParticleSystem>();
        ASSERT_NE(trail, nullptr);
        EXPECT_TRUE(trail->looping) << "emits for the whole flight";
        EXPECT_TRUE(trail->worldSpace) << "leaves the trail behind";
        // Moves the shot 0.3 along z per frame for half a second, ending at z = 29 * 0.3 = 8.7.
        for (int i = 0; i < 30; ++i) {
            shot.transform().setPosition({0.0f, 1.0f, float(i) * 0.3f});
            world->step(1.0 / 60.0);
        }
        ASSERT_GT(trail->particleCount(), 3u);
        // Starts far beyond the flight, so the first particle replaces it. The rearmost one must
        // then lie below 8.7 - 1 = 7.7; a trail carried along with the shot would stay close to
        // 8.7.
        float back = 1e9f;
        for (const auto& p : trail->particles()) back = std::min(back, p.position.z);
        EXPECT_LT(back, shot.transform().position().z - 1.0f) << "older particles stay where they were emitted";
    }
}

// Drives the avatar's animator through two sequences: a pointing gesture that returns to idle by
// itself, then a case put away before it was taken out. The parameters are checked by name first,
// so a missing trigger is reported as such and not just as a wrong state later.
TEST_F(UnitsContent, TheAvatarPointsAndPutsAwayACaseItNeverTookOut) {
    GameObject& avatar = spawn("Characters/Avatar");
    auto* character = avatar.getComponent<Kelvora::Character>();
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->model);
    ASSERT_TRUE(character->moneyPlaces);
    GameObject& suitcase = *character->moneyPlaces;
    EXPECT_GE(suitcase.childCount(), 3u) << "money bundles";
    for (std::size_t i = 0; i < suitcase.childCount(); ++i) EXPECT_FALSE(suitcase.child(i).activeSelf()) << "empty at first";
    engine::Animator* anim = character->animator();
    ASSERT_NE(anim, nullptr);
    // The animator has to sit on the model object itself, not on the avatar's root.
    EXPECT_EQ(&anim->gameObject(), character->model.get()) << "it animates the figure that keeps only the aim's yaw";
    for (const char* trigger : {"Pointing", "Power", "ComeOn", "TakeSuitcase", "PutAway"})
        EXPECT_TRUE(anim->hasParameter(trigger)) << trigger;

    // Twelve frames to settle before the trigger, then six for the transition into Point.
    run(0.2);
    anim->setTrigger("Pointing");
    run(0.1);
    EXPECT_EQ(anim->currentStateName(), "Point");
    // The world is stepped before the state is tested, so the gesture gets at least one more
    // frame, and at most about 1.5 s to finish.
    EXPECT_TRUE(runUntil([&] { return anim->currentStateName() == "Idle"; }, 1.5)) << "a short gesture";

    // The deal puts the case away without taking it out first: the trigger must not linger and
    // close the case the moment it is next taken out.
    anim->setTrigger("PutAway");
    // Long enough for the unused trigger to be dropped while no case is out.
    run(1.5);
    anim->setTrigger("TakeSuitcase");
    // If PutAway were still set, it would take the avatar out of HoldCase again; a second later
    // the case must still be held.
    run(1.0);
    EXPECT_EQ(anim->currentStateName(), "HoldCase");
    // Also covers the warnings and errors logged while the avatar was loaded and spawned.
    EXPECT_EQ(problems(), std::vector<std::string>{});
}
