// The fault text of the configuration and of --ads.
#include <gtest/gtest.h>

#include "engine/ads/AdFaults.h"

namespace {

using engine::ads::AdFaults;

TEST(AdFaults, EveryKeySetsItsOwnFieldAndTheRestKeepTheBase) {
    AdFaults base;
    base.latency = 0;
    base.earlyCloseRate = 0.4;
    std::string error;
    // The stray spaces around pairs are accepted and "fr" comes back as "FR". Early close and
    // latency are not in the text, so 0.4 and 0 come through from the base.
    const auto f = AdFaults::parse(" fill=0.5, fail-load=0.2,fail-display=0.1 ,countdown=3,country=fr", error, base);
    ASSERT_TRUE(f) << error;
    EXPECT_DOUBLE_EQ(f->fillRate, 0.5);
    EXPECT_DOUBLE_EQ(f->loadFailureRate, 0.2);
    EXPECT_DOUBLE_EQ(f->displayFailureRate, 0.1);
    EXPECT_DOUBLE_EQ(f->earlyCloseRate, 0.4);
    EXPECT_DOUBLE_EQ(f->latency, 0.0);
    EXPECT_EQ(f->countdown, std::optional<double>(3.0));
    EXPECT_EQ(f->country, "FR");
    EXPECT_EQ(f->describe(), "fill=0.5 fail-load=0.2 fail-display=0.1 early-close=0.4 latency=0 countdown=3 country=FR");
}

TEST(AdFaults, AnyBadPairRefusesTheWholeText) {
    // Among the refused texts are blank ones, a trailing or doubled comma, values out of range, a
    // zero countdown, a digit in the country, a missing key and a repeated key. Each must also
    // leave a message in the error string.
    for (const char* text : {"", " ", "fill=0.5,", "fill=0.5,,fail-load=1", "fill=-0.1", "fill=nan", "countdown=0",
                             "latency=61", "country=F1", "=0.5", "fill=0.5=1", "fill=0.5,fill=0.2",
                             "fill=0.5, fill =0.5"}) {
        std::string error;
        EXPECT_FALSE(AdFaults::parse(text, error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << "'" << text << "'";
    }
}

} // namespace
