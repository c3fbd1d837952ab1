// Particles: emitter definitions read from plists (keys, blend numbers, refusals), the
// simulation (burst counts over time, motion in both modes, colour/size/spin over life, seeds
// that repeat a burst) and the ParticleSystem node (removal when done, auto-remove off,
// endless systems, pause, position types, scale, broken files).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/PlistReader.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/AssetTestSupport.h"
#include "tests/engine/SceneTestSupport.h"

namespace pd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Goes the way a loaded file goes, text to plist tree to config. A file that doesn't parse gives
// null; a refused config shows only as whatever fromPlist left in config, since its error text is
// dropped here. Tests that read the fields directly check for null first.
std::shared_ptr<const ParticleConfig> configFromFixture(const std::string& name) {
    const PlistResult plist = PlistReader::parse(pdtest::fixtureText("particles/" + name), name);
    if (!plist.ok()) return nullptr;
    return ParticleConfig::fromPlist(*plist.root, name).config;
}

/// A still particle source: no speed, no variance, long lives.
std::shared_ptr<ParticleConfig> stillConfig() {
    // Returned non-const so that a test can change fields before it hands the config to an
    // emitter. One particle per 10 s life means a rate of 0.1 per second, so nothing is born in
    // the first 10 s.
    auto c = std::make_shared<ParticleConfig>();
    c->maxParticles = 1;
    c->life = 10.0f;
    c->startSize = 8.0f;
    // Minus one keeps the start size rather than shrinking towards it: the node test below still
    // measures a full 8 units some frames after the birth.
    c->endSize = -1.0f;
    return c;
}

