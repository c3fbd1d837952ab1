/*
 * A recursive-descent parser that turns the XML text of a property list into a PlistValue tree.
 * Parser::run() takes the prolog, the opening tag, one top value, the closing tag and the trailer
 * in that order, and these steps share the cursor pos_, which only moves forward. A step that
 * fails returns false, and the first message is kept with its line number while the callers
 * unwind. value() calls itself for array items and dictionary members, within limits on depth and
 * element count.
 */
#include "engine/particles/PlistReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace pd {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal real, all of `n`: -?(d+(.d*)?|.d+)([eE][+-]?d+)?. Some standard libraries the game
// ships with (the browser build's among them) have no floating-point from_chars, so the text
// is checked here and converted by strtod, which in the "C" locale the game runs in reads
// exactly this grammar the same way.
bool parseReal(std::string_view n, double& out) {
    size_t i = 0;
    if (i < n.size() && n[i] == '-') ++i;
    size_t digits = 0;
    while (i < n.size() && isDigit(n[i])) ++i, ++digits;
    if (i < n.size() && n[i] == '.') {
        ++i;
        while (i < n.size() && isDigit(n[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    if (digits == 0) return false;
    if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
        ++i;
        if (i < n.size() && (n[i] == '+' || n[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < n.size() && isDigit(n[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left over, as in "1.5px", is refused. This check also keeps out forms that strtod
    // would accept, such as hexadecimal, "inf" and "nan".
    if (i != n.size()) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string text(n);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // In a locale with a decimal comma strtod would stop at the point of "1.5"; that shows here as
    // a failure instead of a wrong value.
    return end == text.c_str() + text.size();
}

// Good for one run() only, since the cursor, the element count and the error are not reset. It
// borrows the text and the file name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& fileName) : s_(text), file_(fileName) {}

    PlistResult run() {
        PlistResult result;
        if (s_.size() > PlistReader::kMaxBytes) {
            result.error = file_ + ": file too large";
            return result;
        }
        // Skips a UTF-8 byte order mark, which would otherwise stand in front of the first tag and
        // fail the parse.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        PlistValue root;
        // The short circuit matters: each step expects pos_ where the one before it left off. The
        // root is moved into the result only when all of them succeed.
        if (!prolog() || !openPlist() || !value(root, 0) || !closePlist() || !trailer()) {
            result.error = error_;
            return result;
        }
        result.root = std::move(root);
        return result;
    }

private:
    bool fail(const std::string& what) {
        // The first failure is the one closest to the cause, so later ones do not replace it.
        if (!error_.empty()) return false;
        int line = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
        error_ = file_ + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // substr() throws if pos_ lies beyond the end, so pos_ must never pass the text size. Exactly
    // at the end the view is empty and matches no tag.
    bool lookingAt(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }
    void skipSpace() {
        while (!atEnd() && isSpace(s_[pos_])) ++pos_;
    }

    /// Skips blanks and comments.
    bool skipMisc() {
        // Blanks and comments can alternate any number of times, hence the loop.
        while (true) {
            skipSpace();
            if (!lookingAt("<!--")) return true;
            // The search starts behind the four opening characters, so "<!-->" does not count as a
            // complete comment.
            const size_t end = s_.find("-->", pos_ + 4);
            if (end == std::string_view::npos) return fail("unterminated comment");
            pos_ = end + 3;
        }
    }

    // Each part is optional, so a file that begins directly with <plist> passes.
    bool prolog() {
        skipSpace();
        if (lookingAt("<?xml")) {
            const size_t end = s_.find("?>", pos_);
            if (end == std::string_view::npos) return fail("unterminated XML declaration");
            pos_ = end + 2;
        }
        if (!skipMisc()) return false;
        if (lookingAt("<!DOCTYPE")) {
            const size_t end = s_.find('>', pos_);
            if (end == std::string_view::npos) return fail("unterminated DOCTYPE");
            // Declarations inside an internal subset contain '>' themselves, so the search above
            // would have ended in the middle of the DOCTYPE.
            if (s_.substr(pos_, end - pos_).find('[') != std::string_view::npos) {
                return fail("a DOCTYPE with an internal subset is not supported");
            }
            pos_ = end + 1;
        }
        return skipMisc();
    }

    bool openPlist() {
        if (!lookingAt("<plist")) return fail("expected <plist>");
        pos_ += 6;
        // The character after the name must end it, otherwise "<plistx>" would be taken for the
        // root tag.
        if (atEnd() || (s_[pos_] != '>' && !isSpace(s_[pos_]))) return fail("expected <plist>");
        // Its attributes (version) are not needed; any quoted '>' would be malformed here anyway.
        const size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) return fail("unterminated <plist> tag");
        // The index is valid because at least "<plist" precedes `end`.
        if (s_[end - 1] == '/') return fail("empty <plist/>");
        pos_ = end + 1;
        return skipMisc();
    }

    bool closePlist() {
        if (!skipMisc()) return false;
        if (!lookingAt("</plist>")) return fail("expected </plist> after the top value");
        pos_ += 8;
        return true;
    }

    bool trailer() {
        if (!skipMisc()) return false;
        if (!atEnd()) return fail("content after </plist>");
        return true;
    }

    /// Reads "<name>" or "<name/>": returns false on a malformed tag.
    bool openTag(std::string& name, bool& empty) {
        if (atEnd() || s_[pos_] != '<') return fail("expected an element");
        if (lookingAt("<![CDATA[")) return fail("CDATA sections are not supported");
        // Scanning uses a local position and pos_ moves only once the whole tag is right, so an
        // error reports the line where the tag begins.
        size_t p = pos_ + 1;
        const size_t start = p;
        while (p < s_.size() && std::isalnum(static_cast<unsigned char>(s_[p]))) ++p;
        name.assign(s_.substr(start, p - start));
        // A closing tag also ends up here, since '/' is not part of a name. That is how a <key>
        // directly followed by </dict> is refused.
        if (name.empty()) return fail("malformed element");
        while (p < s_.size() && isSpace(s_[p])) ++p;
        empty = false;
        if (p < s_.size() && s_[p] == '/') {
            empty = true;
            ++p;
        }
        if (p >= s_.size() || s_[p] != '>') return fail("element <" + name + "> has attributes or is malformed");
        pos_ = p + 1;
        return true;
    }

    bool closeTag(const std::string& name) {
        const std::string tag = "</" + name;
        if (!lookingAt(tag)) return fail("expected </" + name + ">");
        size_t p = pos_ + tag.size();
        while (p < s_.size() && isSpace(s_[p])) ++p;
        // The match above covers only the beginning of the tag; this test refuses "</stringx>"
        // where "</string>" is due, while blanks before '>' are allowed.
        if (p >= s_.size() || s_[p] != '>') return fail("expected </" + name + ">");
        pos_ = p + 1;
        return true;
    }

    /// Character data up to the next '<', with entities decoded.
    bool text(std::string& out) {
        out.clear();
        while (!atEnd() && s_[pos_] != '<') {
            const char c = s_[pos_];
            if (c != '&') {
                out.push_back(c);
                ++pos_;
                continue;
            }
            const size_t semi = s_.find(';', pos_);
            // The longest reference to a valid code point without leading zeros, such as
            // "&#x10FFFF;", has its ';' nine characters on. The limit keeps a bare '&' from being
            // paired with a ';' far away.
            if (semi == std::string_view::npos || semi - pos_ > 10) return fail("malformed entity");
            const std::string_view entity = s_.substr(pos_ + 1, semi - pos_ - 1);
            if (entity == "amp")
                out.push_back('&');
            else if (entity == "lt")
                out.push_back('<');
            else if (entity == "gt")
                out.push_back('>');
            else if (entity == "quot")
                out.push_back('"');
            else if (entity == "apos")
                out.push_back('\'');
            else if (!entity.empty() && entity[0] == '#') {
                unsigned long code = 0;
                const bool hex = entity.size() > 1 && entity[1] == 'x';
                // "#x41" leaves "41" in base 16 and "#65" leaves "65" in base 10; both give the
                // letter A.
                const std::string_view digits = entity.substr(hex ? 2 : 1);
                const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                // from_chars stops quietly at the first character that is not a digit, so the end
                // pointer must be checked as well. Zero, surrogates and values above 0x10FFFF are
                // refused, which appendUtf8() relies on.
                if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || code == 0 ||
                    code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                    return fail("malformed character reference");
                }
                appendUtf8(out, static_cast<uint32_t>(code));
            } else {
                return fail("unknown entity &" + std::string(entity) + ";");
            }
            pos_ = semi + 1;
        }
        // Text has to be followed by a tag, so reaching the end means the closing tag is absent.
        if (atEnd()) return fail("unexpected end of file");
        if (lookingAt("<![CDATA[")) return fail("CDATA sections are not supported");
        return true;
    }

    // The first byte tells the length and each later one carries six bits. U+20AC takes the third
    // branch and becomes E2 82 AC.
    static void appendUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }

    // The returned view points into `t`, so it must not be used after that string is gone or
    // changed.
    static std::string_view trimmed(const std::string& t) {
        std::string_view v(t);
        while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
        while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
        return v;
    }

    bool value(PlistValue& out, int depth) {
        // Bounds the recursion, so a deeply nested file ends in an error message instead of
        // exhausting the stack.
        if (depth > PlistReader::kMaxDepth)
            return fail("nested deeper than " + std::to_string(PlistReader::kMaxDepth) + " levels");
        // The count runs over the whole parse, not per container. Dictionary keys are not counted,
        // as they do not pass through here.
        if (++elements_ > PlistReader::kMaxElements) return fail("more than 100000 elements");
        if (!skipMisc()) return false;
        std::string name;
        bool empty = false;
        if (!openTag(name, empty)) return false;
        if (name == "true" || name == "false") {
            // Both <true/> and <true></true> are accepted, but text between the tags is not.
            if (!empty && !closeTag(name)) return false;
            out = PlistValue::boolean(name == "true");
            return true;
        }
        if (name == "string" || name == "real" || name == "integer") {
            std::string content;
            // An empty tag leaves the content empty: a valid string, but refused as a number
            // below.
            if (!empty && (!text(content) || !closeTag(name))) return false;
            if (name == "string") {
                out = PlistValue::string(std::move(content));
                return true;
            }
            // Only numbers are trimmed; a string keeps the blanks around it.
            const std::string_view n = trimmed(content);
            if (name == "integer") {
                long long v = 0;
                const auto r = std::from_chars(n.data(), n.data() + n.size(), v);
                // For "12.5" the conversion stops at the point, and the end pointer gives it away.
                // A number too large for long long is reported through `ec`.
                if (n.empty() || r.ec != std::errc() || r.ptr != n.data() + n.size())
                    return fail("<integer> '" + std::string(n) + "' is not a whole number");
                out = PlistValue::integer(v);
                return true;
            }
            double v = 0.0;
            // "1e999" fits the grammar but overflows to infinity, so the result is tested too.
            if (!parseReal(n, v) || !std::isfinite(v)) {
                return fail("<real> '" + std::string(n) + "' is not a finite number");
            }
            out = PlistValue::real(v);
            return true;
        }
        if (name == "array") {
            out = PlistValue::array();
            if (empty) return true;
            while (true) {
                if (!skipMisc()) return false;
                // Any closing tag ends the items; closeTag() then makes sure that it is </array>.
                if (lookingAt("</")) return closeTag(name);
                PlistValue item;
                if (!value(item, depth + 1)) return false;
                out.append(std::move(item));
            }
        }
        if (name == "dict") {
            out = PlistValue::dict();
            if (empty) return true;
            // Lets a repeated key be reported as an error rather than having one value win
            // silently.
            std::unordered_set<std::string> seen;
            while (true) {
                if (!skipMisc()) return false;
                if (lookingAt("</")) return closeTag(name);
                std::string keyName;
                bool keyEmpty = false;
                if (!openTag(keyName, keyEmpty)) return false;
                if (keyName != "key") return fail("expected <key> in <dict>, found <" + keyName + ">");
                std::string key;
                // The key is taken as written, blanks included, so " angle" and "angle" are
                // different keys.
                if (!keyEmpty && (!text(key) || !closeTag("key"))) return false;
                // The set takes a copy of the key, which leaves `key` free to be moved into the
                // dictionary below.
                if (!seen.insert(key).second) return fail("key '" + key + "' appears twice");
                PlistValue item;
                if (!value(item, depth + 1)) return false;
                out.insert(std::move(key), std::move(item));
            }
        }
        // A key in an array or at the top gets its own message instead of the general one below.
        if (name == "key") return fail("<key> outside a <dict>");
        return fail("element <" + name + "> is not supported");
    }

    std::string_view s_;
    const std::string& file_;
    size_t pos_ = 0;
    size_t elements_ = 0;
    std::string error_;
};

}  // namespace

PlistResult PlistReader::parse(std::string_view text, const std::string& fileName) {
    // Exceptions derived from std::exception, such as a failed allocation, become an error result,
    // so callers have a single failure path to check.
    try {
        Parser parser(text, fileName);
        return parser.run();
    } catch (const std::exception& e) {
        PlistResult result;
        result.error = fileName + ": cannot be read: " + e.what();
        return result;
    }
}

}  // namespace pd
