// Skeleton files, poses and tracks: the reader's fields and refusals, world transforms and
// quads of the setup pose, every timeline and curve kind at chosen times, the duration rule,
// loop wrap and once-hold, two tracks, queued entries and the slot colour rule.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJsonReader.h"
#include "tests/engine/SkeletonTestSupport.h"

namespace pd {
namespace {

using pdtest::poseAt;
using pdtest::rigAtlas;
using pdtest::rigData;

// Feeds skeleton JSON, either the shared rig or small documents built by this helper, through the
// reader and checks the data, poses and messages that come out. A Skeleton holds the pose of one
// figure, while an AnimationState holds the tracks and their time. poseAt moves the state on by a
// number of seconds and puts the result into the skeleton, so later calls in one test add up.
// Expected numbers are worked out by hand or by a separate curve sampler, not taken from the
// runtime. Tables of cases drive the bone values at chosen times and the refusals of broken files.
std::string rigWith(const std::string& members) { return pdtest::skeletonWith(members); }

/// Reference cubic Bézier with normalised ends, by dense sampling (independent of the runtime's solver).
float referenceBezier(float fraction, float cx1, float cy1, float cx2, float cy2) {
    // The starting distance of 2 is larger than any gap between two values in 0..1, so the first
    // sample is taken for any fraction in that range.
    float best = 0.0f, bestDistance = 2.0f;
    // Counting up to and including 200000 makes s reach exactly 1, so the curve's end point is
    // among the samples.
    for (int i = 0; i <= 200000; ++i) {
        const float s = static_cast<float>(i) / 200000.0f, u = 1.0f - s;
        // The start point (0, 0) adds nothing, so the u³ term is absent; the end point (1, 1)
        // leaves a bare s³. The y sum below has the same form.
        const float x = 3 * u * u * s * cx1 + 3 * u * s * s * cx2 + s * s * s;
        if (std::fabs(x - fraction) < bestDistance) {
            bestDistance = std::fabs(x - fraction);
            best = 3 * u * u * s * cy1 + 3 * u * s * s * cy2 + s * s * s;
        }
    }
    return best;
}

TEST(SkeletonDataTest, ReadsBonesSlotsAndAttachments) {
    const auto data = rigData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getVersion(), "3.8.99");
    ASSERT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->bones()[2].name, "arm");
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[2].rotation, 90.0f);
    EXPECT_FLOAT_EQ(data->bones()[2].scaleX, 1.0f);  // default
    ASSERT_EQ(data->slots().size(), 5u);
    // Names are matched to the letter: this one holds two spaces, and the same words with one
    // space find nothing.
    EXPECT_EQ(data->findSlot("teeth  dirt"), 2);
    EXPECT_EQ(data->findSlot("teeth dirt"), -1);
    EXPECT_EQ(data->slots()[4].blend, SlotBlendMode::Additive);
    EXPECT_NEAR(data->slots()[4].color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(data->slots()[3].attachmentName, "");
    EXPECT_EQ(data->attachments().size(), 5u);
    // With -1 as the first argument the look-up still finds the hat; any index from 0 up counts as
    // found, and -1 means there is none.
    EXPECT_GE(data->findAttachment(-1, 3, "hat"), 0);
    EXPECT_EQ(data->findAttachment(-1, 2, "hat"), -1);  // attachments belong to their slot
}

