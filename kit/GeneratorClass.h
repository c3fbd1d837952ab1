// GeneratorClass: the scene-building kit. Scenes make their sprites, progress bars and
// skeletons through it, pulse tapped buttons with it and show the pointing-finger hints that
// mime the next gesture. Stateless: every member acts only on the nodes it is given and
// returns what it creates; a created node belongs to the parent it was added to. Reached
// through the one global instance `Gen`, which is never initialised as a layer nor drawn.
// Game thread only.
#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace pd {
class Node;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace pd

class GeneratorClass : public pd::Layer {
public:
    /// Where a sprite made with a picture but no position waits, far outside the screen.
    static constexpr pd::Vec2 kParkingPoint{58645.0f, 58451.0f};
    /// Hint sprites carry this tag (scenes give it to no other child of their layer) at this z.
    static constexpr int kHintTag = 101;
    static constexpr int kHintZOrder = 100;
    /// Where a new hint waits until its loop first places it.
    static constexpr pd::Vec2 kHintStart{485645.0f, 9585.0f};
    /// A counted repeat of this many stands for "forever" in timed effects.
    static constexpr unsigned kForever = 99999;

    GeneratorClass();
    ~GeneratorClass() override;

    // --- Sprites. Scale mode 2: x by SCALE_RATIO_X and y by SCALE_RATIO_Y; 1: uniform
    // SCALE_RATIO; anything else: no scaling. Each adds the sprite to `parent` (at `zOrder` or
    // 0), then places it, then sets the opacity where given, then applies the scale mode.
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName, pd::Vec2 position);
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName, pd::Vec2 position, int zOrder);
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName, pd::Vec2 position, int zOrder,
                          int opacity);
    /// At the parking point.
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName);
    /// At the parking point, unscaled.
    pd::Sprite* GetSprite(pd::Node* parent, const std::string& fileName);
    /// Empty sprites (no picture, content size 0).
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode, pd::Vec2 position);
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode, pd::Vec2 position, int zOrder);
    pd::Sprite* GetSprite(pd::Node* parent, int scaleMode);
    pd::Sprite* GetSprite(pd::Node* parent);

    /// The middle of `node` in its own unscaled content space.
    pd::Vec2 GetCenter(pd::Node* node);

    // --- Button feedback.
    /// Stops the node's actions, then scales to SCALE_RATIO × (scale + 0.1) and back over 0.4 s.
    void PressButton(pd::Node* node, float scale);
    /// The same pulse without SCALE_RATIO.
    void PressButtonC(pd::Node* node, float scale);
    /// An inviting pulse that never ends: after `delay`, a 0.6 s cycle of wait 0.2 s, grow,
    /// shrink. Leaves the node's other actions running.
    void PressButton(pd::Node* node, float scale, float delay);

    // --- Progress bars (percentage 0). Horizontal bars fill from the left, vertical ones from
    // the bottom.
    pd::ProgressTimer* GetHorizontalProgress(pd::Node* parent, int scaleMode, const std::string& barFile,
                                             pd::Vec2 position);
    pd::ProgressTimer* GetVerticalProgress(pd::Node* parent, int scaleMode, const std::string& barFile,
                                           pd::Vec2 position);
    /// A bar in a frame: the frame sprite (scaled by the ratios) is added to `parent`, the bar
    /// sits at the frame's centre as its child. Returns the bar.
    pd::ProgressTimer* GetHorizontalProgress(pd::Node* parent, const std::string& frameFile, const std::string& barFile,
                                             pd::Vec2 position);
    pd::ProgressTimer* GetVerticalProgress(pd::Node* parent, const std::string& frameFile, const std::string& barFile,
                                           pd::Vec2 position);

    /// A skeleton from "NAME.json" and "NAME.atlas" playing `animation` on track 1, looping, at
    /// time scale 0.7, debug drawing off.
    pd::SkeletonNode* GetSpineAnimation(pd::Node* parent, int scaleMode, const std::string& skeletonName,
                                        pd::Vec2 position, const std::string& animation);

    /// Seconds to move between two points at `speed` units per second.
    float GetMoveTime(pd::Vec2 from, pd::Vec2 to, float speed);

    /// Flies the node to `target` while turning to direction × angle degrees (0.5 s), holds
    /// 1.5 s, snaps upright, and leaves off the left (direction 1) or right (−1) edge.
    void FillAction(pd::Node* node, pd::Vec2 target, int direction, int angle);
    /// As FillAction, but the node stays at the target.
    void FillAction2(pd::Node* node, pd::Vec2 target, int direction, int angle);

    // --- Gesture hints (points in the parent's space, already scaled by the ratios).
    /// A finger dragging from `start` to `end` (0.8 s, then 0.3 s rest), after `delay`.
    void SetMoveInstruction(pd::Node* parent, pd::Vec2 start, pd::Vec2 end, float delay);
    /// A finger dragging first → second → third at 600 units/s.
    void SetDoubleMoveInstruction(pd::Node* parent, pd::Vec2 first, pd::Vec2 second, pd::Vec2 third, float delay);
    /// A finger dragging first → second → third at 700 units/s with a rest at second.
    void SetDDoubleMoveInstruction(pd::Node* parent, pd::Vec2 first, pd::Vec2 second, pd::Vec2 third, float delay);
    /// A finger pressing at `point`.
    void SetScaleInstruction(pd::Node* parent, pd::Vec2 point, float delay);
    /// An arrow hopping over `point` (its top-left corner rests on the point).
    void SetJumpInstruction(pd::Node* parent, pd::Vec2 point, float delay);
    /// Forms with a tag of the caller's choice; they start at once (the delay is not used).
    void SetMoveInstruction(pd::Node* parent, pd::Vec2 start, pd::Vec2 end, int tag, float delay);
    void SetScaleInstruction(pd::Node* parent, pd::Vec2 point, int tag, float delay);
    /// Removes one hint (the first child with the hint tag); nothing when there is none.
    void ClearInstruction(pd::Node* parent);
    void ClearInstruction(pd::Node* parent, int tag);
};

/// The kit every scene uses; lives from library load to unload.
extern GeneratorClass Gen;
