// AffineTransform: a 2D affine map  x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
// Small copyable value type; composition reads right to left like matrices.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace pd {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    /// Counter-clockwise rotation by `radians` (y up).
    static AffineTransform rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }

    /// this ∘ o: apply `o` first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The inverse map; a singular transform (scale 0) gives a transform that maps every
    /// point far away, so hit tests through it fail instead of dividing by zero.
    AffineTransform inverse() const {
        const float det = a * d - b * c;
        if (det == 0.0f || !std::isfinite(det)) {
            return {0.0f, 0.0f, 0.0f, 0.0f, 1e30f, 1e30f};
        }
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    /// The axis-aligned box around the four transformed corners of `r`.
    Rect apply(const Rect& r) const {
        const Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                           apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const Vec2& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace pd
