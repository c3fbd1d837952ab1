// SkeletonNode: files read once for many nodes, entries and their end times, advancing with
// the frame and stopping while paused, slot look-up and alpha, the pose's bounding box, what
// is drawn (order, the keyed draw order, colours, blend, texture), what opaque attachments say
// they hide, and the harmless empty node of a broken file.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PictureTable.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/spine/SkeletonDataCache.h"
#include "tests/engine/AssetTestSupport.h"
#include "tests/engine/SceneTestSupport.h"

namespace pd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SkeletonNodeTest : public pdtest::SceneTest {
protected:
    void SetUp() override {
        files.files().assets["TestRig.json"] = pdtest::fixtureBytes("skeleton/TestRig.json");
        files.files().assets["TestRig.atlas"] = pdtest::fixtureBytes("skeleton/TestRig.atlas");
        files.files().assets["TestRig.png"] = pdtest::solidPng(64, 64, 255, 255, 255, 255);
        files.files().assets["Broken.json"] =
            pdtest::bytesOf("{\"bones\":[{\"name\":\"root\"}],\"slots\":[{\"name\":\"s\"}]}");
        SkeletonDataCache::instance().clear();
        TextureCache::instance().releaseAll();
        resetLogOnce();
        SceneTest::SetUp();
        scene = runEmptyScene();
    }
    void TearDown() override {
        SceneTest::TearDown();
        SkeletonDataCache::instance().clear();
        TextureCache::instance().releaseAll();
    }
    SkeletonNode* rig(float scale = 1.0f) {
        SkeletonNode* node = SkeletonNode::createWithFiles("TestRig.json", "TestRig.atlas", scale);
        scene->addChild(node);
        return node;
    }
    float armRotation(SkeletonNode* node) { return node->getSkeleton()->bones()[2].rotation; }

    pdtest::InstalledMemoryFiles files;
    Scene* scene = nullptr;
};

TEST_F(SkeletonNodeTest, ThreeNodesOfOneFileParseItOnce) {
    SkeletonNode* a = rig();
    SkeletonNode* b = rig();
    SkeletonNode* c = rig(0.5f);
    EXPECT_TRUE(a->isLoaded() && b->isLoaded() && c->isLoaded());
    EXPECT_EQ(SkeletonDataCache::instance().parseCount(), 1u);
    EXPECT_EQ(&a->getSkeleton()->data(), &c->getSkeleton()->data());
    // Each node still poses on its own.
    a->setAnimation(0, "rotate_linear", true);
    frames(30);
    EXPECT_NEAR(armRotation(a), 135.0f, 1.0f);
    EXPECT_FLOAT_EQ(armRotation(b), 90.0f);
}

TEST_F(SkeletonNodeTest, EntriesGiveTheLengthAtTheTimeScale) {
    SkeletonNode* node = rig();
    node->setTimeScale(0.7f);
    const TrackEntry entry = node->setAnimation(1, "rotate_linear", false);
    ASSERT_TRUE(entry.isValid());
    EXPECT_EQ(entry.track, 1);
    EXPECT_FLOAT_EQ(entry.duration, 1.0f);
    EXPECT_NEAR(entry.endTime, 1.0f / 0.7f, 1e-6);
    EXPECT_EQ(node->getCurrentAnimationName(1), "rotate_linear");
    const int endFrame = static_cast<int>(std::ceil(entry.endTime / kFrame));
    frames(endFrame - 2);
    EXPECT_FALSE(node->getAnimationState()->isComplete(1));
    frames(3);
    EXPECT_TRUE(node->getAnimationState()->isComplete(1));
    EXPECT_FLOAT_EQ(armRotation(node), 180.0f);  // and it holds there
    frames(30);
    EXPECT_FLOAT_EQ(armRotation(node), 180.0f);
}

TEST_F(SkeletonNodeTest, AdvancesWithFramesAndStopsWhilePaused) {
    SkeletonNode* node = rig();
    node->setAnimation(0, "rotate_linear", true);
    EXPECT_FLOAT_EQ(armRotation(node), 90.0f);  // posed at once, before any frame
    frames(15);
    EXPECT_NEAR(armRotation(node), 112.5f, 1e-2);
    node->pause();
    frames(30);
    EXPECT_NEAR(armRotation(node), 112.5f, 1e-2);
    node->resume();
    frames(15);
    EXPECT_NEAR(armRotation(node), 135.0f, 1e-2);
}