TEST(SkeletonDataTest, SetupPoseWorldTransformsAndQuads) {
    Skeleton skeleton(rigData());
    const Bone& arm = skeleton.bones()[2];
    EXPECT_NEAR(arm.worldX, 40.0f, 1e-4);
    EXPECT_NEAR(arm.worldY, 20.0f, 1e-4);
    // Turned a quarter counter-clockwise: the bone's x axis points up.
    EXPECT_NEAR(arm.a, 0.0f, 1e-6);
    EXPECT_NEAR(arm.c, 1.0f, 1e-6);

    struct QuadCase {
        int slot;
        // Four x, y pairs in the order bottom-left, bottom-right, top-left, top-right of the
        // unturned picture. For the arm, turned a quarter, the first pair (42, 20) is therefore at
        // the lower right in the world.
        float corners[8];
    };
    // For the trimmed dirt, the whole picture spans x 2..18 and y 22..38. Adding the offset (2, 3)
    // to its lower-left corner gives (4, 25), and the kept 10 × 10 part ends at (14, 35).
    const QuadCase cases[] = {
        {0, {0, 15, 20, 15, 0, 25, 20, 25}},    // body: 20 × 10 around the body bone at (10, 20)
        {1, {42, 20, 42, 28, 38, 20, 38, 28}},  // arm: 8 × 4 along the upward arm bone
        {2, {4, 25, 14, 25, 4, 35, 14, 35}},    // trimmed dirt: 10 × 10 of a 16 × 16 picture, offset (2, 3)
    };
    for (const QuadCase& c : cases) {
        float q[8];
        // Asserted rather than expected, because q has no values of its own to compare if no quad
        // was made.
        ASSERT_TRUE(skeleton.computeQuad(c.slot, q)) << c.slot;
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(q[i], c.corners[i], 1e-4) << "slot " << c.slot << " value " << i;
    }
    float q[8];
    EXPECT_FALSE(skeleton.computeQuad(3, q));  // the hat slot shows nothing in the setup pose

    // The box joins the quads of all slots that show something. The arm gives the right edge 42
    // and the dirt the top 35; the -2 edges come from slot 4, as the three quads above start at x
    // 0 and y 15.
    const Rect box = skeleton.computeBounds();
    EXPECT_NEAR(box.getMinX(), -2.0f, 1e-4);
    EXPECT_NEAR(box.getMinY(), -2.0f, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 42.0f, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 35.0f, 1e-4);

    // The bounds are read only after the world transforms are rebuilt at the new scale: 42 × 0.5 =
    // 21 and 35 × 0.5 = 17.5.
    skeleton.setScale(0.5f);
    skeleton.updateWorldTransform();
    const Rect half = skeleton.computeBounds();
    EXPECT_NEAR(half.getMaxX(), 21.0f, 1e-4);
    EXPECT_NEAR(half.getMaxY(), 17.5f, 1e-4);
}

// Chooses which of the bone's own values a table row checks; fieldOf needs a case for each entry
// here.
enum class Field { Rotation, X, Y, ScaleX, ShearX };

struct PoseCase {
    const char* animation;
    bool loop;
    // Seconds to advance a newly started animation, so it may lie beyond the duration to test
    // wrapping and holding.
    float time;
    // Index into Skeleton::bones(): 1 is the body, 2 is the arm.
    int bone;
    Field field;
    float expected;
};
// GoogleTest finds this overload through the parameter's namespace and prints failing cases with
// it; without it a struct like this is shown as raw bytes.
void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.animation << (c.loop ? " looped" : "") << " at " << c.time << " s, bone " << c.bone;
}

// Reads the values relative to the parent bone, not the world transform, so expectations don't
// depend on the bones above.
float fieldOf(const Bone& b, Field f) {
    switch (f) {
        case Field::Rotation: return b.rotation;
        case Field::X: return b.x;
        case Field::Y: return b.y;
        case Field::ScaleX: return b.scaleX;
        case Field::ShearX: return b.shearX;
    }
    // Reached only by a value outside the enumeration; leaving out a default case lets compilers
    // warn when a new Field has no case.
    return 0.0f;
}

// The true curve gives about 0.182 here, while the sampled form below gives about 0.184. The
// tests' tolerances are narrow enough to tell the two apart, so the constants can't be swapped.
const float kEaseQuarter = referenceBezier(0.25f, 0.25f, 0.0f, 0.75f, 1.0f);
// The 3.8 ease (0.25, 0, 0.75, 1) as these files play it, a quarter of the way: between the
// curve's points at s = 0.2 (x 0.176, y 0.104) and s = 0.3 (x 0.279, y 0.216), by a straight
// line: 0.104 + 0.112 × (0.25 − 0.176) / 0.103.
const float kSampledEaseQuarter = 0.104f + 0.112f * (0.25f - 0.176f) / 0.103f;

class SkeletonPoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(SkeletonPoseTest, BoneValueAtTime) {
    const PoseCase& c = GetParam();
    // Each case gets a new skeleton and a new state, so the time given to poseAt is also the track
    // time.
    Skeleton skeleton(rigData());
    AnimationState state(rigData());
    ASSERT_TRUE(state.setAnimation(0, c.animation, c.loop).isValid());
    poseAt(skeleton, state, c.time);
    // On a scale going from 1 to 3 the sampled ease gives 1.369 and the true curve 1.365. That gap
    // is twice the tolerance of 0.002, so loosening it would stop the test from telling them
    // apart.
    EXPECT_NEAR(fieldOf(skeleton.bones()[static_cast<size_t>(c.bone)], c.field), c.expected, 2e-3)
        << c.animation << " at " << c.time;
}

// Expected values include the setup pose. Looped rotate_linear at 2.25 s wraps its 1 s length to
// 0.25 s, giving 90 + 0.25 × 90 = 112.5. The two eased animations last 2 s, so 0.5 s is the
// quarter point for which the sampled constant was worked out.
const PoseCase kPoseCases[] = {
    // Linear rotation, relative to the setup angle 90.
    {"rotate_linear", true, 0.0f, 2, Field::Rotation, 90.0f},
    {"rotate_linear", true, 0.5f, 2, Field::Rotation, 135.0f},
    {"rotate_linear", false, 1.0f, 2, Field::Rotation, 180.0f},
    // Looping wraps, once holds the last pose.
    {"rotate_linear", true, 1.5f, 2, Field::Rotation, 135.0f},
    {"rotate_linear", true, 2.25f, 2, Field::Rotation, 112.5f},
    {"rotate_linear", false, 1.5f, 2, Field::Rotation, 180.0f},
    {"rotate_linear", false, 40.0f, 2, Field::Rotation, 180.0f},
    // Stepped holds the first key's value until the next key.
    {"translate_stepped", false, 0.99f, 1, Field::X, 10.0f},
    {"translate_stepped", false, 1.0f, 1, Field::X, 20.0f},
    {"translate_stepped", false, 1.0f, 1, Field::Y, 40.0f},
    // 3.8 Bézier (curve/c2/c3/c4 with c2 and c4 left at their defaults): symmetric ease.
    {"scale_bezier", false, 1.0f, 1, Field::ScaleX, 2.0f},
    {"scale_bezier", false, 0.5f, 1, Field::ScaleX, 1.0f + 2.0f * kSampledEaseQuarter},
    {"scale_bezier", false, 2.0f, 1, Field::ScaleX, 3.0f},
    // The older array form of the same curve.
    {"translate_old_curve", false, 0.5f, 1, Field::X, 10.0f + 20.0f * kSampledEaseQuarter},
    {"translate_old_curve", false, 1.0f, 1, Field::Y, 20.0f - 10.0f},
    {"shear", false, 0.5f, 1, Field::ShearX, 45.0f},
    // Bones that an animation does not key stay in the setup pose.
    {"rotate_linear", true, 0.5f, 1, Field::X, 10.0f},
};

INSTANTIATE_TEST_SUITE_P(Timelines, SkeletonPoseTest, ::testing::ValuesIn(kPoseCases),
                         [](const ::testing::TestParamInfo<PoseCase>& p) {
                             // GoogleTest needs unique names within a suite, and animation, mode
                             // and time are not enough: rotate_linear looped at 0.5 s stands in
                             // the table at indices 1 and 16, for different bones. The index at
                             // the end separates them.
                             return pdtest::caseName(std::string(p.param.animation) +
                                                     (p.param.loop ? "_loop_" : "_once_") +
                                                     std::to_string(static_cast<int>(p.param.time * 100.0f)) + "cs_" +
                                                     std::to_string(p.index));
                         });

