/*
 * Turns printf-style calls into single escaped lines and delivers them to the installed sink, or
 * to stderr when none is set. Both log and logOnce format with formatV and pass the text to emit,
 * which escapes and cuts it before delivery. The sink and the set of seen keys are process-wide,
 * and one mutex guards both. That mutex is not recursive, so it is released before a line is
 * formatted or a sink runs.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace pd {
namespace {

// Function-local statics are built on first use, so a static object elsewhere can log before main.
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
// The 0 says the arguments come as a va_list, so the compiler checks only the format string.
__attribute__((format(printf, 1, 0)))
#endif
std::string
formatV(const char* format, va_list args) {
    // The measuring pass uses up its va_list, so it gets a copy and `args` stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Negative means a formatting error and zero an empty message; both give an empty string,
    // which is still emitted as a line.
    if (n <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(n));
}

// The length of the valid UTF-8 character starting at `text[at]`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
size_t utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // C0 and C1 could only begin overlong forms, and 80 to BF only continue a character, so none
    // of them is a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second byte rejects E0 80 80 (overlong), ED A0 80 (the surrogate U+D800)
        // and F4 90 80 80 (U+110000).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void emit(LogLevel level, const char* tag, const std::string& raw) {
    const std::string message = escapeForLog(raw, kMaxLineBytes);
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // Calling a copy after unlocking lets a sink log or replace the sink itself without
        // deadlock.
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
        // The key is recorded before the line is written, so of several threads racing on it just
        // one goes on.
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

std::string escapeForLog(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 3);
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::string piece;
        size_t used = 1;
        if (byte == '\t') {
            piece = "\\t";
        } else if (byte == '\n') {
            piece = "\\n";
        } else if (byte == '\r') {
            piece = "\\r";
        } else if (byte >= 0x20 && byte < 0x7F) {
            piece.assign(1, static_cast<char>(byte));
        } else if (const size_t length = byte >= 0x80 ? utf8Length(text, at) : 0; length > 0) {
            piece.assign(text.substr(at, length));
            used = length;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            piece = hex;
        }
        // Pieces fit whole or not at all: with 78 of 80 bytes used, a four-byte \x1B would reach
        // 82, so the result is those 78 bytes plus "...".
        if (out.size() + piece.size() > maxBytes) return out + "...";
        out += piece;
        at += used;
    }
    return out;
}

std::string escapeBrokenUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // ASCII, control bytes included, is accepted here because utf8Length returns 0 for it.
        const size_t length = byte < 0x80 ? 1 : utf8Length(text, at);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
        // Skipping just one byte keeps what follows a broken lead: C3 41 becomes \xC3 and then A.
        ++at;
    }
    return out;
}

void logProblems(LogLevel level, const char* tag, const std::string& fileName, const char* what,
                 const std::vector<std::string>& problems, const char* consequence) {
    if (problems.empty()) return;
    log(level, tag, "%s: %zu %s skipped, the first %s; %s", fileName.c_str(), problems.size(), what,
        problems.front().c_str(), consequence);
}

}  // namespace pd
