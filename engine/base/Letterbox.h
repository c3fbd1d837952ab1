// Letterbox: where a picture of a fixed shape sits inside a surface of another shape: the
// largest rectangle of that shape, centred, with equal bars on two opposite sides. A host that
// keeps the game's shape (the desktop window, the web page) gives the director the inner size
// as its surface, draws there and maps touches through it. A plain value; any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace pd {

struct Letterbox {
    // The inner rectangle in surface pixels, origin at the surface's top-left corner, y down.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The rectangle of shape aspectWidth : aspectHeight that fits a surfaceWidth x
    /// surfaceHeight surface. The side that fills the surface fills it exactly; the other is
    /// rounded to whole pixels and at least 1. Degenerate inputs give the whole surface.
    static Letterbox fit(int surfaceWidth, int surfaceHeight, int aspectWidth, int aspectHeight);

    /// A surface pixel as a pixel of the inner rectangle (outside it for a point in the bars).
    Vec2 toInner(Vec2 surfacePixel) const {
        return {surfacePixel.x - static_cast<float>(x), surfacePixel.y - static_cast<float>(y)};
    }
};

}  // namespace pd
