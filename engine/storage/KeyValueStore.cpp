/*
 * Keeps a map of bool and int settings in memory and mirrors it to one checksummed text file. Each
 * get, set or snapshot first goes through ensureLoaded, which reads and parses the file once and
 * falls back to an empty map if that fails. A set changes the map and then calls persist, or
 * leaves that to the end of the outermost batch. Persist first moves an unreadable or corrupt file
 * aside, then serializes the whole map and replaces the file. The flags for loading, setting aside
 * and being in sync link these steps, so they must change together.
 */
#include "engine/storage/KeyValueStore.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/base/Crc32.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/platform/FileSystem.h"

// The file is text, one entry a line, so a person can read it:
//
//   puppyday-settings 1
//   FirstTimeRateUs<TAB>bool<TAB>true
//   dressupview_1_1<TAB>int<TAB>1
//   end 2 1a2b3c4d
//
// The last line holds the number of entries and the CRC-32 (hex) of every byte before it, so
// a file cut short or garbled anywhere is recognised as a whole and never half read. In keys,
// '\' and control characters are escaped (\\, \t, \n, \r, \xHH).

namespace pd {
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kHeader = "puppyday-settings 1\n";

// Works byte by byte and leaves values from 0x80 up as they are, so UTF-8 keys stay readable.
// Escaping tab and newline is what lets the parser split lines and fields without looking at
// escapes.
std::string escapeKey(const std::string& key) {
    std::string out;
    for (const char c : key) {
        // Without the unsigned cast, a byte such as 0xC3 could be negative where char is signed,
        // pass the test below 0x20 and print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Backslash, x, two digits and the terminator fill exactly five chars.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses escapeKey and gives nullopt for an unknown or incomplete escape, so a damaged key fails
// the whole parse.
std::optional<std::string> unescapeKey(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'x': {
                // Here i is at the 'x', so both i + 1 and i + 2 must be inside the text. For \x1F
                // the size is 4 and i is 1, so i + 2 = 3 just fits.
                if (i + 2 >= text.size()) return std::nullopt;
                const int high = hexDigit(text[i + 1]);
                const int low = hexDigit(text[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

// Parses a decimal integer that fills the whole text.
std::optional<long long> parseWhole(const std::string& text, int base) {
    // strtoll would skip a leading space and accept a plus sign, neither of which serialize
    // writes. Empty text has to be refused here, since the end check below would pass it as 0.
    if (text.empty() || text[0] == ' ' || text[0] == '+') return std::nullopt;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise look
    // like a failure here.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, base);
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty fields, so n separators always give n + 1 fields: "a", tab, tab, "b" gives "a", ""
// and "b". Callers rely on this to check the exact field count.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(separator, start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::vector<std::string> splitTabs(const std::string& line) { return split(line, '\t'); }
std::vector<std::string> splitSpaces(const std::string& line) { return split(line, ' '); }

// Only the digits we write: decimal, or lower-case hexadecimal.
bool isDigits(const std::string& text, bool hex) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f');
        if (!ok) return false;
    }
    return true;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

// The map iterates in key order, so equal contents always produce the same bytes.
std::string KeyValueStore::serialize(const std::map<std::string, Value>& values) {
    std::string text = kHeader;
    for (const auto& [key, value] : values) {
        text += escapeKey(key);
        if (const bool* flag = std::get_if<bool>(&value)) {
            text += *flag ? "\tbool\ttrue\n" : "\tbool\tfalse\n";
        } else {
            text += "\tint\t" + std::to_string(std::get<int>(value)) + "\n";
        }
    }
    char end[48];
    // The checksum is taken before the end line is appended, so it covers the header and all
    // entries but not the end line itself.
    std::snprintf(end, sizeof end, "end %zu %08x\n", values.size(),
                  static_cast<unsigned>(crc32(text.data(), text.size())));
    return text + end;
}

std::optional<std::map<std::string, KeyValueStore::Value>> KeyValueStore::parse(const std::string& text,
                                                                                std::string& problem) {
    // Passing this check also proves the text is longer than two bytes, which the size() - 2 below
    // depends on.
    if (text.compare(0, std::string(kHeader).size(), kHeader) != 0) {
        problem = "unknown header";
        return std::nullopt;
    }
    if (text.empty() || text.back() != '\n') {
        problem = "cut short";
        return std::nullopt;
    }
    // The end line is the last line; everything before it is covered by its checksum.
    const size_t endStart = text.rfind('\n', text.size() - 2) + 1;
    const std::string endLine = text.substr(endStart, text.size() - 1 - endStart);
    const std::vector<std::string> endFields = splitSpaces(endLine);
    // The length limits keep the conversions below in range: nine decimal digits and eight hex
    // digits both fit in 32 bits.
    const bool endWellFormed = endFields.size() == 3 && endFields[0] == "end" && isDigits(endFields[1], false) &&
                               endFields[1].size() <= 9 && endFields[2].size() == 8 && isDigits(endFields[2], true);
    if (!endWellFormed) {
        problem = "cut short or no end line";
        return std::nullopt;
    }
    const size_t count = static_cast<size_t>(std::strtoul(endFields[1].c_str(), nullptr, 10));
    const uint32_t crc = static_cast<uint32_t>(std::strtoul(endFields[2].c_str(), nullptr, 16));
    if (crc32(text.data(), endStart) != crc) {
        problem = "checksum mismatch";
        return std::nullopt;
    }

    std::map<std::string, Value> values;
    size_t pos = std::string(kHeader).size();
    while (pos < endStart) {
        // Always finds a newline, because the byte just before endStart is one; pos therefore
        // lands exactly on endStart after the last entry.
        const size_t newline = text.find('\n', pos);
        const std::vector<std::string> fields = splitTabs(text.substr(pos, newline - pos));
        pos = newline + 1;
        const std::optional<std::string> key = fields.size() == 3 ? unescapeKey(fields[0]) : std::nullopt;
        if (!key) {
            problem = "malformed line";
            return std::nullopt;
        }
        Value value;
        if (fields[1] == "bool" && (fields[2] == "true" || fields[2] == "false")) {
            value = fields[2] == "true";
        } else if (fields[1] == "int") {
            const std::optional<long long> number = parseWhole(fields[2], 10);
            // The value is parsed as long long so that one such as 2147483648 is seen as too large
            // rather than narrowed to an int.
            if (!number || *number < INT_MIN || *number > INT_MAX) {
                problem = "bad integer";
                return std::nullopt;
            }
            value = static_cast<int>(*number);
        } else {
            problem = "bad value";
            return std::nullopt;
        }
        // Keys are compared after unescaping, so "A" and "\x41" count as duplicates.
        if (!values.emplace(*key, value).second) {
            problem = "duplicate key";
            return std::nullopt;
        }
    }
    if (values.size() != count) {
        problem = "entry count mismatch";
        return std::nullopt;
    }
    return values;
}

void KeyValueStore::ensureLoaded() {
    if (loaded_) return;
    StartupTimeline::Span span("settings read");
    // Set before the read, so a failed read is not repeated on every access; only reload allows
    // another attempt.
    loaded_ = true;
    values_.clear();
    setAsidePending_ = false;

    FileSystem& fs = FileSystem::instance();
    const std::optional<std::vector<uint8_t>> bytes = fs.readWritable(kFileName);
    if (!bytes) {
        if (fs.writableExists(kFileName)) {
            // There but unreadable: keep it out of harm's way like a corrupt file.
            log(LogLevel::Error, kTag, "cannot read %s; using defaults, it will be set aside", kFileName);
            setAsidePending_ = true;
        }
        return;
    }
    std::string problem;
    std::optional<std::map<std::string, Value>> parsed = parse(std::string(bytes->begin(), bytes->end()), problem);
    if (!parsed) {
        log(LogLevel::Error, kTag, "%s is corrupt (%s, %zu bytes); using defaults, it will be set aside", kFileName,
            problem.c_str(), bytes->size());
        setAsidePending_ = true;
        return;
    }
    values_ = std::move(*parsed);
}

// Takes the first free number and stops at the first failed rename. On false the file is still in
// place and the caller must not write.
bool KeyValueStore::setAsideCorruptFile() {
    FileSystem& fs = FileSystem::instance();
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = std::string(kFileName) + ".corrupt-" + std::to_string(n);
        if (fs.writableExists(aside)) continue;
        if (!fs.renameWritable(kFileName, aside)) break;
        log(LogLevel::Warning, kTag, "set the corrupt %s aside as %s", kFileName, aside.c_str());
        return true;
    }
    log(LogLevel::Error, kTag, "cannot set the corrupt %s aside; not writing over it", kFileName);
    return false;
}

void KeyValueStore::persist() {
    FileSystem& fs = FileSystem::instance();
    if (setAsidePending_) {
        if (fs.writableExists(kFileName) && !setAsideCorruptFile()) {
            // Together with the still pending flag, this makes the next set try again, even one
            // that repeats a stored value.
            inSync_ = false;
            return;  // the values stay in memory for this session
        }
        setAsidePending_ = false;
    }
    const std::string text = serialize(values_);
    inSync_ = fs.writeWritableAtomically(kFileName, std::vector<uint8_t>(text.begin(), text.end()));
    if (!inSync_) log(LogLevel::Error, kTag, "cannot save %s; the change lasts for this run only", kFileName);
}

void KeyValueStore::set(const std::string& key, Value value) {
    ensureLoaded();
    const auto found = values_.find(key);
    // Equality of the variant includes its type, so storing int 1 over bool true counts as a
    // change. A key not yet stored is also written when its value equals the caller's default.
    if (found != values_.end() && found->second == value && inSync_ && !setAsidePending_) return;
    values_[key] = value;
    if (batchDepth_ > 0) {
        batchChanged_ = true;
        return;
    }
    persist();
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }

KeyValueStore::Batch::~Batch() {
    // An inner batch leaves batchChanged_ set for the outer one: with two open, the first
    // destructor takes the depth from 2 to 1 and returns, and the second writes.
    if (--store_.batchDepth_ > 0 || !store_.batchChanged_) return;
    store_.batchChanged_ = false;
    store_.persist();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    if (const bool* flag = std::get_if<bool>(&found->second)) return *flag;
    // A value stored under the other type is converted: a nonzero int reads as true here, and
    // getIntegerForKey reads true as 1.
    return std::get<int>(found->second) != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    if (const bool* flag = std::get_if<bool>(&found->second)) return *flag ? 1 : 0;
    return std::get<int>(found->second);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }

void KeyValueStore::reload() {
    // A batch still open keeps counting; what it changed before the reload is forgotten.
    batchChanged_ = false;
    loaded_ = false;
    // Values not yet saved are dropped, so nothing in memory differs from the file any more.
    // batchDepth_ is left alone because the destructors of open batches will still decrement it.
    inSync_ = true;
    setAsidePending_ = false;
    values_.clear();
}

std::map<std::string, std::string> KeyValueStore::snapshot() {
    ensureLoaded();
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : values_) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            out[key] = *flag ? "true" : "false";
        } else {
            out[key] = std::to_string(std::get<int>(value));
        }
    }
    return out;
}

}  // namespace pd
