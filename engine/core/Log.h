#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Line-oriented log. Each line is "<L> <message>" with L one of D, I, W, E, so lines are easy to
/// grep by level; the message passes through unchanged (bracketed tags such as "[Ads]" stay as
/// written). Owned by the world (or by whoever needs one before a world exists); no global state.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    /// Writes to standard error, at `Info` and above.
    Log();

    void debug(std::string_view message) { write(LogLevel::Debug, message); }
    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void write(LogLevel level, std::string_view message);

    void setMinimumLevel(LogLevel level) { minimum_ = level; }
    LogLevel minimumLevel() const { return minimum_; }
    /// Replaces the destination of every line (stderr by default). An empty sink restores stderr.
    void setSink(Sink sink);
    const Sink& sink() const { return sink_; }

    static char levelLetter(LogLevel level);

private:
    LogLevel minimum_ = LogLevel::Info;
    Sink sink_;
};

/// Test helper: captures every line written to a log while it lives, then restores the sink.
class LogCapture {
public:
    explicit LogCapture(Log& log, LogLevel minimum = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// True if any captured line contains `text`.
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    Log& log_;
    LogLevel previousMinimum_;
    Log::Sink previousSink_;
    std::vector<std::string> lines_;
};

} // namespace engine
