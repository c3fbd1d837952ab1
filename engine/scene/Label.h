// Label: a line (or lines) of text in a TTF font, white by default, optionally outlined. Its
// content size comes from the text metrics (the outline included) and its anchor is the
// centre. Glyphs come from a FontAtlas shared by all labels of the same font, size and
// outline, so a label draws in one batch. Owned by its parent; game thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/FontAtlas.h"
#include "engine/scene/Node.h"

namespace pd {

class Label : public Node {
public:
    /// A label of `text` (UTF-8) in the asset font `fontFile` at `fontSize` pixels per em. A
    /// font that cannot be read is logged once; the label is still made, sized by estimate,
    /// and draws nothing. Null only when memory runs out.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);

    const char* getClassName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The glyphs' colour (with alpha); the node's colour and opacity tint it further.
    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B getTextColor() const { return textColor_; }
    /// Draws a `width`-pixel outline of `color` behind the glyphs (width 0 removes it).
    void enableOutline(Color4B color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineSize() const { return outlineWidth_; }
    Color4B getOutlineColor() const { return outlineColor_; }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

protected:
    Label() = default;
    ~Label() override = default;

private:
    void updateLayout();
    static std::vector<uint32_t> decodeUtf8(const std::string& text);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    RefPtr<FontAtlas> atlas_;
    struct Placed {
        uint32_t codepoint;
        float penX;  // pen position on the baseline, content space
        float baseline;
    };
    std::vector<Placed> placed_;
};

}  // namespace pd