TEST_F(SkeletonNodeTest, TracksAndClearing) {
    SkeletonNode* node = rig();
    node->setAnimation(0, "low", true);
    node->setAnimation(1, "high", true);
    frames(2);
    EXPECT_FLOAT_EQ(node->getSkeleton()->bones()[1].rotation, 30.0f);
    node->clearTracks();
    EXPECT_FLOAT_EQ(node->getSkeleton()->bones()[1].rotation, 0.0f);  // back to the setup pose
    EXPECT_EQ(node->getCurrentAnimationName(0), "");
    const TrackEntry queued = node->addAnimation(0, "rotate_linear", false);
    EXPECT_TRUE(queued.isValid());
    EXPECT_EQ(node->getCurrentAnimationName(0), "rotate_linear");
}

TEST_F(SkeletonNodeTest, SlotsByExactNameAndTheirAlpha) {
    SkeletonNode* node = rig();
    Slot* dirt = node->findSlot("teeth  dirt");
    ASSERT_NE(dirt, nullptr);
    EXPECT_EQ(node->findSlot("teeth dirt"), nullptr);
    EXPECT_EQ(node->findSlot("teeth  dirt "), nullptr);
    EXPECT_FLOAT_EQ(node->getSlotAlpha(dirt), 1.0f);
    node->setSlotAlpha(nullptr, 0.5f);
    EXPECT_FLOAT_EQ(node->getSlotAlpha(nullptr), 0.0f);

    // The game's alpha survives animations that do not key that colour...
    node->setSlotAlpha(dirt, 0.0f);
    node->setAnimation(0, "rotate_linear", true);
    frames(20);
    EXPECT_FLOAT_EQ(node->getSlotAlpha(dirt), 0.0f);
    // ... and a hidden slot is not drawn: body, arm and glow remain.
    EXPECT_EQ(renderer.batch().quads().size(), 3u);
    // Read back and lowered step by step, as a brush wears dirt away.
    node->setSlotAlpha(dirt, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const float a = node->getSlotAlpha(dirt);
        node->setSlotAlpha(dirt, static_cast<float>(static_cast<double>(a) - 0.01));
        frames(1);
    }
    EXPECT_NEAR(node->getSlotAlpha(dirt), 0.97f, 1e-6);
}

TEST_F(SkeletonNodeTest, BoundingBoxComesFromThePoseThroughTheNodeTransform) {
    SkeletonNode* node = rig();
    node->setPosition(Vec2{100.0f, 50.0f});
    node->setScale(2.0f);
    // The setup pose spans (-2, -2) to (42, 35) in skeleton units.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 96.0f, 1e-3);
    EXPECT_NEAR(box.getMinY(), 46.0f, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 184.0f, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 120.0f, 1e-3);

    // Rotation is clockwise: (x, y) goes to (y, -x).
    node->setScale(1.0f);
    node->setRotation(90.0f);
    box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 98.0f, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 135.0f, 1e-3);
    EXPECT_NEAR(box.getMinY(), 8.0f, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 52.0f, 1e-3);

    // It follows the animation: moving the body by (10, 20) moves its quads.
    node->setRotation(0.0f);
    node->setAnimation(0, "translate_stepped", false);
    frames(70);
    box = node->getBoundingBox();
    EXPECT_NEAR(box.getMaxY(), 50.0f + 35.0f + 20.0f, 1e-3);  // the dirt quad's top, 20 higher

    node->setScale(0.0f);
    EXPECT_TRUE(node->getBoundingBox().isEmpty());

    SkeletonNode* small = rig(0.5f);
    EXPECT_NEAR(small->getBoundingBox().getMaxX(), 21.0f, 1e-3);
}

