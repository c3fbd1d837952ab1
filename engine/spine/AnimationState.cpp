/*
 * Advances up to kMaxTracks independent tracks through time and turns them into a posed skeleton
 * and a stream of event reports. Calls that set or queue entries only change a track's state. The
 * per-frame update then moves track time, hands over to queued entries and gathers the events
 * crossed, while apply() reads the resulting times without changing them. Track time runs on past
 * the animation's length and is wrapped or clamped only when a pose or an event window is worked
 * out.
 */
#include "engine/spine/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/spine/Skeleton.h"

namespace pd {

// `data` must not be null, since lookups and warnings dereference it unchecked.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool AnimationState::checkTrack(int track, const std::string& name) const {
    if (track >= 0 && track < kMaxTracks) return true;
    logOnce("skeleton-track:" + data_->getFileName() + ":" + std::to_string(track), LogLevel::Warning, "skeleton",
            "%s: track %d for animation '%s' is outside 0..%d", data_->getFileName().c_str(), track, name.c_str(),
            kMaxTracks - 1);
    return false;
}

const Animation* AnimationState::lookUp(const std::string& name) const {
    const Animation* animation = data_->findAnimation(name);
    if (!animation) {
        logOnce("skeleton-animation:" + data_->getFileName() + ":" + name, LogLevel::Warning, "skeleton",
                "%s: no animation named '%s'", data_->getFileName().c_str(), name.c_str());
    }
    return animation;
}

// Turns animation seconds into game seconds: 3 s at a time scale of 2 gives 1.5. The zero-length
// test comes first, so an empty animation ends at once even while the scale is 0.
float AnimationState::endTimeFor(float animationSeconds) const {
    if (animationSeconds <= 0.0f) return 0.0f;
    if (timeScale_ <= 0.0f) return std::numeric_limits<float>::infinity();
    return animationSeconds / timeScale_;
}

TrackEntry AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (!checkTrack(track, name)) return {};
    const Animation* animation = lookUp(name);
    if (!animation) return {};
    // Both checks have passed by here, so a bad name or track leaves the running entry and its
    // queue as they were.
    Track& t = tracks_[static_cast<size_t>(track)];
    t.animation = animation;
    t.loop = loop;
    t.time = 0.0f;
    t.queue.clear();
    return TrackEntry{track, name, loop, animation->getDuration(), endTimeFor(animation->getDuration())};
}

TrackEntry AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!checkTrack(track, name)) return {};
    Track& t = tracks_[static_cast<size_t>(track)];
    if (!t.animation && delay <= 0.0f) return setAnimation(track, name, loop);
    const Animation* animation = lookUp(name);
    if (!animation) return {};
    // A full queue refuses the entry without logging; the caller sees it only through isValid().
    if (t.queue.size() >= 64) return {};
    // Where the entry before this one is, in its own track time, and how long until it starts.
    const Animation* before = t.queue.empty() ? t.animation : t.queue.back().animation;
    const bool beforeLoops = t.queue.empty() ? t.loop : t.queue.back().loop;
    const float beforeTime = t.queue.empty() ? t.time : 0.0f;
    float start = delay;
    if (delay <= 0.0f) {
        const float d = before ? before->getDuration() : 0.0f;
        start = d;
        // Rounds up to the next pass boundary: a 2 s loop at track time 5 gives 2 * (2 + 1) = 6.
        // Exactly on a boundary, at 4, it also gives 6, so one more pass plays.
        if (beforeLoops && d > 0.0f) start = d * (std::floor(beforeTime / d) + 1.0f);
    }
    t.queue.push_back(Queued{animation, loop, start});
    // Seconds of animation time until this entry has played once: the waits of the entries
    // before it and its own length.
    float ahead = t.queue.front().startTime - t.time;
    // Each later startTime counts from the start of the entry before it, so the waits add up. At
    // track time 0.5 with starts of 2 and 3, the wait is 1.5 + 3 = 4.5.
    for (size_t i = 1; i < t.queue.size(); ++i) ahead += t.queue[i].startTime;
    return TrackEntry{track, name, loop, animation->getDuration(),
                      endTimeFor(std::max(0.0f, ahead) + animation->getDuration())};
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= kMaxTracks) return;
    tracks_[static_cast<size_t>(track)] = Track{};
}

void AnimationState::clearTracks() {
    for (Track& t : tracks_) t = Track{};
}

// NaN and infinity become 0 as well, which keeps track times finite and endTimeFor() free of a
// division by zero.
void AnimationState::setTimeScale(float scale) { timeScale_ = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f; }