// Absolute control points are in seconds and in the key's own units. The child's x curve (0.5, 0,
// 1.5, 20) over 2 s and 20 units is (0.25, 0, 0.75, 1) when normalised, the same ease as the
// root's (0.25, 0, 0.75, 100) over 1 s and 100 units.
TEST(SkeletonDataTest, NewerKeyAndCurveFormsMatchTheOlderOnes) {
    // 4.x: "value" keys, per-axis timelines and absolute curve control points.
    const std::string json = rigWith(
        "\"bones\":[{\"name\":\"root\"},{\"name\":\"child\",\"parent\":\"root\"}],"
        "\"animations\":{\"a\":{\"bones\":{"
        "\"root\":{\"rotate\":[{\"value\":0,\"curve\":[0.25,0,0.75,100]},{\"time\":1,\"value\":100}],"
        "\"translatex\":[{\"value\":5},{\"time\":2,\"value\":25}],"
        "\"scaley\":[{\"value\":2}]},"
        "\"child\":{\"translate\":[{\"x\":0,\"y\":0,\"curve\":[0.5,0,1.5,20, "
        "0.5,0,1.5,-20]},{\"time\":2,\"x\":20,\"y\":-20}]}"
        "}}}");
    // Only this copy gets the newer version number; json keeps 3.8.99 for the refusal at the end,
    // so the version is the only difference between the two parses.
    std::string v4 = json;
    v4.replace(v4.find("3.8.99"), 6, "4.1.23");
    const SkeletonDataResult r = SkeletonJsonReader::parse(v4, "v4.json", rigAtlas());
    ASSERT_TRUE(r.ok()) << r.error;
    Skeleton skeleton(r.data);
    AnimationState state(r.data);
    state.setAnimation(0, "a", false);
    poseAt(skeleton, state, 0.25f);
    // About 18.24 on the true curve. The sampled 3.8 ease would give about 18.45, well outside
    // this tolerance, so a 4.x file must be played by the curve itself.
    EXPECT_NEAR(skeleton.bones()[0].rotation, 100.0f * kEaseQuarter, 2e-2);
    // The child's keys are 2 s apart, so 0.25 s is only an eighth of the way along its curve.
    EXPECT_NEAR(skeleton.bones()[1].x, 20.0f * referenceBezier(0.125f, 0.25f, 0.0f, 0.75f, 1.0f), 2e-2);
    poseAt(skeleton, state, 0.75f);  // now at 1.0
    EXPECT_NEAR(skeleton.bones()[0].rotation, 100.0f, 1e-3);
    // Half-way between the keys at 0 s and 2 s: 5 + 0.5 × 20 = 15.
    EXPECT_NEAR(skeleton.bones()[0].x, 15.0f, 1e-3);
    EXPECT_NEAR(skeleton.bones()[0].scaleY, 2.0f, 1e-6);
    // A scaley timeline must leave the other axis at its setup value.
    EXPECT_NEAR(skeleton.bones()[0].scaleX, 1.0f, 1e-6);
    // Each axis has its own absolute curve: both are the eased shape, half-way at half time.
    EXPECT_NEAR(skeleton.bones()[1].x, 10.0f, 2e-2);
    EXPECT_NEAR(skeleton.bones()[1].y, -10.0f, 2e-2);

    // The same file read as 3.8 refuses the eight-number curve.
    EXPECT_FALSE(SkeletonJsonReader::parse(json, "v3.json", rigAtlas()).ok());
}

