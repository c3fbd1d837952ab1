// AdSlotOverlay: with --ad-slots, outlines on top of every frame where the adverts would cover
// the screen on a phone (top banner, rectangle banner, icon advert), so a person can check that
// nothing the child must touch lies under them. A Renderer that passes everything to the real
// one and adds its outlines at the end of each window frame. Owned by the desktop host; the
// inner renderer and the network must outlive it. Game thread only.
#pragma once

#include "engine/render/Renderer.h"

class SimulatedAdNetwork;

namespace pd {

class AdSlotOverlay : public Renderer {
public:
    AdSlotOverlay(Renderer& inner, const SimulatedAdNetwork& network) : inner_(inner), network_(network) {}

    void beginFrame(Size surfacePixels, Size designSize, Color4F clear) override;
    void submitQuads(const Texture* texture, BlendFunc blend, const Quad* quads, size_t count) override {
        inner_.submitQuads(texture, blend, quads, count);
    }
    void endFrame() override;
    bool beginOffscreen(Size pixels, float originX, float originY, Size designArea, Color4F clear) override {
        return inner_.beginOffscreen(pixels, originX, originY, designArea, clear);
    }
    std::vector<uint8_t> endOffscreen() override { return inner_.endOffscreen(); }
    std::vector<uint8_t> readSurfacePixels(int& width, int& height) override {
        return inner_.readSurfacePixels(width, height);
    }
    RenderStats lastFrameStats() const override { return inner_.lastFrameStats(); }
    std::string describe() const override { return inner_.describe() + " + ad slots"; }

private:
    /// Outlines `slot` (surface pixels, origin top-left).
    void outline(float left, float top, float width, float height);

    Renderer& inner_;
    const SimulatedAdNetwork& network_;
    Size surface_;
    Size design_;
};

}  // namespace pd
