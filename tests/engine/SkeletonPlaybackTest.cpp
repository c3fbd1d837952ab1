// How artists' skeleton files play, each rule on a small hand-written file whose poses were
// worked out by hand: rotation between keys, the setup pose before a timeline's first key,
// 3.8 curves as sampled, two-colour tints, draw-order keys, the bone inheritance modes, events,
// and the faults a file survives with one line naming its field.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/SkeletonTestSupport.h"

namespace pd {
namespace {

using pdtest::poseAt;
using pdtest::rigAtlas;
using pdtest::skeletonWith;

std::shared_ptr<const SkeletonData> read(const std::string& json, const std::string& file = "Rule.json") {
    const SkeletonDataResult r = SkeletonJsonReader::parse(json, file, rigAtlas());
    EXPECT_TRUE(r.ok()) << r.error;
    return r.data;
}

/// Degrees folded into [0, 360), so a pose is compared by the way the bone points.
float folded(float degrees) {
    const float f = std::fmod(degrees, 360.0f);
    return f < 0.0f ? f + 360.0f : f;
}

const std::string kOneBone = "\"bones\":[{\"name\":\"root\"},{\"name\":\"b\",\"parent\":\"root\",\"rotation\":0}]";

// --- Rotation between keys ------------------------------------------------------------------

struct TurnCase {
    const char* what;
    const char* version;
    const char* keys;  // rotate keys of bone b
    float time;
    float expected;  // degrees, folded
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }

class SkeletonTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SkeletonTurnTest, BonePointsAsExpected) {
    const TurnCase& c = GetParam();
    const std::string angle = std::string(c.version)[0] == '4' ? "value" : "angle";
    std::string keys = c.keys;
    for (size_t at = keys.find("A"); at != std::string::npos; at = keys.find("A")) keys.replace(at, 1, angle);
    const auto data = read(
        skeletonWith(kOneBone + ",\"animations\":{\"a\":{\"bones\":{\"b\":{\"rotate\":" + keys + "}}}}", c.version));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "a", false);
    poseAt(skeleton, state, c.time);
    EXPECT_NEAR(folded(skeleton.bones()[1].rotation), c.expected, 1e-3);
}

const TurnCase kTurnCases[] = {
    // 170 to -170 passes 180: half-way is 180, a quarter of the way 175.
    {"3.8 through 180 half way", "3.8.99", "[{\"A\":170},{\"time\":1,\"A\":-170}]", 0.5f, 180.0f},
    {"3.8 through 180 a quarter", "3.8.99", "[{\"A\":170},{\"time\":1,\"A\":-170}]", 0.25f, 175.0f},
    // 0 to 270 is a turn of -90 the short way.
    {"3.8 the short way back", "3.8.99", "[{\"A\":0},{\"time\":1,\"A\":270}]", 0.5f, 315.0f},
    // Each step is taken the short way on its own: 170, -170, 170 swings through 180 twice.
    {"3.8 every step short", "3.8.99", "[{\"A\":170},{\"time\":1,\"A\":-170},{\"time\":2,\"A\":170}]", 1.5f, 180.0f},
    {"3.8 last key holds", "3.8.99", "[{\"A\":170},{\"time\":1,\"A\":-170}]", 3.0f, 190.0f},
    // 4.x keys are interpolated as written: 170 to -170 goes back through 0.
    {"4.x as written", "4.1.20", "[{\"A\":170},{\"time\":1,\"A\":-170}]", 0.5f, 0.0f},
    {"4.x a full turn", "4.1.20", "[{\"A\":0},{\"time\":1,\"A\":360}]", 0.25f, 90.0f},
};

INSTANTIATE_TEST_SUITE_P(Rotation, SkeletonTurnTest, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& p) { return pdtest::caseName(p.param.what); });

// --- Before the first key -------------------------------------------------------------------