TEST_F(SkeletonNodeTest, DrawsRegionsInSlotOrderWithTheirColours) {
    SkeletonNode* node = rig();
    node->setDebugBonesEnabled(false);
    node->setOpacity(128);
    frames(1);
    const auto& quads = renderer.batch().quads();
    ASSERT_EQ(quads.size(), 4u);  // body, arm, dirt, glow; the hat slot is empty
    const Texture* page = TextureCache::instance().getTexture("TestRig.png");
    const auto& runs = renderer.batch().runs();
    // One draw call: the glow slot's additive quad joins the "over" run, marked for the shader.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].texture, page);
    EXPECT_EQ(runs[0].count, 4u);
    EXPECT_LT(quads[2].bl.u, 1.5f);
    EXPECT_GT(quads[3].bl.u, 1.5f);

    // body first, at the back: its quad and its picture's corner in the page.
    EXPECT_NEAR(quads[0].bl.x, 0.0f, 1e-4);
    EXPECT_NEAR(quads[0].bl.y, 15.0f, 1e-4);
    EXPECT_NEAR(quads[0].tr.x, 20.0f, 1e-4);
    EXPECT_FLOAT_EQ(quads[0].tl.u, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].tl.v, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].br.u, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].br.v, 10.0f / 64.0f);
    EXPECT_EQ(quads[0].bl.color.a, 128);  // node opacity
    // glow: slot alpha 0x80 × node opacity 128.
    EXPECT_EQ(quads[3].bl.color.a, static_cast<uint8_t>(std::lround(128.0 / 255.0 * 128.0)));

    node->setVisible(false);
    frames(1);
    EXPECT_TRUE(renderer.batch().quads().empty());
}

TEST_F(SkeletonNodeTest, DrawsInTheKeyedDrawOrderWithTheTwoColourLightTint) {
    // The body and the arm swap places at 0.5 s; the arm's two-colour light fades it red.
    files.files().assets["Swap.json"] = pdtest::bytesOf(
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"body\",\"bone\":\"root\",\"attachment\":\"body\"},"
        "{\"name\":\"arm\",\"bone\":\"root\",\"attachment\":\"arm\",\"dark\":\"000000\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":{\"width\":20,\"height\":10}},"
        "\"arm\":{\"arm\":{\"x\":40,\"width\":8,\"height\":4}}}}],"
        "\"animations\":{\"swap\":{\"drawOrder\":[{\"time\":0.5,\"offsets\":[{\"slot\":\"body\",\"offset\":1}]}],"
        "\"slots\":{\"arm\":{\"twoColor\":[{\"light\":\"ff000080\",\"dark\":\"000000\"}]}}}}}");
    SkeletonNode* node = SkeletonNode::createWithFiles("Swap.json", "TestRig.atlas", 1.0f);
    scene->addChild(node);
    node->setAnimation(0, "swap", false);
    frames(1);
    const auto& quads = renderer.batch().quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].bl.x, -10.0f, 1e-4);  // the body first, at the back
    EXPECT_NEAR(quads[1].bl.x, 36.0f, 1e-4);
    EXPECT_EQ(quads[1].bl.color.r, 255);
    EXPECT_EQ(quads[1].bl.color.g, 0);
    EXPECT_EQ(quads[1].bl.color.a, 128);

    frames(40);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].bl.x, 36.0f, 1e-4);  // now the arm is behind the body
    EXPECT_NEAR(quads[1].bl.x, -10.0f, 1e-4);
}

TEST_F(SkeletonNodeTest, PremultipliedPagesAreBlendedAsSuch) {
    std::string atlas = pdtest::fixtureText("skeleton/TestRig.atlas");
    atlas.insert(atlas.find("format:"), "pma: true\n");
    files.files().assets["Pma.atlas"] = pdtest::bytesOf(atlas);
    SkeletonNode* node = SkeletonNode::createWithFiles("TestRig.json", "Pma.atlas", 1.0f);
    scene->addChild(node);
    node->setOpacity(128);
    frames(1);
    const auto& runs = renderer.batch().runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].blend, (BlendFunc{BlendFactor::One, BlendFactor::OneMinusSrcAlpha}));
    EXPECT_EQ(runs[1].blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
    const Quad& body = renderer.batch().quads()[0];
    EXPECT_EQ(body.bl.color.a, 128);
    EXPECT_EQ(body.bl.color.r, 128);  // white with half alpha, premultiplied
}

