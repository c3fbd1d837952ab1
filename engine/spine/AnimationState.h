// AnimationState: which animations play on a skeleton, on numbered tracks. Each track plays one
// animation, looping (time wraps at its duration) or once (it holds its last pose); later tracks
// are applied over earlier ones, so a higher track's keys win where both key the same bone or
// slot. Owned by value by the SkeletonNode; refers to animations inside its SkeletonData,
// which it keeps alive. Game thread only.
#pragma once

#include <array>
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

class AnimationState {
public:
    static constexpr int kMaxTracks = 8;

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

    /// Advances every track by `dt` seconds of game time.
    void update(float dt);
    /// Poses `skeleton` (made from the same data) from every track, lowest track first.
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

    std::shared_ptr<const SkeletonData> data_;
    std::array<Track, kMaxTracks> tracks_{};
    float timeScale_ = 1.0f;
};

}  // namespace pd
