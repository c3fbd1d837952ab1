/*
 * Turns a UTF-8 string into centred lines of glyph positions, and those into textured quads. A
 * change of text or outline width runs updateLayout(), which refills placed_ and the content size;
 * draw() only reads them. The atlas must be replaced before the layout is redone, because
 * advances, kerning and line height come from it.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <new>

#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"

namespace pd {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new (std::nothrow) Label();
    if (!label) return nullptr;
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    // The fields are set directly rather than through the setters, so the layout is built once,
    // after text and atlas are both in place.
    label->setAnchorPoint({0.5f, 0.5f});
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->text_ = text;
    label->atlas_ = RefPtr<FontAtlas>(FontAtlas::get(fontFile, fontSize, 0));
    label->updateLayout();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateLayout();
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    width = std::max(width, 0);
    // A new colour alone needs no layout, since draw() reads it each time. A new width changes
    // both the atlas and the padding.
    if (width == outlineWidth_) return;
    outlineWidth_ = width;
    atlas_ = RefPtr<FontAtlas>(FontAtlas::get(fontFile_, fontSize_, outlineWidth_));
    updateLayout();
}

std::vector<uint32_t> Label::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes. 0xC3 >> 5 is 6, so one
        // follows: C3 A9 becomes (0x03 << 6) | 0x29 = 0xE9. A lone continuation byte matches no
        // case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= text.size();
        if (extra < 0 || truncated) {
            out.push_back(0xFFFD);  // a stray byte shows as the replacement character
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) valid = false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Only the lead byte is skipped, so a good character after it survives: C3 41 yields
        // 0xFFFD and then 'A'.
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Label::updateLayout() {
    placed_.clear();
    const std::vector<uint32_t> codepoints = decodeUtf8(text_);
    const float pad = static_cast<float>(outlineWidth_);
    if (!atlas_) {
        // No font: an estimate keeps layouts and hit areas of the scene in place.
        size_t longest = 0, current = 0, lines = 1;
        for (uint32_t cp : codepoints) {
            if (cp == '\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        // "ab\nc" at size 20 without outline measures 2 * 20 * 0.6 = 24 by 2 * 20 * 1.2 = 48.
        // placed_ stays empty, so nothing is drawn.
        setContentSize({static_cast<float>(longest) * fontSize_ * 0.6f + 2.0f * pad,
                        static_cast<float>(lines) * fontSize_ * 1.2f + 2.0f * pad});
        return;
    }
    FontAtlas& atlas = *atlas_;
    // First pass: widths of the lines, and every glyph rasterised before any region is read.
    std::vector<float> lineWidths(1, 0.0f);
    uint32_t previous = 0;
    for (uint32_t cp : codepoints) {
        if (cp == '\n') {
            lineWidths.push_back(0.0f);
            // Zero means no left neighbour, so no kerning is applied across a line break.
            previous = 0;
            continue;
        }
        if (previous) lineWidths.back() += atlas.kerning(previous, cp);
        lineWidths.back() += atlas.glyph(cp).advance;
        previous = cp;
    }
    // lineWidths starts with one entry, so the range is never empty and an empty text is still one
    // line high.
    const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float lineHeight = atlas.lineHeight();
    const float height = static_cast<float>(lineWidths.size()) * lineHeight;
    setContentSize({width + 2.0f * pad, height + 2.0f * pad});

    // Second pass: pen positions, lines centred, the first baseline one ascent below the top.
    size_t line = 0;
    // y grows upwards. With two lines of height 24, ascent 18 and pad 2, the first baseline is 2 +
    // 48 - 18 = 32 and the second 8.
    float baseline = pad + height - atlas.ascent();
    float pen = pad + (width - lineWidths[0]) * 0.5f;
    previous = 0;
    for (uint32_t cp : codepoints) {
        if (cp == '\n') {
            ++line;
            baseline -= lineHeight;
            pen = pad + (width - lineWidths[line]) * 0.5f;
            previous = 0;
            continue;
        }
        // Kerning and advance must be added just as in the first pass, or the lines would no
        // longer match the widths they are centred by.
        if (previous) pen += atlas.kerning(previous, cp);
        placed_.push_back({cp, pen, baseline});
        pen += atlas.glyph(cp).advance;
        previous = cp;
    }
}

void Label::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    if (!context.renderer || !atlas_ || placed_.empty()) return;
    FontAtlas& atlas = *atlas_;
    Texture* texture = atlas.texture();
    const Color3B tint = getColor();
    const float opacity = static_cast<float>(getOpacity()) / 255.0f;
    // Tint scales the colour channels and opacity only the alpha, which is rounded: alpha 255 at
    // opacity 128 gives 128.
    auto shade = [&](Color4B c) {
        return Color4B{static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                       static_cast<uint8_t>(c.b * tint.b / 255),
                       static_cast<uint8_t>(static_cast<float>(c.a) * opacity + 0.5f)};
    };
    std::vector<Quad> quads;
    quads.reserve(placed_.size() * 2);
    const float r = static_cast<float>(atlas.outline());
    // Outlines of every glyph first, so that no outline covers a neighbour's fill.
    if (atlas.outline() > 0) {
        const Color4B color = shade(outlineColor_);
        for (const Placed& p : placed_) {
            const FontAtlas::Glyph& g = atlas.glyph(p.codepoint);
            if (g.outlineRegion.isEmpty()) continue;
            // The outline image reaches r further out than the fill. With penX 10, left 1 and r 2
            // it starts at x = 9, the fill at 11. Subtracting the height turns the top edge into
            // the rectangle's lower one.
            const Rect target{p.penX + g.left - r, p.baseline + g.top + r - g.outlineRegion.size.height,
                              g.outlineRegion.size.width, g.outlineRegion.size.height};
            quads.push_back(QuadBuilder::make(nodeToWorld, target, QuadBuilder::uvOf(texture, g.outlineRegion), color));
        }
    }
    const Color4B color = shade(textColor_);
    for (const Placed& p : placed_) {
        const FontAtlas::Glyph& g = atlas.glyph(p.codepoint);
        // A glyph without an image adds no quad; its advance has already moved the pen in the
        // layout.
        if (g.fillRegion.isEmpty()) continue;
        const Rect target{p.penX + g.left, p.baseline + g.top - g.fillRegion.size.height, g.fillRegion.size.width,
                          g.fillRegion.size.height};
        quads.push_back(QuadBuilder::make(nodeToWorld, target, QuadBuilder::uvOf(texture, g.fillRegion), color));
    }
    // Outlines and fills share the atlas texture, so the label goes out in one call and the order
    // in quads keeps fills on top.
    context.renderer->submitQuads(texture, BlendFunc::alphaBlend(), quads.data(), quads.size());
}

}  // namespace pd
