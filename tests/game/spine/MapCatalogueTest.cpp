/*
 * Checks which map template a level plays, how long that choice lasts, when templates are loaded
 * ahead and which content is refused at load. Each test writes a content folder, boots a world on
 * it, then steers the catalogue through the level stored in LEVEL1 and through the game's states.
 * What GetMap returns depends on both that level and the map remembered from the last choice.
 */
#include "GameFixture.h"

#include <set>

#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/ResourcesManager.h"
#include "game/world/Map.h"

using namespace kelvora_test;

namespace {

class MapCatalogueTest : public GameFixture {
protected:
    // Takes the files by value so the scene can be added to a copy; they must be on disk before
    // boot loads the scene.
    void bootWith(std::map<std::string, std::string> files, int ignoreFirst = 2) {
        files["Scenes/Test"] = sceneJson(ignoreFirst);
        writeContent(files);
        boot();
    }
    Kelvora::ResourcesManager& catalogue() { return *Kelvora::KVBehaviour::resourcesManager(); }
    // Forgetting the last map makes GetMap choose afresh for this level; otherwise repeated calls
    // would keep returning the first pick.
    std::string drawFor(int level) {
        prefs_->setInt("LEVEL1", level);
        catalogue().setMapLast(nullptr);
        Kelvora::Map* m = catalogue().GetMap();
        return m ? m->gameObject().name() : "<none>";
    }
};

TEST_F(MapCatalogueTest, LevelsPlayTheMapsInOrderThenDrawFromTheRandomRange) {
    bootWith(tenMaps());
    EXPECT_EQ(drawFor(1), "Map0");
    EXPECT_EQ(drawFor(5), "Map4");
    EXPECT_EQ(drawFor(10), "Map9");
    std::set<std::string> drawn;
    // Levels 11 to 17 all lie past the ten maps, so each call is a random draw.
    for (int i = 0; i < 200; ++i) drawn.insert(drawFor(11 + i % 7));
    // Names compare as text, which works for single digits; "Map10" would sort before "Map2" and
    // fail here too.
    for (const auto& name : drawn) EXPECT_TRUE(name >= "Map2" && name <= "Map9") << name;
    EXPECT_EQ(drawn.size(), 8u) << "every map from ignoreFirstMapRandom to the last comes up";
}

TEST_F(MapCatalogueTest, TheChoiceIsKeptUntilAWinClearsIt) {
    bootWith(tenMaps());
    prefs_->setInt("LEVEL1", 3);
    Kelvora::Map* first = catalogue().GetMap();
    prefs_->setInt("LEVEL1", 4);
    EXPECT_EQ(catalogue().GetMap(), first) << "a lost attempt is retried on the same template";
    catalogue().setMapLast(nullptr);
    EXPECT_EQ(catalogue().GetMap()->gameObject().name(), "Map3");
}

TEST_F(MapCatalogueTest, AResultScreenLoadsTheMapsTheNextAttemptMayUseAheadOneAFrame) {
    using States = Kelvora::Game::States;
    bootWith(tenMaps());
    run(0.1); // home, on Map0
    // Counts the loaded templates from first to last, both included.
    auto loaded = [&](int first, int last) {
        int n = 0;
        for (int i = first; i <= last; ++i) n += content_->hasTemplate("Maps/Map" + std::to_string(i)) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(loaded(1, 9), 0);

    // A loss retries the same map: nothing to load ahead.
    game().setState(States::Playing);
    game().Lose();
    run(0.2);
    EXPECT_EQ(loaded(1, 9), 0);
    game().setState(States::Home);

    // A win at level 1: level 2 plays Map1, loaded in the second frame of the result screen.
    game().setState(States::Playing);
    game().Win();
    world_->step(1.0 / 60.0);
    EXPECT_EQ(loaded(1, 9), 0) << "not in the frame that ended the attempt";
    world_->step(1.0 / 60.0);
    EXPECT_TRUE(content_->hasTemplate("Maps/Map1"));
    run(0.2);
    EXPECT_EQ(loaded(2, 9), 0) << "only the map the level decides";
    game().setState(States::Home);
    run(0.1);
    EXPECT_EQ(game().map()->gameObject().name(), "Map1");

    // Past the map count a draw picks the map: every map it can pick is loaded, one a frame.
    prefs_->setInt("LEVEL1", 14);
    game().setState(States::Playing);
    game().Win();
    world_->step(1.0 / 60.0);
    world_->step(1.0 / 60.0);
    // Counting starts at Map2 because Map1 is already loaded and lies below the random range of 2
    // to 9. One is in after two frames, and the 12 frames of run(0.2) cover the other seven.
    EXPECT_EQ(loaded(2, 9), 1);
    run(0.2);
    EXPECT_EQ(loaded(2, 9), 8);
    EXPECT_FALSE(content_->hasTemplate("Maps/Map10"));
}

// `change` edits a fresh set of ten valid maps; `expected` need only be part of the error text.
struct BadCatalogue {
    const char* label;
    std::function<void(std::map<std::string, std::string>&)> change;
    int ignoreFirst;
    const char* expected;
};

TEST_F(MapCatalogueTest, AnInconsistentCatalogueIsRefusedAtLoadNamingTheProblem) {
    const BadCatalogue cases[] = {
        {"missing map", [](auto& f) { f.erase("Maps/Map7"); }, 2, "Maps/Map7.json: map template missing"},
        {"uncounted map", [](auto& f) { f["Maps/Map10"] = mapJson(2); }, 2, "Maps/Map10.json: this map is not counted"},
        {"random range", [](auto&) {}, 10, "ignoreFirstMapRandom is 10 but must lie between 0 and 9"},
        {"negative range", [](auto&) {}, -1, "ignoreFirstMapRandom is -1"},
        {"bad count", [](auto& f) { f["Maps/MapCount"] = R"({"numberMaps": 0})"; }, 0, "numberMaps must be a whole number above 0"},
    };
    for (const auto& c : cases) {
        auto files = tenMaps();
        c.change(files);
        files["Scenes/Test"] = sceneJson(c.ignoreFirst);
        writeContent(files);
        // Stays in place if boot throws nothing, so the search below fails and shows it.
        std::string message = "<no error>";
        try {
            boot();
        } catch (const engine::ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.label << ": " << message;
        // The next case deletes and rewrites the same folder, so the world reading from it goes
        // first, even one left half built by the error.
        world_.reset();
    }
}

} // namespace
