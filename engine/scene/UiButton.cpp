/*
 * Turns touches into callback reports and a highlighted picture. The listener's lambdas forward
 * each phase to the onTouch methods, which keep two flags: pressed_ for a touch held since it
 * began here, inside_ for whether it is over the button now. draw() reads both through
 * isHighlighted() to pick the picture and the zoom. A press opens with kBegan and closes with one
 * kEnded or kCancelled, unless onExit() drops it silently.
 */
#include "engine/scene/UiButton.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace pd {

UiButton* UiButton::create(const std::string& normalPicture, const std::string& pressedPicture,
                           const std::string& disabledPicture) {
    auto* button = new (std::nothrow) UiButton();
    if (!button) return nullptr;
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    TextureCache& cache = TextureCache::instance();
    button->normalName_ = normalPicture;
    button->normalTexture_ = RefPtr<Texture>(cache.getTexture(normalPicture));
    if (!pressedPicture.empty()) button->pressedTexture_ = RefPtr<Texture>(cache.getTexture(pressedPicture));
    if (!disabledPicture.empty()) button->disabledTexture_ = RefPtr<Texture>(cache.getTexture(disabledPicture));
    button->setAnchorPoint({0.5f, 0.5f});
    // The normal picture fixes the size; the pressed and disabled ones are stretched to it when
    // drawn.
    button->setContentSize(button->normalTexture_ ? button->normalTexture_->getContentSize() : Size{});
    button->registerListener();
    button->autorelease();
    return button;
}

UiButton::~UiButton() = default;

void UiButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-press closes it with kCancelled; the later move and end find pressed_ false
    // and report nothing.
    if (!enabled && pressed_) onTouchCancelled();
}

bool UiButton::hitTest(Vec2 worldPoint) const {
    if (!enabled_ || !touchEnabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    const Size size = getContentSize();
    // Testing in node space takes rotation and scale into account, but the press zoom does not
    // enlarge the touch area.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect{0.0f, 0.0f, size.width, size.height}.containsPoint(local);
}

void UiButton::report(int type) {
    if (!callback_) return;
    // The callback may remove the button; keep it alive until the callback returns.
    RefPtr<UiButton> keep(this);
    // Calling a copy lets the callback install another one without destroying the function that is
    // running. Once keep is gone the button may be too, so the callers set their flags before
    // report() and touch no member after it.
    TouchCallback callback = callback_;
    callback(this, type);
}

bool UiButton::onTouchBegan(Vec2 worldPoint) {
    if (pressed_ || !hitTest(worldPoint)) return false;
    pressed_ = true;
    inside_ = true;
    report(kBegan);
    return true;
}

void UiButton::onTouchMoved(Vec2 worldPoint) {
    if (!pressed_) return;
    // Sliding off keeps the press but drops the highlight, and sliding back restores it; kMoved is
    // sent in both cases.
    inside_ = hitTest(worldPoint);
    report(kMoved);
}

void UiButton::onTouchEnded(Vec2 worldPoint) {
    if (!pressed_) return;
    // hitTest() also checks visibility and state, so a release over a button hidden during the
    // press counts as kCancelled.
    const bool onButton = hitTest(worldPoint);
    pressed_ = false;
    inside_ = false;
    report(onButton ? kEnded : kCancelled);
}

void UiButton::onTouchCancelled() {
    if (!pressed_) return;
    pressed_ = false;
    inside_ = false;
    report(kCancelled);
}

void UiButton::onExit() {
    // A touch held while the button leaves the scene ends without a report: its scene is gone.
    pressed_ = false;
    inside_ = false;
    Node::onExit();
}

void UiButton::registerListener() {
    // The dispatcher hears for the button only while it runs in the shown scene, and drops the
    // listener when the button dies.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch->getLocation()); };
    listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch->getLocation()); };
    listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch->getLocation()); };
    listener->onTouchCancelled = [this](Touch*) { onTouchCancelled(); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void UiButton::draw(DrawContext& context, const AffineTransform& nodeToWorld) {
    if (!context.renderer) return;
    Texture* texture = normalTexture_.get();
    if (!enabled_ && disabledTexture_) texture = disabledTexture_.get();
    if (enabled_ && isHighlighted() && pressedTexture_) texture = pressedTexture_.get();
    if (!texture) return;
    const Size size = getContentSize();
    // The press zoom grows the picture about its centre without touching the node's scale,
    // which the game's own actions may be animating.
    const float zoom = isHighlighted() ? 1.0f + zoomScale_ : 1.0f;
    const float w = size.width * zoom, h = size.height * zoom;
    // Half the size difference shifts the origin so the centre stays put: 100 by 40 at zoom 1.1
    // becomes 110 by 44 at (-5, -2).
    const Rect target{(size.width - w) * 0.5f, (size.height - h) * 0.5f, w, h};
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh())};
    const Quad quad = QuadBuilder::make(nodeToWorld, target, QuadBuilder::uvOf(texture, whole),
                                        QuadBuilder::tint(getColor(), getOpacity()));
    context.renderer->submitQuads(texture, BlendFunc::alphaBlend(), &quad, 1);
}

}  // namespace pd
