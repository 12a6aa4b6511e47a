#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kitbase/analytics/AnalyticsSession.h"
#include "kitbase/core/BaseManager.h"

namespace Kelvora::Kitbase {

/// The local analytics service: one JSON object per line for every event (game started and
/// finished, advert shown and clicked, revenue records), appended to `analytics.jsonl` beside the
/// preference file. With an in-memory preference store nothing is written to disk; the lines are
/// still kept (the last 1000) for inspection.
class AnalyticsManager : public BaseManager {
    ENGINE_COMPONENT(AnalyticsManager)
public:
    using Value = std::variant<int, double, bool, std::string>;
    struct Field {
        std::string key;
        Value value;
    };

    /// Appends {"t": seconds since start, "event": name, fields...}.
    void LogEvent(std::string_view name, const std::vector<Field>& fields = {});
    const std::vector<std::string>& recentLines() const { return _recent; }
    /// Empty when events stay in memory.
    const std::string& filePath() const { return _filePath; }

    // Advert reports of the advert manager: each counts in the session and writes one line.
    void InterstitialShow();
    void InterstitialClick();
    void RewardedShow();
    void RewardedClick();
    void BannerShow();
    void BannerClick();
    /// The session of this run; its `ads_*` lists receive the revenue records.
    AnalyticsSession& GetSession() { return _session; }
    /// Appends `record` to `list` (one of the session's `ads_*` lists, named `format` in the line
    /// written: "interstitial", "rewarded", "banner") and writes it as an "ad_revenue" line.
    void AddRevenue(std::vector<AdData>& list, std::string_view format, const AdData& record);

protected:
    void onCreate() override;

private:
    void CountAd(int& counter, std::string_view event, std::string_view format);

    std::string _filePath;
    std::vector<std::string> _recent;
    AnalyticsSession _session;
    bool _warnedWriteFailure = false;
};

} // namespace Kelvora::Kitbase
