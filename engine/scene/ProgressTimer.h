// ProgressTimer: a bar that shows part of a sprite's picture, from 0 % (nothing) to 100 %
// (all). The midpoint is where the bar grows from and the bar change rate says which axes
// grow: midpoint (0, 0.5) with rate (1, 0) fills from the left edge to the right, (0.5, 0)
// with (0, 1) from the bottom up. Owned by its parent; it keeps its sprite alive (the sprite
// is not a child and is never drawn on its own). Game thread only.
#pragma once

#include <algorithm>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace pd {

class ProgressTimer : public Node {
public:
    /// Only bars: the visible part is a rectangle that grows with the percentage.
    enum class Type { Bar };

    /// A timer showing `sprite` (retained), type bar, midpoint (0.5, 0.5), rate (1, 1), 0 %.
    /// Null when `sprite` is null or memory runs out.
    static ProgressTimer* create(Sprite* sprite);

    const char* getClassName() const override { return "ProgressTimer"; }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// 0..100; values outside are clamped.
    void setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }
    float getPercentage() const { return percentage_; }
    /// Where the bar grows from, normalised over the picture (each axis clamped to 0..1).
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    /// How much each axis grows with the percentage: 1 grows fully, 0 stays whole.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    /// Replaces the picture (retained); the content size becomes the sprite's.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    /// The part of the picture shown, normalised (0..1 over the picture, y up). Empty at 0 %
    /// along any growing axis.
    static Rect barFill(Vec2 midpoint, Vec2 rate, float percentage) {
        const float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
        const float extentX = (1.0f - rate.x) + rate.x * alpha;
        const float extentY = (1.0f - rate.y) + rate.y * alpha;
        const float minX = midpoint.x - midpoint.x * extentX;
        const float minY = midpoint.y - midpoint.y * extentY;
        return {minX, minY, extentX, extentY};
    }
    /// barFill for this timer's settings.
    Rect getVisibleFraction() const { return barFill(midpoint_, rate_, percentage_); }

    void draw(DrawContext& context, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override = default;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
};

}  // namespace pd
