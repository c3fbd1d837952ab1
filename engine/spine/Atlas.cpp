/*
 * Reads a texture atlas description line by line into pages and regions, and answers lookups and
 * texture coordinates from the result. Blank lines separate pages, a line without a colon names a
 * page or a region, and a line with one sets a field on whichever was opened last. The parser
 * builds both lists as it goes and hands them to an immutable Atlas only when the whole text was
 * accepted; the first error stops it and yields a message with no atlas.
 */
#include "engine/spine/Atlas.h"

#include <charconv>
#include <cstdio>

namespace pd {
namespace {

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Returns at least one element, empty when there is no value, so callers may read values[0]
// unchecked. Stops after nine parts, more than any field here uses.
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        const size_t comma = s.find(',');
        out.push_back(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos || out.size() > 8) break;
        s.remove_prefix(comma + 1);
    }
    return out;
}

// Accepts a value only if the whole text is one integer within ±kMaxPixels; `out` is untouched on
// failure.
bool parseInt(std::string_view s, int& out) {
    // std::from_chars does not take a leading plus sign, so it is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return false;
    if (value < -Atlas::kMaxPixels || value > Atlas::kMaxPixels) return false;
    out = value;
    return true;
}

class Parser {
public:
    // Keeps a view of the text and a reference to the name, so both must outlive the parser.
    Parser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    AtlasResult run() {
        std::vector<AtlasPage> pages;
        std::vector<AtlasRegion> regions;
        // These point at locals of this call, so the helpers below work only while it runs. Line
        // count and flags are not reset, so a parser serves one run.
        pages_ = &pages;
        regions_ = &regions;
        if (!parseAll()) return {nullptr, error_};
        if (pages.empty()) return {nullptr, fileName_ + ": no page"};
        return {std::make_shared<const Atlas>(std::move(pages), std::move(regions), fileName_), {}};
    }

private:
    // Returns false so that callers can report and give up in one statement. The number is that of
    // the line being read, so a region found incomplete is reported at the line that closed it.
    bool fail(const std::string& what) {
        error_ = fileName_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }

    // Needs at least `count` values and ignores extra ones. `out` may be partly filled on failure,
    // so callers copy from it only after success.
    bool ints(std::string_view key, const std::vector<std::string_view>& values, size_t count, int* out) {
        if (values.size() < count)
            return fail("field '" + std::string(key) + "' needs " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i) {
            if (!parseInt(values[i], out[i])) {
                return fail("field '" + std::string(key) + "': '" + std::string(values[i]) +
                            "' is not a whole number in range");
            }
        }
        return true;
    }

    // Checks and closes the open region. It runs wherever a region can end: at a blank line, at
    // the next region's name and at the end of the text. With no region open it does nothing, so
    // repeated blank lines are harmless.
    bool finishRegion() {
        if (!inRegion_) return true;
        AtlasRegion& r = regions_->back();
        if (!hasSize_) return fail("region '" + r.name + "' has no 'size' or 'bounds'");
        if (r.width < 0 || r.height < 0 || r.x < 0 || r.y < 0)
            return fail("region '" + r.name + "': negative position or size");
        // Without an original size the image counts as untrimmed, so its packed size is the
        // original one.
        if (!hasOrig_) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        if (r.originalWidth < 0 || r.originalHeight < 0) return fail("region '" + r.name + "': negative original size");
        inRegion_ = false;
        return true;
    }

    bool pageKey(std::string_view key, const std::vector<std::string_view>& values) {
        AtlasPage& p = pages_->back();
        if (key == "size") {
            int wh[2] = {0, 0};
            if (!ints(key, values, 2, wh)) return false;
            if (wh[0] < 0 || wh[1] < 0) return fail("field 'size': negative page size");
            p.width = wh[0];
            p.height = wh[1];
        } else if (key == "pma") {
            p.premultipliedAlpha = values[0] == "true";
        }
        // format, filter and repeat do not change how the page is drawn here.
        return true;
    }

    // Position and size may come as two fields or together in 'bounds', and trimming likewise in
    // 'offset' and 'orig' or in 'offsets'. If a value is given twice, the later line wins. Unknown
    // keys are ignored.
    bool regionKey(std::string_view key, const std::vector<std::string_view>& values) {
        AtlasRegion& r = regions_->back();
        int v[4] = {0, 0, 0, 0};
        if (key == "xy") {
            if (!ints(key, values, 2, v)) return false;
            r.x = v[0];
            r.y = v[1];
        } else if (key == "size") {
            if (!ints(key, values, 2, v)) return false;
            r.width = v[0];
            r.height = v[1];
            hasSize_ = true;
        } else if (key == "bounds") {
            if (!ints(key, values, 4, v)) return false;
            r.x = v[0];
            r.y = v[1];
            r.width = v[2];
            r.height = v[3];
            hasSize_ = true;
        } else if (key == "orig") {
            if (!ints(key, values, 2, v)) return false;
            r.originalWidth = v[0];
            r.originalHeight = v[1];
            hasOrig_ = true;
        } else if (key == "offset") {
            if (!ints(key, values, 2, v)) return false;
            r.offsetX = v[0];
            r.offsetY = v[1];
        } else if (key == "offsets") {
            if (!ints(key, values, 4, v)) return false;
            r.offsetX = v[0];
            r.offsetY = v[1];
            r.originalWidth = v[2];
            r.originalHeight = v[3];
            hasOrig_ = true;
        } else if (key == "rotate") {
            const std::string_view s = values[0];
            if (s == "true" || s == "90") {
                r.rotated = true;
            } else if (s == "false" || s == "0") {
                r.rotated = false;
            } else {
                // Other angles are an error because computeUVs() knows only the upright and one
                // turned layout.
                return fail("region '" + r.name + "': field 'rotate': '" + std::string(s) +
                            "' is not supported (true, false, 0 or 90)");
            }
        } else if (key == "index") {
            if (!ints(key, values, 1, v)) return false;
            r.index = v[0];
        }
        // split and pad only matter for nine-patch drawing.
        return true;
    }