TEST(ParticleConfigTest, ReadsTheEmitterKeys) {
    const auto burst = configFromFixture("Burst.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->mode, EmitterMode::Gravity);
    EXPECT_EQ(burst->maxParticles, 10);
    EXPECT_FLOAT_EQ(burst->duration, 0.45f);
    EXPECT_FLOAT_EQ(burst->emissionRate(), 10.0f);  // the budget over one lifespan
    EXPECT_FLOAT_EQ(burst->gravity.y, -50.0f);
    EXPECT_FLOAT_EQ(burst->sourcePosition.x, 160.0f);
    EXPECT_FLOAT_EQ(burst->positionVariance.y, 5.0f);
    EXPECT_FLOAT_EQ(burst->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(burst->endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(burst->endSpin, 90.0f);
    EXPECT_EQ(burst->textureFileName, "spark.png");
    EXPECT_EQ(burst->blend, BlendFunc::additive());

    const auto ring = configFromFixture("Ring.plist");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(ring->duration, -1.0f);
    EXPECT_FLOAT_EQ(ring->startRadius, 100.0f);  // maxRadius is where particles start
    EXPECT_FLOAT_EQ(ring->endRadius, 0.0f);
    EXPECT_FLOAT_EQ(ring->rotatePerSecond, 90.0f);
}

// Stores each number as a real, even for keys that hold whole numbers such as maxParticles, so the
// tests using it also need fromPlist to take reals there. Values of other types have to be
// inserted by hand.
PlistValue emitterDict(std::initializer_list<std::pair<const char*, double>> numbers) {
    PlistValue d = PlistValue::dict();
    for (const auto& n : numbers) d.insert(n.first, PlistValue::real(n.second));
    return d;
}

// The dictionaries hold nothing but the two blend keys and must still load, so keys left out are
// not an error.
TEST(ParticleConfigTest, MapsGLBlendNumbers) {
    struct Row {
        double src, dst;
        BlendFunc expected;
    };
    // The mapping works on the pair, not on each number alone: source 1 with 771 becomes plain
    // alpha blending, while source 1 with 1 stays One and One. The last row is written in hex, 772
    // and 773 in decimal.
    const Row rows[] = {
        {770, 771, BlendFunc::alphaBlend()},
        {770, 1, BlendFunc::additive()},
        {1, 771, BlendFunc::alphaBlend()},  // the premultiplied spelling of plain alpha blending
        {774, 0, {BlendFactor::DstColor, BlendFactor::Zero}},
        {1, 1, {BlendFactor::One, BlendFactor::One}},
        {0x0304, 0x0305, {BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha}},
    };
    for (const Row& row : rows) {
        const auto r = ParticleConfig::fromPlist(
            emitterDict({{"blendFuncSource", row.src}, {"blendFuncDestination", row.dst}}), "b.plist");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.config->blend, row.expected) << row.src << " " << row.dst;
    }
}

// A bad value refuses the whole file, with an error that names both the file and the key. Too
// large a particle budget is the exception: it is lowered and reported as a warning.
TEST(ParticleConfigTest, RefusesValuesOutsideTheFormatAndCapsTheBudget) {
    struct Row {
        PlistValue root;
        const char* message;
    };
    PlistValue wrongType = PlistValue::dict();
    wrongType.insert("speed", PlistValue::string("fast"));
    PlistValue texture = PlistValue::dict();
    texture.insert("textureFileName", PlistValue::integer(3));
    // Each row has one fault, so the message can only come from that key. The duration row shows
    // that not every negative number means endless: -1 is read from Ring.plist, but -0.5 is
    // refused. The gravity row is a finite number that is still too large.
    const Row rows[] = {
        {PlistValue::array(), "not a dictionary"},
        {emitterDict({{"blendFuncSource", 5}}), "key 'blendFuncSource'"},
        {emitterDict({{"emitterType", 2}}), "key 'emitterType'"},
        {emitterDict({{"maxParticles", -1}}), "key 'maxParticles'"},
        {emitterDict({{"particleLifespan", -2}}), "key 'particleLifespan'"},
        {emitterDict({{"duration", -0.5}}), "key 'duration'"},
        {emitterDict({{"gravityx", 1e20}}), "key 'gravityx'"},
        {wrongType, "key 'speed'"},
        {texture, "key 'textureFileName'"},
    };
    for (const Row& row : rows) {
        const auto r = ParticleConfig::fromPlist(row.root, "bad.plist");
        EXPECT_FALSE(r.ok()) << row.message;
        EXPECT_NE(r.error.find("bad.plist"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(row.message), std::string::npos) << r.error;
    }
    // A budget of 1e8 still loads: ok() stays true, maxParticles comes back as kMaxParticles and
    // the warning says it was capped.
    const auto big =
        ParticleConfig::fromPlist(emitterDict({{"maxParticles", 1e8}, {"particleLifespan", 1}}), "big.plist");
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(big.config->maxParticles, ParticleConfig::kMaxParticles);
    EXPECT_NE(big.warning.find("capped"), std::string::npos);
}

TEST(ParticleEmitterTest, AFiniteBurstRisesAndDiesOut) {
    ParticleEmitter emitter(configFromFixture("Burst.plist"));
    // 10 per second for 0.45 s gives four particles (at about 0.12, 0.22, 0.32, 0.42 s),
    // each living one second.
    struct Sample {
        int frame;
        size_t live;
        bool active;
    };
    // Frames over 60 give the times. Frame 10 is 0.17 s, after the first birth at 0.12; frame 40
    // is 0.67 s, after all four births and past the 0.45 s duration, hence inactive. Frame 62 is
    // 1.03 s, just before the first death at about 1.12; frame 70 is 1.17 s, just after it; by
    // frame 100, 1.67 s, the last one, born at 0.42, has died.
    const Sample samples[] = {{3, 0, true},   {10, 1, true},  {16, 2, true},  {40, 4, false},
                              {62, 4, false}, {70, 3, false}, {100, 0, false}};
    int frame = 0;
    for (const Sample& s : samples) {
        // The frame counter carries on from one sample to the next, so the samples must stay in
        // ascending order.
        for (; frame < s.frame; ++frame) emitter.update(kFrame, Vec2{});
        EXPECT_EQ(emitter.getParticleCount(), s.live) << "frame " << s.frame;
        EXPECT_EQ(emitter.isActive(), s.active) << "frame " << s.frame;
    }
    EXPECT_TRUE(emitter.isFinished());
}

TEST(ParticleEmitterTest, TheSameSeedRepeatsABurst) {
    // Seeds the shared generator anew on each call and runs a fresh emitter, so neither earlier
    // tests nor an earlier call can shift the numbers it draws.
    auto positions = [](uint32_t seed) {
        SharedRandom::instance().seed(seed);
        ParticleEmitter emitter(configFromFixture("Burst.plist"));
        for (int i = 0; i < 30; ++i) emitter.update(kFrame, Vec2{});
        std::vector<float> out;
        for (const Particle& p : emitter.particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        return out;
    };
    const std::vector<float> first = positions(42);
    // After 30 frames, 0.5 s, all four particles are born and none has died, so there are four x,
    // y pairs. Without this check two empty lists would compare as equal.
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(positions(42), first);
    EXPECT_NE(positions(43), first);
}

TEST(ParticleEmitterTest, GravityModeMotionAndChangesOverLife) {
    auto c = stillConfig();
    c->life = 1.0f;
    c->angle = 90.0f;
    c->speed = 100.0f;
    c->gravity = Vec2{0.0f, -50.0f};
    c->startColor = Color4F{1, 1, 1, 1};
    c->endColor = Color4F{0, 1, 1, 0};
    c->endSize = 4.0f;
    c->endSpin = 90.0f;
    ParticleEmitter emitter(c);
    // One frame emits (the counter must pass one interval of 1 s first: the budget is one
    // particle per lifespan), so start it with a step of just over a second.
    emitter.update(1.01f, Vec2{});
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    // A copy, so its timeToLive stays as it was before the 30 updates below. The budget of one
    // means the particle read afterwards is the same one.
    const Particle start = emitter.particles()[0];
    for (int i = 0; i < 30; ++i) emitter.update(kFrame, Vec2{});
    const Particle& p = emitter.particles()[0];
    // The half second just simulated plus whatever part of its one-second life the particle had
    // already used when it was copied.
    const float age = 0.5f + (1.0f - start.timeToLive);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3);
    // Speed times age less half of gravity times age squared: at age 0.5 that is 50 - 6.25 =
    // 43.75. The wide tolerance leaves room for motion summed in frame steps, where a simple sum
    // can be off by about 0.2.
    EXPECT_NEAR(p.position.y, 100.0f * age - 25.0f * age * age, 0.5f);
    EXPECT_NEAR(p.color.a, 1.0f - age, 1e-3);
    EXPECT_NEAR(p.color.r, 1.0f - age, 1e-3);
    EXPECT_NEAR(p.size, 8.0f - 4.0f * age, 1e-3);
    EXPECT_NEAR(p.rotation, 90.0f * age, 1e-2);
}

TEST(ParticleEmitterTest, RadiusModeCirclesInwards) {
    SharedRandom::instance().seed(7);
    ParticleEmitter emitter(configFromFixture("Ring.plist"));
    // 90 frames are 1.5 s, less than the 2 s life, so no particle has died yet.
    for (int i = 0; i < 90; ++i) emitter.update(kFrame, Vec2{});
    ASSERT_GT(emitter.getParticleCount(), 30u);
    for (const Particle& p : emitter.particles()) {
        const float age = 2.0f - p.timeToLive;
        // The radius falls from 100 to 0 over 2 s, which is 50 per second: a particle of age 1 is
        // at 50.
        EXPECT_NEAR(p.radius, 100.0f - 50.0f * age, 1e-2);
        EXPECT_NEAR(p.position.length(), p.radius, 1e-2);
    }
    EXPECT_TRUE(emitter.isActive());  // endless
    emitter.stop();
    // 150 frames are 2.5 s, longer than the 2 s life, so even a particle born just before stop()
    // is dead by the end.
    for (int i = 0; i < 150; ++i) emitter.update(kFrame, Vec2{});
    EXPECT_TRUE(emitter.isFinished());
}

TEST(ParticleEmitterTest, HugeStepsAreBoundedAndRestartWorks) {
    auto c = stillConfig();
    c->maxParticles = ParticleConfig::kMaxParticles;
    c->life = 0.5f;
    ParticleEmitter emitter(c);
    emitter.update(1e9f, Vec2{});
    EXPECT_LE(emitter.getParticleCount(), static_cast<size_t>(ParticleConfig::kMaxParticles));
    // Neither a NaN nor a negative step may spoil the timers. A NaN in a particle's remaining life
    // would compare false with everything, and the isFinished check below, after a step of twice
    // the 0.5 s life, would catch it.
    emitter.update(std::nanf(""), Vec2{});
    emitter.update(-1.0f, Vec2{});
    emitter.stop();
    emitter.update(1.0f, Vec2{});
    EXPECT_TRUE(emitter.isFinished());
    emitter.reset();
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.getParticleCount(), 0u);
}

// --- The node ------------------------------------------------------------------------------

class ParticleSystemTest : public pdtest::SceneTest {
protected:
    // The files must be in place and the singleton caches empty before anything loads, or an entry
    // left by an earlier test could answer instead of these files.
    void SetUp() override {
        files.files().assets["Burst.plist"] = pdtest::fixtureBytes("particles/Burst.plist");
        files.files().assets["Ring.plist"] = pdtest::fixtureBytes("particles/Ring.plist");
        files.files().assets["spark.png"] = pdtest::solidPng(8, 8, 255, 255, 255, 255);
        files.files().assets["Broken.plist"] =
            pdtest::bytesOf("<plist>\n<dict><key>a</key><data>x</data></dict></plist>");
        ParticleConfigCache::instance().clear();
        TextureCache::instance().releaseAll();
        SceneTest::SetUp();
        scene = runEmptyScene();
    }
    // The caches outlive this fixture and its in-memory files, so they are emptied again for the
    // tests that follow.
    void TearDown() override {
        SceneTest::TearDown();
        ParticleConfigCache::instance().clear();
        TextureCache::instance().releaseAll();
    }
    /// Centres of the quads drawn in the last frame.
    std::vector<Vec2> drawnCentres() const {
        std::vector<Vec2> out;
        // The midpoint of the bl to tr diagonal is the centre of a rectangle however it is turned,
        // so rotation needs no special case: corners (146, 76) and (154, 84) give (150, 80).
        for (const Quad& q : renderer.batch().quads()) {
            out.push_back(Vec2{(q.bl.x + q.tr.x) * 0.5f, (q.bl.y + q.tr.y) * 0.5f});
        }
        return out;
    }

    pdtest::InstalledMemoryFiles files;
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, AFinishedBurstRemovesItselfFromItsParent) {
    ParticleSystem* system = ParticleSystem::create("Burst.plist");
    ASSERT_TRUE(system->isLoaded());
    EXPECT_EQ(system->getPosition(), Vec2(160.0f, 240.0f));  // the file's source position
    system->setPosition(Vec2{300.0f, 200.0f});
    scene->addChild(system, 15);
    frames(40);
    EXPECT_EQ(system->getParticleCount(), 4u);
    EXPECT_EQ(renderer.batch().quads().size(), 4u);
    // Additive particles are drawn in an "over" run, each vertex marked for the shader.
    EXPECT_EQ(renderer.batch().runs()[0].blend, BlendFunc::alphaBlend());
    // The picture itself spans 0 to 1, so a coordinate above 1.5 can only come from the mark.
    EXPECT_GT(renderer.batch().quads()[0].bl.u, 1.5f);
    EXPECT_EQ(renderer.batch().runs()[0].texture, TextureCache::instance().getTexture("spark.png"));
    // This makes 100 frames, 1.67 s, past the last death at about 1.42 s. The system may be
    // destroyed once it is removed, so from here on only the scene and the renderer are asked.
    frames(60);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(renderer.batch().quads().empty());
}

TEST_F(ParticleSystemTest, AutoRemoveOffAndEndlessSystemsStay) {
    ParticleSystem* kept = ParticleSystem::create("Burst.plist");
    kept->setAutoRemoveOnFinish(false);
    ParticleSystem* endless = ParticleSystem::create("Ring.plist");
    scene->addChild(kept);
    scene->addChild(endless);
    frames(200);
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(kept->getParticleCount(), 0u);
    EXPECT_EQ(endless->getParent(), scene);
    EXPECT_GT(endless->getParticleCount(), 0u);
    // Once stopped, an endless system finishes like a burst when its last particle dies.
    endless->stopSystem();
    const size_t left = endless->getParticleCount();
    // Particles live 2 s, so ten frames after the stop some are left and the pointer is still good
    // to use. The 130 frames that follow bring the total to 2.33 s, after which the system has
    // removed itself.
    frames(10);
    EXPECT_LE(endless->getParticleCount(), left);
    frames(130);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0].get(), kept);
}

