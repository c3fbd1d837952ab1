/*
 * Formats printf-style messages and delivers them through emit to the installed sink, or to stderr
 * when none is set. One mutex guards both the sink and the set of keys logOnce has seen, and it is
 * released before a sink runs.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace pd {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
std::unordered_set<std::string>& seenKeys() {
    static std::unordered_set<std::string> keys;
    return keys;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

#if defined(__GNUC__)
__attribute__((format(printf, 1, 0)))
#endif
std::string formatV(const char* format, va_list args) {
    // Measuring uses up an argument list, so it reads a copy and leaves the original for the real
    // pass. If n is 17, the buffer holds 18 bytes, one for the terminator.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(n));
}

void emit(LogLevel level, const char* tag, const std::string& message) {
    // Calling a copy outside the lock lets a sink log, or replace the sink, without deadlocking on
    // the non-recursive mutex.
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(level, tag ? tag : "", message);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag ? tag : "", message.c_str());
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void log(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = formatV(format, args);
    va_end(args);
    emit(level, tag, message);
}

void logOnce(const std::string& onceKey, LogLevel level, const char* tag, const char* format, ...) {
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // The key is recorded before any formatting, so a repeat costs only this lookup. The lock
        // must end before emit takes the same mutex.
        if (!seenKeys().insert(onceKey).second) return;
    }
    va_list args;
    va_start(args, format);
    const std::string message = formatV(format, args);
    va_end(args);
    emit(level, tag, message);
}

void resetLogOnce() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    seenKeys().clear();
}

}  // namespace pd