    bool parseAll() {
        bool expectPage = true;
        size_t pos = 0;
        // The bound is inclusive so that text ending in a newline yields a final empty line. An
        // unterminated last line is still read, after which `pos` passes the size and the loop
        // ends.
        while (pos <= text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            const std::string_view line = trim(text_.substr(pos, end - pos));
            pos = end + 1;
            ++line_;
            if (line.empty()) {
                if (!finishRegion()) return false;
                // Whatever non-empty line follows a blank one is taken as a page name, so a blank
                // line inside a page's region list would start a new page.
                expectPage = true;
                continue;
            }
            const size_t colon = line.find(':');
            if (expectPage) {
                if (colon != std::string_view::npos) {
                    return fail("expected a page file name, found '" + std::string(line) + "'");
                }
                if (pages_->size() >= Atlas::kMaxPages) return fail("too many pages");
                pages_->push_back(AtlasPage{std::string(line), 0, 0, false});
                expectPage = false;
                continue;
            }
            if (colon == std::string_view::npos) {
                // The previous region must be closed before the push, because finishRegion() works
                // on the last element of the list.
                if (!finishRegion()) return false;
                if (regions_->size() >= Atlas::kMaxRegions) return fail("too many regions");
                AtlasRegion region;
                region.name = std::string(line);
                // A region belongs to the page opened most recently.
                region.page = static_cast<int>(pages_->size()) - 1;
                regions_->push_back(std::move(region));
                inRegion_ = true;
                hasSize_ = false;
                hasOrig_ = false;
                continue;
            }
            const std::string_view key = trim(line.substr(0, colon));
            const std::vector<std::string_view> values = splitValues(line.substr(colon + 1));
            // Until the first region name, fields describe the page; after it they describe the
            // latest region. Opening a page always follows a blank line, which has closed any
            // region.
            if (!(inRegion_ ? regionKey(key, values) : pageKey(key, values))) return false;
        }
        // Closes a region that no blank line followed.
        return finishRegion();
    }

    std::string_view text_;
    const std::string& fileName_;
    std::vector<AtlasPage>* pages_ = nullptr;
    std::vector<AtlasRegion>* regions_ = nullptr;
    std::string error_;
    int line_ = 0;
    bool inRegion_ = false;
    bool hasSize_ = false;
    bool hasOrig_ = false;
};

}  // namespace

void AtlasRegion::computeUVs(int pageWidth, int pageHeight, float out[8]) const {
    // An unknown page size of 0 divides by 1, which avoids infinities but leaves the coordinates
    // in pixels.
    const float pw = pageWidth > 0 ? static_cast<float>(pageWidth) : 1.0f;
    const float ph = pageHeight > 0 ? static_cast<float>(pageHeight) : 1.0f;
    const float u = static_cast<float>(x) / pw;
    const float v = static_cast<float>(y) / ph;
    // Width and height describe the upright image, so a turned one swaps them on the page. A 64x32
    // region turned at (0, 0) covers 32x64 pixels; on a 128x128 page u2 is 0.25 and v2 is 0.5.
    const float packedW = static_cast<float>(rotated ? height : width);
    const float packedH = static_cast<float>(rotated ? width : height);
    const float u2 = (static_cast<float>(x) + packedW) / pw;
    const float v2 = (static_cast<float>(y) + packedH) / ph;
    if (!rotated) {
        // Corner order is bottom-left, bottom-right, top-left, top-right of the upright image,
        // with v growing downwards. The turned case keeps this order, so callers need not know
        // about the rotation.
        const float uv[8] = {u, v2, u2, v2, u, v, u2, v};
        std::copy(uv, uv + 8, out);
    } else {
        // Turned counter-clockwise: the image's top edge runs up the page rectangle's left
        // side, so its top-left corner sits at the page rectangle's bottom-left.
        const float uv[8] = {u2, v2, u2, v, u, v2, u, v};
        std::copy(uv, uv + 8, out);
    }
}

AtlasResult Atlas::parse(std::string_view text, const std::string& fileName) {
    Parser parser(text, fileName);
    return parser.run();
}

// The pointer refers into this atlas and is valid only as long as it lives; null when no region
// has the name.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    const int i = findRegionIndex(name);
    return i < 0 ? nullptr : &regions_[static_cast<size_t>(i)];
}

int Atlas::findRegionIndex(const std::string& name) const {
    int best = -1;
    for (size_t i = 0; i < regions_.size(); ++i) {
        if (regions_[i].name != name) continue;
        // Among regions sharing a name the lowest index wins: with indices 2, 0 and 1 the second
        // is returned. The strict comparison keeps the earliest in the file on a tie.
        if (best < 0 || regions_[i].index < regions_[static_cast<size_t>(best)].index) best = static_cast<int>(i);
    }
    return best;
}

}  // namespace pd