TEST_F(ParticleSystemTest, APausedSystemHoldsStill) {
    ParticleSystem* system = ParticleSystem::create("Ring.plist");
    scene->addChild(system);
    frames(30);
    system->pause();
    const size_t count = system->getParticleCount();
    // Held by value, to compare with after the pause. Only 35 frames run unpaused in this test,
    // far less than the 2 s life, so index 0 is the same particle throughout.
    const Vec2 first = system->getEmitter()->particles()[0].position;
    frames(60);
    EXPECT_EQ(system->getParticleCount(), count);
    EXPECT_EQ(system->getEmitter()->particles()[0].position, first);
    system->resume();
    frames(5);
    EXPECT_NE(system->getEmitter()->particles()[0].position, first);
}

struct PositionTypeCase {
    ParticlePositionType type;
    bool moveHolder;  // move the parent rather than the system
    float expectedX;  // where the particle shows after the move (it was born at x = 150)
};
void PrintTo(const PositionTypeCase& c, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order the enum declares them.
    const char* const kTypes[] = {"Free", "Relative", "Grouped"};
    *os << kTypes[static_cast<int>(c.type)] << (c.moveHolder ? ", parent moved" : ", system moved");
}

// Adds only the parameter to the existing fixture. TestWithParam would bring in a second Test base
// class.
class ParticlePositionTypeTest : public ParticleSystemTest, public ::testing::WithParamInterface<PositionTypeCase> {};