TEST(SkeletonDataTest, SlotColourAndAttachmentTimelines) {
    Skeleton skeleton(rigData());
    AnimationState state(rigData());
    state.setAnimation(0, "dirt_fade", false);
    poseAt(skeleton, state, 0.5f);
    const Slot& dirt = skeleton.slots()[2];
    EXPECT_NEAR(dirt.color.r, 1.0f, 1e-6);
    EXPECT_NEAR(dirt.color.g, 0.5f, 1e-6);
    EXPECT_NEAR(dirt.color.a, 0.5f, 1e-6);

    // Replaces dirt_fade on the same track and starts again from time 0.
    state.setAnimation(0, "hat_blink", true);
    const Slot& hat = skeleton.slots()[3];
    struct Step {
        // Seconds added to the time already played, not a point on the timeline.
        float advance;
        bool shown;
    };
    // Looping over 1.5 s: hidden, shown from 0.5, hidden again after the wrap.
    const Step steps[] = {{0.25f, false}, {0.25f, true}, {0.5f, true}, {0.6f, false}, {0.5f, true}};
    for (const Step& s : steps) {
        poseAt(skeleton, state, s.advance);
        // The slot holds an attachment index, and a negative one means that it shows nothing.
        EXPECT_EQ(hat.attachment >= 0, s.shown) << "at track time " << state.getTrackTime(0);
    }
    // Played once it ends on its last key and stays there.
    state.setAnimation(0, "hat_blink", false);
    // Setting the animation again restarts it, so this is 1.0 s into a single pass; the next step
    // reaches 6.0 s and holds the key at 1.5 s, which hides the hat.
    poseAt(skeleton, state, 1.0f);
    EXPECT_GE(hat.attachment, 0);
    poseAt(skeleton, state, 5.0f);
    EXPECT_EQ(hat.attachment, -1);
}

TEST(SkeletonDataTest, DurationIsTheLargestKeyTimeOfAnyTimeline) {
    const auto data = rigData();
    struct Row {
        const char* animation;
        float duration;
    };
    // An animation whose keys all stand at time 0, such as low, has length 0. It still poses
    // bones, as the track test below shows.
    const Row rows[] = {
        {"rotate_linear", 1.0f}, {"translate_stepped", 1.0f}, {"scale_bezier", 2.0f},
        {"hat_blink", 1.5f},     {"with_events", 3.0f},       {"low", 0.0f},
    };
    for (const Row& row : rows) {
        const Animation* a = data->findAnimation(row.animation);
        // Stops the test before a missing animation is dereferenced on the next line.
        ASSERT_NE(a, nullptr) << row.animation;
        EXPECT_FLOAT_EQ(a->getDuration(), row.duration) << row.animation;
    }
}

TEST(SkeletonDataTest, AHigherTrackWinsWhereBothKeyTheSameBone) {
    Skeleton skeleton(rigData());
    AnimationState state(rigData());
    state.setAnimation(0, "low", true);
    state.setAnimation(1, "high", true);
    poseAt(skeleton, state, 0.1f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 30.0f);   // both key the body: track 1 wins
    EXPECT_FLOAT_EQ(skeleton.bones()[2].rotation, 110.0f);  // only track 0 keys the arm

    // Swapping the two animations shows that the track number decides, not which animation it is:
    // the body now takes 10 from low on track 1.
    state.clearTracks();
    state.setAnimation(0, "high", true);
    state.setAnimation(1, "low", true);
    poseAt(skeleton, state, 0.1f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 10.0f);

    // With low gone, the body takes 30 from track 0 and the arm, which high does not key, returns
    // to its setup angle of 90. Nothing of a cleared track may linger in the pose.
    state.clearTrack(1);
    poseAt(skeleton, state, 0.1f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 30.0f);
    EXPECT_FLOAT_EQ(skeleton.bones()[2].rotation, 90.0f);
}

TEST(SkeletonDataTest, EntriesReportTheirEndTimeAtTheTimeScale) {
    AnimationState state(rigData());
    state.setTimeScale(0.5f);
    const TrackEntry entry = state.setAnimation(0, "scale_bezier", false);
    ASSERT_TRUE(entry.isValid());
    EXPECT_FLOAT_EQ(entry.duration, 2.0f);
    // The end time is in real seconds, the length divided by the time scale: 2 / 0.5 = 4.
    EXPECT_FLOAT_EQ(entry.endTime, 4.0f);
    // 3.9 s at half speed is 1.95 s of the animation, just short of its 2 s; the next 0.2 s brings
    // it to 2.05.
    state.update(3.9f);
    EXPECT_FALSE(state.isComplete(0));
    state.update(0.2f);
    EXPECT_TRUE(state.isComplete(0));

    state.setTimeScale(-3.0f);  // read as stopped
    EXPECT_FLOAT_EQ(state.getTimeScale(), 0.0f);
    // At scale 0 an animation with a length never reaches its end, so the end time is infinite.
    // One of length 0 is over at once and must give 0, where a plain 0 / 0 would give NaN.
    EXPECT_TRUE(std::isinf(state.setAnimation(0, "rotate_linear", true).endTime));
    EXPECT_FLOAT_EQ(state.setAnimation(0, "low", true).endTime, 0.0f);
}

