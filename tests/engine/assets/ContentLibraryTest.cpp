/*
 * Checks how a ContentLibrary turns JSON files into templates, live copies and shared assets, and
 * how it refuses bad input. A fixture gives a test its own temporary folder, a World that knows
 * the Unit component and a library that can read the made-up asset kind Tint. Tests write their
 * JSON into the folder, load by resource path, and then look at the resulting objects or at the
 * text of the ContentError. Unit has fields of many kinds so that one component can exercise
 * numbers, text, colours, references, lists and assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// A shared asset kind made up for the tests: a tint read from JSON.
struct Tint {
    Color color;
};

} // namespace

template <>
struct engine::AssetKind<Tint> {
    // Has to match the name passed to registerAssetKind in the fixture: the reader there returns
    // an untyped shared pointer, so the name is what links it to Tint.
    static constexpr const char* name = "Tint";
};

namespace {

class Unit : public Component {
    ENGINE_COMPONENT(Unit)
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    Color color;
    Handle<GameObject> target;
    Handle<Unit> buddy;
    Handle<GameObject> spawn; // a template
    std::vector<Handle<GameObject>> waypoints;
    std::shared_ptr<Tint> tint;
    int createdCount = 0;

protected:
    void onCreate() override { ++createdCount; }
};

ENGINE_DEFINE_COMPONENT(Unit, Component, "Unit") {
    // The first arguments are the JSON keys. The rule at the end returns an empty string when the
    // values are fine, and otherwise the text that follows the type name in the error, as in "Unit
    // needs a count of 0 or more".
    fields.field("speed", &Unit::speed)
        .field("count", &Unit::count)
        .field("label", &Unit::label)
        .field("color", &Unit::color)
        .field("target", &Unit::target)
        .field("buddy", &Unit::buddy)
        .field("spawn", &Unit::spawn)
        .field("waypoints", &Unit::waypoints)
        .field("tint", &Unit::tint)
        .check([](const Unit& u) { return u.count < 0 ? std::string("needs a count of 0 or more") : std::string(); });
}

class ContentLibraryTest : public ::testing::Test {
protected:
    ContentLibraryTest() {
        // One folder per test, named after it; a parameterised test's name holds a '/', which would
        // make a nested folder whose parent the clean-up below never removed.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = fs::temp_directory_path() / ("kelvora-assets-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_);
        world_.components().add<Unit>();
        library_ = std::make_unique<ContentLibrary>(world_, root_.string());
        library_->registerAssetKind("Tint", [](const FieldSource& src, AssetReadContext& ctx) -> std::shared_ptr<void> {
            auto t = std::make_shared<Tint>();
            auto c = src.member("color");
            if (!c || c->kind() != FieldSource::Kind::String) {
                ctx.fail(src, "a tint needs \"color\"");
                return nullptr;
            }
            t->color = Color::hex(unsigned(std::stoul(c->asString().substr(1), nullptr, 16)));
            return t;
        });
    }
    ~ContentLibraryTest() override {
        std::error_code ignored; // a destructor must not throw, even when the folder is already gone
        fs::remove_all(root_, ignored);
    }

    // The suffix is appended to the path, as in Units/Knight to Units/Knight.json, and parent
    // folders are made because opening a file for writing does not create them. The stream closes
    // at the end of its statement, so the JSON can be loaded right after the call.
    void write(const std::string& resourcePath, const std::string& json) {
        const fs::path file = root_ / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    // Gives the message of the refusal, or a text that matches none of the expected fragments when
    // the load succeeds. Exceptions of other types are not caught here, so a raw error from the
    // JSON library fails the test instead of passing for a content error.
    std::string loadError(const std::string& path) {
        try {
            library_->loadTemplate(path);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "<no error>";
    }

    fs::path root_;
    World world_;
    // Declared after world_, so it is destroyed first, while the world it refers to still exists.
    // Held by pointer, so that the constructor can make the folder before it builds the library on
    // it.
    std::unique_ptr<ContentLibrary> library_;
};

TEST_F(ContentLibraryTest, LoadsATemplateAsAnInactivePrototypeWithItsFieldsPoseAndChildren) {
    write("Units/Knight", R"({
        "name": "Knight", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "Unit", "speed": 3.5, "count": 4, "label": "Sir", "color": "#FF8000",
                        "target": "./Body/Sword", "buddy": ".", "waypoints": ["./Body", "./Body/Sword"]}],
        "children": [{"name": "Body", "children": [{"name": "Sword", "position": [0, 1, 0]}]}]
    })");
    GameObject& proto = library_->loadTemplate("Units/Knight");
    EXPECT_TRUE(proto.isPrototype());
    EXPECT_FALSE(proto.activeInHierarchy());
    EXPECT_EQ(proto.layer(), 8);
    EXPECT_EQ(proto.transform().localPosition(), Vec3(1, 2, 3));
    auto* unit = proto.getComponent<Unit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->createdCount, 0) << "prototypes never run";
    EXPECT_FLOAT_EQ(unit->speed, 3.5f);
    EXPECT_EQ(unit->count, 4);
    EXPECT_EQ(unit->label, "Sir");
    EXPECT_NEAR(unit->color.g, 128.0f / 255.0f, 1e-6);
    // The path starts at the object that holds the component. In the file the components stand
    // before the children, so the reference can be filled in only once the child exists.
    EXPECT_EQ(unit->target.get(), proto.findChild("Body/Sword"));
    EXPECT_EQ(unit->buddy.get(), unit);
    ASSERT_EQ(unit->waypoints.size(), 2u);
    EXPECT_EQ(unit->waypoints[0].get(), proto.findChild("Body"));
    EXPECT_EQ(&library_->loadTemplate("Units/Knight"), &proto) << "loaded once";
}

// What decides is where the target lies: ./Bow is inside the copied tree and moves to the copy's
// own Bow, while Fx/Spark is a separate template and stays the shared prototype.
TEST_F(ContentLibraryTest, InstancesRemapInnerReferencesAndKeepTemplateReferences) {
    write("Fx/Spark", R"({"components": [{"type": "Unit"}]})");
    write("Units/Archer", R"({
        "components": [{"type": "Unit", "target": "./Bow", "spawn": "Fx/Spark"}],
        "children": [{"name": "Bow"}]
    })");
    GameObject& proto = library_->loadTemplate("Units/Archer");
    GameObject& copy = world_.instantiate(proto);
    auto* unit = copy.getComponent<Unit>();
    EXPECT_EQ(unit->createdCount, 1) << "the copy is active and ran its creation step inside instantiate";
    EXPECT_EQ(unit->target.get(), copy.findChild("Bow")) << "inner reference points into the copy";
    EXPECT_EQ(unit->spawn.get(), &library_->loadTemplate("Fx/Spark")) << "template reference is kept";
}

TEST_F(ContentLibraryTest, NestedInstancesTakeOverridesAndExtraChildren) {
    write("Props/Tree", R"({"components": [{"type": "Unit", "speed": 1, "label": "tree"}],
                           "children": [{"name": "Crown", "components": [{"type": "Unit", "count": 1}]}]})");
    // Two starting points meet here. The keys under overrides, "." and "./Crown", are paths from
    // the nested tree, while the value "./Pond" is a path from the root of Maps/Park, where Pond
    // is a sibling of BigTree. Pond also comes after the tree in the file, so it can be found only
    // after the later children have been built.
    write("Maps/Park", R"({
        "children": [
            {"template": "Props/Tree", "name": "BigTree", "position": [5, 0, 0],
             "overrides": {".": {"Unit": {"speed": 9}}, "./Crown": {"Unit": {"count": 7, "target": "./Pond"}}},
             "children": [{"name": "Nest"}]},
            {"name": "Pond"}
        ]
    })");
    GameObject& park = library_->loadTemplate("Maps/Park");
    GameObject* tree = park.findChild("BigTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->transform().localPosition(), Vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(tree->getComponent<Unit>()->speed, 9.0f);
    EXPECT_EQ(tree->getComponent<Unit>()->label, "tree") << "fields not overridden keep the template's value";
    auto* crown = tree->findChild("Crown")->getComponent<Unit>();
    EXPECT_EQ(crown->count, 7);
    EXPECT_EQ(crown->target.get(), park.findChild("Pond")) << "override references resolve in the outer template";
    EXPECT_NE(tree->findChild("Nest"), nullptr);
    EXPECT_EQ(library_->loadTemplate("Props/Tree").getComponent<Unit>()->speed, 1.0f) << "the nested template is untouched";
}

TEST_F(ContentLibraryTest, AssetsAreSharedByPathOrReadInline) {
    write("Tints/Red", R"({"color": "#FF0000"})");
    write("A", R"({"components": [{"type": "Unit", "tint": "Tints/Red"}],
                   "children": [{"name": "B", "components": [{"type": "Unit", "tint": "Tints/Red"}]},
                                {"name": "C", "components": [{"type": "Unit", "tint": {"color": "#00FF00"}}]}]})");
    GameObject& a = library_->loadTemplate("A");
    auto tintA = a.getComponent<Unit>()->tint;
    // A string in tint is a path to a shared file, an object is a tint of its own. A and B name
    // the same path and must hold the same pointer, not merely equal colours.
    EXPECT_EQ(tintA, a.findChild("B")->getComponent<Unit>()->tint) << "same path, same shared asset";
    EXPECT_EQ(tintA->color, Color(1, 0, 0, 1));
    EXPECT_EQ(a.findChild("C")->getComponent<Unit>()->tint->color, Color(0, 1, 0, 1));
}

struct BadContent {
    const char* label;
    const char* json;
    const char* expected; // a part of the message
};

void PrintTo(const BadContent& c, std::ostream* os) { *os << c.label; }

// ContentLibraryTest already derives from Test, so only the parameter part is added; TestWithParam
// would bring in a second Test base.
class ContentLibraryErrors : public ContentLibraryTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(ContentLibraryErrors, RefusesBadContentWithFileJsonPathAndWhatWasExpected) {
    write("Fx/Ok", R"({"components": [{"type": "Unit"}]})");
    write("Tints/Broken", R"({"nope": 1})");
    // These two nest each other, so the cycle case runs Bad, Loop/A, Loop/B and then meets Loop/A
    // again while it is still being loaded.
    write("Loop/A", R"({"children": [{"template": "Loop/B"}]})");
    write("Loop/B", R"({"children": [{"template": "Loop/A"}]})");
    write("Fx/Huge", R"({"position": [0, -1e999, 0]})");
    write("Bad", GetParam().json);
    const std::string message = loadError("Bad");
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    if (std::string(GetParam().label) != "not JSON") {
        EXPECT_NE(message.find((root_ / "Bad.json").string()), std::string::npos) << "names the file: " << message;
    }
    // Nothing half-built stays behind: a good load afterwards works and the bad one still fails.
    EXPECT_NO_THROW(library_->loadTemplate("Fx/Ok"));
    EXPECT_EQ(loadError("Bad"), message);
}

// The number cases climb through the limits. 1e400 is too large for a double and already fails
// while parsing. 1e39 fits a double but not a float, whose largest value is about 3.4e38.
// 18446744073709551615 is 2^64 - 1, above the range of a signed 64-bit integer, and 4294967296 is
// 2^32, which fits 64 bits but not an int. In the last case the path /scale/1 points at the
// element at fault, not at the whole vector.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLibraryErrors,
    ::testing::Values(
        BadContent{"not JSON", R"({"components": [)", "not valid JSON"},
        BadContent{"unknown type", R"({"components": [{"type": "Unti"}]})", "at /components/0/type: unknown component type 'Unti'"},
        BadContent{"unknown field", R"({"components": [{"type": "Unit", "sped": 2}]})", "at /components/0/sped: unknown field 'sped'"},
        BadContent{"wrong type", R"({"components": [{"type": "Unit", "speed": "fast"}]})", "at /components/0/speed: expected a number, got a string"},
        BadContent{"wrong vector", R"({"position": [1, 2]})", "at /position: expected an array of 3 numbers, got an array of 2"},
        BadContent{"bad colour", R"({"components": [{"type": "Unit", "color": "#12"}]})", "expected a colour"},
        BadContent{"missing template", R"({"components": [{"type": "Unit", "spawn": "Fx/Nope"}]})", "reference to template 'Fx/Nope'"},
        BadContent{"missing path", R"({"components": [{"type": "Unit", "target": "./Arm"}]})", "reference './Arm' names no object"},
        BadContent{"wrong component", R"({"components": [{"type": "Unit", "buddy": "./Plain"}], "children": [{"name": "Plain"}]})", "has no component of the referenced type"},
        BadContent{"missing nested", R"({"children": [{"template": "Props/Nope"}]})", "in nested template 'Props/Nope'"},
        BadContent{"cycle", R"({"children": [{"template": "Loop/A"}]})", "contains itself"},
        BadContent{"unknown node key", R"({"childs": []})", "unknown key 'childs'"},
        BadContent{"bad layer", R"({"layer": 40})", "expected a layer in 0-31"},
        BadContent{"bad override path", R"({"children": [{"template": "Fx/Ok", "overrides": {"./Arm": {}}}]})", "override path './Arm' names no object"},
        BadContent{"escaping path", R"({"components": [{"type": "Unit", "spawn": "../../etc/passwd"}]})", "is not valid"},
        BadContent{"bad asset", R"({"components": [{"type": "Unit", "tint": "Tints/Broken"}]})", "a tint needs \"color\""},
        BadContent{"failing rule", R"({"children": [{"name": "Arm", "components": [{"type": "Unit", "count": -2}]}]})",
                   "object 'Bad/Arm': Unit needs a count of 0 or more"},
        BadContent{"missing asset", R"({"components": [{"type": "Unit", "tint": "Tints/Nope"}]})", "asset file does not exist"},
        // Every failure of the JSON library is a content error naming the file, even for a number
        // no double holds, and in a file loaded while another is being read.
        BadContent{"number beyond a double", R"({"components": [{"type": "Unit", "speed": 1e400}]})",
                   "cannot be read as JSON ([json.exception.out_of_range.406] number overflow"},
        BadContent{"nested file with a number beyond a double", R"({"children": [{"template": "Fx/Huge"}]})",
                   "Fx/Huge.json: cannot be read as JSON"},
        BadContent{"integer beyond 64 bits", R"({"components": [{"type": "Unit", "count": 18446744073709551615}]})",
                   "at /components/0/count: expected"},
        BadContent{"integer beyond int", R"({"components": [{"type": "Unit", "count": 4294967296}]})",
                   "at /components/0/count: expected an integer from -2147483648 to 2147483647, got 4294967296"},
        BadContent{"number beyond a float", R"({"components": [{"type": "Unit", "speed": 1e39}]})",
                   "at /components/0/speed: expected a number a float can hold"},
        BadContent{"vector beyond a float", R"({"scale": [1, -1e39, 1]})", "at /scale/1: expected a number a float can hold"}),
    [](const auto& caseInfo) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "wrong type"
        // becomes wrong_type. Labels have to stay distinct after this.
        std::string n = caseInfo.param.label;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(ContentLibraryTest, NestingBeyondTheLimitsIsRefusedWithAClearErrorInsteadOfOverflowingTheStack) {
    struct Deep {
        const char* label;
        std::string json;
        std::string expected;
    };
    auto repeat = [](const std::string& part, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += part;
        return out;
    };
    // Two limits are at work: JSON values may nest 256 deep, and objects of the tree 100 deep. A
    // child level costs one brace and one square bracket, so 100 wrappers around {} are 201 deep,
    // within the first limit, but make 101 objects and break the second. With 50000 wrappers the
    // first limit is hit.
    const std::vector<Deep> cases = {
        {"deep value", R"({"components": [{"type": "Unit", "speed": )" + repeat("[", 100000) + repeat("]", 100000) + "}]}",
         "nested deeper than 256 levels"},
        {"deep brackets inside a string do not count, the real ones do",
         R"({"name": ")" + repeat("[", 500) + R"(", "position": )" + repeat("[", 300) + repeat("]", 300) + "}",
         "nested deeper than 256 levels"},
        {"deep children", repeat(R"({"children": [)", 50000) + repeat("]}", 50000), "nested deeper than 256 levels"},
        {"children deeper than a tree may be", repeat(R"({"children": [)", 100) + "{}" + repeat("]}", 100),
         "objects nested deeper than 100 levels"},
    };
    for (const Deep& c : cases) {
        SCOPED_TRACE(c.label);
        // The same file is rewritten for each case, which works because a failed load leaves
        // nothing cached under its path.
        write("Deep", c.json);
        const std::string message = loadError("Deep");
        EXPECT_NE(message.find(c.expected), std::string::npos) << message.substr(0, 300);
        EXPECT_NE(message.find((root_ / "Deep.json").string()), std::string::npos) << message.substr(0, 300);
    }
    // 99 wrappers and the innermost {} make exactly 100 objects, the most that is allowed.
    write("Deep", repeat(R"({"children": [)", 99) + "{}" + repeat("]}", 99));
    EXPECT_NO_THROW(library_->loadTemplate("Deep")) << "100 levels of objects are fine";

    // A chain of files, each nesting the next, ends at a fixed length.
    for (int i = 0; i < 200; ++i)
        write("Chain/T" + std::to_string(i), R"({"children": [{"template": "Chain/T)" + std::to_string(i + 1) + R"("}]})");
    // Closes the chain with a valid file. The files are shallow and none repeats, so what stops
    // the load is the limit on the number of files, neither the bracket limit nor the cycle check.
    write("Chain/T200", "{}");
    const std::string message = loadError("Chain/T0");
    EXPECT_NE(message.find("nest deeper than 64 files"), std::string::npos) << message.substr(0, 300);
}

TEST_F(ContentLibraryTest, AComponentAuthoredSwitchedOffStaysOffInCopies) {
    write("Units/Sleeper", R"({"components": [{"type": "Unit", "enabled": false, "count": 3}]})");
    // The switch has to survive two steps, reading into the prototype and copying from it. The key
    // enabled is not in Unit's own field list, yet a component accepts it.
    GameObject& copy = world_.instantiate(library_->loadTemplate("Units/Sleeper"));
    auto* unit = copy.getComponent<Unit>();
    EXPECT_FALSE(unit->enabled());
    EXPECT_FALSE(unit->isActiveAndEnabled());
    EXPECT_EQ(unit->createdCount, 1) << "created all the same, as any component of an active object";
}

TEST_F(ContentLibraryTest, AMissingTemplateFileSaysWhichFile) {
    const std::string message = loadError("Maps/Map99");
    EXPECT_NE(message.find((root_ / "Maps/Map99.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
}

TEST_F(ContentLibraryTest, ScenesAreInstantiatedActive) {
    write("Scenes/Main", R"({"children": [{"name": "Game", "components": [{"type": "Unit"}]}]})");
    // Unlike loadTemplate this gives a live object: it is active, the world finds its child by
    // name, and the child's creation step has run once.
    GameObject& scene = library_->loadScene("Scenes/Main");
    EXPECT_TRUE(scene.activeInHierarchy());
    EXPECT_EQ(world_.find("Game"), scene.findChild("Game"));
    EXPECT_EQ(scene.findChild("Game")->getComponent<Unit>()->createdCount, 1);
}

} // namespace
