// The local analytics service writes one JSON object per line: whatever text an event carries, each
// line must parse back to the same values, and a line on disk is the line kept in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/JsonFieldSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "kitbase/analytics/AnalyticsManager.h"

namespace {

using Kelvora::Kitbase::AnalyticsManager;
using namespace std::string_literals;

/// A world whose preference file lives in a fresh folder, so analytics.jsonl is written beside it.
class Analytics : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters inside the buffer it is given, so it needs a writable
    // string, and the finished name is read back from it. A fresh folder for each test means the
    // file starts without lines from another one.
    Analytics() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-analytics-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        world_ = std::make_unique<engine::World>();
        world_->services().emplace<engine::PreferenceStore>((folder_ / "prefs.sqlite").string(), world_->log());
        world_->components().add<AnalyticsManager>();
        analytics_ = &world_->createObject("Analytics").addComponent<AnalyticsManager>();
    }
    // The world goes first, so the store and the manager let go of their files before the folder
    // is deleted. The error_code form of remove_all reports failure without throwing, which a
    // destructor must not do.
    ~Analytics() override {
        world_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Called while the manager is still alive, so a line has to have reached the disk by the time
    // LogEvent returns, not just when the world closes.
    std::vector<std::string> fileLines() const {
        std::vector<std::string> out;
        std::ifstream in(analytics_->filePath());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::World> world_;
    // Owned by the world as a component; it must not be used after world_ is reset.
    AnalyticsManager* analytics_ = nullptr;
};

TEST_F(Analytics, AnyTextInAnEventComesBackFromItsLineUnchanged) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The NUL case needs the s suffix: a plain literal turned into a string would stop at the zero
    // byte and lose "after".
    const Case cases[] = {
        {"quotes", R"(say "hi")"},
        {"backslashes", R"(C:\Users\ace\ and \" together)"},
        {"line breaks and tabs", "one\ntwo\r\nthree\tfour"},
        {"other control characters", "nul\x01 bell\x07 esc\x1b unit\x1f end"},
        {"a NUL byte", "before\0after"s},
        {"non-ASCII", "Bjørn, Zoë, naïve café, 日本語, 🎮"},
        {"delete", "rub\x7fout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text serves as event name, as value and as key, since all three are written as
        // JSON strings and need the same escaping.
        analytics_->LogEvent(c.text, {{"name", c.text}, {c.text, 1}});
        const std::string line = analytics_->recentLines().back();
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one event, one line";
        std::unique_ptr<engine::JsonFieldSource> parsed;
        ASSERT_NO_THROW(parsed = engine::JsonFieldSource::parse(line, "analytics line")) << line;
        EXPECT_EQ(parsed->member("event")->asString(), c.text);
        EXPECT_EQ(parsed->member("name")->asString(), c.text);
        ASSERT_NE(parsed->member(c.text), nullptr) << "the text as a key";
        EXPECT_EQ(parsed->member(c.text)->asInteger(), 1);
    }
    const std::vector<std::string> onDisk = fileLines();
    // A raw line break written by any case would split its event over two lines, and the count
    // would no longer match the seven cases.
    ASSERT_EQ(onDisk.size(), std::size(cases));
    EXPECT_EQ(onDisk, analytics_->recentLines()) << "the file holds exactly the lines kept in memory";
}

TEST_F(Analytics, BytesThatAreNotUtf8BecomeReplacementCharactersSoTheLineStillParses) {
    // Text from outside (an advert network's name, a player's pseudo) is not always valid UTF-8; one bad
    // byte must not make the whole line unreadable to the tools that read the file.
    struct Case {
        const char* name;
        std::string text, reads;
    };
    const std::string bad = "\xef\xbf\xbd"; // U+FFFD
    // Each bad byte gives one replacement character, not one per broken sequence: the two bytes of
    // the overlong slash give two, the three of the surrogate half give three. The last case shows
    // that valid text on both sides is kept.
    const Case cases[] = {
        {"a stray continuation byte", "a\x80z", "a" + bad + "z"},
        {"a lead byte cut short", "caf\xc3", "caf" + bad},
        {"an invalid byte", "\xff\xfe", bad + bad},
        {"an overlong slash", "\xc0\xaf", bad + bad},
        {"a surrogate half", "\xed\xa0\x80", bad + bad + bad},
        {"valid text around a bad byte", "é\x80é", "é" + bad + "é"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics_->LogEvent("network", {{"name", c.text}});
        std::unique_ptr<engine::JsonFieldSource> parsed;
        ASSERT_NO_THROW(parsed = engine::JsonFieldSource::parse(analytics_->recentLines().back(), "analytics line"));
        EXPECT_EQ(parsed->member("name")->asString(), c.reads);
    }
}

TEST_F(Analytics, NumbersThatJsonCannotHoldAreWrittenAsNull) {
    // JSON has no way to write NaN or infinity, and a bare nan would make the whole line
    // unreadable. 0.25 is exact in binary, so it can be compared without worrying about rounding.
    analytics_->LogEvent("revenue", {{"value", std::numeric_limits<double>::quiet_NaN()},
                                     {"big", std::numeric_limits<double>::infinity()},
                                     {"cents", 0.25},
                                     {"ok", true}});
    const auto parsed = engine::JsonFieldSource::parse(analytics_->recentLines().back(), "analytics line");
    // The key must still be there with a null value; member gives a null pointer for a key that is
    // absent.
    EXPECT_EQ(parsed->member("value")->kind(), engine::FieldSource::Kind::Null);
    EXPECT_EQ(parsed->member("big")->kind(), engine::FieldSource::Kind::Null);
    EXPECT_DOUBLE_EQ(parsed->member("cents")->asNumber(), 0.25);
    EXPECT_TRUE(parsed->member("ok")->asBool());
}

} // namespace
