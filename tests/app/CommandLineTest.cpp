/*
 * Tests CommandLine::parse from both sides. A table of bad argument lists feeds one parameterised
 * test, which looks for a piece of the expected message in `error`. The plain tests below pass
 * good lists, take an empty `error` as acceptance and compare parsed fields with the values given
 * or with their defaults.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// One row of the table. `name` becomes the end of the test's name, so it must be unique and use
// only characters GoogleTest allows there, such as letters and digits. `args` goes to parse as it
// stands, with no program name in front.
struct Refused {
    const char* name;
    std::vector<std::string> args;
    std::string messagePart;
};

class RefusedCommandLine : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrong) {
    const CommandLine cl = CommandLine::parse(GetParam().args);
    // A substring match, so a row may quote just the part that matters. If a bad line were
    // accepted with an empty error, the search would find nothing and the test would fail.
    EXPECT_NE(cl.error.find(GetParam().messagePart), std::string::npos) << "error was: '" << cl.error << "'";
}

// Several rows work in pairs around one rule. `--prefs` lacks its path both at the end and before
// `--headless`, so a following option must not be taken as the path. 2147483647 still fits a
// 32-bit int and 2147483648 does not, yet both must name the same range, 1 to 1000000.
INSTANTIATE_TEST_SUITE_P(
    Args, RefusedCommandLine,
    ::testing::Values(
        // An empty save path must never fall back to the player's real save.
        Refused{"EmptySavePath", {"--headless", "--prefs", ""}, "--prefs needs a file path, got an empty one"},
        Refused{"EmptyScene", {"--scene", ""}, "--scene needs a resource path"},
        Refused{"EmptyAssets", {"--assets", ""}, "got an empty one"},
        Refused{"SavePathMissingAtTheEnd", {"--prefs"}, "option --prefs needs a file path"},
        Refused{"SavePathMissingBeforeAnOption", {"--prefs", "--headless"}, "option --prefs needs a file path"},
        Refused{"LevelZero", {"--level", "0"}, "--level needs a level number from 1"},
        // The largest int would overflow the next level; the bound is what the game can play.
        Refused{"LevelBeyondPlay", {"--level", "2147483647"}, "--level needs a level number from 1 to 1000000"},
        Refused{"LevelBeyondInt", {"--level", "2147483648"}, "--level needs a level number from 1 to 1000000"},
        Refused{"NegativeFrames", {"--frames", "-3"}, "--frames needs a positive whole number"},
        Refused{"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
        Refused{"AdsShareAboveOne", {"--ads", "fill=1.5"}, "--ads: fill needs a share from 0 to 1, got '1.5'"},
        Refused{"AdsNotANumber", {"--ads", "fail-load=often"}, "--ads: fail-load needs a share from 0 to 1"},
        Refused{"AdsUnknownKey", {"--ads", "fill=0.5,speed=2"}, "--ads: unknown advert setting 'speed'"},
        Refused{"AdsNoPairs", {"--ads", "fill"}, "--ads: advert settings are key=value pairs"},
        Refused{"AdsKeyTwice", {"--ads", "fill=0.5,fill=0.2"}, "--ads: fill is given twice"},
        Refused{"AdsBadCountry", {"--ads", "country=France"}, "--ads: country needs a two-letter country code"},
        Refused{"AdsNegativeLatency", {"--ads", "latency=-1"}, "--ads: latency needs seconds from 0 to 60"},
        Refused{"StateHashWithAWindow", {"--state-hash"}, "--state-hash needs --headless"},
        Refused{"MsaaOddSamples", {"--msaa", "3"}, "--msaa needs 0, 2, 4 or 8 samples, got '3'"},
        Refused{"RenderScaleTooSmall", {"--render-scale", "0.1"}, "--render-scale needs a fraction from 0.25 to 1"},
        Refused{"RenderScaleAboveOne", {"--render-scale", "1.5"}, "--render-scale needs a fraction from 0.25 to 1"}),
    [](const ::testing::TestParamInfo<Refused>& c) { return std::string(c.param.name); });

TEST(CommandLine, AcceptsTheDocumentedForms) {
    const CommandLine cl = CommandLine::parse({"--headless", "--prefs", ":memory:", "--level", "4", "--seed", "9"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.prefsPath, ":memory:");
    EXPECT_EQ(cl.startLevel, 4);
    EXPECT_EQ(cl.seed, 9u);
    EXPECT_FALSE(cl.printStateHash);
    // The same flag is refused in the table when given without --headless.
    EXPECT_TRUE(CommandLine::parse({"--headless", "--autoplay", "--state-hash"}).printStateHash);
    EXPECT_TRUE(CommandLine::parse({}).prefsPath.empty()) << "no --prefs: the usual save";
    const CommandLine look = CommandLine::parse({"--offscreen", "--msaa", "4", "--render-scale", "0.5"});
    EXPECT_TRUE(look.error.empty()) << look.error;
    EXPECT_EQ(look.msaa, 4);
    EXPECT_FLOAT_EQ(look.renderScale, 0.5f);
    // The default has to differ from 0, which is itself a sample count the option accepts.
    EXPECT_EQ(CommandLine::parse({}).msaa, -1) << "no --msaa: the renderer chooses";
}

// Gives six settings in one comma-separated value, each inside the limits the refused rows probe:
// fill 0.5 lies within 0 to 1, latency 1.5 within 0 to 60, and `fr` has two letters.
TEST(CommandLine, TakesTheAdvertFaultsOfTheHelpText) {
    const CommandLine cl =
        CommandLine::parse({"--ads", "fill=0.5,fail-load=0.2,fail-display=0.1,early-close=0.3,latency=1.5,country=fr"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_NE(CommandLine::usage().find("--ads SETTINGS"), std::string::npos);
}

} // namespace
