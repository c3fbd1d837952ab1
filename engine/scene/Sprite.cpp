#include "engine/scene/Sprite.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/render/QuadGeometry.h"
#include "engine/render/TextureCache.h"

namespace pd {
namespace {

// getPictureName() returns a reference, so the case without a texture needs a string that outlives
// the call.
const std::string kNoPicture;

Sprite* finish(Sprite* sprite) {
    if (sprite) sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite::Sprite() { setAnchorPoint(Vec2{0.5f, 0.5f}); }

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && !sprite->init()) {
        delete sprite;
        return nullptr;
    }
    return finish(sprite);
}

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(fileName);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* sprite = create();
    if (sprite) {
        // Stored directly, since setTexture() would first work out coordinates for the whole
        // picture that the next line replaces.
        sprite->texture_ = RefPtr<Texture>(texture);
        sprite->setTextureRect(rect);
    }
    return sprite;
}

void Sprite::setTexture(const std::string& fileName) { setTexture(TextureCache::instance().getTexture(fileName)); }

void Sprite::setTexture(Texture* texture) {
    texture_ = RefPtr<Texture>(texture);
    if (texture) {
        setTextureRect(Rect{0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                            static_cast<float>(texture->getPixelsHigh())});
    } else {
        setTextureRect(Rect{});
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
    updateTextureCoordinates();
}

void Sprite::updateTextureCoordinates() {
    const Texture* texture = texture_.get();
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        u0 = texture->mapU(textureRect_.getMinX() / w);
        u1 = texture->mapU(textureRect_.getMaxX() / w);
        v0 = texture->mapV(textureRect_.getMinY() / h);  // texture rows run from the top
        v1 = texture->mapV(textureRect_.getMaxY() / h);
    }
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    // Known when the picture is set, so drawing tests one flag.
    placedByBatch_ = texture && (texture->isFlat() || texture->hasCopies());
    drawnInParts_ = texture && texture->isCut();
    hasCover_ = texture && !texture->covers().empty();
    u0_ = u0;
    v0_ = v0;
    u1_ = u1;
    v1_ = v1;
}

const std::string& Sprite::getPictureName() const { return texture_ ? texture_->getName() : kNoPicture; }

Quad Sprite::makeQuad(const Rect& region, const Rect& target, const AffineTransform& nodeToWorld) const {
    const Texture* texture = texture_.get();
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        // Unlike updateTextureCoordinates(), these fractions skip mapU() and mapV(), as the batch
        // expects them relative to the picture and not to a page.
        u0 = region.getMinX() / w;
        u1 = region.getMaxX() / w;
        v0 = region.getMinY() / h;  // texture rows run from the top
        v1 = region.getMaxY() / h;
    }
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    const Color3B c = getColor();
    const Color4B color{c.r, c.g, c.b, getOpacity()};
    auto corner = [&](float x, float y, float u, float v) {
        const Vec2 p = nodeToWorld.apply(Vec2{x, y});
        return QuadVertex{p.x, p.y, color, u, v};
    };
    Quad quad;
    // Node y grows upwards while v grows downwards, so the bottom corners take v1, the larger
    // value unless flipped.
    quad.bl = corner(target.getMinX(), target.getMinY(), u0, v1);
    quad.br = corner(target.getMaxX(), target.getMinY(), u1, v1);
    quad.tl = corner(target.getMinX(), target.getMaxY(), u0, v0);
    quad.tr = corner(target.getMaxX(), target.getMaxY(), u1, v0);
    return quad;
}

void Sprite::drawPlacedByBatch(DrawContext& context, const AffineTransform& nodeToWorld) const {
    // The batch picks where such a picture is drawn from (a copy on the page drawn last, or
    // that page's white texel): hand it the picture with coordinates over the picture.
    const Size size = getContentSize();
    const Quad built = makeQuad(textureRect_, Rect(0.0f, 0.0f, size.width, size.height), nodeToWorld);
    context.renderer->submitQuads(texture_.get(), blend_, &built, 1);
}

bool Sprite::placeInNode(int x, int y, int width, int height, Rect& region, Rect& inNode) const {
    const Rect& shown = textureRect_;
    const Size size = getContentSize();
    if (shown.size.isEmpty()) return false;
    const float x0 = std::max(shown.getMinX(), static_cast<float>(x));
    const float x1 = std::min(shown.getMaxX(), static_cast<float>(x + width));
    const float y0 = std::max(shown.getMinY(), static_cast<float>(y));
    const float y1 = std::min(shown.getMaxY(), static_cast<float>(y + height));
    if (x0 >= x1 || y0 >= y1) return false;
    const float toNodeX = size.width / shown.size.width, toNodeY = size.height / shown.size.height;
    // Node space runs up from the rectangle's bottom; a flip mirrors the place, and makeQuad
    // mirrors the texture coordinates to match.
    float left = (x0 - shown.getMinX()) * toNodeX, right = (x1 - shown.getMinX()) * toNodeX;
    float bottom = (shown.getMaxY() - y1) * toNodeY, top = (shown.getMaxY() - y0) * toNodeY;
    if (flippedX_) {
        const float l = size.width - right;
        right = size.width - left;
        left = l;
    }
    if (flippedY_) {
        const float b = size.height - top;
        top = size.height - bottom;
        bottom = b;
    }
    region = Rect(x0, y0, x1 - x0, y1 - y0);
    inNode = Rect(left, bottom, right - left, top - bottom);
    return true;
}

