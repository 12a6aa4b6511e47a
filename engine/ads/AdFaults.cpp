/*
 * Reads the offline SDK's misbehaviour settings from a "key=value,key=value" text and writes them
 * back as one line. The parser works on a copy of the base settings, cuts the text at commas and
 * hands each pair to a helper that checks the value's range before storing it. The first bad pair
 * ends the parse with a message and no result, so a caller never receives half-applied settings.
 */
#include "engine/ads/AdFaults.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace engine::ads {

namespace {

// Returns a view into the same characters, so the result lives only as long as the text behind
// `s`. Text made only of spaces becomes empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Accepts the text only when all of it is one finite number; `out` is untouched otherwise. "0.5"
// passes, "0.5x" fails because stod stops after three characters, and "nan" must be refused here
// since it would slip through the caller's `v < lo || v > hi` test.
bool readNumber(std::string_view text, double& out) {
    const std::string s(text);
    if (s.empty()) return false;
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (...) {
        // stod throws on text that is no number and on values a double cannot hold; both count as
        // unreadable.
        return false;
    }
}

// Six significant digits without trailing zeros: 1.0 gives "1" and 0.25 gives "0.25".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

/// Sets the value of one "key=value" pair; an empty return means it was accepted.
std::string apply(AdFaults& f, std::string_view key, std::string_view value) {
    // Both bounds are allowed values. The field is written only after the check, so a refused
    // value leaves the old one in place.
    const auto inRange = [&](double& field, double lo, double hi, const char* what) -> std::string {
        double v = 0;
        if (!readNumber(value, v) || v < lo || v > hi)
            return std::string(key) + " needs " + what + ", got '" + std::string(value) + "'";
        field = v;
        return {};
    };
    if (key == "fill") return inRange(f.fillRate, 0, 1, "a share from 0 to 1");
    if (key == "fail-load") return inRange(f.loadFailureRate, 0, 1, "a share from 0 to 1");
    if (key == "fail-display") return inRange(f.displayFailureRate, 0, 1, "a share from 0 to 1");
    if (key == "early-close") return inRange(f.earlyCloseRate, 0, 1, "a share from 0 to 1");
    if (key == "latency") return inRange(f.latency, 0, 60, "seconds from 0 to 60");
    if (key == "countdown") {
        // Goes through a local because the field is optional: it must stay unset when the value is
        // refused.
        double seconds = 0;
        std::string error = inRange(seconds, 0.1, 120, "seconds from 0.1 to 120");
        if (error.empty()) f.countdown = seconds;
        return error;
    }
    if (key == "country") {
        // The size is tested first, so an empty value never reaches value[0]. The casts are needed
        // because isalpha and toupper are undefined for negative chars.
        const bool letters = value.size() == 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
                             std::isalpha(static_cast<unsigned char>(value[1]));
        if (!letters) return "country needs a two-letter country code such as FR or US, got '" + std::string(value) + "'";
        f.country = {char(std::toupper(static_cast<unsigned char>(value[0]))),
                     char(std::toupper(static_cast<unsigned char>(value[1])))};
        return {};
    }
    return "unknown advert setting '" + std::string(key) + "' (known: " + AdFaults::syntax() + ")";
}

} // namespace

const char* AdFaults::syntax() {
    return "fill=SHARE, fail-load=SHARE, fail-display=SHARE, early-close=SHARE, latency=SECONDS, "
           "countdown=SECONDS, country=CC";
}

std::optional<AdFaults> AdFaults::parse(std::string_view text, std::string& error, const AdFaults& base) {
    // Keys missing from the text keep the values of `base`.
    AdFaults f = base;
    if (trimmed(text).empty()) {
        error = std::string("no advert settings given (expected ") + syntax() + ")";
        return std::nullopt;
    }
    // A key given twice is refused rather than left to the last one: "fill=0.5,fill=0.2" is a slip
    // whose meaning only its writer knows.
    std::set<std::string, std::less<>> seen;
    // One pair per round. "fill=0.5,latency=2" runs twice; "fill=0.5," also runs twice, and the
    // empty second pair is then refused.
    for (bool more = true; more;) {
        const std::size_t comma = text.find(',');
        const std::string_view pair = trimmed(text.substr(0, comma));
        more = comma != std::string_view::npos; // a trailing comma leaves an empty last pair
        text = more ? text.substr(comma + 1) : std::string_view();
        // Only the first '=' splits the pair; a later one stays in the value, where the value's
        // own check refuses it.
        const std::size_t eq = pair.find('=');
        if (pair.empty() || eq == std::string_view::npos) {
            error = "advert settings are key=value pairs separated by commas, got '" + std::string(pair) + "'";
            return std::nullopt;
        }
        const std::string_view key = trimmed(pair.substr(0, eq));
        // An empty key skips the duplicate check and is refused by apply() as an unknown setting.
        if (!key.empty() && !seen.emplace(key).second) {
            error = std::string(key) + " is given twice";
            return std::nullopt;
        }
        // apply() returns an empty text on success, so `error` is empty when the parse succeeds.
        error = apply(f, key, trimmed(pair.substr(eq + 1)));
        if (!error.empty()) return std::nullopt;
    }
    return f;
}

// Pairs are separated by spaces, so parse() does not read this line back. Countdown and country
// appear only when set.
std::string AdFaults::describe() const {
    std::string out = "fill=" + number(fillRate) + " fail-load=" + number(loadFailureRate) +
                      " fail-display=" + number(displayFailureRate) + " early-close=" + number(earlyCloseRate) +
                      " latency=" + number(latency);
    if (countdown) out += " countdown=" + number(*countdown);
    if (!country.empty()) out += " country=" + country;
    return out;
}

} // namespace engine::ads
