/*
 * Writes small JSON and PNG files into a temporary folder, loads them through a content library
 * and checks the materials, meshes and particle systems that come out. A test calls write first
 * and then loads by resource name, without the extension, because the library reads from the same
 * folder. Several cases check sharing: users of one file, or copies of one template, must point at
 * the same object. The parameterised cases at the end feed in broken content and check that the
 * error names the culprit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// An asset folder written by the test, so each case shows the content it reads.
struct ContentFixture : ::testing::Test {
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files. The picture is 4 wide and 2 high, so its width tells a loaded texture from a
    // mistaken one.
    ContentFixture() {
        root = fs::path(::testing::TempDir()) / ("render_content_" + std::to_string(::getpid()));
        fs::create_directories(root / "Art");
        Image(4, 2, Color(1, 0, 0)).savePng((root / "Art/Red.png").string());
        content = std::make_unique<ContentLibrary>(world, root.string());
        installRenderComponents(world, content.get());
    }
    // Runs before the members are destroyed, so the folder goes while the library object still
    // exists.
    ~ContentFixture() override { fs::remove_all(root); }
    // Takes the resource name as content refers to it, such as "Art/Wall", and adds ".json"
    // itself. Missing parent folders are created first, since opening an output stream does not
    // create them.
    void write(const std::string& resource, const std::string& json) {
        fs::create_directories((root / resource).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a load can follow.
        std::ofstream(root / (resource + ".json")) << json;
    }
    // Declared before the library that is built with it, so it is destroyed after that library.
    World world;
    fs::path root;
    std::unique_ptr<ContentLibrary> content;
};

} // namespace

TEST_F(ContentFixture, aMaterialFileIsLoadedOnceAndShared) {
    write("Art/Wall", R"({"shader": "lit", "color": "#ff8000", "texture": "Art/Red", "rimStrength": 0.5,
                         "blend": "alpha", "doubleSided": true})");
    write("Houses", R"({"name": "Houses", "children": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": {"shape": "box"}, "material": "Art/Wall"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": {"shape": "box"}, "material": "Art/Wall"}]}]})");
    GameObject& scene = content->loadScene("Houses");
    auto* a = scene.findChild("A")->getComponent<MeshRenderer>();
    auto* b = scene.findChild("B")->getComponent<MeshRenderer>();
    ASSERT_TRUE(a->material);
    // Compares pointers, not contents: two equal materials loaded separately would fail here.
    EXPECT_EQ(a->material, b->material);
    // The hex pair 80 is 128, so green is 128/255, about 0.502, and not exactly one half.
    EXPECT_NEAR(a->material->color().g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(a->material->blend, BlendMode::Alpha);
    EXPECT_TRUE(a->material->doubleSided);
    ASSERT_TRUE(a->material->texture);
    EXPECT_EQ(a->material->texture->width(), 4);
    // Changes the material through one renderer and reads it back through the other, which proves
    // that neither holds a private copy.
    a->material->setColor(Color(0, 0, 1));
    EXPECT_EQ(b->material->color(), Color(0, 0, 1));
}

TEST_F(ContentFixture, meshesComeAsShapesPartsOrRawArrays) {
    // The box is centred at height 2 and reaches from 0 to 4. The cone is centred at 4.5 with
    // height 1, so its tip is at 5, the top of the bounds checked below.
    write("Meshes/Tower", R"({"parts": [{"shape": "box", "size": [2, 4, 2], "position": [0, 2, 0]},
                                         {"shape": "cone", "radius": 1.5, "height": 1, "position": [0, 4.5, 0], "segments": 4}]})");
    write("Meshes/Tri", R"({"positions": [0, 0, 0, 0, 1, 0, 1, 0, 0], "indices": [0, 1, 2], "colors": [1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1]})");
    auto tower = content->load<Mesh>("Mesh", "Meshes/Tower");
    // The box has 4 vertices on each of 6 faces, 24 in all. The 4-segment cone adds 4 * 3 for its
    // sides and 5 more, which gives 41.
    EXPECT_EQ(tower->vertices().size(), 24u + 4u * 3u + 5u);
    EXPECT_NEAR(tower->boundsMax().y, 5.0f, 1e-5f);
    auto tri = content->load<Mesh>("Mesh", "Meshes/Tri");
    ASSERT_EQ(tri->vertices().size(), 3u);
    // (0,0,0) -> (0,1,0) -> (1,0,0) is clockwise seen from -Z: the computed normal faces -Z.
    EXPECT_NEAR(tri->vertices()[0].normal.z, -1.0f, 1e-6f);
    // Colours are listed as four numbers per vertex, so the second vertex takes the fifth to
    // eighth.
    EXPECT_EQ(tri->vertices()[1].color, Color(0, 1, 0, 1));
}

TEST_F(ContentFixture, generatedMeshesAreMadeWhenFirstUsedAndCopiesShareThem) {
    // A world without a GPU reads every map's meshes but never draws one: their geometry waits.
    write("Props/Crate", R"({"components": [{"type": "MeshRenderer",
        "mesh": {"parts": [{"shape": "box"}, {"shape": "sphere", "position": [0, 1, 0], "radius": 0.3}]}}]})");
    write("Meshes/Ball", R"({"shape": "sphere", "radius": 2, "smooth": false})");
    GameObject& crate = content->loadTemplate("Props/Crate");
    auto* renderer = crate.getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer->mesh);
    // Loading the template has only described the mesh. Asking for its vertices or bounds is what
    // builds it, so the checks before that point must not touch either.
    EXPECT_FALSE(renderer->mesh->isMade());
    const GameObject& copy = world.instantiate(crate);
    // The same pointer means that building the geometry once serves the original and the copy.
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->mesh, renderer->mesh);
    EXPECT_FALSE(renderer->mesh->isMade()) << "a copy shares the mesh, made or not";
    auto ball = content->load<Mesh>("Mesh", "Meshes/Ball");
    EXPECT_FALSE(ball->isMade());
    EXPECT_NEAR(ball->boundsRadius(), 2.0f, 1e-4f) << "bounds make it";
    EXPECT_TRUE(ball->isMade());

    // Made on first use, it is what a mesh made at once would be.
    const std::vector<MeshVertex>& made = renderer->mesh->vertices();
    EXPECT_TRUE(renderer->mesh->isMade());
    // Repeats the two parts of the crate by hand: a default box and a sphere of radius 0.3 moved
    // up by 1.
    MeshShapeDef box, ball3;
    box.shape = MeshShape::Box;
    ball3.shape = MeshShape::Sphere;
    ball3.radius = 0.3f;
    Mesh direct;
    direct.append(*MeshGenerator::create(box));
    // The matrix does here what "position" does in the file. The parts are appended in file order
    // because vertices and indices are compared one by one.
    direct.append(*MeshGenerator::create(ball3), glm::translate(Mat4(1.0f), Vec3(0, 1, 0)));
    ASSERT_EQ(made.size(), direct.vertices().size());
    // Positions are compared exactly, so the late build has to produce the very same numbers as
    // the direct one.
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i].position, direct.vertices()[i].position) << i;
    EXPECT_EQ(renderer->mesh->indices(), direct.indices());
}

TEST_F(ContentFixture, effectTemplatesReadParticleFieldsByName) {
    write("Fx/Hit", R"({"name": "Hit", "components": [{"type": "ParticleSystem", "looping": false, "duration": 0.5,
        "bursts": [[0, 12], [0.25, 6]], "shape": "hemisphere", "startColor": "#ffcc00", "colorOverLifeEnd": "#ffffff00",
        "material": {"shader": "particle", "blend": "additive"}}]})");
    GameObject& proto = content->loadTemplate("Fx/Hit");
    auto* ps = proto.getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->looping);
    ASSERT_EQ(ps->bursts.size(), 2u);
    // A burst is a pair of time and count: [0.25, 6] fires 6 particles a quarter of a second into
    // the cycle.
    EXPECT_EQ(ps->bursts[1], Vec2(0.25f, 6));
    EXPECT_EQ(ps->shape, ParticleShape::Hemisphere);
    ASSERT_TRUE(ps->material);
    EXPECT_EQ(ps->material->blend, BlendMode::Additive);
}

namespace {
// One broken piece of content and the words its error must contain. The name also becomes part of
// the test's name, so it may hold only letters, digits and underscores and must be unique.
struct BadContent {
    const char* name;
    const char* json;       ///< a template holding one MeshRenderer, or a raw material
    const char* mustMention; ///< part of the message that tells the author what to fix
};
} // namespace

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadRenderContent : public ContentFixture, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadRenderContent, isRefusedWithWhereAndWhat) {
    const BadContent& c = GetParam();
    write("Bad", c.json);
    try {
        content->loadTemplate("Bad");
        // Reached only when the load succeeds. FAIL records the failure and returns without
        // throwing, so the handler below does not swallow it.
        FAIL() << "loaded bad content " << c.name;
    } catch (const ContentError& e) {
        // Looks for a fragment, so the rest of the message can be reworded freely. An exception of
        // another type is not caught here and fails the test.
        EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
    }
}

// Each case breaks one thing. In indexOutOfRange, nine numbers make three vertices, so 2 is the
// last valid index and 3 is the first one past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRenderContent,
    ::testing::Values(
        BadContent{"unknownMaterialKey",
                   R"({"components": [{"type": "MeshRenderer", "material": {"colour": "#ffffff"}}]})", "unknown key 'colour'"},
        BadContent{"badShaderName", R"({"components": [{"type": "MeshRenderer", "material": {"shader": "toon"}}]})",
                   "\"toon\""},
        BadContent{"missingTexture",
                   R"({"components": [{"type": "MeshRenderer", "material": {"texture": "Art/Nope"}}]})", "Art/Nope"},
        BadContent{"meshWithoutShape", R"({"components": [{"type": "MeshRenderer", "mesh": {"radius": 2}}]})", "\"shape\""},
        BadContent{"indexOutOfRange",
                   R"({"components": [{"type": "MeshRenderer", "mesh": {"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 3]}}]})",
                   "index 3 is outside"},
        BadContent{"partsNotAList", R"({"components": [{"type": "MeshRenderer", "mesh": {"parts": {"shape": "box"}}}]})",
                   "array of parts"},
        BadContent{"badClearMode", R"({"components": [{"type": "Camera", "clearMode": "skybox"}]})", "\"skybox\""}),
    [](const ::testing::TestParamInfo<BadContent>& param) { return std::string(param.param.name); });
