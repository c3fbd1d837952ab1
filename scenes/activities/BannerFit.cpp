#include "scenes/activities/BannerFit.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "host/Zentrova.h"
#include "state/Globals.h"

void fitLayerToBanner(pd::Node* layer) {
    if (!layer) return;
    // Exactly 1.0 marks a layer that was never fitted; the scenes call this every second.
    if (layer->getScaleY() != 1.0f) return;
    if (!(Device_Resosultion_Height > 0.0f)) {
        // Launch has not measured the surface yet: a division would give infinity.
        pd::logOnce("fitLayerToBanner.noHeight", pd::LogLevel::Warning, "host",
                    "surface height unknown (%g); banner fitting skipped",
                    static_cast<double>(Device_Resosultion_Height));
        return;
    }
    const int bannerHeight = Zentrova::getBannerHeight();
    const float fraction = static_cast<float>(bannerHeight) / Device_Resosultion_Height;
    if (fraction >= 1.0f) {
        // A banner as high as the screen would squash the scene to nothing or flip it.
        pd::logOnce("fitLayerToBanner.tooHigh", pd::LogLevel::Warning, "host",
                    "banner height %d does not fit a %g pixel surface; banner fitting skipped", bannerHeight,
                    static_cast<double>(Device_Resosultion_Height));
        return;
    }
    layer->setAnchorPoint(pd::Vec2{0.5f, 0.0f});
    layer->setPositionY(0.0f);
    layer->setScaleY(layer->getScaleY() - fraction);
}
