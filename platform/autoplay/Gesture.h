// Gesture: what the autoplay's finger does over the next frames, one touch phase (or none) a
// frame, in design units (the 1024 x 768 screen, origin bottom-left). The moves between two
// points are spread over frames at a child's pace, so a drag is seen travelling, never jumping.
// A plain value held by the Autoplay that plans it; game thread only.
#pragma once

#include <deque>

#include "engine/base/Vec2.h"
#include "engine/core/Director.h"

namespace pd {

class Gesture {
public:
    /// Design units the finger travels in a frame while it drags (about 1100 a second).
    static constexpr float kDragStep = 18.0f;

    /// One frame of the finger: a touch phase at a point, or nothing (a pause).
    struct Step {
        bool touches = false;
        TouchPhase phase = TouchPhase::Moved;
        Vec2 point;
    };

    bool empty() const { return steps_.empty(); }
    void clear() {
        steps_.clear();
        down_ = false;
    }
    /// The step of the coming frame, taken off the queue. Call only when not empty().
    Step next();

    /// Where the finger will be once every queued step has run.
    Vec2 finger() const { return finger_; }
    /// Whether the finger will be down once every queued step has run.
    bool isDown() const { return down_; }

    void press(Vec2 point);
    /// One move, in this frame, straight to `point`.
    void moveOnce(Vec2 point);
    /// Moves from the finger to `point` at `step` design units a frame (at least one move).
    void moveTo(Vec2 point, float step = kDragStep);
    void release();
    /// Lets go without lifting (the scene changed under the finger).
    void cancel();
    /// A press and, one frame later, the release at the same point.
    void tap(Vec2 point);
    /// Press at `from`, travel to `to`, release there.
    void drag(Vec2 from, Vec2 to, float step = kDragStep);
    /// Nothing happens for `seconds` (whole frames of 1/60 s, at least one).
    void pause(float seconds);

private:
    void push(TouchPhase phase, Vec2 point);

    std::deque<Step> steps_;
    Vec2 finger_;
    bool down_ = false;
};

}  // namespace pd