void Sprite::hideWhatIsUnder(DrawContext& context, const AffineTransform& nodeToWorld) const {
    // Only a picture at full opacity drawn "over" replaces what is below with its opaque
    // pixels; faded or blended otherwise, it lets some of it show.
    if (getOpacity() != 255 || blend_ != BlendFunc::alphaBlend()) return;
    for (const Texture::Cover& cover : texture_->covers()) {
        Rect region, inNode;
        if (!placeInNode(cover.x, cover.y, cover.width, cover.height, region, inNode)) continue;
        context.renderer->hideUnder(uprightInside(makeQuad(region, inNode, nodeToWorld)));
    }
}

void Sprite::drawParts(DrawContext& context, const AffineTransform& nodeToWorld) const {
    // Opaque parts first, then the rest: parts never overlap, so their order does not show,
    // and each kind goes out in one draw call.
    const bool fullyOpaque = getOpacity() == 255 && blend_ == BlendFunc::alphaBlend();
    static thread_local std::vector<Quad> opaque, blended;
    opaque.clear();
    blended.clear();
    const std::vector<Texture::Part>& parts = texture_->parts();
    if (parts.size() > 1 && (nodeToWorld.b != 0.0f || nodeToWorld.c != 0.0f)) {
        // Turned, parts of unequal widths meet at points a rasteriser can miss a pixel
        // between: one quad over all of them instead, blended, has no seams.
        int x0 = parts[0].x, y0 = parts[0].y, x1 = x0 + parts[0].width, y1 = y0 + parts[0].height;
        for (const Texture::Part& part : parts) {
            x0 = std::min(x0, part.x);
            y0 = std::min(y0, part.y);
            x1 = std::max(x1, part.x + part.width);
            y1 = std::max(y1, part.y + part.height);
        }
        Rect region, inNode;
        if (placeInNode(x0, y0, x1 - x0, y1 - y0, region, inNode))
            blended.push_back(makeQuad(region, inNode, nodeToWorld));
    } else {
        for (const Texture::Part& part : parts) {
            Rect region, inNode;
            if (!placeInNode(part.x, part.y, part.width, part.height, region, inNode)) continue;
            (fullyOpaque && part.opaque ? opaque : blended).push_back(makeQuad(region, inNode, nodeToWorld));
        }
    }
    if (!opaque.empty())
        context.renderer->submitQuads(texture_.get(), BlendFunc::opaque(), opaque.data(), opaque.size());
    if (!blended.empty()) context.renderer->submitQuads(texture_.get(), blend_, blended.data(), blended.size());
}

void Sprite::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    if (!texture_ || !context.renderer || getOpacity() == 0) return;
    const Size size = getContentSize();
    if (size.isEmpty()) return;
    const Texture* page = texture_->drawTexture();
    // The corners of (0, 0, w, h) under the node's transform, written where the batch keeps
    // them when the renderer lends its storage.
    auto write = [&](Quad& quad) {
        const Color3B c = getColor();
        const Color4B color{c.r, c.g, c.b, getOpacity()};
        const float aw = nodeToWorld.a * size.width, bw = nodeToWorld.b * size.width;
        const float ch = nodeToWorld.c * size.height, dh = nodeToWorld.d * size.height;
        const float x0 = nodeToWorld.tx, y0 = nodeToWorld.ty;
        quad.bl = QuadVertex{x0, y0, color, u0_, v1_};
        quad.br = QuadVertex{x0 + aw, y0 + bw, color, u1_, v1_};
        quad.tl = QuadVertex{x0 + ch, y0 + dh, color, u0_, v0_};
        quad.tr = QuadVertex{x0 + aw + ch, y0 + bw + dh, color, u1_, v0_};
    };
    if (hasCover_) hideWhatIsUnder(context, nodeToWorld);
    if (drawnInParts_) {
        drawParts(context, nodeToWorld);  // the batch places them as it places any picture
        return;
    }
    if (placedByBatch_) {
        drawPlacedByBatch(context, nodeToWorld);
        return;
    }
    if (Quad* quad = context.renderer->reserveQuads(page, blend_, 1)) {
        write(*quad);
        return;
    }
    Quad built;
    write(built);
    context.renderer->submitQuads(page, blend_, &built, 1);
}

}  // namespace pd
