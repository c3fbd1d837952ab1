/*
 * Poses a skeleton at a given time. Animation::apply() asks each curve timeline for its channel
 * values, CurveTimeline::evaluate() finds the two keys around the time, and
 * CurveSegment::evaluate() blends between them. Bone values are combined with the setup pose and
 * colours are written as they are; attachments then switch by key without blending. When two
 * timelines drive the same property, the later one in the list wins.
 */
#include "engine/spine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/spine/Skeleton.h"

namespace pd {

namespace {

float curveX(float s, float cx1, float cx2) {
    const float u = 1.0f - s;
    return 3.0f * u * u * s * cx1 + 3.0f * u * s * s * cx2 + s * s * s;
}

float curveSlope(float s, float cx1, float cx2) {
    const float u = 1.0f - s;
    return 3.0f * u * u * cx1 + 6.0f * u * s * (cx2 - cx1) + 3.0f * s * s * (1.0f - cx2);
}

}  // namespace

void CurveSegment::prepare() {
    // Samples x alone, so changing cx1 or cx2 calls for another prepare() while cy1 and cy2 do
    // not.
    for (int i = 0; i <= kSamples; ++i) xs[i] = curveX(static_cast<float>(i) / kSamples, cx1, cx2);
    prepared = true;
}

float CurveSegment::evaluate(float fraction, float v0, float v1) const {
    switch (type) {
        case Linear: return v0 + (v1 - v0) * fraction;
        case Stepped: return v0;
        case Bezier: break;
    }
    // x(s) is monotonic because the loader keeps cx1 and cx2 inside 0..1, so there is one s
    // with x(s) = fraction.
    float s = fraction;
    if (prepared) {
        // The sampled step holding the fraction, a straight line across it, then Newton's method
        // kept inside a bracket that shrinks with every step (a step that would leave it
        // halves it instead, where the curve is nearly vertical).
        int i = 0;
        while (i < kSamples - 1 && xs[i + 1] < fraction) ++i;
        float lo = static_cast<float>(i) / kSamples, hi = static_cast<float>(i + 1) / kSamples;
        const float span = xs[i + 1] - xs[i];
        // With cx1 0 and cx2 1, fraction 0.3 falls between samples 0.156 and 0.316, so the bracket
        // is 0.25..0.375 and the first guess about 0.362. A flat step starts at lo, avoiding a
        // division by zero.
        s = span > 0.0f ? lo + (fraction - xs[i]) / span * (hi - lo) : lo;
        for (int step = 0; step < 8; ++step) {
            const float error = curveX(s, cx1, cx2) - fraction;
            if (std::fabs(error) < 1e-6f) break;
            if (error < 0.0f) lo = s; else hi = s;
            const float slope = curveSlope(s, cx1, cx2);
            // A slope near zero gives a value below lo on purpose, which makes the next line take
            // the midpoint.
            const float next = slope > 1e-6f ? s - error / slope : lo - 1.0f;
            s = next > lo && next < hi ? next : 0.5f * (lo + hi);
        }
    } else {
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i < 24; ++i) {
            s = 0.5f * (lo + hi);
            if (curveX(s, cx1, cx2) < fraction) lo = s; else hi = s;
        }
        s = 0.5f * (lo + hi);
    }
    const float u = 1.0f - s;
    return u * u * u * v0 + 3.0f * u * u * s * cy1 + 3.0f * u * s * s * cy2 + s * s * s * v1;
}

void CurveTimeline::evaluate(float time, float out[4]) const {
    const size_t n = times.size();
    if (n == 0) return;
    const size_t ch = channels;
    // Past this test and the next, time lies strictly between the first and last key, so both
    // neighbours exist.
    if (time <= times.front() || n == 1) {
        std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(ch), out);
        return;
    }
    if (time >= times.back()) {
        std::copy(values.end() - static_cast<std::ptrdiff_t>(ch), values.end(), out);
        return;
    }
    // upper_bound finds the first key later than time, so t1 - t0 is above zero even with repeated
    // key times. For keys 0, 1, 1, 2 at time 1, next is 3 and key is 2: the last duplicate wins.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t key = next - 1;
    const float t0 = times[key], t1 = times[next];
    const float fraction = (time - t0) / (t1 - t0);
    for (size_t c = 0; c < ch; ++c) {
        out[c] = curves[key * ch + c].evaluate(fraction, values[key * ch + c], values[next * ch + c]);
    }
}

bool Animation::keysSlotColor(int slot) const {
    for (const CurveTimeline& t : curveTimelines_) {
        // The kind test is needed because target may be a bone index with the same number.
        if (t.isSlotTimeline() && t.target == slot) return true;
    }
    return false;
}

void Animation::apply(Skeleton& skeleton, float time) const {
    std::vector<Bone>& bones = skeleton.bones();
    std::vector<Slot>& slots = skeleton.slots();
    const std::vector<BoneData>& setup = skeleton.data().bones();
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const CurveTimeline& t : curveTimelines_) {
        t.evaluate(time, v);
        const size_t target = static_cast<size_t>(t.target);
        for (size_t c = 0; c < t.channels; ++c) {
            const float value = v[c];
            switch (t.properties[c]) {
                // Offsets are added and scales multiplied, so 0 and 1 mean the setup pose: a setup
                // rotation of 30 with value 10 gives 40, a setup scale of 2 with 0.5 gives 1.
                case TimelineProperty::Rotate: bones[target].rotation = setup[target].rotation + value; break;
                case TimelineProperty::X: bones[target].x = setup[target].x + value; break;
                case TimelineProperty::Y: bones[target].y = setup[target].y + value; break;
                case TimelineProperty::ScaleX: bones[target].scaleX = setup[target].scaleX * value; break;
                case TimelineProperty::ScaleY: bones[target].scaleY = setup[target].scaleY * value; break;
                case TimelineProperty::ShearX: bones[target].shearX = setup[target].shearX + value; break;
                case TimelineProperty::ShearY: bones[target].shearY = setup[target].shearY + value; break;
                case TimelineProperty::Red: slots[target].color.r = value; break;
                case TimelineProperty::Green: slots[target].color.g = value; break;
                case TimelineProperty::Blue: slots[target].color.b = value; break;
                case TimelineProperty::Alpha: slots[target].color.a = value; break;
            }
        }
    }
    for (const AttachmentTimeline& t : attachmentTimelines_) {
        if (t.times.empty()) continue;
        size_t key = 0;
        // Before the first key the first name already applies; after it, the latest key not later
        // than time is used.
        if (time > t.times.front()) {
            key = static_cast<size_t>(std::upper_bound(t.times.begin(), t.times.end(), time) - t.times.begin()) - 1;
        }
        skeleton.setAttachment(t.slot, t.names[key]);
    }
}

}  // namespace pd
