// UiButton: a picture that reacts to touch. It shows its normal picture (or the pressed one,
// when given, while held; the disabled one when disabled), grows by the press zoom while held,
// and reports touches to one callback: began 0, moved 1, ended 2 (released on the button),
// cancelled 3 (released elsewhere, or the touch was cancelled). It registers its own one-by-one
// listener, which takes and swallows the touches that begin on it, so nodes below it never
// see them. Owned by its parent; the callback must stay valid while the button lives. Game
// thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace pd {

class UiButton : public Node {
public:
    enum TouchEventType { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };
    using TouchCallback = std::function<void(Ref* sender, int type)>;

    /// A button of the asset pictures; empty names fall back to the normal picture. A picture
    /// that cannot be read shows as the placeholder. Null only when memory runs out.
    static UiButton* create(const std::string& normalPicture, const std::string& pressedPicture = "",
                            const std::string& disabledPicture = "");

    const char* getClassName() const override { return "UiButton"; }

    /// Growth while held: 0.1 shows the button at 110 %; 0 keeps it still.
    void setZoomScale(float zoom) { zoomScale_ = zoom; }
    float getZoomScale() const { return zoomScale_; }
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    /// A disabled button shows its disabled picture and takes no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// A button that is not touch-enabled lets touches pass to the nodes below.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isHighlighted() const { return pressed_ && inside_; }
    /// The asset name of the normal picture, for dumps.
    const std::string& getPictureName() const { return normalName_; }

    /// True when `worldPoint` lies on the button and the button can take it: visible with
    /// all its ancestors, enabled, touch-enabled and in the running scene.
    bool hitTest(Vec2 worldPoint) const;

    // Touch phases in world (design) coordinates; the button's listener calls these, and so
    // can tests. Began returns true when the button takes (and swallows) the touch.
    bool onTouchBegan(Vec2 worldPoint);
    void onTouchMoved(Vec2 worldPoint);
    void onTouchEnded(Vec2 worldPoint);
    void onTouchCancelled();

    void onExit() override;
    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

protected:
    UiButton() = default;
    ~UiButton() override;

private:
    void report(int type);
    void registerListener();

    RefPtr<Texture> normalTexture_, pressedTexture_, disabledTexture_;  // null: use the normal one
    std::string normalName_;
    TouchCallback callback_;
    float zoomScale_ = 0.1f;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;  // a touch that began on the button is down
    bool inside_ = false;   // ... and is on the button now
};

}  // namespace pd