TEST_F(SkeletonNodeTest, AMissingPageIsLoggedWithItsAtlasAndSkeleton) {
    std::string atlas = pdtest::fixtureText("skeleton/TestRig.atlas");
    atlas.replace(atlas.find("TestRig.png"), 11, "Gone.png");
    files.files().assets["NoPage.atlas"] = pdtest::bytesOf(atlas);
    pdtest::LogCapture log;
    SkeletonNode* a = SkeletonNode::createWithFiles("TestRig.json", "NoPage.atlas", 1.0f);
    SkeletonNode* b = SkeletonNode::createWithFiles("TestRig.json", "NoPage.atlas", 1.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->isLoaded());  // the bones still move; the parts show the placeholder
    EXPECT_EQ(log.count("atlas \"NoPage.atlas\" of \"TestRig.json\": page \"Gone.png\""), 1u);
}

TEST_F(SkeletonNodeTest, AFileWithFaultsItSurvivesGivesOneLineAndPlaysTheRest) {
    // An unknown kind of timeline, keys out of time order and an undeclared event, among sound keys.
    files.files().assets["Faulty.json"] = pdtest::bytesOf(
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"},{\"name\":\"arm\",\"parent\":\"root\"}],"
        "\"slots\":[{\"name\":\"arm\",\"bone\":\"arm\",\"attachment\":\"arm\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"arm\":{\"arm\":{\"width\":8,\"height\":4}}}}],"
        "\"animations\":{\"wave\":{\"bones\":{\"arm\":{\"rotate\":[{\"angle\":0},{\"time\":1,\"angle\":90}],"
        "\"wiggle\":[{\"time\":0.5}],\"translate\":[{\"time\":1,\"x\":4},{\"time\":0.5}]}},"
        "\"events\":[{\"time\":0.2,\"name\":\"woof\"}]}}}");
    pdtest::LogCapture log;
    SkeletonNode* a = SkeletonNode::createWithFiles("Faulty.json", "TestRig.atlas", 1.0f);
    SkeletonNode* b = SkeletonNode::createWithFiles("Faulty.json", "TestRig.atlas", 1.0f);
    ASSERT_TRUE(a->isLoaded() && b->isLoaded());
    ASSERT_EQ(log.count("Faulty.json"), 1u);
    const std::string& line = log.lines()[0];
    for (const char* field : {"animations.wave.bones.arm.wiggle", "animations.wave.bones.arm.translate[1].time",
                              "animations.wave.events[0].name"}) {
        EXPECT_NE(line.find(field), std::string::npos) << line;
    }
    scene->addChild(a);
    a->setAnimation(0, "wave", false);
    frames(30);
    EXPECT_NEAR(a->getSkeleton()->bones()[1].rotation, 45.0f, 1.0f);
    EXPECT_FLOAT_EQ(a->getSkeleton()->bones()[1].x, 0.0f);
    EXPECT_EQ(renderer.batch().quads().size(), 1u);
}

TEST_F(SkeletonNodeTest, ABrokenFileGivesOneLineAndAHarmlessEmptyNode) {
    pdtest::LogCapture log;
    SkeletonNode* a = SkeletonNode::createWithFiles("Broken.json", "TestRig.atlas", 1.0f);
    SkeletonNode* b = SkeletonNode::createWithFiles("Broken.json", "TestRig.atlas", 1.0f);
    SkeletonNode* c = SkeletonNode::createWithFiles("TestRig.json", "Missing.atlas", 1.0f);
    EXPECT_EQ(log.count("Broken.json: field 'slots[0].bone': missing"), 1u);
    EXPECT_EQ(log.count("Missing.atlas"), 1u);
    for (SkeletonNode* node : {a, b, c}) {
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->isLoaded());
        EXPECT_FALSE(node->getFileName().empty());
        node->setPosition(Vec2{10.0f, 20.0f});
        scene->addChild(node);
        const TrackEntry entry = node->setAnimation(0, "Idle_EB", true);
        EXPECT_FALSE(entry.isValid());
        EXPECT_FLOAT_EQ(entry.endTime, 0.0f);
        EXPECT_FALSE(node->addAnimation(0, "Idle_EB", true).isValid());
        node->clearTracks();
        node->setTimeScale(0.7f);
        Slot* slot = node->findSlot("teeth  dirt");
        EXPECT_EQ(slot, nullptr);
        node->setSlotAlpha(slot, 0.0f);
        EXPECT_FLOAT_EQ(node->getSlotAlpha(slot), 0.0f);
        EXPECT_TRUE(node->getBoundingBox().isEmpty());
        EXPECT_EQ(node->getBoundingBox().origin, Vec2(10.0f, 20.0f));
    }
    frames(5);
    EXPECT_TRUE(renderer.batch().quads().empty());
    EXPECT_EQ(log.lines().size(), 2u);
}

