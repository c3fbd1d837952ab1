// QuadBuilder: makes the quads that nodes hand to the renderer, from a rectangle in the node's
// own space, its node-to-world transform, a texture region and a colour. Stateless; any thread.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"

namespace pd {

class Texture;

/// Texture coordinates of a region: (u0, v0) is its top-left corner, (u1, v1) its bottom-right
/// (v runs down the picture).
struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

class QuadBuilder {
public:
    /// The quad covering `target` (node space, y up) mapped by `nodeToWorld`, showing `uv`.
    static Quad make(const AffineTransform& nodeToWorld, const Rect& target, const UvRect& uv, Color4B color);
    /// Texture coordinates of `region` (pixels, origin top-left) of `texture`, mirrored when
    /// flipped. The whole texture when `texture` is null.
    static UvRect uvOf(const Texture* texture, const Rect& region, bool flipX = false, bool flipY = false);
    /// The node's tint and opacity as a vertex colour.
    static Color4B tint(Color3B color, uint8_t opacity) { return {color.r, color.g, color.b, opacity}; }
};

}  // namespace pd
