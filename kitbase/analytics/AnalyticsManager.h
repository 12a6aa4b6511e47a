#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

protected:
    void onCreate() override;

private:
    std::string _filePath;
    std::vector<std::string> _recent;
    bool _warnedWriteFailure = false;
};

} // namespace Kelvora::Kitbase
