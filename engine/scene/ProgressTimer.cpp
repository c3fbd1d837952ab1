/*
 * Shows a growing part of a sprite's picture as a single quad. At each draw the settings become a
 * fraction of the picture, and that same fraction is cut from the node's rectangle and from the
 * sprite's texture region, so the picture is revealed rather than stretched. Texture, region,
 * flips, colour, opacity and blend are read from the sprite at every draw, while its size is
 * copied only in setSprite().
 */
#include "engine/scene/ProgressTimer.h"

#include <new>

#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"

namespace pd {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new (std::nothrow) ProgressTimer();
    if (!timer) return nullptr;
    if (!timer->init()) {
        timer->release();
        return nullptr;
    }
    timer->setAnchorPoint({0.5f, 0.5f});
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The new sprite is retained before the old one is released, so passing the current sprite
    // again does not destroy it.
    sprite_ = RefPtr<Sprite>(sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    if (!context.renderer || !sprite_ || !sprite_->getTexture()) return;
    const Rect fill = getVisibleFraction();
    if (fill.isEmpty()) return;
    const Size size = getContentSize();
    const Rect target{fill.getMinX() * size.width, fill.getMinY() * size.height, fill.size.width * size.width,
                      fill.size.height * size.height};

    // The same fraction of the sprite's region: y up in the fill, rows down in the picture.
    const Rect& region = sprite_->getTextureRect();
    float left = fill.getMinX(), right = fill.getMaxX();
    float bottom = fill.getMinY(), top = fill.getMaxY();
    if (sprite_->isFlippedX()) {
        // In a mirrored picture the left end of the bar shows the region's right end: a fill of
        // 0..0.25 reads 0.75..1.
        left = 1.0f - fill.getMaxX();
        right = 1.0f - fill.getMinX();
    }
    if (sprite_->isFlippedY()) {
        bottom = 1.0f - fill.getMaxY();
        top = 1.0f - fill.getMinY();
    }
    // Rows count down from the region's top, so a fill of 0..0.25 in height starts 0.75 of the way
    // down and takes the lowest quarter.
    const Rect part{region.getMinX() + left * region.size.width, region.getMinY() + (1.0f - top) * region.size.height,
                    (right - left) * region.size.width, (top - bottom) * region.size.height};
    const UvRect uv = QuadBuilder::uvOf(sprite_->getTexture(), part, sprite_->isFlippedX(), sprite_->isFlippedY());

    const Color3B own = getColor();
    const Color3B pic = sprite_->getColor();
    // Full values stay exact (255 * 255 / 255 = 255), others round down: 128 * 128 / 255 = 64.
    const Color4B color{static_cast<uint8_t>(own.r * pic.r / 255), static_cast<uint8_t>(own.g * pic.g / 255),
                        static_cast<uint8_t>(own.b * pic.b / 255),
                        static_cast<uint8_t>(getOpacity() * sprite_->getOpacity() / 255)};
    const Quad quad = QuadBuilder::make(nodeToWorld, target, uv, color);
    context.renderer->submitQuads(sprite_->getTexture(), sprite_->getBlendFunc(), &quad, 1);
}

}  // namespace pd
