/*
 * Turns game and advert events into lines of JSON, keeps the latest ones in memory and appends
 * them to a file when the preference store lives on disk. Each report ends in LogEvent, which
 * builds the line with the two JSON helpers; the advert calls first update the session, so totals
 * and written lines move together. The root must exist before onCreate runs, or the manager is not
 * registered with it.
 */
#include "kitbase/analytics/AnalyticsManager.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "kitbase/core/KVManager.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(AnalyticsManager, BaseManager, "AnalyticsManager") {}

namespace {

/// Length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629: no overlong forms, no
/// surrogates, nothing past U+10FFFF), or 0 when it does not start with one.
std::size_t utf8SequenceLength(std::string_view s) {
    // A position past the end reads as 0, which no continuation range admits, so a sequence cut
    // off by the end of the text is refused without a separate length check.
    const auto byte = [&](std::size_t i) { return i < s.size() ? unsigned(static_cast<unsigned char>(s[i])) : 0u; };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xbf; // the allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        // Reached by stray continuation bytes, by 0xc0, 0xc1 and 0xf5 upwards, and also by plain
        // ASCII, so a caller must handle bytes below 0x80 itself.
        return 0;
    }
    // Only the second byte has a range that depends on the lead; the loop below checks the rest.
    // For example e2 82 ac passes both steps and gives 3, while ed a0 80 stops here because a0 is
    // above 9f.
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

// Built with append/push_back only: GCC 12 at -O3 misreports operator+ on short literals (-Wrestrict).
// Text that is not UTF-8 gets U+FFFD for each bad byte: a raw one would make the line unreadable JSON.
std::string jsonString(std::string_view s) {
    std::string out;
    out.push_back('"');
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(s.substr(i));
            if (length == 0) {
                // Only this one byte is consumed, so a truncated e2 82 becomes two replacement
                // characters and reading resumes at the very next byte.
                out += "\xef\xbf\xbd";
            } else {
                out.append(s.substr(i, length));
                // The loop's own increment steps over the last byte of the sequence.
                i += length - 1;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(char(c));
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string jsonValue(const AnalyticsManager::Value& v) {
    if (auto i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto d = std::get_if<double>(&v)) {
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(*d)) return "null";
        char buf[32];
        // Six significant digits are kept: 0.0123456789 is written as 0.0123457 and 1234567 as
        // 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        return buf;
    }
    return jsonString(std::get<std::string>(v));
}

} // namespace

void AnalyticsManager::onCreate() {
    if (KVManager* root = KVMANAGER.get()) root->analyticsManager = this;
    const auto* prefs = world().services().find<engine::PreferenceStore>();
    // Without a store, or with one in memory, _filePath stays empty, which LogEvent takes as the
    // sign to skip the file.
    if (prefs && prefs->path() != ":memory:") {
        const auto folder = std::filesystem::path(prefs->path()).parent_path();
        _filePath = (folder / "analytics.jsonl").string();
    }
}

// Fields follow in the order given and keys are not checked for duplicates, so a field should not
// be called "t" or "event".
void AnalyticsManager::LogEvent(std::string_view name, const std::vector<Field>& fields) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", double(world().clock().unscaledTime()));
    std::string line;
    line.append("{\"t\":").append(time).append(",\"event\":").append(jsonString(name));
    for (const auto& f : fields) line.append(",").append(jsonString(f.key)).append(":").append(jsonValue(f.value));
    line.push_back('}');

    // Stored before any file work, so the line is kept even when writing fails.
    _recent.push_back(line);
    // One line is added per call, so removing one is enough to hold the limit; the oldest goes
    // first.
    if (_recent.size() > 1000) _recent.erase(_recent.begin());
    if (_filePath.empty()) return;
    std::ofstream out(_filePath, std::ios::app);
    out << line << '\n';
    // The flag silences only the warning; later events still try the file, so writing resumes if
    // the file becomes available again.
    if (!out && !_warnedWriteFailure) {
        _warnedWriteFailure = true; // once: analytics must never flood the log or stop the game
        world().log().warning("[Analytics] cannot append to " + _filePath + "; events are kept in memory only");
    }
}

// The counter is a reference into _session, so a banner click raises bannerClicks and writes
// "ad_clicked" with format "banner". The explicit std::string is needed because Value has no
// string_view alternative.
void AnalyticsManager::CountAd(int& counter, std::string_view event, std::string_view format) {
    ++counter;
    LogEvent(event, {{"format", std::string(format)}});
}

void AnalyticsManager::InterstitialShow() { CountAd(_session.interstitialShows, "ad_shown", "interstitial"); }
void AnalyticsManager::InterstitialClick() { CountAd(_session.interstitialClicks, "ad_clicked", "interstitial"); }
void AnalyticsManager::RewardedShow() { CountAd(_session.rewardedShows, "ad_shown", "rewarded"); }
void AnalyticsManager::RewardedClick() { CountAd(_session.rewardedClicks, "ad_clicked", "rewarded"); }
void AnalyticsManager::BannerShow() { CountAd(_session.bannerShows, "ad_shown", "banner"); }
void AnalyticsManager::BannerClick() { CountAd(_session.bannerClicks, "ad_clicked", "banner"); }

// TotalRevenue sees the record only if the list belongs to the session, which is not checked here.
// The record must not be an element of that same list, since push_back may move the storage before
// the fields are read.
void AnalyticsManager::AddRevenue(std::vector<AdData>& list, std::string_view format, const AdData& record) {
    list.push_back(record);
    LogEvent("ad_revenue", {{"format", std::string(format)},
                            {"revenue", record.revenue},
                            {"country_code", record.country_code},
                            {"network_name", record.network_name},
                            {"network_placement", record.network_placement},
                            {"placement", record.placement},
                            {"ad_unit_id", record.ad_unit_id},
                            {"creative_id", record.creative_id}});
}

} // namespace Kelvora::Kitbase