// A renderer that hands what nodes draw to one QuadBatch and keeps what they said they hide,
// with how many quads had gone out before each.
struct HiddenRecorder : Renderer {
    QuadBatch batch;
    struct Said {
        Rect area;
        size_t quadsBefore = 0;
    };
    std::vector<Said> said;
    void hideUnder(const Rect& area) override {
        said.push_back({area, batch.quads().size()});
        batch.hideUnder(area);
    }
    void beginFrame(Size, Size, Color4F) override {}
    void submitQuads(const Texture* t, BlendFunc b, const Quad* q, size_t n) override { batch.add(t, b, q, n); }
    void endFrame() override {}
    bool beginOffscreen(Size, float, float, Size, Color4F) override { return false; }
    std::vector<uint8_t> endOffscreen() override { return {}; }
    std::vector<uint8_t> readSurfacePixels(int& w, int& h) override {
        w = h = 0;
        return {};
    }
    RenderStats lastFrameStats() const override { return {}; }
    std::string describe() const override { return "hidden recorder"; }
};

// An attachment whose region has a cover in the page table says where it hides what is under
// it, through the bone and node transforms, once the slots before it have gone out; only when
// drawn "over" at full opacity, and on a mipmapped page only while the draw reads no smaller
// level than the cover holds for.
TEST_F(SkeletonNodeTest, AnOpaqueAttachmentSaysWhereItHidesWhatIsUnderIt) {
    // "under": the dirt picture, x -6..4, y -5..5; "over": the body picture, x -10..10,
    // y -5..5, its cover (2, 2, 16, 6) from the picture's top-left at x -8..8, y -3..3.
    const std::string rig =
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"under\",\"bone\":\"root\",\"attachment\":\"dirt\"},"
        "{\"name\":\"over\",\"bone\":\"root\",\"attachment\":\"body\",\"blend\":\"BLEND\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"under\":{\"dirt\":{\"width\":16,\"height\":16}},"
        "\"over\":{\"body\":{\"width\":20,\"height\":10}}}}]}";
    for (const char* blend : {"normal", "additive"}) {
        std::string text = rig;
        text.replace(text.find("BLEND"), 5, blend);
        files.files().assets[std::string("Cover_") + blend + ".json"] = pdtest::bytesOf(text);
    }
    const float quarter = 3.14159265f / 2.0f;
    struct Case {
        const char* what;
        const char* table;
        const char* blend;
        float slotAlpha;
        uint8_t opacity;
        float pixelsPerUnit;
        AffineTransform transform;
        std::vector<Rect> hidden;
    };
    constexpr const char* kCover = "regioncover TestRig.atlas body 2 2 16 6 1\n";
    const std::string mipmapped = std::string(kCover) + "mipmap TestRig.png\n";
    const Case cases[] = {
        {"upright", kCover, "normal", 1.0f, 255, 1.0f, AffineTransform{}, {Rect(-8, -3, 16, 6)}},
        {"scaled and moved",
         kCover,
         "normal",
         1.0f,
         255,
         1.0f,
         AffineTransform::translation(100, 50) * AffineTransform::scaling(2, 2),
         {Rect(84, 44, 32, 12)}},
        {"turned a quarter",
         kCover,
         "normal",
         1.0f,
         255,
         1.0f,
         AffineTransform::rotation(quarter),
         {Rect(-3, -8, 6, 16)}},
        {"slot not quite opaque", kCover, "normal", 0.99f, 255, 1.0f, AffineTransform{}, {}},
        {"node fading", kCover, "normal", 1.0f, 254, 1.0f, AffineTransform{}, {}},
        {"added light", kCover, "additive", 1.0f, 255, 1.0f, AffineTransform{}, {}},
        {"no mipmaps, far below its size",
         kCover,
         "normal",
         1.0f,
         255,
         0.25f,
         AffineTransform{},
         {Rect(-8, -3, 16, 6)}},
        {"mipmapped, read at its size",
         mipmapped.c_str(),
         "normal",
         1.0f,
         255,
         1.0f,
         AffineTransform{},
         {Rect(-8, -3, 16, 6)}},
        {"mipmapped, read two levels down", mipmapped.c_str(), "normal", 1.0f, 255, 0.25f, AffineTransform{}, {}},
        {"size on the surface unknown", mipmapped.c_str(), "normal", 1.0f, 255, 0.0f, AffineTransform{}, {}},
        {"cover beyond the region",
         "regioncover TestRig.atlas body 10 2 16 6 0\n",
         "normal",
         1.0f,
         255,
         1.0f,
         AffineTransform{},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.files().assets[PictureTable::kFileName] = pdtest::bytesOf(c.table);
        TextureCache::instance().releaseAll();
        SkeletonNode* node = SkeletonNode::createWithFiles(std::string("Cover_") + c.blend + ".json", "TestRig.atlas");
        ASSERT_TRUE(node->isLoaded());
        node->setSlotAlpha(node->findSlot("over"), c.slotAlpha);
        node->setOpacity(c.opacity);
        HiddenRecorder recorder;
        DrawContext context;
        context.renderer = &recorder;
        context.pixelsPerUnit = c.pixelsPerUnit;
        node->draw(context, c.transform);
        ASSERT_EQ(recorder.said.size(), c.hidden.size());
        for (size_t i = 0; i < c.hidden.size(); ++i) {
            const Rect& got = recorder.said[i].area;
            EXPECT_NEAR(got.getMinX(), c.hidden[i].getMinX(), 1e-3f);
            EXPECT_NEAR(got.getMinY(), c.hidden[i].getMinY(), 1e-3f);
            EXPECT_NEAR(got.size.width, c.hidden[i].size.width, 1e-3f);
            EXPECT_NEAR(got.size.height, c.hidden[i].size.height, 1e-3f);
            EXPECT_EQ(recorder.said[i].quadsBefore, 1u);  // the slot behind went out first
        }
        EXPECT_EQ(recorder.batch.quads().size(), 2u);
    }
}

// What the cover says is left out: the slot behind, wholly under it, is not drawn.
TEST_F(SkeletonNodeTest, TheSlotBehindAnOpaqueAttachmentIsLeftOutUnderItsCover) {
    files.files().assets["Cover.json"] = pdtest::bytesOf(
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"under\",\"bone\":\"root\",\"attachment\":\"dirt\"},"
        "{\"name\":\"over\",\"bone\":\"root\",\"attachment\":\"body\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"under\":{\"dirt\":{\"width\":16,\"height\":16}},"
        "\"over\":{\"body\":{\"width\":20,\"height\":10}}}}]}");
    files.files().assets[PictureTable::kFileName] = pdtest::bytesOf("regioncover TestRig.atlas body 0 0 20 10 0\n");
    TextureCache::instance().releaseAll();
    SkeletonNode* node = SkeletonNode::createWithFiles("Cover.json", "TestRig.atlas");
    HiddenRecorder recorder;
    DrawContext context;
    context.renderer = &recorder;
    context.pixelsPerUnit = 1.0f;
    node->draw(context, AffineTransform{});
    recorder.batch.dropHidden();
    // The dirt (x -6..4, y -5..5) lies wholly under the body's cover (x -10..10, y -5..5).
    ASSERT_EQ(recorder.batch.quads().size(), 1u);
    EXPECT_NEAR(recorder.batch.quads()[0].bl.x, -10.0f, 1e-4f);
}

}  // namespace
}  // namespace pd