TEST_P(ParticlePositionTypeTest, LiveParticlesFollowWhatTheirTypeSays) {
    Node* holder = Node::create();
    holder->setPosition(Vec2{100.0f, 0.0f});
    scene->addChild(holder);
    auto config = stillConfig();
    config->positionType = GetParam().type;
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    system->setPosition(Vec2{50.0f, 80.0f});
    holder->addChild(system);
    frames(700);  // one particle per 10 s lifespan: the first is born after 10 s
    ASSERT_EQ(system->getParticleCount(), 1u);
    ASSERT_EQ(drawnCentres().size(), 1u);
    EXPECT_NEAR(drawnCentres()[0].x, 150.0f, 1e-3);
    // Both moves are 200 units to the right, the parent from 100 to 300 or the system from 50 to
    // 250. The particle has no speed of its own, so any shift in the next frame comes from the
    // move.
    if (GetParam().moveHolder)
        holder->setPosition(Vec2{300.0f, 0.0f});
    else
        system->setPosition(Vec2{250.0f, 80.0f});
    frames(1);
    ASSERT_EQ(drawnCentres().size(), 1u);
    EXPECT_NEAR(drawnCentres()[0].x, GetParam().expectedX, 1e-3);
    EXPECT_NEAR(drawnCentres()[0].y, 80.0f, 1e-3);
}

