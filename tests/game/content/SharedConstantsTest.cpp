// The numbers the game shares with its content and its generators are defined once, in
// game/core/GameConstants.h: the generators' own copies and every value the shipped content holds
// must agree with it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/FieldSource.h"
#include "engine/core/World.h"
#include "game/core/GameConstants.h"

namespace {

namespace fs = std::filesystem;
using engine::FieldSource;

struct PythonRun {
    int exitCode = -1;
    std::string output; ///< stdout and stderr together
};

/// Runs `program` with the build's Python, in the tools folder (where the generators' packages live).
PythonRun runPython(const std::string& program) {
    const std::string command = std::string("cd '") + KELVORA_TOOLS_DIR + "' && '" + KELVORA_PYTHON + "' -c '" + program +
                                "' 2>&1";
    PythonRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// One generator package's copies of the game's numbers: where they live and what they must be.
struct GeneratorConstants {
    const char* name;
    const char* folder; ///< under tools/, the folder the package is imported from
    const char* module; ///< the module holding the copies
    std::map<std::string, long> expected;
};

void PrintTo(const GeneratorConstants& generator, std::ostream* os) { *os << generator.module; }

/// The module's values of the expected names, read by importing it the way its generator does.
std::map<std::string, long> readConstants(const GeneratorConstants& generator, std::string& output) {
    std::string program = std::string("import sys; sys.path.insert(0, \"") + generator.folder + "\"); import " +
                          generator.module + " as m";
    for (const auto& entry : generator.expected)
        program += "; print(\"" + entry.first + "\", m." + entry.first + ")";
    const PythonRun run = runPython(program);
    output = run.output;
    std::map<std::string, long> out;
    if (run.exitCode != 0) return out;
    std::istringstream lines(run.output);
    std::string name;
    long value = 0;
    while (lines >> name >> value) out[name] = value;
    return out;
}

class GeneratorConstantsAgree : public ::testing::TestWithParam<GeneratorConstants> {};

TEST_P(GeneratorConstantsAgree, WithTheGamesHeader) {
    std::string output;
    EXPECT_EQ(readConstants(GetParam(), output), GetParam().expected) << GetParam().module << " says:\n" << output;
}

INSTANTIATE_TEST_SUITE_P(
    Generators, GeneratorConstantsAgree,
    ::testing::Values(GeneratorConstants{"World", "content", "kelvora_content.shapes",
                                         {{"LAYER_IGNORE_RAY", Kelvora::Layers::kDecoration},
                                          {"LAYER_GROUND", Kelvora::Layers::kGround},
                                          {"LAYER_STATIC", Kelvora::Layers::kStatic}}},
                      GeneratorConstants{"Units", "units", "unitgen.parts",
                                         {{"LAYER_DEAD_UNITS", Kelvora::Layers::kDeadUnits},
                                          {"LAYER_LIVING_UNITS", Kelvora::Layers::kLivingUnits}}}),
    [](const ::testing::TestParamInfo<GeneratorConstants>& generator) { return std::string(generator.param.name); });

TEST(SharedConstants, TheAimMaskIsTheGroundAndWhatBlocksTheAim) {
    // The number the scenes author (576): a change of either layer must show up here and in content.
    EXPECT_EQ(Kelvora::Layers::kAimMask, (1u << 6) | (1u << 9));
    EXPECT_EQ(Kelvora::Layers::kDecoration, engine::kIgnoreRaycastLayer) << "decoration must be skipped by default queries";
    EXPECT_EQ(engine::kDefaultLayers & engine::layerBit(Kelvora::Layers::kDecoration), 0u);
    const std::set<int> layers{Kelvora::Layers::kDecoration, Kelvora::Layers::kGround, Kelvora::Layers::kDeadUnits,
                               Kelvora::Layers::kLivingUnits, Kelvora::Layers::kStatic};
    EXPECT_EQ(layers.size(), 5u) << "two meanings share a layer";
}

TEST(SharedConstants, TheBotsDragInvertsTheControllersDragRuleOnEveryScreen) {
    EXPECT_FLOAT_EQ(Kelvora::DragDegrees(100.0f, 1344.0f), 20.0f) << "half the reference height: 200 reference px";
    EXPECT_FLOAT_EQ(Kelvora::DragDegrees(10.0f, float(Kelvora::kReferenceScreenHeight)), 1.0f);
    for (float height : {640.0f, 1170.0f, 1344.0f, 2688.0f, 3200.0f})
        for (float degrees : {-35.0f, -1.0f, 0.5f, 20.0f, 180.0f})
            EXPECT_NEAR(Kelvora::DragDegrees(Kelvora::DragPixels(degrees, height), height), degrees, 1e-4f)
                << degrees << " degrees on a screen " << height << " px high";
}

// ---------------------------------------------------------------------------------------------
// Every content file: layers, layer masks and canvas sizes it authors.

/// Resource paths of every JSON file under the content folder.
std::vector<std::string> everyContentFile() {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(KELVORA_ASSET_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), KELVORA_ASSET_DIR);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    return out;
}

/// What one walk over the content found: the disagreements, and how much it looked at.
struct ContentAudit {
    std::vector<std::string> findings;
    int layers = 0, masks = 0;

    /// Walks one authored value and notes every number that disagrees with the header.
    void check(const FieldSource& value, const std::string& key, const std::string& file) {
        static const std::set<long> namedLayers{0, Kelvora::Layers::kDecoration, Kelvora::Layers::kGround,
                                                Kelvora::Layers::kDeadUnits, Kelvora::Layers::kLivingUnits,
                                                Kelvora::Layers::kStatic};
        const std::string where = file + " at " + value.path() + ": ";
        if (key == "layer" && value.isNumber()) {
            ++layers;
            if (!namedLayers.count(long(value.asNumber())))
                findings.push_back(where + "layer " + std::to_string(long(value.asNumber())) + " means nothing to the game");
        }
        if (key == "layerGround" && value.isNumber()) {
            ++masks;
            if (long(value.asNumber()) != long(Kelvora::Layers::kAimMask))
                findings.push_back(where + "aim mask " + std::to_string(long(value.asNumber())) + ", the game's is " +
                                   std::to_string(Kelvora::Layers::kAimMask));
        }
        if (key == "referenceResolution" && value.kind() == FieldSource::Kind::Array && value.size() == 2 &&
            (value.element(0)->asNumber() != Kelvora::kReferenceScreenWidth ||
             value.element(1)->asNumber() != Kelvora::kReferenceScreenHeight))
            findings.push_back(where + "a canvas reference other than the game's reference screen");
        if (value.kind() == FieldSource::Kind::Object)
            for (const std::string& k : value.keys()) check(*value.member(k), k, file);
        if (value.kind() == FieldSource::Kind::Array)
            for (std::size_t i = 0; i < value.size(); ++i) check(*value.element(i), key, file);
    }
};

TEST(SharedConstants, ContentAuthorsOnlyTheGamesLayersAimMaskAndReferenceScreen) {
    engine::World world;
    engine::ContentLibrary content(world, KELVORA_ASSET_DIR);
    ContentAudit audit;
    for (const std::string& path : everyContentFile()) audit.check(*content.readJson(path), "", path);
    for (const std::string& f : audit.findings) ADD_FAILURE() << f;
    EXPECT_GT(audit.layers, 100) << "the walk found almost no layers: is the content folder there?";
    EXPECT_GE(audit.masks, 1) << "the main scene's aim mask was not found";
}

} // namespace
