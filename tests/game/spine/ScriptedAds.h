#pragma once
// Rewarded adverts whose outcome a test decides, through the advert manager's rewarded request (its
// seam for an advert network). A test executable that uses it defines the component once:
//   ENGINE_DEFINE_COMPONENT(ScriptedAds, Kelvora::Kitbase::AdsManager, "TestScriptedAds") {}
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "kitbase/ads/AdsManager.h"

namespace kelvora_test {

/// Each rewarded request waits until `finish` answers it, as a real advert answers when it closes.
/// Added to an object, it registers itself as the framework's advert manager.
class ScriptedAds : public Kelvora::Kitbase::AdsManager {
    ENGINE_COMPONENT(ScriptedAds)
public:
    bool ShowRewarded(std::function<void(bool)> action) override {
        pending.push_back(std::move(action));
        return true;
    }
    /// Answers the oldest request: `rewarded` when the advert was watched to its reward.
    void finish(bool rewarded) {
        ASSERT_FALSE(pending.empty()) << "no advert was asked for";
        auto action = std::move(pending.front());
        pending.erase(pending.begin());
        action(rewarded);
    }
    std::vector<std::function<void(bool)>> pending;
};

} // namespace kelvora_test
