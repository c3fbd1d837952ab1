/*
 * Turns a rectangle and a pixel region into a coloured, textured quad: uvOf divides the region's
 * edges by the texture's size, and make sends the four corners through the node's transform and
 * pairs each with its coordinates.
 */
#include "engine/render/QuadBuilder.h"

#include <utility>

#include "engine/render/Texture.h"

namespace pd {

Quad QuadBuilder::make(const AffineTransform& nodeToWorld, const Rect& target, const UvRect& uv, Color4B color) {
    const Vec2 bl = nodeToWorld.apply(Vec2{target.getMinX(), target.getMinY()});
    const Vec2 br = nodeToWorld.apply(Vec2{target.getMaxX(), target.getMinY()});
    const Vec2 tl = nodeToWorld.apply(Vec2{target.getMinX(), target.getMaxY()});
    const Vec2 tr = nodeToWorld.apply(Vec2{target.getMaxX(), target.getMaxY()});
    Quad q;
    // Node space runs y up and v runs down, so bottom corners take v1 and top ones v0.
    q.bl = {bl.x, bl.y, color, uv.u0, uv.v1};
    q.br = {br.x, br.y, color, uv.u1, uv.v1};
    q.tl = {tl.x, tl.y, color, uv.u0, uv.v0};
    q.tr = {tr.x, tr.y, color, uv.u1, uv.v0};
    return q;
}

UvRect QuadBuilder::uvOf(const Texture* texture, const Rect& region, bool flipX, bool flipY) {
    UvRect uv;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        uv.u0 = region.getMinX() / w;
        uv.u1 = region.getMaxX() / w;
        uv.v0 = region.getMinY() / h;
        uv.v1 = region.getMaxY() / h;
    }
    // Swapped edges mirror the picture while its corners stay put: 0.25..0.5 becomes 0.5..0.25.
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    return uv;
}

}  // namespace pd
