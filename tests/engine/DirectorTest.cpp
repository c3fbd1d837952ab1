#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/QuadBatch.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/TestSupport.h"

#include <string>
#include <vector>

namespace {

using pd::Director;
using pd::Transition;
using pdtest::SceneTest;

// The scene fixture under this file's own name, so a filter by it picks these tests.
class DirectorTest : public SceneTest {};

// Nothing holds the new scene yet, so it must be given to the director within the same frame.
pd::Scene* newScene() { return pd::Scene::create(); }

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextFrame) {
    pd::Scene* first = newScene();
    Director::instance().runWithScene(first);
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    frames(1);
    ASSERT_EQ(Director::instance().getRunningScene(), first);
    pd::Scene* second = newScene();
    Director::instance().replaceScene(second);
    EXPECT_EQ(Director::instance().getRunningScene(), first);  // code after the call runs on a live scene
    EXPECT_TRUE(first->isRunning());
    frames(1);
    EXPECT_EQ(Director::instance().getRunningScene(), second);
}

TEST_F(DirectorTest, ReplaceInsideATouchHandlerKeepsTheOldSceneAliveForTheHandler) {
    pd::Layer* layer = runNewScene();
    pd::Scene* old = Director::instance().getRunningScene();
    bool sawLiveLayer = false;
    auto* listener = pd::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](pd::Touch*) {
        Director::instance().replaceScene(newScene());
        sawLiveLayer = layer->isRunning() && layer->getParent() == old;
        return true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    Director::instance().handleTouch(pd::TouchPhase::Began, 1, {10.0f, 10.0f});
    EXPECT_TRUE(sawLiveLayer);
    Director::instance().handleTouch(pd::TouchPhase::Ended, 1, {10.0f, 10.0f});
    frames(1);
    EXPECT_NE(Director::instance().getRunningScene(), old);
}

TEST_F(DirectorTest, WorkAfterTheFrameRunsOnceTheFrameIsDrawnAndOnlyOnce) {
    pd::Layer* layer = runNewScene();
    pdtest::LogCapture quiet;
    layer->addChild(pd::Sprite::create("no_such_picture.png"));  // its placeholder: one quad to draw
    std::vector<std::string> done;
    Director::instance().runAfterFrame([&] {
        done.push_back("drawn " + std::to_string(renderer.lastFrameStats().quads));
        // Asked for during that work: it waits for this frame to be drawn.
        Director::instance().runAfterFrame([&] { done.push_back("next"); });
    });
    Director::instance().runAfterFrame({});  // no work: nothing to run
    frames(1);
    EXPECT_TRUE(done.empty()) << "the host has not presented the frame yet";
    frames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"drawn 1"})) << "first thing in the frame after it";
    frames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"drawn 1", "next"})) << "asked for during a frame: after that frame";
    frames(3);
    EXPECT_EQ(done.size(), 2u) << "once only";

    Director::instance().runAfterFrame([&] { done.push_back("dropped"); });
    frames(1);
    Director::instance().reset();
    frames(2);
    EXPECT_EQ(done.size(), 2u) << "a reset drops the waiting work";
}

TEST_F(DirectorTest, FadeOfZeroSwitchesOnTheNextFrame) {
    runNewScene();
    pd::Scene* next = newScene();
    Director::instance().replaceScene(next, Transition::fade(0.0f));
    frames(1);
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    EXPECT_FALSE(Director::instance().isInTransition());
}

TEST_F(DirectorTest, FadeKeepsTheSceneBeingLeftUntilItEnds) {
    pd::Layer* oldLayer = runNewScene();
    pd::Scene* old = Director::instance().getRunningScene();
    oldLayer->runAction(pd::MoveTo::create(0.5f, {100.0f, 0.0f}));  // plays during the fade
    pd::Scene* next = newScene();
    Director::instance().replaceScene(next, Transition::fade(1.0f));
    frames(1);
    EXPECT_TRUE(Director::instance().isInTransition());
    EXPECT_EQ(Director::instance().getRunningScene(), old);
    EXPECT_TRUE(next->isRunning());  // the new scene's actions already run
    frames(30);
    EXPECT_EQ(oldLayer->getPosition(), (pd::Vec2{100.0f, 0.0f}));
    frames(30);
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    EXPECT_FALSE(Director::instance().isInTransition());
}

