/*
 * Drops messages below the minimum level, prefixes the rest with a level letter and passes each
 * line to one replaceable sink, which a capture borrows for its lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
void writeToStderr(LogLevel, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
} // namespace

Log::Log() : sink_(writeToStderr) {}

char Log::levelLetter(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return 'D';
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
    }
    return '?';
}

void Log::write(LogLevel level, std::string_view message) {
    if (level < minimum_) return;
    std::string line;
    line.reserve(message.size() + 2);
    line += levelLetter(level);
    line += ' ';
    line += message;
    // The view points into the local `line`, so a sink that keeps the text must copy it.
    sink_(level, line);
}

// Calling an empty std::function throws, so `sink_` is never left empty.
void Log::setSink(Sink sink) { sink_ = sink ? std::move(sink) : Sink(writeToStderr); }

LogCapture::LogCapture(Log& log, LogLevel minimum)
    : log_(log), previousMinimum_(log.minimumLevel()), previousSink_(log.sink()) {
    log_.setMinimumLevel(minimum);
    log_.setSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

// Nested captures must end in reverse order: each puts back the sink it found, which may point
// into an outer capture.
LogCapture::~LogCapture() {
    log_.setSink(previousSink_);
    log_.setMinimumLevel(previousMinimum_);
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
