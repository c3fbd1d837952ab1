// Log: the engine's one logging call. Lines go to a sink (stderr by default); tests install a
// capturing sink to check that a bad asset or a failed host call is reported. Every message is
// made readable before it reaches the sink: bytes that are not printable UTF-8 are escaped and
// a line is cut at kMaxLineBytes, so a damaged file quoted in a message cannot garble a
// terminal or flood the log. Game thread only, except the default sink, which is safe from any
// thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

/// The longest message a sink receives, in bytes (escapes included, "..." excluded).
constexpr size_t kMaxLineBytes = 1000;
/// The most bytes of a file's own text that a message should quote.
constexpr size_t kMaxQuotedBytes = 80;

/// `text` made fit for a log line: control bytes and bytes that are not part of valid UTF-8
/// become \t, \n, \r or \xHH; printable ASCII and valid UTF-8 stay as they are. Longer results
/// are cut after `maxBytes` (never inside a character or an escape) and end in "...".
std::string escapeForLog(std::string_view text, size_t maxBytes = kMaxQuotedBytes);

/// `text` with every byte that is not part of valid UTF-8 written as \\xHH, everything else
/// as it is: for writers that need valid UTF-8 (JSON) of text the game keeps as bytes.
std::string escapeBrokenUtf8(std::string_view text);

/// One line for a file with many bad parts (lines of a table, entries of a list): how many
/// were skipped and the first one, then what happens instead, e.g. "PicturePages.txt: 200 bad
/// lines skipped, the first line 3: ...; those pictures load from their own files". Nothing
/// when `problems` is empty.
void logProblems(LogLevel level, const char* tag, const std::string& fileName, const char* what,
                 const std::vector<std::string>& problems, const char* consequence);

}  // namespace pd
