/*
 * Decides from the raw bytes whether a TrueType font can be handed to the rasteriser, and if not,
 * says why. The steps run in a fixed order: find the font, map its tables, take the glyph count
 * and location format, then use these to test metrics, character map and outlines. The first
 * failed step ends the check and its message becomes the result's error. Outlines are walked
 * recursively, with per-glyph state shared between the calls, so that composites can build on
 * components already measured. Kerning data is judged last and cannot fail the font: it only sets
 * two flags.
 */
#include "engine/render/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pd {
namespace {

// A table: its place in the file. Every read below goes through `has` first.
struct Span {
    // Points into the caller's bytes and owns nothing. Null means the table is absent; a table of
    // length 0 that the directory lists has a non-null base and counts as present.
    const uint8_t* base = nullptr;
    uint64_t length = 0;
    bool present() const { return base != nullptr; }
    // Written as a subtraction so that a huge count cannot wrap the sum: with length 100, at 96
    // and count 8, it compares 8 with 4 and refuses. The accessors below test nothing themselves,
    // so callers must ask here first.
    bool has(uint64_t at, uint64_t count) const { return at <= length && count <= length - at; }
    uint16_t u16(uint64_t at) const { return static_cast<uint16_t>((base[at] << 8) | base[at + 1]); }
    int16_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint64_t at) const {
        return (static_cast<uint32_t>(base[at]) << 24) | (static_cast<uint32_t>(base[at + 1]) << 16) |
               (static_cast<uint32_t>(base[at + 2]) << 8) | static_cast<uint32_t>(base[at + 3]);
    }
    // A start past the end gives an empty span, on which has() refuses one byte or more, so
    // callers need no separate test of the offset. The new span runs to the end of the parent, not
    // to the end of the subtable.
    Span sub(uint64_t at) const { return at <= length ? Span{base + at, length - at} : Span{}; }
};

// Compares exactly four bytes, which the caller must already know to be there.
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Serves one run over one font: the tables, counts and glyph states found by early steps stay in
// the members for the later ones.
class Checker {
public:
    Checker(const uint8_t* data, size_t size) : file_{data, size} {}

    TrueTypeCheck::Result run() {
        TrueTypeCheck::Result result;
        // The order matters: readDirectory fills the spans, checkHead sets glyphCount_ and
        // locFormat_, and the steps after it depend on both. The || chain stops at the first
        // failure, so error_ holds that reason and no step runs on values that were refused.
        if (!findFont(result.fontOffset) || !readDirectory(result.fontOffset) || !checkHead() || !checkMetrics() ||
            !checkCharacterMap() || !checkGlyphs()) {
            result.error = error_;
            return result;
        }
        result.glyphCount = glyphCount_;
        // Reached only when the outlines passed. A font with bad kerning data is still accepted,
        // with the flag telling the caller not to use that table.
        result.kernUsable = kernUsable();
        result.gposUsable = gposUsable();
        return result;
    }

private:
    // Returns false so that a check can record its reason and give up in one statement.
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    bool findFont(uint32_t& offset) {
        // Twelve bytes cover the tag and the table count that readDirectory takes at offset + 4;
        // the same amount is tested again for a collection's first font.
        if (!file_.has(0, 12)) return fail("shorter than a font header");
        offset = 0;
        if (tagIs(file_.base, "ttcf")) {
            // A collection: the first font is the one drawn.
            if (!file_.has(0, 16)) return fail("collection header cut short");
            const uint32_t version = file_.u32(4);
            if (version != 0x00010000u && version != 0x00020000u) return fail("unknown collection version");
            // Read as signed, so a count of 0x80000000 or more is refused like zero.
            if (static_cast<int32_t>(file_.u32(8)) < 1) return fail("collection holds no font");
            offset = file_.u32(12);
            if (!file_.has(offset, 12)) return fail("collection's first font lies outside the file");
        }
        const uint8_t* tag = file_.base + offset;
        const bool trueType = (tag[0] == 0 && tag[1] == 1 && tag[2] == 0 && tag[3] == 0) || tagIs(tag, "true");
        if (!trueType)
            return fail(tagIs(tag, "OTTO") ? "PostScript outlines are not supported" : "not a TrueType font");
        return true;
    }

