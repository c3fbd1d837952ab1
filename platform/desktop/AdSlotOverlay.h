// AdSlotOverlay: with --ad-slots, outlines over every frame where the adverts would cover the
// screen on a phone (top banner, rectangle banner, icon advert, a rewarded video playing over the whole screen), so a person can check that
// nothing the child must touch lies under them. A node installed as the director's overlay,
// which keeps it alive; the simulated network it reads must outlive it. Game thread only.
#pragma once

#include "engine/scene/Node.h"

class SimulatedAdNetwork;

namespace pd {

class AdSlotOverlay : public Node {
public:
    /// Null only when memory runs out.
    static AdSlotOverlay* create(const SimulatedAdNetwork& network);
    const char* getClassName() const override { return "AdSlotOverlay"; }
    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

private:
    explicit AdSlotOverlay(const SimulatedAdNetwork& network) : network_(network) {}
    /// Outlines a slot given in surface pixels (origin top-left).
    void outline(DrawContext& context, float left, float top, float width, float height) const;

    const SimulatedAdNetwork& network_;
};

}  // namespace pd
