/*
 * Turns TrueType glyphs into texture atlases, one for each combination of font file, size and
 * outline. get() finds or makes an atlas over font data shared between sizes, and glyph()
 * rasterises a character on first request and has pack() place it in the texture. The coverage
 * bitmaps are kept, because pack() lays out and uploads the whole atlas again each time. A glyph's
 * regions can therefore move when another character arrives and must be read again after that.
 * releaseUnused() drops what only the caches still hold. The caches have no lock, so two threads
 * must not use them at once.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/TrueTypeCheck.h"

namespace pd {

// info points into bytes instead of copying them, so the two must live together and bytes must not
// change after stbtt_InitFont. Atlases share the struct through a shared_ptr.
struct FontAtlas::FontData {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int glyphCount = 0;  // glyph indices past it (from a damaged map) draw as the missing glyph

    int glyphIndex(uint32_t codepoint) const {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        return index >= 0 && index < glyphCount ? index : 0;
    }
};

namespace {

constexpr int kPadding = 1;  // pixels between glyphs so filtering never bleeds
// At this side in both directions the RGBA pixels take 4096 * 4096 * 4 bytes, or 64 MiB.
constexpr int kMaxAtlasSide = 4096;
constexpr int kMaxGlyphSide = 1024;  // pixels; a glyph box beyond it comes from a damaged font

using AtlasKey = std::tuple<std::string, int, int>;  // font, size in 1/64 pixels, outline

// The cache holds one reference to each atlas, which is why releaseUnused() takes a count of 1 to
// mean unused.
std::map<AtlasKey, RefPtr<FontAtlas>>& atlases() {
    static std::map<AtlasKey, RefPtr<FontAtlas>> cache;
    return cache;
}

std::map<std::string, std::shared_ptr<FontAtlas::FontData>>& fonts() {
    static std::map<std::string, std::shared_ptr<FontAtlas::FontData>> cache;
    return cache;
}

}  // namespace

// The pointer is borrowed from the cache: a caller that keeps it across releaseUnused() must hold
// its own reference. Null means a bad size, an unreadable font or a failed allocation or texture.
FontAtlas* FontAtlas::get(const std::string& fontFile, float size, int outline) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(size > 0.0f) || size > 1024.0f) {
        logOnce("font-size:" + fontFile, LogLevel::Warning, "label", "font size %.1f of \"%s\" is out of range",
                static_cast<double>(size), fontFile.c_str());
        return nullptr;
    }
    outline = std::clamp(outline, 0, 64);
    // Rounding lets nearly equal sizes share an atlas: 24.0 and 24.005 both give 1536, and the
    // atlas keeps the exact size of the first request. The outline is clamped beforehand, so 64
    // and 100 share one as well.
    const AtlasKey key{fontFile, static_cast<int>(std::lround(size * 64.0f)), outline};
    auto found = atlases().find(key);
    if (found != atlases().end()) return found->second.get();

    std::shared_ptr<FontData> font;
    auto loaded = fonts().find(fontFile);
    if (loaded != fonts().end()) {
        font = loaded->second;
    } else {
        StartupTimeline::Span span("font read and checked");
        auto bytes = FileSystem::instance().readAsset(fontFile);
        font = std::make_shared<FontData>();
        // The rasteriser trusts every offset in the file: it only sees a font that was checked.
        std::string problem = "missing";
        if (bytes) {
            // The bytes move to their final place before stbtt_InitFont records a pointer to them.
            font->bytes = std::move(*bytes);
            const TrueTypeCheck::Result checked = TrueTypeCheck::check(font->bytes.data(), font->bytes.size());
            problem = checked.error;
            if (checked.ok() &&
                stbtt_InitFont(&font->info, font->bytes.data(), static_cast<int>(checked.fontOffset)) == 0) {
                problem = "not a TrueType font";
            }
            if (problem.empty()) {
                font->glyphCount = checked.glyphCount;
                // A damaged kerning table is dropped: the text is drawn without its kerning.
                if (!checked.kernUsable) font->info.kern = 0;
                if (!checked.gposUsable) font->info.gpos = 0;
            }
        }
        if (!problem.empty()) {
            logOnce("font:" + fontFile, LogLevel::Warning, "label", "cannot read font \"%s\" (%s): labels stay empty",
                    fontFile.c_str(), problem.c_str());
            // A font that failed is not cached, so the next request reads the file again.
            return nullptr;
        }
        fonts()[fontFile] = font;
    }

    FontAtlas* atlas = new (std::nothrow) FontAtlas();
    if (!atlas) return nullptr;
    atlas->font_ = font;
    atlas->size_ = size;
    atlas->outline_ = outline;
    // Pixels per font unit: at size 32 with 2048 units to the em it is 1/64, so an ascent of 1900
    // units becomes about 29.7 pixels. Descent is normally negative, being below the baseline.
    atlas->scale_ = stbtt_ScaleForMappingEmToPixels(&font->info, size);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &lineGap);
    atlas->ascent_ = static_cast<float>(ascent) * atlas->scale_;
    atlas->descent_ = static_cast<float>(descent) * atlas->scale_;
    atlas->lineGap_ = static_cast<float>(lineGap) * atlas->scale_;
    atlas->pixels_.assign(static_cast<size_t>(atlas->atlasWidth_ * atlas->atlasHeight_) * 4u, 0);
    Texture* texture = Texture::createWithPixels(fontFile + "@" + std::to_string(size) + "/" + std::to_string(outline),
                                                 atlas->atlasWidth_, atlas->atlasHeight_, atlas->pixels_);
    if (!texture) {
        atlas->release();
        return nullptr;
    }
    atlas->texture_ = RefPtr<Texture>(texture);
    // The atlas starts with one reference, which adopt() takes over without adding another. With a
    // second one the count would never fall to 1 and the atlas would never be released.
    atlases()[key] = RefPtr<FontAtlas>::adopt(atlas);
    return atlas;
}

void FontAtlas::releaseUnused() {
    // Atlases go first because each holds its font: only after they are erased can a font's use
    // count drop to 1 for the second loop.
    for (auto it = atlases().begin(); it != atlases().end();) {
        if (it->second->getReferenceCount() == 1) {
            it = atlases().erase(it);
        } else {
            ++it;
        }
    }
    // A font file that no atlas uses any more is read (and checked) again when next needed.
    for (auto it = fonts().begin(); it != fonts().end();) {
        if (it->second.use_count() == 1) {
            it = fonts().erase(it);
        } else {
            ++it;
        }
    }
}

FontAtlas::~FontAtlas() = default;

float FontAtlas::kerning(uint32_t left, uint32_t right) const {
    if (!font_->info.kern && !font_->info.gpos) return 0.0f;
    return static_cast<float>(
               stbtt_GetGlyphKernAdvance(&font_->info, font_->glyphIndex(left), font_->glyphIndex(right))) *
           scale_;
}

// Characters the font lacks are stored under their own codepoint with the missing glyph's picture,
// so they too are rasterised only once.
const FontAtlas::Glyph& FontAtlas::glyph(uint32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;

    StartupTimeline::Span span("glyphs rasterised");
    Glyph g;
    const int index = font_->glyphIndex(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font_->info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box has y pointing down from the baseline, so y0 is negative for a glyph that rises
    // above it; -18 is stored below as a top of 18.
    stbtt_GetGlyphBitmapBox(&font_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    Bitmap fill, dilated;
    if (x1 - x0 > kMaxGlyphSide || y1 - y0 > kMaxGlyphSide) {
        logOnce("font-glyph:" + texture_->getName(), LogLevel::Warning, "label",
                "glyph %d of %s is %d x %d pixels: not drawn", index, texture_->getName().c_str(), x1 - x0, y1 - y0);
        // An empty box skips the drawing but keeps the advance, so the text around the glyph holds
        // its spacing. A space has an empty box from the start.
        x1 = x0;
    }
    if (x1 > x0 && y1 > y0) {
        fill.width = x1 - x0;
        fill.height = y1 - y0;
        fill.coverage.assign(static_cast<size_t>(fill.width * fill.height), 0);
        stbtt_MakeGlyphBitmap(&font_->info, fill.coverage.data(), fill.width, fill.height, fill.width, scale_, scale_,
                              index);
        if (outline_ > 0) {
            // The outline is the glyph grown by a disc of the outline's radius.
            const int r = outline_;
            // The radius is added on each side: a 10 x 12 glyph with outline 2 needs 14 x 16.
            dilated.width = fill.width + 2 * r;
            dilated.height = fill.height + 2 * r;
            dilated.coverage.assign(static_cast<size_t>(dilated.width * dilated.height), 0);
            // The extra half pixel rounds the disc. For radius 2 the limit is 6.25, so offset (2,
            // 1) with 5 is inside and (2, 2) with 8 is out.
            const float reach = (static_cast<float>(r) + 0.5f) * (static_cast<float>(r) + 0.5f);
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    if (static_cast<float>(dx * dx + dy * dy) > reach) continue;
                    for (int y = 0; y < fill.height; ++y) {
                        const uint8_t* src = &fill.coverage[static_cast<size_t>(y * fill.width)];
                        // r + dx and r + dy run from 0 to 2r, which keeps each shifted copy inside
                        // the larger bitmap. Taking the maximum instead of a sum keeps soft edges
                        // and cannot overflow a byte.
                        uint8_t* dst = &dilated.coverage[static_cast<size_t>((y + r + dy) * dilated.width + r + dx)];
                        for (int x = 0; x < fill.width; ++x) dst[x] = std::max(dst[x], src[x]);
                    }
                }
            }
        }
    }
    // Both offsets belong to the fill; the outline bitmap starts outline_ pixels further left and
    // higher.
    g.left = static_cast<float>(x0);
    g.top = static_cast<float>(-y0);
    // Glyph and bitmaps must be in the maps before pack(), which reads the bitmaps and writes the
    // regions into the map entry. For that reason the return reads the map again and not the local
    // g.
    glyphs_[codepoint] = g;
    bitmaps_[codepoint] = {std::move(fill), std::move(dilated)};
    if (!pack()) {
        logOnce("font-full:" + texture_->getName(), LogLevel::Warning, "label",
                "glyph atlas %s is full: some characters are not drawn", texture_->getName().c_str());
        glyphs_[codepoint].fillRegion = Rect{};
        glyphs_[codepoint].outlineRegion = Rect{};
    }
    return glyphs_[codepoint];
}

// Works on local sizes until everything fits, so a false return leaves the texture, the atlas size
// and the earlier regions as they were.
bool FontAtlas::pack() {
    // Repack everything each time a glyph arrives: atlases hold a few dozen glyphs (digits and
    // short words), and a fresh pack keeps them tight. When they no longer fit, the atlas grows.
    std::vector<stbrp_rect> rects;
    std::vector<std::pair<uint32_t, bool>> owners;  // codepoint, is outline
    for (const auto& entry : bitmaps_) {
        const Bitmap* pair[2] = {&entry.second.first, &entry.second.second};
        for (int i = 0; i < 2; ++i) {
            if (pair[i]->width == 0) continue;
            stbrp_rect r{};
            // The id leads back to the owner whatever order the packer leaves the rectangles in.
            r.id = static_cast<int>(rects.size());
            // The gap is added on the right and bottom only, and the region stored later leaves it
            // out.
            r.w = pair[i]->width + kPadding;
            r.h = pair[i]->height + kPadding;
            rects.push_back(r);
            owners.emplace_back(entry.first, i == 1);
        }
    }
    int width = atlasWidth_, height = atlasHeight_;
    while (true) {
        // One node per pixel of width lets stb_rect_pack place widths exactly, without rounding
        // them up. The width can change between tries, so the nodes are made anew.
        std::vector<stbrp_node> nodes(static_cast<size_t>(width));
        stbrp_context context;
        stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
        if (rects.empty() || stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1) break;
        if (width >= kMaxAtlasSide && height >= kMaxAtlasSide) return false;
        // Doubles the shorter side, height first when they are equal: 256 x 256 goes to 256 x 512,
        // then 512 x 512.
        if (height <= width) {
            height *= 2;
        } else {
            width *= 2;
        }
        for (auto& r : rects) r.was_packed = 0;
    }
    // Has to be set before the loop, as blit() uses atlasWidth_ as its row length.
    atlasWidth_ = width;
    atlasHeight_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    for (const stbrp_rect& r : rects) {
        const auto& owner = owners[static_cast<size_t>(r.id)];
        const auto& pair = bitmaps_[owner.first];
        const Bitmap& bitmap = owner.second ? pair.second : pair.first;
        const Rect region{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(bitmap.width),
                          static_cast<float>(bitmap.height)};
        blit(bitmap, region);
        Glyph& g = glyphs_[owner.first];
        (owner.second ? g.outlineRegion : g.fillRegion) = region;
    }
    texture_->updatePixels(width, height, pixels_);
    return true;
}

// Expects a region inside the atlas, as pack() gives it. Whole numbers this small are exact in a
// float, so the casts lose nothing.
void FontAtlas::blit(const Bitmap& bitmap, const Rect& region) {
    const int ox = static_cast<int>(region.origin.x);
    const int oy = static_cast<int>(region.origin.y);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // In an atlas 256 wide, the pixel at x 10, y 3 starts at byte (3 * 256 + 10) * 4 =
            // 3112.
            uint8_t* p = &pixels_[(static_cast<size_t>(oy + y) * static_cast<size_t>(atlasWidth_) +
                                   static_cast<size_t>(ox + x)) *
                                  4u];
            // Colour stays white and only alpha carries the coverage, so the pixels are not
            // premultiplied: half coverage is 255, 255, 255, 128.
            p[0] = p[1] = p[2] = 255;
            p[3] = bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)];
        }
    }
}

}  // namespace pd