// A fade darkens the scene's own quads (the same picture as a black quad over it, without a
// screen of pixels filled for it); a fade to another colour maps the scene's colours towards
// it in their draw call, which fills no pixels either.
TEST_F(DirectorTest, AFadeChangesTheScenesColoursInsteadOfCoveringIt) {
    struct Case {
        const char* what;
        pd::Color3B colour;
        uint8_t sceneRed;  // the scene's quad a quarter into the fade (halfway out)
        float keep;        // the map of its draw call
        float addRed;
    };
    const Case cases[] = {{"to black", pd::Color3B{0, 0, 0}, 127, 1.0f, 0.0f},
                          {"to white", pd::Color3B{255, 255, 255}, 255, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pd::Layer* layer = runNewScene();
        pdtest::LogCapture quiet;
        layer->addChild(pd::Sprite::create("no_such_picture.png"));  // its placeholder: one white quad
        frames(1);
        Director::instance().replaceScene(newScene(), Transition{Transition::Kind::Fade, 1.0f, c.colour});
        frames(16);  // 15 frames into the fade: a quarter of it
        const pd::QuadBatch& drawn = renderer.batch();
        ASSERT_EQ(drawn.quads().size(), 1u);
        EXPECT_NEAR(drawn.quads()[0].bl.color.r, c.sceneRed, 1);
        EXPECT_EQ(drawn.quads()[0].bl.color.a, 255);
        ASSERT_EQ(drawn.runs().size(), 1u);
        EXPECT_NEAR(drawn.runs()[0].shade.keep, c.keep, 0.01);
        EXPECT_NEAR(drawn.runs()[0].shade.add[0], c.addRed, 0.01);
        EXPECT_NEAR(drawn.belowAll().add[0], c.addRed, 0.01);          // the clear colour too
        EXPECT_NEAR(renderer.lastFrameStats().overdraw(), 0.0, 0.01);  // the placeholder is small
        frames(60);
    }
}

TEST(QuadBatchColours, ScaleOnlyWhereTheBlendCarriesThemThrough) {
    pd::Quad quad;
    quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = pd::Color4B{200, 100, 50, 255};
    pd::QuadBatch over;
    over.add(nullptr, pd::BlendFunc::alphaBlend(), &quad, 1);
    over.add(nullptr, pd::BlendFunc::additive(), &quad, 1);
    ASSERT_TRUE(over.scaleColours(0.5f));
    EXPECT_EQ(over.quads()[0].tr.color.r, 100);
    EXPECT_EQ(over.quads()[1].bl.color.b, 25);
    EXPECT_EQ(over.quads()[1].bl.color.a, 255);
    // Screen reads the colour it draws: a darker colour is not a darker result.
    pd::QuadBatch screen;
    screen.add(nullptr, pd::BlendFunc{pd::BlendFactor::One, pd::BlendFactor::OneMinusSrcColor}, &quad, 1);
    EXPECT_FALSE(screen.scaleColours(0.5f));
    EXPECT_EQ(screen.quads()[0].bl.color.r, 200);
}

TEST_F(DirectorTest, ChangesRequestedDuringAFadeWaitForItsEnd) {
    runNewScene();
    pd::Scene* old = Director::instance().getRunningScene();
    pd::Scene* a = newScene();
    Director::instance().replaceScene(a, Transition::fade(0.5f));
    frames(2);
    pd::Scene* b = newScene();  // made now: an unclaimed object only lives to the end of its frame
    Director::instance().replaceScene(b);
    frames(28);
    EXPECT_EQ(Director::instance().getRunningScene(), old);
    EXPECT_TRUE(Director::instance().isInTransition());
    frames(1);  // the fade ends at the start of this frame, and the waiting change follows
    EXPECT_EQ(Director::instance().getRunningScene(), b);
}

struct PendingCase {
    // Also the last part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*request)();       // the change asked for during the frame
    int framesUntilSettled;  // frames after which nothing is pending any more
};
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class SceneChangePendingTest : public SceneTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(SceneChangePendingTest, PendingFromTheRequestUntilTheChangeHasHappened) {
    runNewScene();
    // Puts a second scene on the stack, so that the Pop row returns to the first one instead of
    // asking to end.
    Director::instance().pushScene(newScene());
    frames(1);
    ASSERT_FALSE(Director::instance().isSceneChangePending());
    GetParam().request();
    EXPECT_TRUE(Director::instance().isSceneChangePending());
    // A row with 1 skips this loop. The half-second fade is checked as pending after each of
    // frames 1 to 30 and settles on frame 31.
    for (int i = 1; i < GetParam().framesUntilSettled; ++i) {
        frames(1);
        EXPECT_TRUE(Director::instance().isSceneChangePending()) << "frame " << i;
    }
    frames(1);
    EXPECT_FALSE(Director::instance().isSceneChangePending());
}

const PendingCase kPendingCases[] = {
    {"Replace", [] { Director::instance().replaceScene(newScene()); }, 1},
    {"ReplaceAll", [] { Director::instance().replaceAllScenes(newScene()); }, 1},
    {"Push", [] { Director::instance().pushScene(newScene()); }, 1},
    {"Pop", [] { Director::instance().popScene(); }, 1},
    {"FadeOfZero", [] { Director::instance().replaceScene(newScene(), Transition::fade(0.0f)); }, 1},
    // Half a second at 60 frames a second: the scene being left is still the running one.
    {"HalfSecondFade", [] { Director::instance().replaceScene(newScene(), Transition::fade(0.5f)); }, 31},
};

INSTANTIATE_TEST_SUITE_P(Director, SceneChangePendingTest, ::testing::ValuesIn(kPendingCases),
                         [](const ::testing::TestParamInfo<PendingCase>& c) { return std::string(c.param.name); });

// Input from the request of a scene change until it is done: a key reaches no scene (neither
// the one being left nor, afterwards, the one coming in), a touch reaches the scene being left.
struct InputCase {
    const char* name;
    void (*request)(pd::Scene* coming);  // asked for while the scene "leaving" runs over "below"
    int framesUntilSettled;
    const char* settledOn;  // the scene that hears input once the change is done
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputDuringSceneChangeTest : public SceneTest, public ::testing::WithParamInterface<InputCase> {
protected:
    /// A scene whose layer writes "<label> key" and "<label> touch" for what it hears.
    pd::Scene* listeningScene(const std::string& label) {
        pd::Scene* scene = newScene();
        pd::Layer* layer = pd::Layer::create();
        scene->addChild(layer);
        pd::EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
        auto* keys = pd::EventListenerKeyboard::create();
        keys->onKeyReleased = [this, label](int) { heard.push_back(label + " key"); };
        dispatcher.addEventListenerWithSceneGraphPriority(keys, layer);
        auto* touches = pd::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this, label](pd::Touch*) {
            heard.push_back(label + " touch");
            return true;
        };
        dispatcher.addEventListenerWithSceneGraphPriority(touches, layer);
        return scene;
    }
    /// The back key and a tap, with no frame between them: what heard them.
    std::vector<std::string> backAndTap() {
        Director::instance().handleKeyReleased(pd::KeyCode::kBack);
        Director::instance().handleTouch(pd::TouchPhase::Began, 1, {10.0f, 10.0f});
        Director::instance().handleTouch(pd::TouchPhase::Ended, 1, {10.0f, 10.0f});
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_P(InputDuringSceneChangeTest, KeysReachNoSceneUntilTheChangeIsDone) {
    const InputCase& c = GetParam();
    Director::instance().runWithScene(listeningScene("below"));
    frames(1);
    Director::instance().pushScene(listeningScene("leaving"));
    frames(1);
    ASSERT_EQ(backAndTap(), (Heard{"leaving key", "leaving touch"}));
    c.request(listeningScene("coming"));
    EXPECT_EQ(backAndTap(), (Heard{"leaving touch"})) << "in the frame of the request";
    for (int i = 1; i < c.framesUntilSettled; ++i) {
        frames(1);
        EXPECT_EQ(backAndTap(), (Heard{"leaving touch"})) << "frame " << i << " of the change";
    }
    frames(1);
    // One key: those pressed during the change were not kept for the new scene.
    EXPECT_EQ(backAndTap(), (Heard{std::string(c.settledOn) + " key", std::string(c.settledOn) + " touch"}));
}

// The kinds of change the game makes: the front screens' fades, an activity's fade or slide to
// the next, a popup pushed, answered by a pop or left with the scene below it.
const InputCase kInputCases[] = {
    {"ReplaceAtOnce", [](pd::Scene* s) { Director::instance().replaceScene(s); }, 1, "coming"},
    {"FadeOfZero", [](pd::Scene* s) { Director::instance().replaceScene(s, Transition::fade(0.0f)); }, 1, "coming"},
    {"OneSecondFade", [](pd::Scene* s) { Director::instance().replaceScene(s, Transition::fade(1.0f)); }, 61, "coming"},
    {"SlideInFromTheRight", [](pd::Scene* s) { Director::instance().replaceScene(s, Transition::slideInRight(0.5f)); },
     31, "coming"},
    {"FadeReplacingAllScenes", [](pd::Scene* s) { Director::instance().replaceAllScenes(s, Transition::fade(0.5f)); },
     31, "coming"},
    {"Push", [](pd::Scene* s) { Director::instance().pushScene(s); }, 1, "coming"},
    {"Pop", [](pd::Scene*) { Director::instance().popScene(); }, 1, "below"},
};

INSTANTIATE_TEST_SUITE_P(Director, InputDuringSceneChangeTest, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& c) { return std::string(c.param.name); });

TEST_F(DirectorTest, SlideInFromTheRightEndsInPlace) {
    runNewScene();
    pd::Scene* next = newScene();
    Director::instance().replaceScene(next, Transition::slideInRight(0.5f));
    frames(16);
    EXPECT_NEAR(next->getPositionX(), 512.0f, 1.0f);
    frames(15);
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    EXPECT_EQ(next->getPosition(), (pd::Vec2{0.0f, 0.0f}));
}

TEST_F(DirectorTest, PushSuspendsAndPopResumesActionsAndSchedules) {
    pd::Layer* layer = runNewScene();
    int runs = 0;
    layer->schedule([&runs](float) { ++runs; }, 0.0f, "every frame");
    layer->runAction(pd::MoveTo::create(1.0f, {60.0f, 0.0f}));
    frames(30);
    const int before = runs;
    Director::instance().pushScene(newScene());
    frames(60);
    EXPECT_EQ(runs, before);
    EXPECT_NEAR(layer->getPositionX(), 29.0f, 1.5f);
    Director::instance().popScene();
    frames(31);
    EXPECT_EQ(layer->getPosition(), (pd::Vec2{60.0f, 0.0f}));
    EXPECT_GT(runs, before);
}

TEST_F(DirectorTest, PoppingTheLastSceneAsksToEnd) {
    runNewScene();
    Director::instance().popScene();
    frames(1);
    EXPECT_TRUE(Director::instance().isEndRequested());
}

TEST_F(DirectorTest, StoppedFrameLoopRunsNothing) {
    pd::Layer* layer = runNewScene();
    int runs = 0;
    layer->schedule([&runs](float) { ++runs; }, 0.0f, "every frame");
    Director::instance().stopAnimation();
    const size_t drawn = renderer.framesDrawn();
    frames(10);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(renderer.framesDrawn(), drawn);
    Director::instance().startAnimation();
    frames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(DirectorTest, AStallNeverMovesTimeMoreThanAFifteenthOfASecond) {
    runNewScene();
    const double before = Director::instance().getTotalTime();
    frames(1, 2.0f);
    EXPECT_NEAR(Director::instance().getTotalTime() - before, 1.0 / 15.0, 1e-6);
}

struct SurfaceCase {
    float width, height;
    pd::Vec2 pixel;
    pd::Vec2 design;
};
void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " pixel " << c.pixel.x << "," << c.pixel.y;
}
class ExactFitTest : public SceneTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(ExactFitTest, SurfacePixelsMapOntoTheWholeDesignArea) {
    const SurfaceCase& c = GetParam();
    Director& d = Director::instance();
    d.setSurfaceSize({c.width, c.height});
    const pd::Vec2 p = d.surfaceToDesign(c.pixel);
    EXPECT_NEAR(p.x, c.design.x, 1e-3);
    EXPECT_NEAR(p.y, c.design.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ExactFitTest,
                         ::testing::Values(SurfaceCase{1920.0f, 1080.0f, {960.0f, 540.0f}, {512.0f, 384.0f}},
                                           SurfaceCase{1920.0f, 1080.0f, {0.0f, 0.0f}, {0.0f, 768.0f}},
                                           SurfaceCase{1920.0f, 1080.0f, {1920.0f, 1080.0f}, {1024.0f, 0.0f}},
                                           SurfaceCase{800.0f, 1280.0f, {400.0f, 320.0f}, {512.0f, 576.0f}}));

TEST(DirectorDesign, VisibleSizeIsTheSurfaceUntilTheDesignResolutionIsSet) {
    Director& d = Director::instance();
    // This test works without the scene fixture and needs a director with no design resolution, so
    // it resets before it starts and again at the end for the tests that follow.
    d.reset();
    d.setSurfaceSize({1920.0f, 1080.0f});
    EXPECT_EQ(d.getVisibleSize(), (pd::Size{1920.0f, 1080.0f}));
    d.setDesignResolutionSize({1024.0f, 768.0f});
    EXPECT_EQ(d.getVisibleSize(), (pd::Size{1024.0f, 768.0f}));
    d.reset();
}

}  // namespace

namespace {

TEST_F(DirectorTest, ReplacingAllScenesReleasesTheSuspendedOnes) {
    runNewScene();
    pd::Scene* below = Director::instance().getRunningScene();
    below->retain();  // to see that the director lets it go
    Director::instance().pushScene(pd::Scene::create());
    frames(1);
    pd::Scene* next = pd::Scene::create();
    Director::instance().replaceAllScenes(next, Transition::fade(0.5f));
    frames(10);
    EXPECT_EQ(Director::instance().getSceneStack().size(), 2u);  // the fade still shows the popup
    frames(25);
    EXPECT_EQ(Director::instance().getSceneStack(), (std::vector<pd::Scene*>{next}));
    EXPECT_EQ(below->getReferenceCount(), 1);
    below->release();
}

}  // namespace