TEST(SkeletonDataTest, UnknownAnimationsAndTracksGiveAnEmptyEntryAndOneLogLine) {
    pdtest::LogCapture log;
    resetLogOnce();
    AnimationState state(rigData());
    state.setAnimation(0, "rotate_linear", true);
    // Asking again for the same missing name must not repeat the message, so three requests leave
    // one line.
    for (int i = 0; i < 3; ++i) {
        const TrackEntry entry = state.setAnimation(0, "Nope", true);
        EXPECT_FALSE(entry.isValid());
        EXPECT_FLOAT_EQ(entry.endTime, 0.0f);
    }
    EXPECT_EQ(log.count("no animation named 'Nope'"), 1u);
    EXPECT_NE(state.getCurrent(0), nullptr);  // the track keeps what it played
    EXPECT_EQ(state.getCurrent(0)->getName(), "rotate_linear");
    // kMaxTracks is the first number past the valid range, so this and -1 test both ends.
    EXPECT_FALSE(state.setAnimation(AnimationState::kMaxTracks, "low", true).isValid());
    EXPECT_FALSE(state.setAnimation(-1, "low", true).isValid());
    // One message for each of the two bad track numbers. The count covers the whole log, so the
    // message about the missing animation must not contain this word.
    EXPECT_EQ(log.count("track"), 2u);
}

TEST(SkeletonDataTest, QueuedEntriesStartWhenTheCurrentOneEnds) {
    AnimationState state(rigData());
    state.setAnimation(0, "rotate_linear", false);
    // With a delay of 0 the entry waits for the end of the current one, and its end time counts
    // that wait.
    const TrackEntry queued = state.addAnimation(0, "scale_bezier", true, 0.0f);
    EXPECT_FLOAT_EQ(queued.endTime, 3.0f);  // 1 s of the first, then 2 s
    state.update(0.9f);
    EXPECT_EQ(state.getCurrent(0)->getName(), "rotate_linear");
    state.update(0.3f);
    EXPECT_EQ(state.getCurrent(0)->getName(), "scale_bezier");
    // The queue hands over at 1.0 s but the updates reach 1.2 s; the 0.2 s left over goes to the
    // new entry, so no time is lost at the change.
    EXPECT_NEAR(state.getTrackTime(0), 0.2f, 1e-5);

    // A loop hands over at the end of its current pass.
    state.setAnimation(1, "rotate_linear", true);
    // The loop is half-way through its second pass when low is queued, so the change is due at 2.0
    // s: 1.9 s still plays the loop and 2.1 s plays low.
    state.update(1.5f);
    state.addAnimation(1, "low", false, 0.0f);
    state.update(0.4f);
    EXPECT_EQ(state.getCurrent(1)->getName(), "rotate_linear");
    state.update(0.2f);
    EXPECT_EQ(state.getCurrent(1)->getName(), "low");
}

