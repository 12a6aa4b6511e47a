#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::ads {

/// How the offline SDK misbehaves, so every path of the code above it can be played: requests that
/// find no advert, loads and displays that fail, viewers who close early, slow networks. Rates are
/// shares of the requests, 0 to 1; each request draws from the SDK's random source.
struct AdFaults {
    /// Share of the loads that get through and find an advert (the rest: "no fill").
    double fillRate = 1.0;
    /// Share of the loads that fail on the network before any advert is looked for.
    double loadFailureRate = 0.0;
    /// Share of the shows of a loaded advert that fail to present it.
    double displayFailureRate = 0.0;
    /// Share of the full-screen adverts the viewer leaves before their countdown has run out (a
    /// rewarded advert closed so earns nothing). The moment is drawn in the countdown's 20-90 %.
    double earlyCloseRate = 0.0;
    /// Seconds each load takes, real time.
    double latency = 0.5;
    /// Seconds of every full-screen advert's countdown, instead of each creative's own.
    std::optional<double> countdown;
    /// Country the SDK places the user in (ISO 3166 alpha-2), instead of its default.
    std::string country;

    /// Reads "key=value,key=value" over `base`: fill, fail-load, fail-display, early-close (0 to 1),
    /// latency (0 to 60 s), countdown (0.1 to 120 s), country (two letters). Any other key, a
    /// value out of range or a malformed pair gives nothing and says why in `error`.
    static std::optional<AdFaults> parse(std::string_view text, std::string& error, const AdFaults& base);
    static std::optional<AdFaults> parse(std::string_view text, std::string& error) { return parse(text, error, AdFaults()); }
    /// The accepted keys, for help texts.
    static const char* syntax();
    /// "fill=1 fail-load=0 fail-display=0 early-close=0 latency=0.5"
    std::string describe() const;
};

} // namespace engine::ads
