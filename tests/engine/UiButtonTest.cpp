// UiButton: touch reports through the director's dispatcher, swallowing, press zoom and states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/UiButton.h"

namespace pd {
namespace {

// Each test starts from a reset director that draws into the fixture's own NullRenderer, a scene
// with a touch listener under the button, and one 100 by 50 button. Touches go in through touch()
// and show up either as phase numbers in events or as a count in sceneTouches, which tells a test
// who took them.
class UiButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::instance();
        d.reset();
        // Surface and design sizes are equal, so one design unit is one pixel and touch() only has
        // to flip y.
        d.setSurfaceSize({1024, 768});
        d.setDesignResolutionSize({1024, 768});
        d.setRenderer(&renderer);
        // The pictures are made in memory, four bytes to a pixel, and cached under the names the
        // buttons ask for, so no picture file is needed.
        TextureCache::instance().addTexture(
            "btn.png", Texture::createWithPixels("btn.png", 100, 50, std::vector<uint8_t>(100 * 50 * 4, 255)));
        TextureCache::instance().addTexture(
            "btn_down.png", Texture::createWithPixels("btn_down.png", 100, 50, std::vector<uint8_t>(100 * 50 * 4, 9)));
        scene = Scene::create();
        // A listener under the button, as a scene's own touch rules would be.
        auto* below = EventListenerTouchOneByOne::create();
        below->setSwallowTouches(true);
        // Returning true claims the touch. Only its beginning is counted, so a whole tap that gets
        // past the button adds exactly 1.
        below->onTouchBegan = [this](Touch*) {
            ++sceneTouches;
            return true;
        };
        // This listener has the scene's place in the graph and the button is the scene's child, so
        // the button is asked first and what it swallows never gets here.
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(below, scene);
        button = UiButton::create("btn.png");
        button->setPosition(512, 384);  // covers design x 462..562, y 359..409
        button->addTouchEventListener([this](Ref* sender, int type) {
            EXPECT_EQ(sender, button);
            events.push_back(type);
        });
        scene->addChild(button);
        d.runWithScene(scene);
        d.tick(1.0f / 60.0f);
    }
    // The renderer is a member of the fixture and dies right after this, so the director must let
    // go of it here; the textures are released after the scene that shows them.
    void TearDown() override {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
        TextureCache::instance().releaseAll();
        AutoreleasePool::instance().drain();
    }
    // Surface pixels have y down; design (x, y) is pixel (x, 768 - y) here.
    void touch(TouchPhase phase, float x, float y) { Director::instance().handleTouch(phase, 1, {x, 768.0f - y}); }

    NullRenderer renderer;
    // Plain pointers that keep nothing alive: once a test takes the button out of the scene it
    // must not count on this one any more.
    Scene* scene = nullptr;
    UiButton* button = nullptr;
    std::vector<int> events;
    int sceneTouches = 0;
};

// One finger's path in design coordinates and what must come of it. In "drag off and release" the
// finger ends at x 800, outside 462..562, so the last report is cancelled (3) and not ended (2);
// the scene still counts 0, because the button took the touch when it began.
struct TouchPath {
    const char* what;
    std::vector<std::pair<TouchPhase, Vec2>> steps;
    std::vector<int> expected;  // began 0, moved 1, ended 2, cancelled 3
    int sceneTouches;
};
void PrintTo(const TouchPath& c, std::ostream* os) { *os << c.what; }

// clang-format off
const TouchPath kPaths[] = {
    {"tap", {{TouchPhase::Began, {512, 384}}, {TouchPhase::Ended, {512, 384}}}, {0, 2}, 0},
    {"drag off and release", {{TouchPhase::Began, {512, 384}}, {TouchPhase::Moved, {800, 384}}, {TouchPhase::Ended, {800, 384}}}, {0, 1, 3}, 0},
    {"drag off and back", {{TouchPhase::Began, {470, 370}}, {TouchPhase::Moved, {900, 100}}, {TouchPhase::Moved, {550, 400}}, {TouchPhase::Ended, {550, 400}}}, {0, 1, 1, 2}, 0},
    {"cancelled by the host", {{TouchPhase::Began, {512, 384}}, {TouchPhase::Cancelled, {512, 384}}}, {0, 3}, 0},
    {"begins beside it", {{TouchPhase::Began, {600, 384}}, {TouchPhase::Moved, {512, 384}}, {TouchPhase::Ended, {512, 384}}}, {}, 1},
};
// clang-format on

class UiButtonPaths : public UiButtonTest, public ::testing::WithParamInterface<TouchPath> {};

