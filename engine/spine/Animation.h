// Animation: one named animation of a skeleton file: keyed bone timelines (rotate, translate,
// scale, shear), slot timelines (colour, two-colour tint, attachment), draw-order keys and
// events, with linear, stepped and cubic Bézier curves between keys. Plain read-only data owned
// by its SkeletonData; apply() poses a Skeleton made from that same data and collectEvents()
// lists the events a stretch of play passes. Game thread for apply; the data is immutable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pd {

class Skeleton;

/// How a channel moves from one key to the next.
struct CurveSegment {
    enum Type : uint8_t {
        Linear,
        Stepped,
        /// Solved exactly: x(s) = fraction, then y(s) (files of the 4.x generation).
        Bezier,
        /// Linear between points sampled along the curve (files of the 3.8 generation and
        /// earlier), which is how their animations were previewed when they were made.
        SampledBezier
    };
    Type type = Linear;
    // Bézier control points: x as a fraction (0..1) of the time between the two keys; y in the
    // channel's own units for Bezier, as a fraction (0..1) of the way between the keys' values
    // for SampledBezier.
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;

    /// Bezier: x of the curve at kSamples + 1 even steps of its parameter, so evaluate() starts
    /// next to the answer and refines it in two Newton steps instead of bisecting every frame.
    static constexpr int kSamples = 8;
    /// SampledBezier: the curve's points at parameter steps of 1/kSteps, the two ends left out.
    static constexpr int kSteps = 10;
    static constexpr int kPoints = kSteps - 1;
    union {
        float xs[kSamples + 1];
        float points[2 * kPoints];  // x, y pairs, both as fractions
    };
    bool prepared = false;

    CurveSegment() : points{} {}

    /// Fills the samples from the control points (after they are set or changed).
    void prepare();
    /// The channel's value at `fraction` (0..1) of the way from value v0 to value v1.
    float evaluate(float fraction, float v0, float v1) const;
};

/// What a channel of a curve timeline drives.
enum class TimelineProperty : uint8_t {
    Rotate,
    X,
    Y,
    ScaleX,
    ScaleY,
    ShearX,
    ShearY,  // bone, relative to the setup pose
    Red,
    Green,
    Blue,
    Alpha,  // slot colour, absolute 0..1
    DarkRed,
    DarkGreen,
    DarkBlue  // slot dark colour of a two-colour tint
};

/// Keys of one to seven channels that share key times: rotate (1), translate (2), rgba (4),
/// two-colour tint (7)...
struct CurveTimeline {
    static constexpr int kMaxChannels = 7;
    int target = 0;  // bone index, or slot index for colour channels
    uint8_t channels = 1;
    TimelineProperty properties[kMaxChannels] = {};
    std::vector<float> times;          // non-decreasing, seconds
    std::vector<float> values;         // times.size() × channels
    std::vector<CurveSegment> curves;  // times.size() × channels: from key i to key i + 1

    bool isSlotTimeline() const { return properties[0] >= TimelineProperty::Red; }
    /// The channel values at `time`, the last key's after it. False before the first key,
    /// where the timeline has no value of its own (the setup pose holds) and `out` is untouched.
    bool evaluate(float time, float out[kMaxChannels]) const;
};

/// Which attachment a slot shows; no interpolation.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;  // "" hides the attachment
};

/// The order slots are drawn in, key by key.
struct DrawOrderTimeline {
    std::vector<float> times;
    /// For each key, slot indices back to front; empty for the setup order.
    std::vector<std::vector<int>> orders;
};

/// An event declared at the top of the file, with the values its keys start from.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

/// One key of an animation's event timeline.
struct EventKey {
    float time = 0.0f;
    int event = 0;  // index into SkeletonData::events()
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class Animation {
public:
    const std::string& getName() const { return name_; }
    /// The largest key time of any timeline in the animation, seconds.
    float getDuration() const { return duration_; }
    const std::vector<CurveTimeline>& curveTimelines() const { return curveTimelines_; }
    const std::vector<AttachmentTimeline>& attachmentTimelines() const { return attachmentTimelines_; }
    const DrawOrderTimeline& drawOrderTimeline() const { return drawOrder_; }
    /// Sorted by time.
    const std::vector<EventKey>& events() const { return events_; }
    /// True when some timeline keys the colour of slot `slot`.
    bool keysSlotColor(int slot) const;

    /// Writes this animation's pose at `time` (seconds, already wrapped or clamped) into the
    /// bones, slots and draw order it keys; everything else keeps its state. Before a
    /// timeline's first key the setup pose holds: with `setupBeforeFirstKey` (the lowest track)
    /// the timeline writes the setup value, otherwise it leaves what the tracks below wrote.
    void apply(Skeleton& skeleton, float time, bool setupBeforeFirstKey = true) const;

    /// Appends the keys whose time is in [from, to) (animation seconds, from <= to).
    void collectEvents(float from, float to, std::vector<const EventKey*>& out) const;

private:
    friend class SkeletonJsonParser;
    std::string name_;
    float duration_ = 0.0f;
    std::vector<CurveTimeline> curveTimelines_;
    std::vector<AttachmentTimeline> attachmentTimelines_;
    DrawOrderTimeline drawOrder_;
    std::vector<EventKey> events_;
};

}  // namespace pd