    bool readDirectory(uint32_t offset) {
        const uint32_t count = file_.u16(offset + 4);
        // Computed in 64 bits: an offset near 4 GB plus the directory size would wrap in 32 bits
        // and pass as a small number.
        if (!file_.has(uint64_t{offset} + 12, uint64_t{count} * 16)) {
            return fail("table directory of " + std::to_string(count) + " tables runs past the end of the file");
        }
        // The rasteriser takes the first entry of each tag; so does this check.
        struct Wanted {
            const char* tag;
            Span* span;
        };
        const Wanted wanted[] = {{"cmap", &cmap_}, {"loca", &loca_}, {"head", &head_},
                                 {"glyf", &glyf_}, {"hhea", &hhea_}, {"hmtx", &hmtx_},
                                 {"kern", &kern_}, {"GPOS", &gpos_}, {"maxp", &maxp_}};
        for (const Wanted& w : wanted) {
            for (uint32_t i = 0; i < count; ++i) {
                const uint64_t record = uint64_t{offset} + 12 + uint64_t{i} * 16;
                if (!tagIs(file_.base + record, w.tag)) continue;
                const uint32_t at = file_.u32(record + 8);
                const uint32_t length = file_.u32(record + 12);
                // Table offsets count from the start of the file, not of the font, which is why
                // file_ is the span tested even inside a collection.
                if (!file_.has(at, length)) return fail(std::string("table '") + w.tag + "' lies outside the file");
                *w.span = Span{file_.base + at, length};
                // Later entries with the same tag are not looked at, so a duplicate neither
                // replaces the first nor fails the font.
                break;
            }
        }
        for (const Wanted& w : wanted) {
            // Only kerning may be missing; the other seven tables are read by the checks that
            // follow without asking present() again.
            const bool optional = w.span == &kern_ || w.span == &gpos_;
            if (!optional && !w.span->present()) return fail(std::string("no '") + w.tag + "' table");
        }
        return true;
    }

    bool checkHead() {
        // Covers both fields read here, at 18 and 50. What is stored in locFormat_ decides how
        // glyphStart reads 'loca', so other values must be refused before any glyph is located.
        if (!head_.has(0, 54)) return fail("'head' table cut short");
        const uint16_t unitsPerEm = head_.u16(18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            return fail("units per em " + std::to_string(unitsPerEm) + " out of range");
        locFormat_ = head_.u16(50);
        if (locFormat_ > 1) return fail("unknown glyph location format");
        if (!maxp_.has(0, 6)) return fail("'maxp' table cut short");
        // A 16-bit field, so the count lies between 1 and 65535 once zero is refused; the
        // per-glyph vectors are sized by it.
        glyphCount_ = maxp_.u16(4);
        if (glyphCount_ == 0) return fail("the font holds no glyph");
        return true;
    }

    bool checkMetrics() {
        if (!hhea_.has(0, 36)) return fail("'hhea' table cut short");
        const uint32_t longMetrics = hhea_.u16(34);
        if (longMetrics == 0) return fail("no horizontal metrics");
        // Glyphs beyond the long metrics have only a 2-byte side bearing. With 5 glyphs and 3 long
        // metrics, 3 × 4 + 2 × 2 = 16 bytes are needed. When there are more long metrics than
        // glyphs, the short part is 0 instead of negative.
        const uint64_t shortOnes =
            glyphCount_ > static_cast<int>(longMetrics) ? uint64_t(glyphCount_) - longMetrics : 0;
        if (!hmtx_.has(0, uint64_t{longMetrics} * 4 + shortOnes * 2)) return fail("'hmtx' table cut short");
        return true;
    }

    bool checkCharacterMap() {
        if (!cmap_.has(0, 4)) return fail("'cmap' table cut short");
        const uint32_t records = cmap_.u16(2);
        if (!cmap_.has(4, uint64_t{records} * 8)) return fail("'cmap' encoding records run past the table");
        // The rasteriser keeps the last Unicode subtable it understands.
        uint64_t chosen = 0;
        bool found = false;
        for (uint32_t i = 0; i < records; ++i) {
            const uint64_t record = 4 + uint64_t{i} * 8;
            const uint16_t platform = cmap_.u16(record);
            const uint16_t encoding = cmap_.u16(record + 2);
            // There is no break, so a later match replaces an earlier one. Stopping at the first
            // would check a different subtable from the one that gets used.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                chosen = cmap_.u32(record + 4);
                found = true;
            }
        }
        if (!found) return fail("no Unicode character map");
        const Span map = cmap_.sub(chosen);
        if (!map.has(0, 2)) return fail("character map lies outside 'cmap'");
        switch (map.u16(0)) {
            case 0: {
                if (!map.has(0, 4)) return fail("character map cut short");
                // The length includes the 6 header bytes: 262 means 256 one-byte glyph numbers. A
                // length of 6 or less leaves no entries to test.
                const uint16_t bytes = map.u16(2);
                if (bytes > 6 && !map.has(0, bytes)) return fail("character map cut short");
                return true;
            }
            case 6: {
                // Two bytes per character from byte 10, with the count at byte 8; the first test
                // must pass before that count is read.
                if (!map.has(0, 10) || !map.has(10, uint64_t{map.u16(8)} * 2)) return fail("character map cut short");
                return true;
            }
            case 4: return checkSegmentMap(map);
            case 12:
            case 13: {
                // Both formats hold 12-byte groups from byte 16, so one size test serves them.
                if (!map.has(0, 16) || !map.has(16, uint64_t{map.u32(12)} * 12)) return fail("character map cut short");
                return true;
            }
            default: return fail("character map format " + std::to_string(map.u16(0)) + " is not supported");
        }
    }

