// Log: the engine's one logging call. Lines go to a sink (stderr by default); tests install a
// capturing sink to check that a bad asset or a failed host call is reported. Game thread only,
// except the default sink, which is safe from any thread.
#pragma once

#include <functional>
#include <string>

namespace pd {

enum class LogLevel { Debug, Info, Warning, Error };

/// A sink receives each finished line with its level and tag.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

/// Replaces the sink; an empty function restores the default stderr sink. Returns the old one.
LogSink setLogSink(LogSink sink);

/// printf-style logging: pd::log(LogLevel::Warning, "texture", "cannot read %s", name).
void log(LogLevel level, const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

/// Logs only the first time `onceKey` is seen in this process (for per-file or per-method
/// warnings that a frame loop would otherwise repeat sixty times a second).
void logOnce(const std::string& onceKey, LogLevel level, const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

/// Forgets the keys seen by logOnce (tests).
void resetLogOnce();

}  // namespace pd
