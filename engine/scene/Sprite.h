// Sprite: a node that shows a region of a texture, tinted by its colour and opacity. Its
// content size is the region's size, so a picture's pixel size is the sprite's size in design
// units. An empty sprite (no picture) has content size 0 and draws nothing. Owned by its
// parent; the texture is shared through the TextureCache. Game thread only.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace pd {

class Sprite : public Node {
public:
    /// An empty sprite: no picture, content size 0.
    static Sprite* create();
    /// A sprite of the picture `fileName` (an asset name). A picture that cannot be read is
    /// logged once and shown as a placeholder; the sprite is still created.
    static Sprite* create(const std::string& fileName);
    /// A sprite of `rect` (pixels, origin top-left) of `texture`.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    const char* getClassName() const override { return "Sprite"; }

    /// Shows the whole picture `fileName`; the content size becomes its size.
    void setTexture(const std::string& fileName);
    /// Shows the whole of `texture` (null: nothing); the content size becomes its size.
    void setTexture(Texture* texture);
    /// Shows `rect` (pixels, origin top-left) of the current texture; sets the content size.
    void setTextureRect(const Rect& rect);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return textureRect_; }
    /// The asset name of the picture shown ("" for an empty sprite), for dumps.
    const std::string& getPictureName() const;

    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        updateTextureCoordinates();
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        updateTextureCoordinates();
    }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    ~Sprite() override;
    /// Builds the quad of `region` (pixels, origin top-left) of the texture over `target`
    /// (node space), with the node's colour and opacity.
    Quad makeQuad(const Rect& region, const Rect& target, const AffineTransform& nodeToWorld) const;
    /// Out of line, so the common path of draw() stays small.
    [[gnu::noinline]] void drawPlacedByBatch(DrawContext& context, const AffineTransform& nodeToWorld) const;
    /// A picture cut into parts: one quad for each part inside the texture rectangle, the
    /// opaque ones drawn without blending while the sprite is fully opaque.
    [[gnu::noinline]] void drawParts(DrawContext& context, const AffineTransform& nodeToWorld) const;
    /// Tells the renderer where the picture about to be drawn hides what is under it (its
    /// texture's covers), when the sprite is drawn at full opacity with "over".
    [[gnu::noinline]] void hideWhatIsUnder(DrawContext& context, const AffineTransform& nodeToWorld) const;

private:
    /// The corners' coordinates on the texture a renderer binds (the page of a picture on an
    /// atlas page), worked out once when the picture, the rectangle or a flip changes.
    void updateTextureCoordinates();
    /// The part of the texture's pixels (x, y, width, height; origin top-left) inside the
    /// texture rectangle (`region`) and where it shows in node space (`inNode`, origin
    /// bottom-left, flips included); false when none of it is inside.
    bool placeInNode(int x, int y, int width, int height, Rect& region, Rect& inNode) const;

    RefPtr<Texture> texture_;
    float u0_ = 0.0f, v0_ = 0.0f, u1_ = 1.0f, v1_ = 1.0f;
    // A flat picture or one with copies on other pages: the batch picks its page and
    // coordinates, so it is submitted over the picture rather than written in place.
    bool placedByBatch_ = false;
    bool drawnInParts_ = false;  // the picture is cut into the parts that show (Texture::isCut)
    bool hasCover_ = false;      // the picture hides what is under it somewhere (Texture::covers)
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaBlend();
};

}  // namespace pd