    bool checkSegmentMap(const Span& map) {
        if (!map.has(0, 14)) return fail("character map cut short");
        // The field holds twice the segment count.
        const uint32_t segments = map.u16(6) >> 1;
        if (segments == 0) return fail("character map has no segment");
        // The lookup is a binary search steered by these three fields: they must agree with the
        // segment count, or it walks off the arrays.
        uint32_t range = 1, selector = 0;
        // Finds the largest power of two not above the count, and its exponent. For 39 segments,
        // range ends at 32 and selector at 5, so the fields must hold 64, 5 and 14 (twice the
        // remaining 7).
        while (range * 2 <= segments) {
            range *= 2;
            ++selector;
        }
        if ((map.u16(8) >> 1) != range || map.u16(10) != selector || (map.u16(12) >> 1) != segments - range) {
            return fail("character map search fields disagree with its segments");
        }
        // Four arrays of 2 bytes per segment, with 2 padding bytes after the first. For 2 segments
        // the ends start at 14, the starts at 20 and the range offsets at 28, and the arrays
        // finish at 32.
        const uint64_t ends = 14, starts = 16 + uint64_t{segments} * 2, rangeOffsets = 16 + uint64_t{segments} * 6;
        if (!map.has(0, 16 + uint64_t{segments} * 8)) return fail("character map segments run past the table");
        for (uint32_t i = 0; i < segments; ++i) {
            const uint32_t start = map.u16(starts + i * 2), end = map.u16(ends + i * 2);
            const uint32_t offset = map.u16(rangeOffsets + i * 2);
            // A zero offset means the glyph is worked out from the delta alone, without the glyph
            // array; a reversed segment covers no character.
            if (offset == 0 || start > end) continue;
            // The offset counts from its own entry. With 2 segments, entry 0 at 28 and offset 4
            // lead to byte 32; characters 65 to 67 then need 6 bytes, up to 38.
            const uint64_t first = rangeOffsets + uint64_t{i} * 2 + offset;
            if (!map.has(first, (uint64_t{end} - start + 1) * 2))
                return fail("character map glyph array runs past the table");
        }
        return true;
    }

    // The short format stores half the byte offset, so an entry of 100 means byte 200. Accepts
    // glyphCount_ itself as well, for the end of the last glyph; the size of 'loca' must be tested
    // first.
    uint64_t glyphStart(int glyph) const {
        return locFormat_ == 0 ? uint64_t{loca_.u16(static_cast<uint64_t>(glyph) * 2)} * 2
                               : uint64_t{loca_.u32(static_cast<uint64_t>(glyph) * 4)};
    }

