/*
 * Adds up the revenue held in the three per-format lists, giving 0 when all are empty.
 */
#include "kitbase/analytics/AnalyticsSession.h"

namespace Kelvora::Kitbase {

double AnalyticsSession::TotalRevenue() const {
    double total = 0;
    for (const auto* list : {&ads_interstitial, &ads_rewarded, &ads_banner})
        for (const AdData& d : *list) total += d.revenue;
    return total;
}

} // namespace Kelvora::Kitbase
