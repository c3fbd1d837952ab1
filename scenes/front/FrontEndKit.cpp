/*
 * Turns layout rows into scaled, named sprites, runs the looping and tap animations on them, and
 * ties a screen's touch and key handlers to its layer. Nothing is stored here between calls: sizes
 * come from the shared SCALE_RATIO globals, and a button's tap state lives in its own opacity. A
 * screen builds its sprites first, then hands them to the loops and the hit test, which accept the
 * null that a failed build leaves behind.
 */
#include "scenes/front/FrontEndKit.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Sprite.h"
#include "host/AdSponsor.h"
#include "host/Zentrova.h"
#include "kit/GeneratorClass.h"
#include "state/Globals.h"

namespace {

constexpr float kPulseStep = 0.5f;  // seconds per half of a pulse
constexpr float kHopTime = 1.0f;    // seconds for the two hops
constexpr float kHopHeight = 5.0f;  // design units
constexpr int kHops = 2;
constexpr float kSquashStep = 0.3f;  // seconds per squash, stretch and settle
constexpr float kHopRest = 1.5f;     // seconds between hop rounds

}  // namespace

pd::Vec2 FrontEndKit::scaleFor(ScaleRule rule, float factor) {
    switch (rule) {
        case ScaleRule::Ratios: return {SCALE_RATIO_X * factor, SCALE_RATIO_Y * factor};
        case ScaleRule::Uniform: return {SCALE_RATIO * factor, SCALE_RATIO * factor};
        case ScaleRule::Average: {
            // With ratios 1.5 and 1.0 and factor 1, this gives 1.25 on both axes, so the picture
            // keeps its proportions where Ratios would stretch it to 1.5 by 1.0.
            const float average = (SCALE_RATIO_X + SCALE_RATIO_Y) / 2.0f;
            return {average * factor, average * factor};
        }
        case ScaleRule::Fixed: break;
    }
    return {factor, factor};
}

pd::Sprite* FrontEndKit::buildSprite(pd::Node* parent, const SpriteRow& row) {
    pd::Sprite* sprite = Gen.GetSprite(parent, 0, row.picture, ScreenKit::design(row.position), row.z);
    if (!sprite) return nullptr;
    const pd::Vec2 scale = scaleFor(row.rule, row.factor);
    sprite->setScale(scale.x, scale.y);
    sprite->setName(row.name);
    return sprite;
}

void FrontEndKit::pulseForever(pd::Node* node, float first, float second) {
    if (!node) return;
    // The targets are absolute scales, with no ratio applied. A sprite built at 0.5 and pulsed
    // with 0.8 and 0.9 first grows from 0.5, then swings between the two.
    node->runAction(pd::RepeatForever::create(
        pd::Sequence::create({pd::ScaleTo::create(kPulseStep, first), pd::ScaleTo::create(kPulseStep, second)})));
}

void FrontEndKit::hopForever(pd::Node* node) {
    if (!node) return;
    const pd::Vec2 squash = scaleFor(ScaleRule::Ratios, 1.0f);
    auto* hops = pd::JumpBy::create(kHopTime, pd::Vec2{}, kHopHeight, kHops);
    // The three steps take 0.9 s against the hops' 1 s, so the spawn lasts 1 s and a whole round
    // 2.5 s. The last step settles at the uniform SCALE_RATIO, the size a Uniform row with factor
    // 1 is built at.
    auto* squashing = pd::Sequence::create({pd::ScaleTo::create(kSquashStep, 0.9f * squash.x, 1.0f * squash.y),
                                            pd::ScaleTo::create(kSquashStep, 1.0f * squash.x, 0.9f * squash.y),
                                            pd::ScaleTo::create(kSquashStep, SCALE_RATIO)});
    node->runAction(pd::RepeatForever::create(
        pd::Sequence::create({pd::Spawn::create({hops, squashing}), pd::DelayTime::create(kHopRest)})));
}

void FrontEndKit::pulseAndRearm(pd::Sprite* button, float scale) {
    if (!button) return;
    // This does not test the opacity itself: callers must check for 255 first, or a tap during the
    // pulse starts a second one.
    button->setOpacity(kTapped);
    button->runAction(pd::Sequence::create({
        pd::ScaleTo::create(0.1f, 0.9f * scale),
        pd::ScaleTo::create(0.2f, scale),
        pd::CallFunc::create([button] { button->setOpacity(255); }),
    }));
}

void FrontEndKit::tapSponsorVideo() {
    pd::AudioEngine::instance().play2d("chat.mp3", false, 1.0f);
    AdSponsor::showVideoSponsorAds();
}

void FrontEndKit::placeIconAdvert(pd::Sprite* frame, pd::Vec2 framePosition, pd::Vec2 advertCentre,
                                  pd::Vec2 advertSize) {
    if (frame && Zentrova::isIconADLoaded()) {
        frame->setPosition(ScreenKit::design(framePosition));
        // The advert's centre and size go to the SDK unscaled, while the frame's position passes
        // through the design conversion.
        Zentrova::showIconAd(advertCentre.x, advertCentre.y, advertSize.x, advertSize.y);
    } else {
        Zentrova::hideIconAd();
    }
}

bool FrontEndKit::hits(const pd::Node* layer, const pd::Node* node, pd::Vec2 worldPoint) {
    if (!layer || !node) return false;
    // The box is in the parent's space, so converting the point into the layer's space takes the
    // layer's squeeze into account. This holds only for direct children of the layer.
    return node->getBoundingBox().containsPoint(layer->convertToNodeSpace(worldPoint));
}

void FrontEndKit::addTouchListener(pd::Node* layer, std::function<void(pd::Touch*)> began) {
    pd::EventListenerTouchOneByOne* listener = pd::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [began = std::move(began)](pd::Touch* touch) {
        began(touch);
        return true;  // claimed, so the moves and the end come here too
    };
    listener->onTouchMoved = [](pd::Touch*) {};
    listener->onTouchEnded = [](pd::Touch*) {};
    pd::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
}

void FrontEndKit::addKeyListener(pd::Node* layer, std::function<void(int)> released) {
    pd::EventListenerKeyboard* listener = pd::EventListenerKeyboard::create();
    if (!listener) return;
    listener->onKeyReleased = std::move(released);
    pd::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
}