    // What a checked glyph's outline holds: its points with components expanded, and the
    // largest distance of a coordinate from 0 (font units), which a composite must keep within
    // the rasteriser's 16-bit coordinates when it moves and scales its components.
    struct Outline {
        // Counts a component again for each use, and includes two extra per contour of a simple
        // glyph.
        uint32_t points = 0;
        double reach = 0.0;
    };

    bool checkGlyphs() {
        const uint64_t entry = locFormat_ == 0 ? 2 : 4;
        // One entry more than there are glyphs, since a glyph ends where the next begins: 3 glyphs
        // in the short format need 8 bytes.
        if (!loca_.has(0, (uint64_t(glyphCount_) + 1) * entry)) return fail("'loca' table cut short");
        // All ranges are tested before any outline is walked, because a composite may refer to a
        // glyph with a higher number than its own.
        for (int g = 0; g < glyphCount_; ++g) {
            const uint64_t start = glyphStart(g), end = glyphStart(g + 1);
            if (start > end || end > glyf_.length) return fail("glyph " + std::to_string(g) + " lies outside 'glyf'");
        }
        state_.assign(static_cast<size_t>(glyphCount_), 0);
        outlines_.assign(static_cast<size_t>(glyphCount_), Outline{});
        for (int g = 0; g < glyphCount_; ++g) {
            Outline outline;
            if (!checkGlyph(g, 0, outline)) return false;
        }
        return true;
    }

    // Walks glyph `g` as the rasteriser reads it; composites recurse into their components.
    bool checkGlyph(int g, int depth, Outline& outline) {
        const size_t at = static_cast<size_t>(g);
        // A glyph already measured hands back its stored outline, so one shared by many composites
        // is walked once.
        if (state_[at] == 2) {
            outline = outlines_[at];
            return true;
        }
        // State 1 marks the glyphs on the current path of recursion, so meeting one again means a
        // cycle, such as 5 using 7 and 7 using 5.
        if (state_[at] == 1) return fail("glyph " + std::to_string(g) + " is a component of itself");
        if (depth > TrueTypeCheck::kMaxCompositeDepth) return fail("composite glyphs nested too deep");
        state_[at] = 1;
        const uint64_t start = glyphStart(g), end = glyphStart(g + 1);
        const Span glyph{glyf_.base + start, end - start};
        outline = Outline{};
        // A glyph of no bytes is valid and has no outline, as a space does; it is still marked as
        // checked.
        if (glyph.length > 0) {
            if (!glyph.has(0, 10)) return fail("glyph " + std::to_string(g) + " cut short");
            // A negative count marks a composite glyph.
            const int16_t contours = glyph.s16(0);
            const bool ok = contours >= 0 ? checkSimpleGlyph(g, glyph, contours, outline)
                                          : checkCompositeGlyph(g, glyph, depth, outline);
            if (!ok) return false;
        }
        state_[at] = 2;
        outlines_[at] = outline;
        return true;
    }

