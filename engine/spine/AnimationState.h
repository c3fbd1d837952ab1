// AnimationState: which animations play on a skeleton, on numbered tracks. Each track plays one
// animation, looping (time wraps at its duration) or once (it holds its last pose); later tracks
// are applied over earlier ones, so a higher track's keys win where both key the same bone or
// slot. Event keys the tracks pass are reported to a listener, once per pass of their time,
// after the update that passed them. Owned by value by the SkeletonNode; refers to animations inside its SkeletonData,
// which it keeps alive. Game thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/spine/SkeletonData.h"

namespace pd {

class Skeleton;

/// What setting an animation reports back. A value copy: it stays valid after the track moves on.
struct TrackEntry {
    int track = -1;
    std::string animation;
    bool loop = false;
    /// The animation's length in animation seconds (its largest key time).
    float duration = 0.0f;
    /// Seconds of game time from now until the entry has played once through (duration / time
    /// scale, plus any wait before a queued entry starts). Infinite while the time scale is 0.
    float endTime = 0.0f;
    bool isValid() const { return track >= 0; }
};

/// An event key a track passed: the declared event's name and the key's values (the
/// declared ones where the key gives none).
struct AnimationEvent {
    int track = 0;
    std::string animation;
    std::string name;
    float time = 0.0f;  // the key's time in the animation, seconds
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 8;
    using EventListener = std::function<void(const AnimationEvent&)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Plays `name` on `track` from its start, replacing what the track played. An unknown
    /// name or track is logged once and returns an invalid entry (length 0); the track is kept.
    TrackEntry setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` to start on `track` `delay` seconds (animation time) after the current
    /// entry started; delay <= 0 means when the current entry ends (for a loop: at the end of
    /// the current pass). On an empty track it starts at once.
    TrackEntry addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    /// Multiplies every track's speed; negative values are read as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    /// Called for each event key a track passes (null: none). It may change the tracks.
    void setEventListener(EventListener listener) { listener_ = std::move(listener); }

    /// Advances every track by `dt` seconds of game time, then reports the events passed.
    void update(float dt);
    /// Poses `skeleton` (made from the same data) from every track, lowest track first; the
    /// draw order starts from the setup order.
    void apply(Skeleton& skeleton) const;

    /// The animation playing on `track`, or null.
    const Animation* getCurrent(int track) const;
    /// Seconds of animation time the current entry of `track` has played (not wrapped).
    float getTrackTime(int track) const;
    /// True once a non-looping entry has reached its end (it keeps holding its last pose).
    bool isComplete(int track) const;

private:
    struct Queued {
        const Animation* animation = nullptr;
        bool loop = false;
        float startTime = 0.0f;  // track time of the entry before it at which it begins
    };
    struct Track {
        const Animation* animation = nullptr;
        bool loop = false;
        float time = 0.0f;
        std::vector<Queued> queue;
    };

    bool checkTrack(int track, const std::string& name) const;
    const Animation* lookUp(const std::string& name) const;
    float endTimeFor(float animationSeconds) const;
    /// Adds the event keys that track time [from, to) of `animation` passes (with
    /// `throughEnd`, those at `to` too: the entry ends there).
    void collectEvents(int track, const Animation* animation, bool loop, float from, float to, bool throughEnd,
                       std::vector<AnimationEvent>& out) const;

    std::shared_ptr<const SkeletonData> data_;
    std::array<Track, kMaxTracks> tracks_{};
    float timeScale_ = 1.0f;
    EventListener listener_;
};

}  // namespace pd
