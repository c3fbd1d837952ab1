// FontAtlas: the glyphs of one TTF font at one size and outline width, rasterised on first use
// into one texture shared by every label that uses them. Each glyph is stored twice when an
// outline is asked for: its own coverage and a copy dilated by the outline width, drawn behind
// it. Glyph pictures are white with coverage in alpha, so a label tints them by vertex colour.
// Cached process-wide by (font, size, outline); labels hold them by reference. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"

namespace pd {

class FontAtlas : public Ref {
public:
    /// Where a glyph lies in the atlas and how it sits on the line (pixels; offsets from the
    /// pen on the baseline, y up).
    struct Glyph {
        Rect fillRegion;     // in the atlas, origin top-left; empty for blanks
        Rect outlineRegion;  // the dilated copy; empty without outline
        float left = 0.0f;   // fill bitmap's left edge relative to the pen
        float top = 0.0f;    // fill bitmap's top edge above the baseline
        float advance = 0.0f;
    };

    /// The atlas of `fontFile` (an asset name) at `size` (pixels per em) with `outline` pixels
    /// of outline (0: none). Null, logged once per font, when the font cannot be read.
    static FontAtlas* get(const std::string& fontFile, float size, int outline);
    /// Drops atlases that no label uses any more, and the font files no atlas uses.
    static void releaseUnused();

    /// The glyph of `codepoint`, rasterising it on first use; the font's missing-glyph shape
    /// when the font lacks it.
    const Glyph& glyph(uint32_t codepoint);
    /// Extra space between `left` and `right` (negative to pull them together).
    float kerning(uint32_t left, uint32_t right) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    int outline() const { return outline_; }
    float size() const { return size_; }
    Texture* texture() const { return texture_.get(); }

    ~FontAtlas() override;

    /// The parsed font file, shared by the atlases of all its sizes.
    struct FontData;

private:
    struct Bitmap {
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;
    };
    FontAtlas() = default;
    bool pack();
    void blit(const Bitmap& bitmap, const Rect& region);

    std::shared_ptr<FontData> font_;
    float size_ = 0.0f;
    int outline_ = 0;
    float scale_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<uint32_t, std::pair<Bitmap, Bitmap>> bitmaps_;  // fill, outline: kept for repacking
    int atlasWidth_ = 256;
    int atlasHeight_ = 256;
    std::vector<uint8_t> pixels_;
    RefPtr<Texture> texture_;
};

}  // namespace pd