TEST(SkeletonSetupBeforeFirstKeyTest, BonesAndSlotsShowTheirSetupPoseUntilTheFirstKey) {
    const auto data = read(skeletonWith(
        "\"bones\":[{\"name\":\"root\"},{\"name\":\"b\",\"parent\":\"root\",\"x\":5,\"y\":6,\"rotation\":30,"
        "\"scaleX\":2,\"scaleY\":3,\"shearX\":4}],"
        "\"slots\":[{\"name\":\"s\",\"bone\":\"b\",\"color\":\"ff000080\",\"attachment\":\"body\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"s\":{\"body\":{\"width\":20,\"height\":10},"
        "\"hat\":{\"width\":8,\"height\":8}}}}],"
        "\"animations\":{\"late\":{"
        "\"bones\":{\"b\":{\"rotate\":[{\"time\":0.5,\"angle\":60},{\"time\":1,\"angle\":90}],"
        "\"translate\":[{\"time\":0.5,\"x\":10,\"y\":10}],\"scale\":[{\"time\":0.5,\"x\":0.5,\"y\":0.5}],"
        "\"shear\":[{\"time\":0.5,\"x\":20}]}},"
        "\"slots\":{\"s\":{\"color\":[{\"time\":0.5,\"color\":\"00ff00ff\"}],"
        "\"attachment\":[{\"time\":0.5,\"name\":\"hat\"}]}}}}"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    Slot& slot = skeleton.slots()[0];
    const int body = data->findAttachment(-1, 0, "body"), hat = data->findAttachment(-1, 0, "hat");
    // What an earlier animation left on the slot does not linger before the first key either.
    slot.color = Color4F{0.2f, 0.2f, 0.2f, 0.2f};
    skeleton.setAttachment(0, "hat");

    state.setAnimation(0, "late", false);
    poseAt(skeleton, state, 0.25f);
    const Bone& b = skeleton.bones()[1];
    EXPECT_FLOAT_EQ(b.rotation, 30.0f);
    EXPECT_FLOAT_EQ(b.x, 5.0f);
    EXPECT_FLOAT_EQ(b.y, 6.0f);
    EXPECT_FLOAT_EQ(b.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(b.scaleY, 3.0f);
    EXPECT_FLOAT_EQ(b.shearX, 4.0f);
    EXPECT_FLOAT_EQ(slot.color.r, 1.0f);
    EXPECT_FLOAT_EQ(slot.color.g, 0.0f);
    EXPECT_NEAR(slot.color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(slot.attachment, body);

    // From the first key on, the keys decide.
    poseAt(skeleton, state, 0.5f);  // 0.75 s: half-way from 60 to 90
    EXPECT_FLOAT_EQ(b.rotation, 30.0f + 75.0f);
    EXPECT_FLOAT_EQ(b.x, 15.0f);
    EXPECT_FLOAT_EQ(b.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(b.shearX, 24.0f);
    EXPECT_FLOAT_EQ(slot.color.g, 1.0f);
    EXPECT_EQ(slot.attachment, hat);
}

TEST(SkeletonSetupBeforeFirstKeyTest, AHigherTrackBeforeItsFirstKeyLeavesTheLowerTracksPose) {
    const auto data =
        read(skeletonWith(kOneBone + ",\"animations\":{\"low\":{\"bones\":{\"b\":{\"rotate\":[{\"angle\":40}]}}},"
                                     "\"high\":{\"bones\":{\"b\":{\"rotate\":[{\"time\":0.5,\"angle\":80}]}}}}"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "low", true);
    state.setAnimation(1, "high", false);
    poseAt(skeleton, state, 0.25f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 40.0f);
    poseAt(skeleton, state, 0.5f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 80.0f);
}

// --- Curves ---------------------------------------------------------------------------------

struct CurveCase {
    const char* what;
    const char* version;
    float time;
    float expected;  // degrees
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.what; }

class SkeletonCurveTest : public ::testing::TestWithParam<CurveCase> {};

// An ease-in whose time runs evenly along the curve (x = s), so its value is s³: the 3.8 form
// is played as straight lines between the curve's points at s = 0.1, 0.2 ... 0.9; the 4.x form
// (the same curve in absolute units) exactly.
TEST_P(SkeletonCurveTest, EaseInFromZeroToAHundred) {
    const CurveCase& c = GetParam();
    const bool v4 = c.version[0] == '4';
    const std::string key0 = v4 ? "{\"value\":0,\"curve\":[0.3333333,0,0.6666667,0]}"
                                : "{\"angle\":0,\"curve\":0.3333333,\"c2\":0,\"c3\":0.6666667,\"c4\":0}";
    const std::string key1 = v4 ? "{\"time\":1,\"value\":100}" : "{\"time\":1,\"angle\":100}";
    const auto data = read(skeletonWith(
        kOneBone + ",\"animations\":{\"a\":{\"bones\":{\"b\":{\"rotate\":[" + key0 + "," + key1 + "]}}}}", c.version));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "a", false);
    poseAt(skeleton, state, c.time);
    EXPECT_NEAR(skeleton.bones()[1].rotation, c.expected, 0.01f);
}

const CurveCase kCurveCases[] = {
    {"3.8 before the first point", "3.8.99", 0.05f, 100.0f * 0.001f * 0.5f},                // (0,0) to (0.1, 0.001)
    {"3.8 between points", "3.8.99", 0.25f, 100.0f * (0.008f + 0.5f * (0.027f - 0.008f))},  // 1.75, exact 1.5625
    {"3.8 on a point", "3.8.99", 0.5f, 12.5f},
    {"3.8 between later points", "3.8.99", 0.55f, 100.0f * (0.125f + 0.5f * (0.216f - 0.125f))},  // 17.05
    {"3.8 after the last point", "3.8.99", 0.95f, 100.0f * (0.729f + 0.5f * (1.0f - 0.729f))},    // 86.45
    {"4.x exact", "4.1.20", 0.25f, 100.0f * 0.25f * 0.25f * 0.25f},
    {"4.x exact later", "4.1.20", 0.95f, 100.0f * 0.95f * 0.95f * 0.95f},
};

INSTANTIATE_TEST_SUITE_P(Curves, SkeletonCurveTest, ::testing::ValuesIn(kCurveCases),
                         [](const ::testing::TestParamInfo<CurveCase>& p) { return pdtest::caseName(p.param.what); });

// --- Two-colour tint ------------------------------------------------------------------------

TEST(SkeletonTwoColorTest, LightTintsAsColourDoesAndTheDarkColourIsKept) {
    const auto data = read(skeletonWith(
        kOneBone +
        ",\"slots\":[{\"name\":\"smoke\",\"bone\":\"b\",\"color\":\"ffffffff\",\"dark\":\"102030\"},"
        "{\"name\":\"plain\",\"bone\":\"b\"}],"
        "\"animations\":{\"puff\":{\"slots\":{\"smoke\":{\"twoColor\":["
        "{\"light\":\"ff000000\",\"dark\":\"00ff00\"},{\"time\":1,\"light\":\"0000ffff\",\"dark\":\"0000ff\"}]}}}}"));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->slots()[0].hasDarkColor);
    EXPECT_FALSE(data->slots()[1].hasDarkColor);
    EXPECT_NEAR(data->slots()[0].darkColor.b, 0x30 / 255.0f, 1e-6);
    EXPECT_TRUE(data->findAnimation("puff")->keysSlotColor(0));

    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "puff", false);
    poseAt(skeleton, state, 0.5f);
    const Slot& smoke = skeleton.slots()[0];
    EXPECT_NEAR(smoke.color.r, 0.5f, 1e-6);
    EXPECT_NEAR(smoke.color.g, 0.0f, 1e-6);
    EXPECT_NEAR(smoke.color.b, 0.5f, 1e-6);
    EXPECT_NEAR(smoke.color.a, 0.5f, 1e-6);  // the puff fades in, rather than showing opaque
    EXPECT_NEAR(smoke.darkColor.r, 0.0f, 1e-6);
    EXPECT_NEAR(smoke.darkColor.g, 0.5f, 1e-6);
    EXPECT_NEAR(smoke.darkColor.b, 0.5f, 1e-6);
}

// --- Draw order -----------------------------------------------------------------------------

const std::string kFourSlots = kOneBone +
                               ",\"slots\":[{\"name\":\"a\",\"bone\":\"b\"},{\"name\":\"b\",\"bone\":\"b\"},"
                               "{\"name\":\"c\",\"bone\":\"b\"},{\"name\":\"d\",\"bone\":\"b\"}]";

struct OrderCase {
    const char* what;
    const char* offsets;  // the key at 0.5 s
    float time;
    std::vector<int> order;
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class SkeletonDrawOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SkeletonDrawOrderTest, SlotsDrawInTheKeyedOrder) {
    const OrderCase& c = GetParam();
    const auto data = read(skeletonWith(kFourSlots + ",\"animations\":{\"a\":{\"drawOrder\":[{\"time\":0.5" +
                                        std::string(c.offsets) + "},{\"time\":2}]}}"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "a", false);
    poseAt(skeleton, state, c.time);
    EXPECT_EQ(skeleton.drawOrder(), c.order);
}

const OrderCase kOrderCases[] = {
    {"before the first key the setup order", ",\"offsets\":[{\"slot\":\"a\",\"offset\":1}]", 0.25f, {0, 1, 2, 3}},
    {"two slots swapped",
     ",\"offsets\":[{\"slot\":\"a\",\"offset\":1},{\"slot\":\"b\",\"offset\":-1}]",
     1.0f,
     {1, 0, 2, 3}},
    // a goes two places on; b, c and d fill the other places in their setup order.
    {"one slot moved, the rest in setup order", ",\"offsets\":[{\"slot\":\"a\",\"offset\":2}]", 1.0f, {1, 2, 0, 3}},
    {"moved to the back", ",\"offsets\":[{\"slot\":\"d\",\"offset\":-3}]", 1.0f, {3, 0, 1, 2}},
    {"a key without offsets is the setup order", ",\"offsets\":[{\"slot\":\"a\",\"offset\":1}]", 2.5f, {0, 1, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(DrawOrder, SkeletonDrawOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return pdtest::caseName(p.param.what); });

TEST(SkeletonDrawOrderTest, AnAnimationWithoutDrawOrderKeysDrawsInTheSetupOrder) {
    const auto data =
        read(skeletonWith(kFourSlots + ",\"animations\":{\"swap\":{\"drawOrder\":[{\"offsets\":"
                                       "[{\"slot\":\"c\",\"offset\":1},{\"slot\":\"d\",\"offset\":-1}]}]},"
                                       "\"still\":{\"bones\":{\"b\":{\"rotate\":[{\"angle\":1}]}}}}"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "swap", true);
    poseAt(skeleton, state, 0.1f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 3, 2}));
    state.setAnimation(0, "still", true);
    poseAt(skeleton, state, 0.1f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

// --- Bone inheritance -----------------------------------------------------------------------

struct InheritCase {
    const char* mode;
    const char* parent;  // the parent bone's setup fields
    float a, b, c, d;    // the child's world matrix
    float worldX, worldY;
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const InheritCase& c, std::ostream* os) { *os << c.mode << " under " << c.parent; }

class SkeletonInheritTest : public ::testing::TestWithParam<InheritCase> {};

// The child sits 10 along its parent with no turn or scale of its own.
TEST_P(SkeletonInheritTest, ChildKeepsWhatItsModeTakes) {
    const InheritCase& c = GetParam();
    const auto data = read(
        skeletonWith("\"bones\":[{\"name\":\"root\"},{\"name\":\"p\",\"parent\":\"root\"," + std::string(c.parent) +
                     "},{\"name\":\"child\",\"parent\":\"p\",\"x\":10,\"transform\":\"" + c.mode + "\"}]"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    const Bone& child = skeleton.bones()[2];
    EXPECT_NEAR(child.a, c.a, 1e-5);
    EXPECT_NEAR(child.b, c.b, 1e-5);
    EXPECT_NEAR(child.c, c.c, 1e-5);
    EXPECT_NEAR(child.d, c.d, 1e-5);
    EXPECT_NEAR(child.worldX, c.worldX, 1e-4);
    EXPECT_NEAR(child.worldY, c.worldY, 1e-4);
}

// A parent turned a quarter and scaled 2: its matrix is (0 -2 / 2 0), and the child is at
// (0, 20) whatever its mode. A parent mirrored on x and scaled 2: (-2 0 / 0 2), child at (-20, 0).
const char* const kTurnedAndScaled = "\"rotation\":90,\"scaleX\":2,\"scaleY\":2";
const char* const kMirrored = "\"scaleX\":-2,\"scaleY\":2";

const InheritCase kInheritCases[] = {
    {"normal", kTurnedAndScaled, 0, -2, 2, 0, 0, 20},
    {"onlyTranslation", kTurnedAndScaled, 1, 0, 0, 1, 0, 20},
    // Scaled by the parent but not turned.
    {"noRotationOrReflection", kTurnedAndScaled, 2, 0, 0, 2, 0, 20},
    // Turned by the parent but keeps its own size.
    {"noScale", kTurnedAndScaled, 0, -1, 1, 0, 0, 20},
    {"noScaleOrReflection", kTurnedAndScaled, 0, -1, 1, 0, 0, 20},
    {"normal", kMirrored, -2, 0, 0, 2, -20, 0},
    // Neither turned nor mirrored: the parent's scale along its own axes only.
    {"noRotationOrReflection", kMirrored, 2, 0, 0, 2, -20, 0},
    // Pointing the mirrored way at its own size, mirrored with it...
    {"noScale", kMirrored, -1, 0, 0, 1, -20, 0},
    // ...or turned half round instead of mirrored.
    {"noScaleOrReflection", kMirrored, -1, 0, 0, -1, -20, 0},
};

INSTANTIATE_TEST_SUITE_P(Inheritance, SkeletonInheritTest, ::testing::ValuesIn(kInheritCases),
                         [](const ::testing::TestParamInfo<InheritCase>& p) {
                             return pdtest::caseName(std::string(p.param.mode) +
                                                     (p.param.parent == kMirrored ? "_mirrored" : "_turned_scaled"));
                         });

TEST(SkeletonInheritTest, NoScaleChildKeepsItsOwnSizeAndTurnAsTheParentAnimates) {
    // The child's own scale 3 and turn of 90 stay its own under a parent scaled 2 and turned 30.
    const auto data = read(skeletonWith(
        "\"bones\":[{\"name\":\"root\"},{\"name\":\"p\",\"parent\":\"root\",\"rotation\":30,\"scaleX\":2,\"scaleY\":2},"
        "{\"name\":\"child\",\"parent\":\"p\",\"rotation\":90,\"scaleX\":3,\"transform\":\"noScale\"}]"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    skeleton.setScale(0.5f);
    skeleton.updateWorldTransform();
    const Bone& child = skeleton.bones()[2];
    // Pointing at 30 + 90 degrees, 3 long at the skeleton's scale 0.5, and 1 across.
    const float turn = 120.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(child.a, 1.5f * std::cos(turn), 1e-5);
    EXPECT_NEAR(child.c, 1.5f * std::sin(turn), 1e-5);
    EXPECT_NEAR(child.b, -0.5f * std::sin(turn), 1e-5);
    EXPECT_NEAR(child.d, 0.5f * std::cos(turn), 1e-5);
}

// --- Events ---------------------------------------------------------------------------------

const std::string kEventFile =
    skeletonWith(kOneBone +
                 ",\"events\":{\"step\":{},\"bark\":{\"int\":3,\"float\":1.5,\"string\":\"woof\"}},"
                 "\"animations\":{\"walk\":{\"bones\":{\"b\":{\"rotate\":[{\"angle\":0},{\"time\":1,\"angle\":10}]}},"
                 "\"events\":[{\"name\":\"step\"},{\"time\":0.5,\"name\":\"bark\",\"float\":2.5},{\"time\":1,\"name\":"
                 "\"step\",\"int\":7}]}}");

struct Heard {
    std::vector<std::string> names;
    std::vector<AnimationEvent> events;
    void listen(AnimationState& state) {
        state.setEventListener([this](const AnimationEvent& e) {
            names.push_back(e.name + "@" + std::to_string(static_cast<int>(std::lround(e.time * 10.0f))));
            events.push_back(e);
        });
    }
};

TEST(SkeletonEventTest, EachKeyFiresOncePerPassIncludingAcrossTheLoop) {
    const auto data = read(kEventFile);
    ASSERT_NE(data, nullptr);
    AnimationState state(data);
    Heard heard;
    heard.listen(state);
    state.setAnimation(2, "walk", true);
    for (int i = 0; i < 7; ++i) state.update(0.3f);  // 2.1 s: two wraps
    const std::vector<std::string> expected = {"step@0", "bark@5", "step@10", "step@0", "bark@5", "step@10", "step@0"};
    EXPECT_EQ(heard.names, expected);
    // The declared values unless the key gives its own.
    ASSERT_GE(heard.events.size(), 3u);
    const AnimationEvent& bark = heard.events[1];
    EXPECT_EQ(bark.track, 2);
    EXPECT_EQ(bark.animation, "walk");
    EXPECT_EQ(bark.intValue, 3);
    EXPECT_FLOAT_EQ(bark.floatValue, 2.5f);
    EXPECT_EQ(bark.stringValue, "woof");
    EXPECT_EQ(heard.events[2].intValue, 7);
    EXPECT_EQ(heard.events[0].stringValue, "");

    // A frame longer than a pass still reports every pass it covers.
    heard.names.clear();
    state.setAnimation(2, "walk", true);
    state.update(2.2f);
    EXPECT_EQ(heard.names,
              (std::vector<std::string>{"step@0", "bark@5", "step@10", "step@0", "bark@5", "step@10", "step@0"}));
}

TEST(SkeletonEventTest, PlayedOnceEachKeyFiresOnceAndAQueuedEntryFiresItsOwn) {
    const auto data = read(kEventFile);
    ASSERT_NE(data, nullptr);
    AnimationState state(data);
    Heard heard;
    heard.listen(state);
    state.setAnimation(0, "walk", false);
    state.addAnimation(0, "walk", false, 0.0f);
    for (int i = 0; i < 10; ++i) state.update(0.25f);
    // The first pass to its end, then the queued pass from its start, then nothing more.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"step@0", "bark@5", "step@10", "step@0", "bark@5", "step@10"}));

    // A listener may change the tracks while it hears.
    heard.names.clear();
    state.setEventListener([&state](const AnimationEvent&) { state.clearTracks(); });
    state.setAnimation(0, "walk", true);
    state.update(0.75f);
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

// --- Faults a file survives -----------------------------------------------------------------

struct SurvivedFault {
    const char* what;
    std::string animations;  // besides a healthy rotate timeline of bone b in animation "ok"
    const char* field;       // named in the warning
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const SurvivedFault& c, std::ostream* os) { *os << c.what; }

class SkeletonSurvivedFaultTest : public ::testing::TestWithParam<SurvivedFault> {};

TEST_P(SkeletonSurvivedFaultTest, OneLineNamesFileAndFieldAndTheRestPlays) {
    const SurvivedFault& c = GetParam();
    const std::string json =
        skeletonWith(kFourSlots +
                     ",\"events\":{\"step\":{}},\"animations\":{"
                     "\"ok\":{\"bones\":{\"b\":{\"rotate\":[{\"angle\":0},{\"time\":1,\"angle\":90}]}}}," +
                     c.animations + "}");
    const SkeletonDataResult r = SkeletonJsonReader::parse(json, "Faulty.json", rigAtlas());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.warning.find("Faulty.json"), 0u) << r.warning;
    EXPECT_NE(r.warning.find(c.field), std::string::npos) << r.warning;
    EXPECT_EQ(r.warning.find('\n'), std::string::npos);

    Skeleton skeleton(r.data);
    AnimationState state(r.data);
    for (const Animation& a : r.data->animations()) {  // every animation still plays without harm
        state.setAnimation(0, a.getName(), true);
        poseAt(skeleton, state, 0.6f);
    }
    state.setAnimation(0, "ok", false);
    poseAt(skeleton, state, 0.5f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 45.0f);
    // The faulty animation keeps what is sound in it.
    state.setAnimation(0, "odd", false);
    poseAt(skeleton, state, 0.5f);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 20.0f);
}

const std::string kSoundRotate = "\"b\":{\"rotate\":[{\"angle\":20}]";

const SurvivedFault kSurvivedFaults[] = {
    {"unknown bone timeline", "\"odd\":{\"bones\":{" + kSoundRotate + ",\"wobble\":[{\"time\":1}]}}}",
     "animations.odd.bones.b.wobble"},
    {"unknown slot timeline", "\"odd\":{\"bones\":{" + kSoundRotate + "}},\"slots\":{\"a\":{\"glitter\":[{}]}}}",
     "animations.odd.slots.a.glitter"},
    {"unknown section", "\"odd\":{\"bones\":{" + kSoundRotate + "}},\"squash\":{\"a\":1}}", "animations.odd.squash"},
    {"keys out of time order",
     "\"odd\":{\"bones\":{" + kSoundRotate + ",\"translate\":[{\"time\":1,\"x\":5},{\"time\":0.5,\"x\":9}]}}}",
     "animations.odd.bones.b.translate[1].time"},
    {"draw order offset past the slot list",
     "\"odd\":{\"bones\":{" + kSoundRotate + "}},\"drawOrder\":[{\"offsets\":[{\"slot\":\"c\",\"offset\":2}]}]}",
     "animations.odd.drawOrder[0].offsets[0].offset"},
    {"draw order before the first slot",
     "\"odd\":{\"bones\":{" + kSoundRotate + "}},\"drawOrder\":[{\"offsets\":[{\"slot\":\"a\",\"offset\":-1}]}]}",
     "animations.odd.drawOrder[0].offsets[0].offset"},
    {"draw order of a missing slot",
     "\"odd\":{\"bones\":{" + kSoundRotate + "}},\"drawOrder\":[{\"offsets\":[{\"slot\":\"zz\",\"offset\":1}]}]}",
     "animations.odd.drawOrder[0].offsets[0].slot"},
    {"draw order of two slots to one place",
     "\"odd\":{\"bones\":{" + kSoundRotate +
         "}},\"drawOrder\":[{\"offsets\":[{\"slot\":\"a\",\"offset\":1},{\"slot\":\"c\",\"offset\":-1}]}]}",
     "animations.odd.drawOrder[0].offsets[1]"},
    {"undeclared event",
     "\"odd\":{\"bones\":{" + kSoundRotate +
         "}},\"events\":[{\"time\":0.2,\"name\":\"step\"},{\"time\":0.4,\"name\":\"meow\"}]}",
     "animations.odd.events[1].name"},
};

INSTANTIATE_TEST_SUITE_P(Faults, SkeletonSurvivedFaultTest, ::testing::ValuesIn(kSurvivedFaults),
                         [](const ::testing::TestParamInfo<SurvivedFault>& p) {
                             return pdtest::caseName(p.param.what);
                         });

TEST(SkeletonSurvivedFaultTest, TheSoundKeysOfAFaultyTimelineListStillPlay) {
    // The offset past the list leaves out its own key only; the undeclared event its own key.
    const auto data = read(
        skeletonWith(kFourSlots + ",\"events\":{\"step\":{}},\"animations\":{\"a\":{"
                                  "\"drawOrder\":[{\"offsets\":[{\"slot\":\"d\",\"offset\":4}]},"
                                  "{\"time\":0.5,\"offsets\":[{\"slot\":\"a\",\"offset\":3}]}],"
                                  "\"events\":[{\"time\":0.1,\"name\":\"meow\"},{\"time\":0.3,\"name\":\"step\"}]}}"));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    Heard heard;
    heard.listen(state);
    state.setAnimation(0, "a", false);
    poseAt(skeleton, state, 0.2f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
    poseAt(skeleton, state, 0.4f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(heard.names, (std::vector<std::string>{"step@3"}));
}

}  // namespace
}  // namespace pd
