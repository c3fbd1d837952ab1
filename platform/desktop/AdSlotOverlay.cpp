/*
 * Draws translucent orange boxes with stronger edges where the simulated network's adverts would
 * lie. The draw method works out each slot in surface pixels from the top left, and outline
 * converts it to design units and submits the quads. The slots are read again at every draw, so a
 * change shows without the overlay being told.
 */
#include "platform/desktop/AdSlotOverlay.h"

#include <algorithm>
#include <new>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace pd {
namespace {

// Phone advert sizes in density-independent pixels, and the dp height of a typical landscape
// phone, so the outlines keep their proportions on any window.
constexpr float kBannerHeightDp = 50.0f;
constexpr float kRectangleWidthDp = 300.0f;
constexpr float kRectangleHeightDp = 250.0f;
constexpr float kScreenHeightDp = 360.0f;
constexpr float kEdge = 3.0f;  // design units
constexpr Color4B kFillColor{255, 140, 0, 60};
constexpr Color4B kEdgeColor{255, 140, 0, 220};

// Takes the lower left corner first and the upper right second, with y pointing up.
Quad box(float ax, float ay, float bx, float by, Color4B c) {
    Quad q;
    q.bl = {ax, ay, c, 0.0f, 1.0f};
    q.br = {bx, ay, c, 1.0f, 1.0f};
    q.tl = {ax, by, c, 0.0f, 0.0f};
    q.tr = {bx, by, c, 1.0f, 0.0f};
    return q;
}

}  // namespace

AdSlotOverlay* AdSlotOverlay::create(const SimulatedAdNetwork& network) {
    auto* overlay = new (std::nothrow) AdSlotOverlay(network);
    if (!overlay) return nullptr;
    if (!overlay->init()) {
        overlay->release();
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

void AdSlotOverlay::outline(DrawContext& context, float left, float top, float width, float height) const {
    const Director& director = Director::instance();
    const Size surface = director.getSurfaceSize();
    const Size design = director.getVisibleSize();
    // An empty surface would mean dividing by zero below, and a slot without width or height has
    // nothing to outline.
    if (surface.width <= 0.0f || surface.height <= 0.0f || width <= 0.0f || height <= 0.0f) return;
    // Surface pixels (y down) to design units (y up).
    const float sx = design.width / surface.width;
    const float sy = design.height / surface.height;
    const float x0 = left * sx, x1 = (left + width) * sx;
    // The slot's top becomes the larger y. On a surface 1080 high with a design height of 540, a
    // slot at top 0 and 150 high runs from y 465 to 540.
    const float y1 = design.height - top * sy, y0 = design.height - (top + height) * sy;
    // The fill comes first so the bottom, top, left and right edges blend over it. The edges lie
    // inside the slot, leaving its outer bounds true to the advert's size.
    const Quad quads[5] = {box(x0, y0, x1, y1, kFillColor), box(x0, y0, x1, y0 + kEdge, kEdgeColor),
                           box(x0, y1 - kEdge, x1, y1, kEdgeColor), box(x0, y0, x0 + kEdge, y1, kEdgeColor),
                           box(x1 - kEdge, y0, x1, y1, kEdgeColor)};
    context.renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), quads, 5);
}

void AdSlotOverlay::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    (void)nodeToWorld;
    if (!context.renderer) return;
    const Size surface = Director::instance().getSurfaceSize();
    const SimulatedAdNetwork::AdSlots& slots = network_.getAdSlots();
    // A surface 1080 pixels high gives 3 pixels per dp, so the banner is 150 high and the
    // rectangle 900 by 750.
    const float dp = surface.height / kScreenHeightDp;
    if (slots.topBanner) outline(context, 0.0f, 0.0f, surface.width, kBannerHeightDp * dp);
    if (slots.rectangleBanner) {
        const float w = kRectangleWidthDp * dp, h = kRectangleHeightDp * dp;
        const int position = std::clamp(slots.rectangleBannerPosition, 0, 8);
        const float column = static_cast<float>(position % 3), row = static_cast<float>(position / 3);
        // Positions number a three by three grid row by row from the top left, and each column or
        // row step adds half the free space. Position 5 is column 2, row 1: on a 1920 by 1080
        // surface, left 1020 and top 165.
        outline(context, (surface.width - w) * column * 0.5f, (surface.height - h) * row * 0.5f, w, h);
    }
    if (slots.rewardedVideo) outline(context, 0.0f, 0.0f, surface.width, surface.height);  // full screen
    if (slots.iconAd) {
        // The icon's numbers are passed on as surface pixels, without the dp scale the banners
        // use.
        outline(context, static_cast<float>(slots.iconLeft), static_cast<float>(slots.iconTop),
                static_cast<float>(slots.iconWidth), static_cast<float>(slots.iconHeight));
    }
}

}  // namespace pd