void AnimationState::collectEvents(int track, const Animation* animation, bool loop, float from, float to,
                                   bool throughEnd, std::vector<AnimationEvent>& out) const {
    // `to` lies before `from` when an entry was queued with a start the track had already passed;
    // no stretch was played then, so nothing is reported.
    if (!listener_ || !animation || animation->events().empty() || to < from) return;
    const float d = animation->getDuration();
    // Pass offsets are computed in double, because multiplying a large pass count in float would
    // shift the window against the key times.
    const double pass = static_cast<double>(d);
    std::vector<const EventKey*> keys;
    if (loop && d > 0.0f) {
        // Each pass of the loop is its own stretch of animation time; a frame longer than a
        // hundred passes reports the last hundred.
        const double lastPass = std::floor(static_cast<double>(to) / pass);
        const double firstPass = std::max(std::floor(static_cast<double>(from) / pass), lastPass - 100.0);
        for (double k = firstPass; k <= lastPass; k += 1.0) {
            const float offset = static_cast<float>(k * pass);
            animation->collectEvents(from - offset, to - offset, keys);
        }
    } else {
        animation->collectEvents(from, to, keys);
    }
    if (throughEnd) {
        // The keys at the very moment the entry hands over still belong to its last pass.
        float end = to;
        if (loop && d > 0.0f) {
            end = to - static_cast<float>(std::floor(static_cast<double>(to) / pass) * pass);
            // A handover right on a pass boundary belongs to the pass that ends: for a 2 s loop
            // and `to` = 6 the remainder is 0, so the keys at 2 are taken, not those at 0.
            if (end <= 0.0f) end = d;
        }
        // The key search excludes its upper bound, so the window reaches just one float further to
        // catch keys at exactly `end`.
        animation->collectEvents(end, std::nextafter(end, std::numeric_limits<float>::infinity()), keys);
    }
    const std::vector<EventData>& declared = data_->events();
    for (const EventKey* key : keys) {
        out.push_back(AnimationEvent{track, animation->getName(), declared[static_cast<size_t>(key->event)].name,
                                     key->time, key->intValue, key->floatValue, key->stringValue});
    }
}

void AnimationState::update(float dt) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const float step = dt * timeScale_;
    std::vector<AnimationEvent> passed;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        // A track with no animation but a queued entry still advances, which is how a delayed
        // start on an empty track counts down.
        if (!t.animation && t.queue.empty()) continue;
        const int track = static_cast<int>(i);
        float from = t.time;
        t.time += step;
        // Hand over to queued entries whose start has come, carrying the time past it.
        while (!t.queue.empty() && t.time >= t.queue.front().startTime) {
            // Copied before the erase, which would destroy the element a reference pointed to.
            const Queued next = t.queue.front();
            t.queue.erase(t.queue.begin());
            collectEvents(track, t.animation, t.loop, from, next.startTime, true, passed);
            from = 0.0f;
            // With a start of 1.0, a track going from 0.9 to 1.2 reports the old entry's keys from
            // 0.9 through 1.0, then begins the new entry at 0.2 and reports its keys from 0 up to
            // 0.2. A long step can run through several entries this way.
            t.time -= next.startTime;
            t.animation = next.animation;
            t.loop = next.loop;
        }
        collectEvents(track, t.animation, t.loop, from, t.time, false, passed);
        // Keep looping time bounded so float precision does not wear away over long sessions.
        if (!t.animation) continue;
        const float d = t.animation->getDuration();
        // Skipped while entries wait, because their startTime is measured on this same unwrapped
        // time.
        if (t.loop && d > 0.0f && t.queue.empty() && t.time > 1000.0f * d) t.time = std::fmod(t.time, d);
    }
    if (!listener_ || passed.empty()) return;
    // A copy, so a listener that replaces itself finishes this round.
    const EventListener listener = listener_;
    // Listeners run only after every track has advanced, so one that sets or clears tracks cannot
    // disturb the loop above.
    for (const AnimationEvent& event : passed) listener(event);
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Draw order left by an earlier frame is dropped first; otherwise it would persist once no
    // playing animation keys it.
    skeleton.setDrawOrder({});
    bool lowest = true;
    for (const Track& t : tracks_) {
        if (!t.animation) continue;
        const float d = t.animation->getDuration();
        float time = t.time;
        if (d <= 0.0f)
            time = 0.0f;
        else if (t.loop)
            time = std::fmod(t.time, d);
        else if (time > d)
            time = d;
        // Only the lowest playing track may write setup values before a timeline's first key; a
        // higher one doing so would erase the poses beneath it.
        t.animation->apply(skeleton, time, lowest);
        lowest = false;
    }
}

const Animation* AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    return tracks_[static_cast<size_t>(track)].animation;
}

float AnimationState::getTrackTime(int track) const {
    if (track < 0 || track >= kMaxTracks) return 0.0f;
    return tracks_[static_cast<size_t>(track)].time;
}

bool AnimationState::isComplete(int track) const {
    if (track < 0 || track >= kMaxTracks) return false;
    const Track& t = tracks_[static_cast<size_t>(track)];
    // False while anything is queued, since the track will move on instead of holding its last
    // pose.
    return t.animation && !t.loop && t.queue.empty() && t.time >= t.animation->getDuration();
}

}  // namespace pd
