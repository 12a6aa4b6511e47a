#pragma once
#include <string>

namespace engine::ads {

/// The three advert formats the mediation SDK serves.
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

/// "banner", "interstitial", "rewarded".
const char* formatName(AdFormat format);

/// Where a consent flow applies to the user, from the country the SDK placed them in: `Gdpr` in the
/// European Economic Area, the United Kingdom and Switzerland; `Unknown` when no country is known.
enum class ConsentGeography { Unknown = 0, Gdpr = 1, Other = 2 };

/// Where the banner sits on the screen (always inside the safe area).
enum class BannerPosition { BottomCenter = 0, TopCenter = 1 };

/// What the SDK tells at start-up about the user it serves.
struct SdkConfiguration {
    std::string countryCode; ///< ISO 3166 alpha-2, upper case ("FR"); empty when unknown
    ConsentGeography consentFlowUserGeography = ConsentGeography::Unknown;

    /// The geography of a country code (any case); empty or unrecognised codes outside the region
    /// are `Other`, an empty code is `Unknown`.
    static ConsentGeography geographyOf(const std::string& countryCode);
};

/// One advert as loaded or shown: the impression data revenue records are built from.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;      ///< the network that filled the request
    std::string networkPlacement; ///< the network's own placement identifier
    std::string placement;        ///< the placement name the app gave when showing
    std::string creativeId;       ///< which creative was served
    double revenue = 0;           ///< what this impression earned, in US dollars
};

/// Why a load or a display did not happen.
struct AdError {
    /// Codes as the SDK reports them.
    enum Code {
        NoFill = 204,            ///< the networks had no advert for this request
        NetworkError = -1009,    ///< the request did not get through
        NotInitialized = -5601,  ///< the SDK has not started yet
        NotReady = -24,          ///< show asked for an advert that is not loaded
        DisplayFailed = -23,     ///< the advert could not be presented
        AlreadyShowing = -5602,  ///< another full-screen advert is on screen
    };
    int code = 0;
    std::string message;
};

} // namespace engine::ads
