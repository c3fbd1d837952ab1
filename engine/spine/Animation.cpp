/*
 * Turns keyed timelines into a skeleton's pose at a given time. Animation::apply walks the curve
 * timelines, then the attachment timelines, then the draw order, and writes the results straight
 * into the skeleton's bones and slots. A curve timeline finds the key in effect and lets that
 * key's CurveSegment per channel blend towards the next key. Sampled curves need prepare() before
 * they are evaluated, while plain Bezier ones merely run faster after it. Events are kept out of
 * the pose and collected separately over a time span.
 */
#include "engine/spine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/spine/Skeleton.h"

namespace pd {

namespace {

// One axis of a cubic Bezier whose ends are fixed at 0 and 1, so the term for the first end drops
// out. With s = 0.5, cx1 = 0.25 and cx2 = 0.75 it gives 0.09375 + 0.28125 + 0.125 = 0.5.
float curveX(float s, float cx1, float cx2) {
    const float u = 1.0f - s;
    return 3.0f * u * u * s * cx1 + 3.0f * u * s * s * cx2 + s * s * s;
}

// Derivative of curveX by s, used as the divisor of the Newton step in evaluate(). It can reach 0,
// for example at s = 0 when cx1 is 0, so the caller tests it first.
float curveSlope(float s, float cx1, float cx2) {
    const float u = 1.0f - s;
    return 3.0f * u * u * cx1 + 6.0f * u * s * (cx2 - cx1) + 3.0f * s * s * (1.0f - cx2);
}

/// The index of the key in effect at `time` (the last one at or before it); -1 before the first.
template <typename Times>
std::ptrdiff_t keyAt(const Times& times, float time) {
    if (times.empty() || time < times.front()) return -1;
    // upper_bound finds the first key after the time, so a time exactly on a key selects that key,
    // and of several keys at one time the last wins. For times 0, 0.5, 1 and time 0.5 it finds
    // index 2 and returns 1.
    return (std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

}  // namespace

void CurveSegment::prepare() {
    if (type == SampledBezier) {
        // Forward differences of the cubic a3·s³ + a2·s² + a1·s (per axis) at steps of 1/kSteps,
        // accumulated in single precision as the curves were sampled when the animation was made.
        const float h = 1.0f / kSteps, h2 = h * h, h3 = h2 * h;
        const float ax3 = 1.0f + 3.0f * cx1 - 3.0f * cx2, ax2 = 3.0f * cx2 - 6.0f * cx1, ax1 = 3.0f * cx1;
        const float ay3 = 1.0f + 3.0f * cy1 - 3.0f * cy2, ay2 = 3.0f * cy2 - 6.0f * cy1, ay1 = 3.0f * cy1;
        float dx = ax3 * h3 + ax2 * h2 + ax1 * h, ddx = 6.0f * ax3 * h3 + 2.0f * ax2 * h2;
        float dy = ay3 * h3 + ay2 * h2 + ay1 * h, ddy = 6.0f * ay3 * h3 + 2.0f * ay2 * h2;
        const float dddx = 6.0f * ax3 * h3, dddy = 6.0f * ay3 * h3;
        // The first stored point is the one at s = 1/kSteps; the ends (0, 0) and (1, 1) are not
        // stored, because evaluate() supplies them.
        float x = dx, y = dy;
        for (int i = 0; i < kPoints; ++i) {
            points[2 * i] = x;
            points[2 * i + 1] = y;
            // The order matters: dx takes the old ddx before ddx grows by dddx, and x then takes
            // the new dx. Swapping these lines would sample a different curve.
            dx += ddx;
            ddx += dddx;
            dy += ddy;
            ddy += dddy;
            x += dx;
            y += dy;
        }
    } else {
        // Stores x at evenly spaced s, both ends included, so evaluate() can start its search in
        // the right interval.
        for (int i = 0; i <= kSamples; ++i) xs[i] = curveX(static_cast<float>(i) / kSamples, cx1, cx2);
    }
    prepared = true;
}

float CurveSegment::evaluate(float fraction, float v0, float v1) const {
    switch (type) {
        case Linear: return v0 + (v1 - v0) * fraction;
        // Holds the key's value for the whole interval; the jump comes when the next key becomes
        // the one in effect.
        case Stepped: return v0;
        case SampledBezier: {
            // Straight lines from (0, 0) through the sampled points to (1, 1).
            float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
            int i = 0;
            while (i < kPoints && points[2 * i] < fraction) ++i;
            if (i > 0) {
                x0 = points[2 * i - 2];
                y0 = points[2 * i - 1];
            }
            if (i < kPoints) {
                x1 = points[2 * i];
                y1 = points[2 * i + 1];
            }
            // Where two points share an x the line is vertical and the division would be by zero,
            // so the later point's y is taken.
            const float y = x1 > x0 ? y0 + (y1 - y0) * (fraction - x0) / (x1 - x0) : y1;
            return v0 + (v1 - v0) * y;
        }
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
        s = span > 0.0f ? lo + (fraction - xs[i]) / span * (hi - lo) : lo;
        for (int step = 0; step < 8; ++step) {
            const float error = curveX(s, cx1, cx2) - fraction;
            if (std::fabs(error) < 1e-6f) break;
            if (error < 0.0f)
                lo = s;
            else
                hi = s;
            const float slope = curveSlope(s, cx1, cx2);
            // On a nearly flat slope the step is set to lo - 1, which is outside the bracket on
            // purpose, so the next line falls back to halving.
            const float next = slope > 1e-6f ? s - error / slope : lo - 1.0f;
            s = next > lo && next < hi ? next : 0.5f * (lo + hi);
        }
    } else {
        float lo = 0.0f, hi = 1.0f;
        // Without the table, plain halving: 24 rounds narrow s to about 6e-8, near the limit of a
        // float.
        for (int i = 0; i < 24; ++i) {
            s = 0.5f * (lo + hi);
            if (curveX(s, cx1, cx2) < fraction)
                lo = s;
            else
                hi = s;
        }
        s = 0.5f * (lo + hi);
    }
    const float u = 1.0f - s;
    // Here cy1 and cy2 are weighed beside v0 and v1, so they are in the channel's own units; in
    // the sampled kind they are fractions of the way from v0 to v1.
    return u * u * u * v0 + 3.0f * u * u * s * cy1 + 3.0f * u * s * s * cy2 + s * s * s * v1;
}

bool CurveTimeline::evaluate(float time, float out[kMaxChannels]) const {
    const std::ptrdiff_t at = keyAt(times, time);
    if (at < 0) return false;
    const size_t ch = channels;
    const size_t key = static_cast<size_t>(at);
    // From the last key on, its values are held. They are the final group in the array, since
    // values are stored key by key with one entry per channel.
    if (key + 1 >= times.size()) {
        std::copy(values.end() - static_cast<std::ptrdiff_t>(ch), values.end(), out);
        return true;
    }
    const size_t next = key + 1;
    const float t0 = times[key], t1 = times[next];
    // Never divides by zero: keyAt picks the last key at or before the time, so the next one is
    // strictly later. Keys at 1 and 3 with time 1.5 give 0.25.
    const float fraction = (time - t0) / (t1 - t0);
    for (size_t c = 0; c < ch; ++c) {
        out[c] = curves[key * ch + c].evaluate(fraction, values[key * ch + c], values[next * ch + c]);
    }
    return true;
}

bool Animation::keysSlotColor(int slot) const {
    for (const CurveTimeline& t : curveTimelines_) {
        if (t.isSlotTimeline() && t.target == slot) return true;
    }
    return false;
}

// Results are computed from the setup pose, not the current one, so applying twice adds nothing
// up, and a later write to the same property replaces an earlier one. Target indices are not
// checked, so the skeleton must have the bones and slots the timelines refer to.
void Animation::apply(Skeleton& skeleton, float time, bool setupBeforeFirstKey) const {
    std::vector<Bone>& bones = skeleton.bones();
    std::vector<Slot>& slots = skeleton.slots();
    const std::vector<BoneData>& setup = skeleton.data().bones();
    for (const CurveTimeline& t : curveTimelines_) {
        // Before the first key the value is "none": relative bone channels add nothing to the
        // setup pose, and slot colours take their setup colour.
        float v[CurveTimeline::kMaxChannels] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        if (!t.evaluate(time, v)) {
            // Without the flag, whatever the skeleton already holds stays until the first key is
            // reached.
            if (!setupBeforeFirstKey) continue;
            if (t.isSlotTimeline()) {
                Slot& slot = slots[static_cast<size_t>(t.target)];
                slot.color = slot.data->color;
                slot.darkColor = slot.data->darkColor;
                continue;
            }
            for (size_t c = 0; c < t.channels; ++c) {
                const TimelineProperty p = t.properties[c];
                // Scale multiplies the setup value, so its neutral value is 1; the 0 used for
                // other channels would collapse the bone.
                if (p == TimelineProperty::ScaleX || p == TimelineProperty::ScaleY) v[c] = 1.0f;
            }
        }
        const size_t target = static_cast<size_t>(t.target);
        for (size_t c = 0; c < t.channels; ++c) {
            const float value = v[c];
            switch (t.properties[c]) {
                // Bone keys are relative: setup rotation 30 with value 15 gives 45, and setup
                // scale 2 with value 0.5 gives 1. Slot colours below are absolute.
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
                case TimelineProperty::DarkRed: slots[target].darkColor.r = value; break;
                case TimelineProperty::DarkGreen: slots[target].darkColor.g = value; break;
                case TimelineProperty::DarkBlue: slots[target].darkColor.b = value; break;
            }
        }
    }
    for (const AttachmentTimeline& t : attachmentTimelines_) {
        const std::ptrdiff_t key = keyAt(t.times, time);
        if (key >= 0) {
            // Attachments switch at their keys without blending.
            skeleton.setAttachment(t.slot, t.names[static_cast<size_t>(key)]);
        } else if (setupBeforeFirstKey) {
            skeleton.setAttachment(t.slot, slots[static_cast<size_t>(t.slot)].data->attachmentName);
        }
    }
    const std::ptrdiff_t orderKey = keyAt(drawOrder_.times, time);
    if (orderKey >= 0) {
        skeleton.setDrawOrder(drawOrder_.orders[static_cast<size_t>(orderKey)]);
    } else if (setupBeforeFirstKey && !drawOrder_.times.empty()) {
        // Reached only when the animation keys the draw order; one without such keys leaves the
        // current order alone.
        skeleton.setDrawOrder({});
    }
}

void Animation::collectEvents(float from, float to, std::vector<const EventKey*>& out) const {
    // The span includes from and excludes to, so back-to-back spans report an event on their
    // border once. The binary search needs events_ sorted by time, and the pointers handed out
    // point into events_.
    const auto first = std::lower_bound(events_.begin(), events_.end(), from,
                                        [](const EventKey& key, float t) { return key.time < t; });
    for (auto it = first; it != events_.end() && it->time < to; ++it) out.push_back(&*it);
}

}  // namespace pd
