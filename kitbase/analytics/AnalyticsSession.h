#pragma once
#include <vector>

#include "kitbase/analytics/AdData.h"

namespace Kelvora::Kitbase {

/// What the analytics service gathered during this run of the application: the revenue records of
/// every paid advert impression per format, and how many adverts of each format were shown and
/// clicked.
struct AnalyticsSession {
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
    int interstitialShows = 0, interstitialClicks = 0;
    int rewardedShows = 0, rewardedClicks = 0;
    int bannerShows = 0, bannerClicks = 0;

    /// Sum of every record's revenue.
    double TotalRevenue() const;
};

} // namespace Kelvora::Kitbase
