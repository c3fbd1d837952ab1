#include "engine/scene/Sprite.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/render/TextureCache.h"

namespace pd {
namespace {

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

void Sprite::drawParts(DrawContext& context, const AffineTransform& nodeToWorld) const {
    const Rect& shown = textureRect_;
    const Size size = getContentSize();
    if (shown.size.isEmpty()) return;
    const float toNodeX = size.width / shown.size.width, toNodeY = size.height / shown.size.height;
    // Opaque parts first, then the rest: parts never overlap, so their order does not show,
    // and each kind goes out in one draw call.
    const bool fullyOpaque = getOpacity() == 255 && blend_ == BlendFunc::alphaBlend();
    static thread_local std::vector<Quad> opaque, blended;
    opaque.clear();
    blended.clear();
    for (const Texture::Part& part : texture_->parts()) {
        const float x0 = std::max(shown.getMinX(), static_cast<float>(part.x));
        const float x1 = std::min(shown.getMaxX(), static_cast<float>(part.x + part.width));
        const float y0 = std::max(shown.getMinY(), static_cast<float>(part.y));
        const float y1 = std::min(shown.getMaxY(), static_cast<float>(part.y + part.height));
        if (x0 >= x1 || y0 >= y1) continue;
        // Node space runs up from the rectangle's bottom; a flip mirrors the place, and
        // makeQuad mirrors the texture coordinates to match.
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
        const Quad quad =
            makeQuad(Rect(x0, y0, x1 - x0, y1 - y0), Rect(left, bottom, right - left, top - bottom), nodeToWorld);
        (fullyOpaque && part.opaque ? opaque : blended).push_back(quad);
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