TEST(SkeletonDataTest, SlotColourSetByTheGameStaysUnlessKeyed) {
    Skeleton skeleton(rigData());
    AnimationState state(rigData());
    Slot* dirt = skeleton.findSlot("teeth  dirt");
    ASSERT_NE(dirt, nullptr);
    // Written straight into the slot, as game code would, before any animation plays.
    dirt->color.a = 0.0f;
    state.setAnimation(0, "rotate_linear", true);
    poseAt(skeleton, state, 0.7f);
    EXPECT_FLOAT_EQ(dirt->color.a, 0.0f);
    // This one keys the hat slot's attachment, so it also shows that keys on one slot leave
    // another slot's colour alone.
    state.setAnimation(0, "hat_blink", true);
    poseAt(skeleton, state, 0.7f);
    EXPECT_FLOAT_EQ(dirt->color.a, 0.0f);
    // An animation that keys this slot's colour decides it while it plays.
    state.setAnimation(0, "dirt_fade", false);
    // The fade starts at its own first key, not at the game's 0, so a quarter of the way it stands
    // at 0.75.
    poseAt(skeleton, state, 0.25f);
    EXPECT_NEAR(dirt->color.a, 0.75f, 1e-6);
}

TEST(SkeletonDataTest, SkipsWhatItDoesNotPlayWithOneWarning) {
    // The skin holds a mesh beside an ordinary region, and the animation has nothing but a deform
    // key at 4 s. Skipping the unsupported parts must leave the region usable.
    const std::string json = rigWith(
        "\"bones\":[{\"name\":\"root\"}],"
        "\"ik\":[{\"name\":\"leg\",\"bones\":[\"root\"],\"target\":\"root\"}],"
        "\"slots\":[{\"name\":\"s\",\"bone\":\"root\",\"attachment\":\"m\"}],"
        "\"skins\":{\"default\":{\"s\":{\"m\":{\"type\":\"mesh\",\"uvs\":[],\"vertices\":[]},"
        "\"body\":{\"width\":20,\"height\":10}}}},"
        "\"animations\":{\"a\":{\"deform\":{\"default\":{\"s\":{\"m\":[{\"time\":4}]}}}}}");
    const SkeletonDataResult r = SkeletonJsonReader::parse(json, "extras.json", rigAtlas());
    ASSERT_TRUE(r.ok()) << r.error;
    // All skipped kinds are gathered in one warning text that also names the file.
    EXPECT_NE(r.warning.find("extras.json"), std::string::npos);
    EXPECT_NE(r.warning.find("mesh attachments"), std::string::npos) << r.warning;
    EXPECT_NE(r.warning.find("ik constraints"), std::string::npos) << r.warning;
    EXPECT_NE(r.warning.find("deform timelines"), std::string::npos) << r.warning;
    // The older object form of skins works, and skipped timelines still count for the length.
    EXPECT_GE(r.data->findAttachment(-1, 0, "body"), 0);
    // The mesh is not stored at all, so the slot's own setup attachment name finds nothing, and
    // that is not an error.
    EXPECT_EQ(r.data->findAttachment(-1, 0, "m"), -1);
    EXPECT_FLOAT_EQ(r.data->findAnimation("a")->getDuration(), 4.0f);
}

// One document that the reader must refuse. The label also becomes the test's name, so it must
// differ between rows.
struct BrokenSkeleton {
    const char* what;
    std::string json;
    const char* field;  // part of the message
};
// Prints only the label, which keeps the JSON, up to hundreds of brackets, out of the test output.
void PrintTo(const BrokenSkeleton& c, std::ostream* os) { *os << c.what; }

class SkeletonRefusalTest : public ::testing::TestWithParam<BrokenSkeleton> {};

TEST_P(SkeletonRefusalTest, NamesFileAndField) {
    const SkeletonDataResult r = SkeletonJsonReader::parse(GetParam().json, "Broken.json", rigAtlas());
    // Stops here if the file was accepted, as there would be no message to search.
    ASSERT_FALSE(r.ok()) << GetParam().what;
    EXPECT_NE(r.error.find("Broken.json"), std::string::npos) << r.error;
    // Only a part of the message is matched, so its wording may change as long as the path to the
    // field stays in it.
    EXPECT_NE(r.error.find(GetParam().field), std::string::npos) << r.error;
}

// The smallest bone list that is accepted, so a row built on it is refused for what follows. It
// must stay above the table: objects in one source file are initialised in order, and the rows
// read this string while they are built.
const std::string kRoot = "\"bones\":[{\"name\":\"root\"}]";

