// Lifetimes across map changes and quits, and the order in which the scene's services come up.
#include "GameFixture.h"

#include "engine/core/FieldCodec.h"
#include "game/core/DataManager.h"
#include "game/core/ResourcesManager.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"

using namespace kelvora_test;
using Kelvora::Game;
using Kelvora::KVBehaviour;
using engine::Vec3;

namespace {

/// Notes, in its creation step, which of the class-wide slots are already filled.
class SlotProbe : public KVBehaviour {
    // Registers the probe under its type name, so a scene's JSON can place it like a game
    // component.
    ENGINE_COMPONENT(SlotProbe)
public:
    // One list shared by all probes in the scene, in the order their creation steps ran. Being
    // static it outlives the world, which lets a test read it after the boot.
    static inline std::vector<std::string> report;

protected:
    // The slots are read at this very moment and not later, because a service that registered one
    // creation step too late would look fine once the boot is over. A probe named ProbeFirst that
    // finds only the camera slot empty reports "ProbeFirst: missing CAM".
    void onCreate() override {
        KVBehaviour::onCreate();
        std::string missing;
        if (!game()) missing += " GAME";
        if (!dataManager()) missing += " DATAMANAGER";
        if (!resourcesManager()) missing += " RESOURCESMANAGER";
        if (!kvManager()) missing += " KVMANAGER";
        if (!player()) missing += " PLAYER";
        if (!cam()) missing += " CAM";
        report.push_back(gameObject().name() + (missing.empty() ? ": all filled" : ": missing" + missing));
    }
};
ENGINE_DEFINE_COMPONENT(SlotProbe, KVBehaviour, "SlotProbe") {}

/// Counts the clean-ups meant for destruction during play.
class QuitProbe : public KVBehaviour {
    ENGINE_COMPONENT(QuitProbe)
public:
    // Static for the same reason as the other probe's list: a name must still be readable after
    // its object, or the whole world, is gone.
    static inline std::vector<std::string> cleanedUp;

protected:
    // Only the object's name is kept, so a test can tell which destruction ran the hook as well as
    // how many did.
    void OnDestroyNotQuitting() override { cleanedUp.push_back(gameObject().name()); }
};
ENGINE_DEFINE_COMPONENT(QuitProbe, KVBehaviour, "QuitProbe") {}

class LifetimeAndOrder : public GameFixture {
protected:
    void SetUp() override {
        // The lists are static and carry over between tests in one process, so they are emptied
        // before a scene boots.
        SlotProbe::report.clear();
        QuitProbe::cleanedUp.clear();
    }
    // Boots a given scene over fixed content: one map of two steps, an empty effect and one hero
    // whose death plays that effect. The caller's scene must name the services it needs, since
    // nothing is added to it here.
    void bootWith(const std::string& scene) {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}};
        files["Maps/Map0"] = mapJson(2);
        files["Fx/Poof"] = R"({})";
        files["Heroes/Ace"] = R"({"components": [{"type": "Hero", "nickName": "Ace", "activationTime": 2, "fxDie": "Fx/Poof"},
                                                 {"type": "NavMeshAgent"}, {"type": "Animator"}]})";
        files["Scenes/Test"] = scene;
        writeContent(files);
        // The scene refers to the probes by type name, so the world's component registry has to
        // know both types.
        boot("Scenes/Test", [](engine::World& w) {
            w.components().add<SlotProbe>();
            w.components().add<QuitProbe>();
        });
        run(2.0 / 60.0);
    }
    Kelvora::Player& player() { return *KVBehaviour::player(); }
    // The Hero component of the loaded template, which SpawnHero takes as its model; it is not a
    // hero standing in the scene.
    const Kelvora::Hero& ace() { return *content_->loadTemplate("Heroes/Ace").getComponent<Kelvora::Hero>(); }
    // Walks down from the scene's roots, so an object left behind under a surviving parent is
    // counted too. The number of roots alone would miss it.
    std::size_t objectCount() {
        std::size_t n = 0;
        for (engine::GameObject* root : world_->rootObjects()) root->forEachInHierarchy([&](engine::GameObject&) { ++n; });
        return n;
    }
};

TEST_F(LifetimeAndOrder, GoingHomeWithHeroesOnTheFieldLeavesNothingBehind) {
    bootWith(sceneJson(0));
    // Both baselines are taken at home with the first map already built, the same situation the
    // loop returns to, so equal numbers mean nothing was added.
    const std::size_t roots = world_->rootObjects().size();
    const std::size_t objects = objectCount();
    // Repeating the trip makes a small leak add up: one object left per trip would put the final
    // count five above the baseline.
    for (int trip = 0; trip < 5; ++trip) {
        game().setState(Game::States::Playing);
        // No frame runs between the state change and the spawns, so the aim is refreshed by hand.
        player().UpdateAim();
        player().SpawnHero(ace());
        player().SpawnHero(ace());
        // Half a second is well short of the hero's activationTime of 2, so the heroes are still
        // waiting to activate when their map is replaced.
        run(0.5);
        game().setState(Game::States::Home); // the new map's creation removes the heroes
        run(0.5);
    }
    EXPECT_EQ(world_->rootObjects().size(), roots) << "no death effect left at the scene root";
    EXPECT_EQ(objectCount(), objects) << "the old map went with everything it held";
    EXPECT_TRUE(player().heroes.empty());
}

