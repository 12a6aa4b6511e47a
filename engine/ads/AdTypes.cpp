/*
 * Names advert formats for log lines and creative ids, and sorts country codes into consent
 * regions by looking them up in a fixed list.
 */
#include "engine/ads/AdTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace engine::ads {

const char* formatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

ConsentGeography SdkConfiguration::geographyOf(const std::string& countryCode) {
    if (countryCode.empty()) return ConsentGeography::Unknown;
    // The European Economic Area, the United Kingdom and Switzerland: where a consent form is due.
    static constexpr std::array<std::string_view, 32> kConsentRegion = {
        "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU",
        "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};
    std::string upper = countryCode;
    // Upper-cases first because the list is upper case: "fr" becomes "FR" and gives Gdpr, "us"
    // gives Other. Taking unsigned char keeps toupper defined for every byte.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return std::find(kConsentRegion.begin(), kConsentRegion.end(), upper) != kConsentRegion.end()
               ? ConsentGeography::Gdpr
               : ConsentGeography::Other;
}

} // namespace engine::ads