// Each row has a single fault, so the field path can only point at that. A parent must be listed
// before its child. The value 1e300 is valid JSON and fits a double, but it is beyond the range of
// a float.
const BrokenSkeleton kBrokenSkeletons[] = {
    {"not JSON", "{\"bones\": [", "not valid JSON"},
    {"not an object", "[1, 2]", "not a JSON object"},
    {"no bones", rigWith("\"slots\":[]"), "'bones'"},
    {"bone without name", rigWith("\"bones\":[{\"x\":1}]"), "bones[0].name"},
    {"parent listed later", rigWith("\"bones\":[{\"name\":\"a\",\"parent\":\"b\"},{\"name\":\"b\"}]"),
     "bones[0].parent"},
    {"same bone twice", rigWith("\"bones\":[{\"name\":\"a\"},{\"name\":\"a\"}]"), "bones[1].name"},
    {"number as text", rigWith("\"bones\":[{\"name\":\"a\",\"x\":\"3\"}]"), "bones[0].x"},
    {"unknown inheritance", rigWith("\"bones\":[{\"name\":\"a\",\"transform\":\"odd\"}]"), "bones[0].transform"},
    {"slot on a missing bone", rigWith(kRoot + ",\"slots\":[{\"name\":\"s\",\"bone\":\"nope\"}]"), "slots[0].bone"},
    {"bad slot colour", rigWith(kRoot + ",\"slots\":[{\"name\":\"s\",\"bone\":\"root\",\"color\":\"fff\"}]"),
     "slots[0].color"},
    {"unknown blend", rigWith(kRoot + ",\"slots\":[{\"name\":\"s\",\"bone\":\"root\",\"blend\":\"glow\"}]"),
     "slots[0].blend"},
    {"skin for a missing slot", rigWith(kRoot + ",\"skins\":[{\"name\":\"default\",\"attachments\":{\"nope\":{}}}]"),
     "skins[0].attachments.nope"},
    {"skins of the wrong type", rigWith(kRoot + ",\"skins\":3"), "'skins'"},
    {"animation of a missing bone", rigWith(kRoot + ",\"animations\":{\"a\":{\"bones\":{\"nope\":{}}}}"),
     "animations.a.bones.nope"},
    {"animation of a missing slot", rigWith(kRoot + ",\"animations\":{\"a\":{\"slots\":{\"nope\":{}}}}"),
     "animations.a.slots.nope"},
    {"negative time", rigWith(kRoot + ",\"animations\":{\"a\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":-1}]}}}}"),
     "negative"},
    {"angle as text",
     rigWith(kRoot + ",\"animations\":{\"a\":{\"bones\":{\"root\":{\"rotate\":[{\"angle\":\"x\"}]}}}}"),
     "rotate[0].angle"},
    {"unknown curve",
     rigWith(kRoot + ",\"animations\":{\"a\":{\"bones\":{\"root\":{\"rotate\":[{\"curve\":\"wobbly\"}]}}}}"),
     "rotate[0].curve"},
    {"short curve array",
     rigWith(kRoot + ",\"animations\":{\"a\":{\"bones\":{\"root\":{\"rotate\":[{\"curve\":[0.1,0.2]}]}}}}"),
     "rotate[0].curve"},
    {"number too large", rigWith("\"bones\":[{\"name\":\"a\",\"x\":1e300}]"), "bones[0].x"},
    {"nesting too deep", rigWith(kRoot + ",\"extra\":" + std::string(200, '[') + std::string(200, ']')),
     "nested deeper"},
};

INSTANTIATE_TEST_SUITE_P(Broken, SkeletonRefusalTest, ::testing::ValuesIn(kBrokenSkeletons),
                         [](const ::testing::TestParamInfo<BrokenSkeleton>& p) {
                             // The labels contain spaces, which GoogleTest does not accept in test
                             // names, so they go through caseName first.
                             return pdtest::caseName(p.param.what);
                         });

}  // namespace
}  // namespace pd