    bool checkSimpleGlyph(int g, const Span& glyph, int contours, Outline& outline) {
        const std::string name = "glyph " + std::to_string(g);
        if (contours == 0) return true;
        // The 2 bytes beyond the contour ends are the instruction length, read further down.
        if (!glyph.has(10, uint64_t(contours) * 2 + 2)) return fail(name + " cut short");
        uint32_t last = 0;
        for (int c = 0; c < contours; ++c) {
            const uint32_t endPoint = glyph.u16(10 + uint64_t(c) * 2);
            // Strictly rising: the rasteriser sizes its outline by them.
            if (c > 0 && endPoint <= last) return fail(name + " has contours out of order");
            last = endPoint;
        }
        // The ends are point numbers, so the last one plus 1 is the point count: ends 3 and 7 give
        // 8 points.
        const uint32_t count = last + 1;
        uint64_t pos = 10 + uint64_t(contours) * 2;
        // May land past the glyph when the instruction length is too large; the flag loop reads at
        // least one flag and refuses it there.
        pos += 2 + glyph.u16(pos);  // the instructions
        std::vector<uint8_t> flags(count);
        uint32_t repeat = 0;
        uint8_t flag = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (repeat == 0) {
                if (!glyph.has(pos, 1)) return fail(name + " flags run past the glyph");
                flag = glyph.base[pos++];
                if (flag & 8) {
                    if (!glyph.has(pos, 1)) return fail(name + " flags run past the glyph");
                    // The number of further points with the same flag: 3 covers four points in
                    // all. Repeats beyond the last point are dropped with the loop.
                    repeat = glyph.base[pos++];
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        // The x coordinates, then the y ones: a byte (its sign in the flags), a word, or the
        // same as the point before; summed in 16 bits as the rasteriser sums them.
        for (const uint8_t shortBit : {uint8_t{2}, uint8_t{4}}) {
            // Bit 16 for x and 32 for y. Beside a short coordinate it gives the sign, set for
            // plus; without one it means no change and no bytes stored.
            const uint8_t sameBit = static_cast<uint8_t>(shortBit << 3);
            int16_t value = 0;
            for (uint32_t i = 0; i < count; ++i) {
                int delta = 0;
                if (flags[i] & shortBit) {
                    if (!glyph.has(pos, 1)) return fail(name + " coordinates run past the glyph");
                    delta = (flags[i] & sameBit) ? glyph.base[pos] : -glyph.base[pos];
                    pos += 1;
                } else if (!(flags[i] & sameBit)) {
                    if (!glyph.has(pos, 2)) return fail(name + " coordinates run past the glyph");
                    delta = glyph.s16(pos);
                    pos += 2;
                }
                // Wraps as 16 bits do: 32767 plus 1 becomes -32768, so the reach is taken from the
                // wrapped value.
                value = static_cast<int16_t>(static_cast<uint16_t>(value + delta));
                outline.reach = std::max(outline.reach, std::fabs(static_cast<double>(value)));
            }
        }
        // A contour that starts off the curve takes its next point as its start: the last
        // contour cannot be one such point, or that next point lies past the outline.
        const uint32_t lastStart = contours > 1 ? glyph.u16(10 + uint64_t(contours - 2) * 2) + 1u : 0u;
        // With contour ends 3 and 4 the last contour starts at 4, which is also count - 1, so it
        // is a single point; bit 1 of its flag tells whether it lies on the curve.
        if (lastStart == count - 1 && !(flags[count - 1] & 1)) return fail(name + " ends in a lone off-curve point");
        // 10 points in 2 contours count as 14; composites add up these figures.
        outline.points = count + 2 * static_cast<uint32_t>(contours);
        return true;
    }

    bool checkCompositeGlyph(int g, const Span& glyph, int depth, Outline& outline) {
        const std::string name = "glyph " + std::to_string(g);
        uint64_t pos = 10;
        for (bool more = true; more;) {
            if (!glyph.has(pos, 4)) return fail(name + " components run past the glyph");
            const uint16_t flags = glyph.u16(pos);
            const int component = glyph.u16(pos + 2);
            pos += 4;
            // Placed by point matching instead of offsets: the rasteriser cannot.
            if (!(flags & 2)) return fail(name + " places a component by point numbers");
            const uint64_t argBytes = (flags & 1) ? 4 : 2;
            // When several scale bits are set the first of 8, 64 and 128 wins, and the decoding
            // below must keep the same order or pos drifts from the data. Flags 43 (1 + 2 + 8 +
            // 32) mean 4 bytes of offsets, 2 of scale and another component after this one.
            const uint64_t scaleBytes = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!glyph.has(pos, argBytes + scaleBytes)) return fail(name + " components run past the glyph");
            // The placement as the rasteriser applies it: x' = m (a x + c y + e), y' = n (b x + d y + f).
            double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
            if (flags & 1) {
                e = glyph.s16(pos);
                f = glyph.s16(pos + 2);
            } else {
                e = static_cast<int8_t>(glyph.base[pos]);
                f = static_cast<int8_t>(glyph.base[pos + 1]);
            }
            pos += argBytes;
            // Signed fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
            auto scale = [&](uint64_t at) { return glyph.s16(at) / 16384.0; };
            if (flags & 8) {
                a = d = scale(pos);
            } else if (flags & 64) {
                a = scale(pos);
                d = scale(pos + 2);
            } else if (flags & 128) {
                a = scale(pos);
                b = scale(pos + 2);
                c = scale(pos + 4);
                d = scale(pos + 6);
            }
            pos += scaleBytes;
            // Must come before the recursion, which indexes state_ with this number.
            if (component >= glyphCount_) return fail(name + " uses a glyph the font does not hold");
            Outline part;
            if (!checkGlyph(component, depth + 1, part)) return false;
            const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
            // An upper bound, as the part's reach stands for both x and y. With scale 0.5, part
            // reach 1000 and offsets 100 and 0, m and n are 0.5 and the sides give 0.5 × 600 = 300
            // and 0.5 × 500 = 250, so 300.
            const double reach = std::max(m * ((std::fabs(a) + std::fabs(c)) * part.reach + std::fabs(e)),
                                          n * ((std::fabs(b) + std::fabs(d)) * part.reach + std::fabs(f)));
            // Stays below the 16-bit limit of 32767. A part reaching 20000, unscaled and moved by
            // 13000, gives 33000 and is refused.
            if (reach > 32000.0) return fail(name + " moves a component out of the coordinate range");
            outline.reach = std::max(outline.reach, reach);
            outline.points += part.points;
            // Tested after each component because nesting multiplies: a glyph counted as 10
            // points, used twice at each of three levels, already makes 80.
            if (outline.points > TrueTypeCheck::kMaxGlyphPoints) return fail(name + " has too many points");
            more = (flags & 32) != 0;
        }
        return true;
    }

    // Leaves error_ alone, since the answer is only a flag. An absent table counts as unusable,
    // while true can also mean that the reader finds nothing there for it.
    bool kernUsable() const {
        if (!kern_.present() || !kern_.has(0, 4)) return false;
        if (kern_.u16(2) < 1) return true;  // no subtable: nothing read beyond the count
        if (!kern_.has(0, 10)) return false;
        if (kern_.u16(8) != 1) return true;  // not horizontal format 0: ignored by the reader
        return kern_.has(0, 18 + uint64_t{kern_.u16(10)} * 6);
    }

    // The glyph pair positioning the rasteriser's kerning reads (lookups of type 2).
    bool gposUsable() const {
        if (!gpos_.present() || !gpos_.has(0, 10)) return false;
        if (gpos_.u16(0) != 1 || gpos_.u16(2) != 0) return true;  // other versions are not read
        // Offsets nest from here on: the lookup list counts from the table, each lookup from the
        // list, each subtable from its lookup, and coverage, sets and classes from their subtable.
        const uint64_t list = gpos_.u16(8);
        if (!gpos_.has(list, 2)) return false;
        const uint32_t lookups = gpos_.u16(list);
        if (!gpos_.has(list + 2, uint64_t{lookups} * 2)) return false;
        for (uint32_t i = 0; i < lookups; ++i) {
            const uint64_t lookup = list + gpos_.u16(list + 2 + uint64_t{i} * 2);
            if (!gpos_.has(lookup, 6)) return false;
            const uint32_t subtables = gpos_.u16(lookup + 4);
            if (!gpos_.has(lookup + 6, uint64_t{subtables} * 2)) return false;
            // Lookups of other types are skipped only after their header and subtable offsets have
            // passed.
            if (gpos_.u16(lookup) != 2) continue;
            for (uint32_t s = 0; s < subtables; ++s) {
                if (!pairTableUsable(lookup + gpos_.u16(lookup + 6 + uint64_t{s} * 2))) return false;
            }
        }
        return true;
    }

    bool pairTableUsable(uint64_t table) const {
        if (!gpos_.has(table, 8)) return false;
        // Stays -1 when the coverage names no glyph, so that even zero pair sets satisfy the
        // comparison below.
        int64_t maxCoverage = -1;
        if (!coverageUsable(table + gpos_.u16(table + 2), maxCoverage)) return false;
        const uint16_t format = gpos_.u16(table);
        // Only a horizontal advance for the first glyph and nothing for the second goes on, which
        // fixes the record sizes used below: 4 bytes per glyph pair, 2 per class pair.
        if (gpos_.u16(table + 4) != 4 || gpos_.u16(table + 6) != 0) return true;  // value formats not read
        if (format == 1) {
            if (!gpos_.has(table, 10)) return false;
            const uint32_t sets = gpos_.u16(table + 8);
            // The coverage index selects a pair set, so a highest index of 3 needs at least 4
            // sets.
            if (maxCoverage >= static_cast<int64_t>(sets) || !gpos_.has(table + 10, uint64_t{sets} * 2)) return false;
            for (uint32_t i = 0; i < sets; ++i) {
                const uint64_t set = table + gpos_.u16(table + 10 + uint64_t{i} * 2);
                if (!gpos_.has(set, 2) || !gpos_.has(set + 2, uint64_t{gpos_.u16(set)} * 4)) return false;
            }
            return true;
        }
        if (format == 2) {
            if (!gpos_.has(table, 16)) return false;
            if (!classesUsable(table + gpos_.u16(table + 8)) || !classesUsable(table + gpos_.u16(table + 10)))
                return false;
            // One 2-byte value for each pair of classes: 10 first and 20 second classes need 400
            // bytes from byte 16.
            return gpos_.has(table + 16, uint64_t{gpos_.u16(table + 12)} * gpos_.u16(table + 14) * 2);
        }
        return true;
    }

    // Reports through maxIndex the highest index a lookup can return, which the caller compares
    // with its number of sets.
    bool coverageUsable(uint64_t at, int64_t& maxIndex) const {
        if (!gpos_.has(at, 4)) return false;
        const uint32_t count = gpos_.u16(at + 2);
        switch (gpos_.u16(at)) {
            case 1: maxIndex = static_cast<int64_t>(count) - 1; return gpos_.has(at + 4, uint64_t{count} * 2);
            case 2:
                if (!gpos_.has(at + 4, uint64_t{count} * 6)) return false;
                for (uint32_t i = 0; i < count; ++i) {
                    const uint64_t r = at + 4 + uint64_t{i} * 6;
                    const int64_t first = gpos_.u16(r), last = gpos_.u16(r + 2), index = gpos_.u16(r + 4);
                    // Indices run on through a range: glyphs 10 to 14 starting at index 3 reach
                    // index 7. A reversed range matches no glyph and adds nothing.
                    if (last >= first && index + last - first > maxIndex) maxIndex = index + last - first;
                }
                return true;
            default: return true;  // not read further
        }
    }

    // Format 1 stores one 2-byte class per glyph from byte 6, format 2 stores 6-byte ranges from
    // byte 4; only their extent is tested, not the class values.
    bool classesUsable(uint64_t at) const {
        if (!gpos_.has(at, 4)) return false;
        switch (gpos_.u16(at)) {
            case 1: return gpos_.has(at, 6) && gpos_.has(at + 6, uint64_t{gpos_.u16(at + 4)} * 2);
            case 2: return gpos_.has(at + 4, uint64_t{gpos_.u16(at + 2)} * 6);
            default: return true;
        }
    }

    Span file_;
    // Views into file_, filled by readDirectory; the caller's bytes must outlive the run.
    Span cmap_, loca_, head_, glyf_, hhea_, hmtx_, kern_, gpos_, maxp_;
    int glyphCount_ = 0;
    uint16_t locFormat_ = 0;
    std::vector<uint8_t> state_;     // per glyph: 0 not seen, 1 being checked, 2 checked
    std::vector<Outline> outlines_;  // per checked glyph
    std::string error_;
};

}  // namespace

// Null is answered before a Checker exists, while a non-null pointer with too few bytes gets its
// message from findFont. The bytes are not copied and are needed only during the call.
TrueTypeCheck::Result TrueTypeCheck::check(const uint8_t* data, size_t size) {
    if (!data) return Result{"no bytes"};
    return Checker(data, size).run();
}

}  // namespace pd
