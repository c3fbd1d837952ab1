// Rect: an axis-aligned rectangle given by its lower-left origin and its size (y points up).
// An empty rectangle (zero or negative width or height) contains no point and meets no other
// rectangle: a node scaled to 0 can never be hit.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pd {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr bool isEmpty() const { return size.isEmpty(); }

    /// True when the point lies inside or on the edge; never for an empty rectangle.
    constexpr bool containsPoint(Vec2 p) const {
        return !isEmpty() && p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// True when the two rectangles overlap or touch; never when either is empty.
    constexpr bool intersectsRect(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && getMinX() <= o.getMaxX() && o.getMinX() <= getMaxX() &&
               getMinY() <= o.getMaxY() && o.getMinY() <= getMaxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

}  // namespace pd
