#include "platform/desktop/AdSlotOverlay.h"

#include <algorithm>

#include "host/SimulatedAdNetwork.h"

namespace pd {
namespace {

// Phone advert sizes in density-independent pixels, and the dp height of a typical landscape
// phone, so the outlines keep their proportions on any window.
constexpr float kBannerHeightDp = 50.0f;
constexpr float kRectangleWidthDp = 300.0f;
constexpr float kRectangleHeightDp = 250.0f;
constexpr float kScreenHeightDp = 360.0f;
constexpr Color4B kFill{255, 140, 0, 60};
constexpr Color4B kEdge{255, 140, 0, 220};

}  // namespace

void AdSlotOverlay::beginFrame(Size surfacePixels, Size designSize, Color4F clear) {
    surface_ = surfacePixels;
    design_ = designSize;
    inner_.beginFrame(surfacePixels, designSize, clear);
}

void AdSlotOverlay::outline(float left, float top, float width, float height) {
    if (surface_.width <= 0.0f || surface_.height <= 0.0f || width <= 0.0f || height <= 0.0f) return;
    // Surface pixels (y down) to design units (y up).
    const float sx = design_.width / surface_.width;
    const float sy = design_.height / surface_.height;
    const float x0 = left * sx, x1 = (left + width) * sx;
    const float y1 = design_.height - top * sy, y0 = design_.height - (top + height) * sy;
    auto box = [](float ax, float ay, float bx, float by, Color4B c) {
        Quad q;
        q.bl = {ax, ay, c, 0.0f, 1.0f};
        q.br = {bx, ay, c, 1.0f, 1.0f};
        q.tl = {ax, by, c, 0.0f, 0.0f};
        q.tr = {bx, by, c, 1.0f, 0.0f};
        return q;
    };
    const float e = 3.0f;  // design units
    const Quad quads[5] = {box(x0, y0, x1, y1, kFill), box(x0, y0, x1, y0 + e, kEdge), box(x0, y1 - e, x1, y1, kEdge),
                           box(x0, y0, x0 + e, y1, kEdge), box(x1 - e, y0, x1, y1, kEdge)};
    inner_.submitQuads(nullptr, BlendFunc::alphaBlend(), quads, 5);
}

void AdSlotOverlay::endFrame() {
    const SimulatedAdNetwork::AdSlots& slots = network_.getAdSlots();
    const float dp = surface_.height / kScreenHeightDp;
    if (slots.topBanner) outline(0.0f, 0.0f, surface_.width, kBannerHeightDp * dp);
    if (slots.rectangleBanner) {
        const float w = kRectangleWidthDp * dp, h = kRectangleHeightDp * dp;
        const int position = std::clamp(slots.rectangleBannerPosition, 0, 8);
        const float column = static_cast<float>(position % 3), row = static_cast<float>(position / 3);
        outline((surface_.width - w) * column * 0.5f, (surface_.height - h) * row * 0.5f, w, h);
    }
    if (slots.iconAd) {
        outline(static_cast<float>(slots.iconLeft), static_cast<float>(slots.iconTop),
                static_cast<float>(slots.iconWidth), static_cast<float>(slots.iconHeight));
    }
    inner_.endFrame();
}

}  // namespace pd