// Free particles stay at 150 whichever node moves. Relative ones go along with the parent, to 150
// + 200 = 350, but not with the system itself. Grouped ones follow both.
const PositionTypeCase kPositionTypeCases[] = {
    {ParticlePositionType::Free, true, 150.0f},     {ParticlePositionType::Free, false, 150.0f},
    {ParticlePositionType::Relative, true, 350.0f}, {ParticlePositionType::Relative, false, 150.0f},
    {ParticlePositionType::Grouped, true, 350.0f},  {ParticlePositionType::Grouped, false, 350.0f},
};

INSTANTIATE_TEST_SUITE_P(Types, ParticlePositionTypeTest, ::testing::ValuesIn(kPositionTypeCases));

TEST_F(ParticleSystemTest, ScaleAndRotationOfTheNodeApplyToParticles) {
    ParticleSystem* system = ParticleSystem::createWithConfig(stillConfig());
    system->setScale(2.0f);
    system->setRotation(30.0f);
    system->setOpacity(128);
    scene->addChild(system);
    // Just past the 10 s before the only particle is born.
    frames(610);
    ASSERT_EQ(renderer.batch().quads().size(), 1u);
    const Quad& q = renderer.batch().quads()[0];
    // An 8-unit particle at scale 2: a 16-unit square, turned with the node.
    EXPECT_NEAR(std::hypot(q.br.x - q.bl.x, q.br.y - q.bl.y), 16.0f, 1e-3);
    EXPECT_NEAR(std::hypot(q.tl.x - q.bl.x, q.tl.y - q.bl.y), 16.0f, 1e-3);
    // Node rotation counts clockwise, while atan2 with y upwards counts anticlockwise, so 30
    // degrees on the node reads as -30 here.
    EXPECT_NEAR(std::atan2(q.br.y - q.bl.y, q.br.x - q.bl.x) * 180.0f / 3.14159265f, -30.0f, 1e-2);
    EXPECT_EQ(q.bl.color.a, 128);
}