// The probes sit at places where plain scene order would catch a service too late: ahead of them
// all, inside the player's tree, between Player and Game, and on the services' own object but
// listed before them.
TEST_F(LifetimeAndOrder, TheServicesRegisterBeforeAnyOtherCreationStepWhereverTheSceneListsThem) {
    // Probes before, between and after the services, one of them nested inside the player's tree.
    bootWith(R"({"children": [
        {"name": "ProbeFirst", "components": [{"type": "SlotProbe"}]},
        {"name": "Cam", "components": [{"type": "Cam", "kvCamera": "./Player/Character/Rig", "playerCamera": "./Player/Character/Rig"}]},
        {"name": "Player", "components": [{"type": "Player", "playerCamera": "./Player/Character/Rig", "layerGround": 576}],
         "children": [
            {"name": "ProbeInPlayer", "components": [{"type": "SlotProbe"}]},
            {"name": "Character", "components": [{"type": "Character"}],
             "children": [{"name": "Rig", "components": [{"type": "Camera"}]}]}]},
        {"name": "ProbeMiddle", "components": [{"type": "SlotProbe"}]},
        {"name": "Game", "components": [{"type": "Game"}]},
        {"name": "Services", "components": [{"type": "SlotProbe"}, {"type": "DataManager"},
            {"type": "ResourcesManager", "mapCount": "Maps/MapCount", "ignoreFirstMapRandom": 0}]}
    ]})");
    // The vector comparison also fixes the order of the reports: the probes themselves are still
    // created in scene order, a nested one before its parent's next sibling.
    EXPECT_EQ(SlotProbe::report, (std::vector<std::string>{"ProbeFirst: all filled", "ProbeInPlayer: all filled",
                                                          "ProbeMiddle: all filled", "Services: all filled"}));
    EXPECT_EQ(game().state(), Game::States::Home) << "and the game still starts as usual";
}

TEST_F(LifetimeAndOrder, HeroesBroughtAlongLandWhereTheyWereToldWhenTheTeleportWasScheduled) {
    bootWith(sceneJson(0));
    game().setState(Game::States::Playing);
    player().UpdateAim();
    player().SpawnHero(ace());
    player().SpawnHero(ace());
    engine::Transform& avatar = player().Character()->transform();
    avatar.setPosition({0, 0, 20});
    avatar.setLocalEulerAngles({0, 0, 0}); // facing +Z after the jump
    // The landing places must be worked out from the pose at this call, although the heroes move
    // later. Read after the turn below, "ahead" would be +X and the heroes would land at (4.5, 0,
    // 20) and (5.5, 0, 20).
    player().TeleportAllHeroes();
    avatar.setLocalEulerAngles({0, 90, 0}); // the player turns right at once
    run(0.25);
    const Vec3 expected[] = {{-0.5f, 0, 25}, {0.5f, 0, 25}}; // side by side, 5 ahead of the jump's pose
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(engine::distance(player().heroes[std::size_t(i)]->transform().position(), expected[i]), 0.0f, 1e-4f) << i;
}

// Covers an active object, one hidden after its creation and one that was inactive from the start,
// against a fourth that is destroyed while the game runs.
TEST_F(LifetimeAndOrder, TheQuitTearDownRunsNoPlayCleanUpEvenForInactiveComponents) {
    bootWith(R"({"children": [
        {"name": "Services", "components": [{"type": "DataManager"},
            {"type": "ResourcesManager", "mapCount": "Maps/MapCount", "ignoreFirstMapRandom": 0}]},
        {"name": "Game", "components": [{"type": "Game"}]},
        {"name": "Shown", "components": [{"type": "QuitProbe"}]},
        {"name": "Hidden", "components": [{"type": "QuitProbe"}]},
        {"name": "NeverShown", "active": false, "components": [{"type": "QuitProbe"}]},
        {"name": "DestroyedInPlay", "components": [{"type": "QuitProbe"}]}
    ]})");
    world_->find("Hidden")->setActive(false); // a hidden screen, a dead hero: created, then deactivated
    // The destruction is given a frame to complete before the list is read.
    world_->destroy(*world_->find("DestroyedInPlay"));
    run(1.0 / 60.0);
    EXPECT_EQ(QuitProbe::cleanedUp, std::vector<std::string>{"DestroyedInPlay"}) << "a destruction during play cleans up";
    // Shown, Hidden and NeverShown go down with the world here, so a hook that ignored the quit
    // would add their names to the list.
    world_->quit();
    EXPECT_EQ(QuitProbe::cleanedUp, std::vector<std::string>{"DestroyedInPlay"})
        << "the tear-down at quit cleans up nothing, active or not";
}

} // namespace
