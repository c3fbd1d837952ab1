// TrueTypeCheck: looks over a TrueType font file before the glyph rasteriser may read it. The
// rasteriser trusts every offset and count in the file, so a cut-short or damaged font would
// make it read outside the bytes; this check walks the same structures it reads (the table
// directory, the character map it picks, the metrics, the glyph locations and outlines, and
// the kerning) and says what is wrong. A plain function object over borrowed bytes, which
// must outlive the call only. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pd {

class TrueTypeCheck {
public:
    struct Result {
        std::string error;        // empty: the rasteriser may read the font
        uint32_t fontOffset = 0;  // where the font starts (past a collection's header)
        int glyphCount = 0;       // glyph indices the font holds: larger ones are not drawn
        bool kernUsable = false;  // the "kern" table is present and sound
        bool gposUsable = false;  // the "GPOS" table is present and sound
        bool ok() const { return error.empty(); }
    };

    /// Checks `size` bytes at `data`. Optional kerning tables that are damaged do not fail
    /// the font: they are reported unusable, and the caller draws without their kerning.
    static Result check(const uint8_t* data, size_t size);

    /// Deeper composite glyphs than this are refused (each level is a component of the next).
    static constexpr int kMaxCompositeDepth = 8;
    /// Points of one glyph with its components expanded, at most.
    static constexpr uint32_t kMaxGlyphPoints = 1u << 16;
};

}  // namespace pd
