// QuadGeometry: pieces of quads and the upright rectangles inside them, for leaving out what
// opaque pictures hide (QuadBatch::dropHidden, and the sprites and skeletons that say what
// they hide). A quad here is a parallelogram: its corners bl, br, tl and tr = br + tl - bl,
// its texture coordinates and colours affine over it, as every node draws them. Pure
// functions; any thread.
#pragma once

#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"

namespace pd {

/// The piece of `q` over s0..s1 along its bottom edge (bl to br) and t0..t1 up its left edge
/// (bl to tl), fractions 0..1. Every corner is taken the same way from the same fractions, so
/// two pieces cut at one fraction meet on the same floats and a rasteriser fills their seam
/// once; a fraction of 0 or 1 gives the quad's own corner exactly.
Quad pieceOf(const Quad& q, float s0, float s1, float t0, float t1);

/// True when the quad's sides run along x and y (bl to br along x, bl to tl along y).
bool isUpright(const Quad& q);

/// An upright rectangle inside the parallelogram `q` (its own rectangle when it is upright),
/// centred on it; empty when the quad has no area.
Rect uprightInside(const Quad& q);

/// The piece of `q` that shows the texture rectangle u0..u1, v0..v1 (in the quad's texture
/// coordinates), found through the quad's affine texture mapping; false when the quad's
/// texture coordinates span no area or the rectangle is not inside them.
bool pieceShowing(const Quad& q, float u0, float v0, float u1, float v1, Quad& piece);

}  // namespace pd
