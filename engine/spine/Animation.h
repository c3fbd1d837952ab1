// Animation: one named animation of a skeleton file: keyed bone timelines (rotate, translate,
// scale, shear) and slot timelines (colour, attachment), with linear, stepped and cubic Bézier
// curves between keys. Plain read-only data owned by its SkeletonData; apply() poses a
// Skeleton made from that same data. Game thread for apply; the data itself is immutable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pd {

class Skeleton;

/// How a channel moves from one key to the next.
struct CurveSegment {
    enum Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Linear;
    // Bézier control points: x as a fraction (0..1) of the time between the two keys, y in the
    // channel's own units, so files that give curves normalised or absolute both fit.
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 0.0f;
    /// x of the curve at kSamples + 1 even steps of its parameter, filled by prepare(), so
    /// evaluate() starts next to the answer and refines it in two Newton steps instead of
    /// bisecting every frame.
    static constexpr int kSamples = 8;
    float xs[kSamples + 1] = {};
    bool prepared = false;

    /// Fills xs from the control points (after they are set or changed).
    void prepare();
    /// The channel's value at `fraction` (0..1) of the way from value v0 to value v1.
    float evaluate(float fraction, float v0, float v1) const;
};

/// What a channel of a curve timeline drives.
enum class TimelineProperty : uint8_t {
    Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY,  // bone, relative to the setup pose
    Red, Green, Blue, Alpha                        // slot colour, absolute 0..1
};

/// Keys of one to four channels that share key times: rotate (1), translate (2), rgba (4)...
struct CurveTimeline {
    int target = 0;             // bone index, or slot index for colour channels
    uint8_t channels = 1;
    TimelineProperty properties[4] = {};
    std::vector<float> times;   // non-decreasing, seconds
    std::vector<float> values;  // times.size() × channels
    std::vector<CurveSegment> curves;  // times.size() × channels: from key i to key i + 1

    bool isSlotTimeline() const { return properties[0] >= TimelineProperty::Red; }
    /// The channel values at `time`: the first key's before it, the last key's after it.
    void evaluate(float time, float out[4]) const;
};

/// Which attachment a slot shows; no interpolation.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;  // "" hides the attachment
};

class Animation {
public:
    const std::string& getName() const { return name_; }
    /// The largest key time of any timeline in the animation, seconds.
    float getDuration() const { return duration_; }
    const std::vector<CurveTimeline>& curveTimelines() const { return curveTimelines_; }
    const std::vector<AttachmentTimeline>& attachmentTimelines() const { return attachmentTimelines_; }
    /// True when some timeline keys the colour of slot `slot`.
    bool keysSlotColor(int slot) const;

    /// Writes this animation's pose at `time` (seconds, already wrapped or clamped) into the
    /// bones and slots it keys; everything else keeps its state.
    void apply(Skeleton& skeleton, float time) const;

private:
    friend class SkeletonJsonParser;
    std::string name_;
    float duration_ = 0.0f;
    std::vector<CurveTimeline> curveTimelines_;
    std::vector<AttachmentTimeline> attachmentTimelines_;
};

}  // namespace pd
