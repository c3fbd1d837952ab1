// Autoplay: plays the whole game the way a child following the hints would, on any host. Once
// a frame, before the frame runs, it looks at the running screen (its class, the activity's
// stage and public members, the node boxes, the shared globals) and hands the host at most one
// touch in design units: through the splash, the title and the level map, every activity in
// order (room, feeding, bath, towel, dress-up with one video unlock, photos with a share, the
// race to its result panel) and back to the level map, where the next loop starts. A watchdog
// stops it with a message naming the screen and stage when the game has not moved on for a
// while. Owned by the host that drives it; the game it reads must be running. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/core/Director.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "platform/autoplay/ScreenPlan.h"

namespace pd {

class Node;

class Autoplay {
public:
    /// Seconds of game time without progress after which the autoplay gives up.
    static constexpr double kStuckAfter = 45.0;

    /// Where the host hands a touch on: phase and point in design units (origin bottom-left).
    using TouchSink = std::function<void(TouchPhase phase, Vec2 design)>;

    /// `seed` chooses what a child would choose freely (the toy, the clothes); the game's own
    /// random numbers are the host's.
    explicit Autoplay(uint32_t seed);

    /// Once a frame, before the director's tick: reads the running screen and hands `sink` the
    /// touch of this frame, if any. Does nothing once stuck.
    void frame(const TouchSink& sink);

    /// Times the autoplay has come back to the level map from the race's result panel.
    int loopsDone() const { return loops_; }
    /// True once the watchdog fired; message() says where.
    bool isStuck() const { return stuck_; }
    const std::string& message() const { return message_; }
    /// The screen, its stage and what the finger is about ("View3, stage 3: ..."), as the last
    /// frame saw them; safe to ask at any time.
    std::string whereNow() const;

private:
    /// Starts a new visit when the running screen changed; counts a loop on the way back.
    void noticeScreen(const Node* screen, const std::string& name);
    /// A key that changes whenever the game moves on (screens, stages, the plan's own key).
    std::string progressOf(const Node* screen, const std::string& name) const;
    void watch(const Node* screen, const std::string& name);

    std::mt19937 random_;
    Gesture gesture_;
    std::unique_ptr<ScreenPlan> plan_;  // the running screen's, for this visit; null: none plays it
    double enteredAt_ = 0.0;            // the game clock when the screen started running, seconds
    std::string doing_;                 // what the finger is about, for the watchdog's message
    const Node* screen_ = nullptr;      // compared only: it may be gone between two frames
    int stage_ = -1;                    // the activity's stage the last frame saw; -1 for other screens
    std::string screenName_;
    std::string lastActivity_;
    std::string progress_;
    double progressAt_ = 0.0;
    Vec2 finger_;              // the last point handed on
    bool fingerDown_ = false;  // a press was handed on and not yet lifted
    int loops_ = 0;
    bool stuck_ = false;
    std::string message_;
};

}  // namespace pd
