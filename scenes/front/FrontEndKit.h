// FrontEndKit: what the front-end screens (splash, title, level map, transit screen, popup)
// share beyond ScreenKit: the squeeze, cover and tapped values, sprites placed from layout rows,
// the pulsing and hopping loops, the sponsor-video icon and the icon advert frame, and the
// listener set-up. Stateless; every node it touches belongs to the caller's scene.
// Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "kit/ScreenKit.h"

namespace pd {
class Node;
class Sprite;
class Touch;
}  // namespace pd

class FrontEndKit {
public:
    FrontEndKit() = delete;

    /// The x scale of the title's, the map's and the popup's layer: squeezed about the screen's
    /// centre, so the 4:3 design shows whole on a wide screen.
    static constexpr float kLayerSqueeze = 0.8f;
    /// How much larger a squeezed screen's background (and the popup's veil) is drawn, so that
    /// it still covers the whole screen.
    static constexpr float kCover = 1.3f;
    /// The opacity that marks a button as tapped (its one tap taken, or its pulse running); a
    /// live button is fully opaque.
    static constexpr uint8_t kTapped = 254;

    /// How a layout row's scale is formed from the shared ratios, before its factor applies.
    enum class ScaleRule {
        Ratios,   // SCALE_RATIO_X by SCALE_RATIO_Y
        Uniform,  // SCALE_RATIO
        Average,  // (SCALE_RATIO_X + SCALE_RATIO_Y) / 2
        Fixed,    // the factor alone
    };
    /// One picture of a screen's layout. `position` is in design units (times the ratios when
    /// built); the scale is the rule's base times `factor`.
    struct SpriteRow {
        const char* name;
        const char* picture;
        pd::Vec2 position;
        ScaleRule rule;
        float factor;
        int z;
    };

    /// A sprite built from `row` as a child of `parent`, named after the row.
    static pd::Sprite* buildSprite(pd::Node* parent, const SpriteRow& row);
    /// The base scale of `rule` times `factor`, per axis.
    static pd::Vec2 scaleFor(ScaleRule rule, float factor);

    /// Scales to `first`, then to `second`, 0.5 s each, forever.
    static void pulseForever(pd::Node* node, float first, float second);
    /// The more-games invitation: two small hops on the spot (1 s) while squashing and
    /// stretching, then a 1.5 s rest, forever.
    static void hopForever(pd::Node* node);

    /// A button that may be tapped again and again, but not during its own pulse: marks it
    /// (opacity 254), scales to 0.9 × `scale` over 0.1 s and back over 0.2 s, then live again.
    static void pulseAndRearm(pd::Sprite* button, float scale);

    /// The sponsor-video icon's answer, whatever the sound switch says: "chat.mp3" and the
    /// host's sponsor video.
    static void tapSponsorVideo();
    /// Shows the icon advert over `frame` moved to `framePosition` (design units) when the
    /// SDK has one loaded; otherwise hides it. `advert` is the centre and size handed to the SDK.
    static void placeIconAdvert(pd::Sprite* frame, pd::Vec2 framePosition, pd::Vec2 advertCentre, pd::Vec2 advertSize);

    /// True when `worldPoint` lies in `node`'s bounding box (in the space of node's parent
    /// `layer`). Null nodes are never hit.
    static bool hits(const pd::Node* layer, const pd::Node* node, pd::Vec2 worldPoint);

    /// Registers a one-by-one swallowing touch listener on `layer` whose began claims every
    /// touch after calling `began`; moves and ends do nothing.
    template <class T>
    static void listenToTouches(T* layer, void (T::*began)(pd::Touch*)) {
        addTouchListener(layer, [layer, began](pd::Touch* touch) { (layer->*began)(touch); });
    }
    /// Registers a keyboard listener on `layer` for released keys.
    template <class T>
    static void listenToKeys(T* layer, void (T::*released)(int)) {
        addKeyListener(layer, [layer, released](int keyCode) { (layer->*released)(keyCode); });
    }

private:
    static void addTouchListener(pd::Node* layer, std::function<void(pd::Touch*)> began);
    static void addKeyListener(pd::Node* layer, std::function<void(int)> released);
};