// Creating a system never gives null, even for a missing file: callers get a node that draws
// nothing and takes the usual calls. The same broken file is asked for twice but logged once.
TEST_F(ParticleSystemTest, ABrokenFileGivesOneLogLineAndAnInertNode) {
    pdtest::LogCapture log;
    ParticleSystem* a = ParticleSystem::create("Broken.plist");
    ParticleSystem* b = ParticleSystem::create("Broken.plist");
    ParticleSystem* c = ParticleSystem::create("Missing.plist");
    EXPECT_EQ(log.count("Broken.plist:2: element <data> is not supported"), 1u);
    EXPECT_EQ(log.count("Missing.plist"), 1u);
    for (ParticleSystem* s : {a, b, c}) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isLoaded());
        scene->addChild(s);
        s->stopSystem();
        s->resetSystem();
        s->setDuration(1.0f);
    }
    frames(30);
    // It never counts as finished, so scene code holding it keeps a live node.
    EXPECT_EQ(scene->getChildrenCount(), 3u);
    EXPECT_TRUE(renderer.batch().quads().empty());
    EXPECT_FALSE(a->isActive());
}

TEST_F(ParticleSystemTest, ASetDurationEndsEmissionEarly) {
    ParticleSystem* system = ParticleSystem::create("Ring.plist");
    system->setDuration(0.5f);
    scene->addChild(system);
    // 40 frames are 0.67 s, past the 0.5 s that replaced the file's endless duration.
    frames(40);
    EXPECT_FALSE(system->isActive());
    const size_t count = system->getParticleCount();
    EXPECT_GT(count, 0u);
    frames(20);
    EXPECT_EQ(system->getParticleCount(), count);  // nothing new; the first die after 2 s
    // 200 frames in all, 3.33 s. The last particle was born by 0.5 s and dead by 2.5 s, so the
    // system has finished and left the scene.
    frames(140);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace pd
