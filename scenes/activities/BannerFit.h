// fitLayerToBanner: the logic of GameApplication::GetBannerHeight, beside the activity frame
// that calls it. Shrinks a scene's root layer from the top so that the top banner advert
// covers nothing of it; the layer stays on the bottom edge. The caller keeps the layer alive
// for the call. Game thread only.
#pragma once

namespace pd {
class Node;
}

/// When the layer's y scale is exactly 1.0 (never adjusted): anchors it at (0.5, 0), puts it
/// at y 0 and takes the banner height, as a fraction of the surface height, off its y scale.
/// A banner height of 0 leaves the scale at 1.0, so a later call tries again. Null, an unknown
/// surface height, or a banner as high as the whole surface change nothing (logged once).
void fitLayerToBanner(pd::Node* layer);