TEST_P(UiButtonPaths, ReportsPhasesAndSwallowsWhatItTakes) {
    const TouchPath& p = GetParam();
    // No frame is run between the steps, so the reports have to arrive during the touch call
    // itself.
    for (const auto& step : p.steps) touch(step.first, step.second.x, step.second.y);
    EXPECT_EQ(events, p.expected);
    EXPECT_EQ(sceneTouches, p.sceneTouches);
}

INSTANTIATE_TEST_SUITE_P(Touches, UiButtonPaths, ::testing::ValuesIn(kPaths));

// Whatever keeps the button from taking a touch must also keep it from swallowing it: the button
// reports nothing and the listener below gets the tap.
TEST_F(UiButtonTest, HiddenDisabledOrUntouchableButtonsLetTouchesThrough) {
    struct Case {
        const char* what;
        void (*apply)(UiButton*, Scene*);
    };
    // "hidden parent" hides the scene itself, and the scene's own listener is still expected to
    // hear the tap.
    const Case cases[] = {
        {"hidden", [](UiButton* b, Scene*) { b->setVisible(false); }},
        {"hidden parent", [](UiButton*, Scene* s) { s->setVisible(false); }},
        {"disabled", [](UiButton* b, Scene*) { b->setEnabled(false); }},
        {"touch disabled", [](UiButton* b, Scene*) { b->setTouchEnabled(false); }},
        {"scaled to 0", [](UiButton* b, Scene*) { b->setScale(0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(button, scene);
        events.clear();
        sceneTouches = 0;
        touch(TouchPhase::Began, 512, 384);
        touch(TouchPhase::Ended, 512, 384);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(sceneTouches, 1);
        // All the cases share one button, so every change is undone whichever case ran; a new case
        // needs its own undo here.
        button->setVisible(true);
        scene->setVisible(true);
        button->setEnabled(true);
        button->setTouchEnabled(true);
        button->setScale(1.0f);
    }
}

TEST_F(UiButtonTest, PressZoomGrowsThePictureWhileHeldOnly) {
    // Runs a frame and measures the quad drawn last, which is the button's as nothing else here
    // has a picture; 0 means that nothing was drawn.
    auto drawnWidth = [this] {
        Director::instance().tick(1.0f / 60.0f);
        const auto& quads = renderer.batch().quads();
        return quads.empty() ? 0.0f : quads.back().br.x - quads.back().bl.x;
    };
    EXPECT_FLOAT_EQ(drawnWidth(), 100.0f);
    touch(TouchPhase::Began, 512, 384);
    EXPECT_FLOAT_EQ(drawnWidth(), 110.0f) << "default zoom 0.1";
    EXPECT_EQ(button->getScale(), 1.0f) << "the node's own scale is the game's";
    // The finger is still down but outside the button, so the picture goes back from 110 to 100
    // before the release.
    touch(TouchPhase::Moved, 900, 384);
    EXPECT_FLOAT_EQ(drawnWidth(), 100.0f) << "not highlighted off the button";
    touch(TouchPhase::Ended, 900, 384);
    button->setZoomScale(0.0f);
    touch(TouchPhase::Began, 512, 384);
    EXPECT_FLOAT_EQ(drawnWidth(), 100.0f) << "zoom 0 stays still";
    touch(TouchPhase::Ended, 512, 384);
}

TEST_F(UiButtonTest, ShowsThePressedPictureWhileHeld) {
    UiButton* two = UiButton::create("btn.png", "btn_down.png");
    // At (200, 200) this button covers x 150..250, well clear of the fixture's own, and being
    // added later it is drawn last, which is what drawnTexture() relies on.
    two->setPosition(200, 200);
    scene->addChild(two);
    auto drawnTexture = [this] {
        Director::instance().tick(1.0f / 60.0f);
        return renderer.batch().runs().empty() ? nullptr : renderer.batch().runs().back().texture;
    };
    EXPECT_EQ(drawnTexture(), TextureCache::instance().getTexture("btn.png"));
    touch(TouchPhase::Began, 200, 200);
    EXPECT_EQ(drawnTexture(), TextureCache::instance().getTexture("btn_down.png"));
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(drawnTexture(), TextureCache::instance().getTexture("btn.png"));
}

TEST_F(UiButtonTest, CallbackMayRemoveTheButton) {
    // This takes the place of the fixture's handler: were both called, each phase would be in
    // events twice.
    button->addTouchEventListener([this](Ref*, int type) {
        events.push_back(type);
        if (type == UiButton::kEnded) button->removeFromParent();
    });
    touch(TouchPhase::Began, 512, 384);
    touch(TouchPhase::Ended, 512, 384);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The button's old place is now empty. The earlier tap was swallowed, so this touch alone
    // makes the count 1.
    touch(TouchPhase::Began, 512, 384);
    EXPECT_EQ(sceneTouches, 1);
}

}  // namespace
}  // namespace pd
