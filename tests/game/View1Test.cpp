#include "scenes/activities/View1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::hints;
using activity_test::LayerFinger;
using activity_test::soundsOf;
using pd::Vec2;

constexpr Vec2 kMopHead{75, 125};  // the sensor sits this far down-left of the finger

class View1Test : public ::testing::Test {
protected:
    void SetUp() override {
        driver = activity_test::bootInto(&View1::createScene);
        ASSERT_TRUE(driver);
        view = activity_test::runningLayer<View1>();
        ASSERT_NE(view, nullptr);
        finger = std::make_unique<LayerFinger>(*driver, view);
    }

    /// Runs frames until `done` holds (at most `seconds`); false if it never does.
    bool waitUntil(const std::function<bool()>& done, double seconds = 6.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            driver->frames(1);
        }
        return done();
    }
    bool waitForHint() {
        return waitUntil([this] { return !hints(view).empty(); });
    }

    struct Gesture {
        Vec2 from, to;
    };
    /// Where the drag hint's fingertip starts and where it ends, read off the running hint.
    Gesture readDragHint() {
        EXPECT_TRUE(waitForHint()) << "no hint at stage " << view->stage;
        if (hints(view).empty()) return {};
        pd::Node* hint = hints(view).front();
        const Vec2 from = hint->getPosition();
        driver->advance(0.85);  // the finger arrives after 0.8 s and rests 0.3 s
        return {from, hint->getPosition()};
    }
    /// What a child does: follow the hint from where it starts to where it points.
    void followDragHint() {
        const Gesture g = readDragHint();
        finger->drag(g.from, g.to, 20);
    }
    void followDragHints(int count) {
        for (int n = 0; n < count; ++n) followDragHint();
    }

    /// Picks the mop up and rubs wherever the arrows point until every stain is gone (or
    /// `maxEvents` moves have been made), without lifting the finger. Returns the moves made.
    int mopFollowingArrows(int maxEvents = 600) {
        EXPECT_TRUE(waitForHint());
        finger->press(view->mop->getPosition());
        driver->frames(1);
        int events = 0;
        Vec2 at = view->mop->getPosition();
        while (events < maxEvents && view->moppedCount < View1::kDirts) {
            const auto arrows = hints(view);
            if (arrows.empty()) break;
            const size_t before = arrows.size();
            const Vec2 target = arrows.front()->getPosition() + kMopHead;
            // Over there in a few moves, then scrub on the spot until that arrow goes.
            for (int i = 1; i <= 5; ++i, ++events) {
                finger->move(at.lerp(target, static_cast<float>(i) / 5.0f));
                driver->frames(1);
            }
            at = target;
            while (events < maxEvents && hints(view).size() == before && view->moppedCount < View1::kDirts) {
                finger->move(at + Vec2{(events % 2) ? 6.0f : -6.0f, 0.0f});
                driver->frames(1);
                ++events;
            }
            driver->frames(1);  // the new arrows take their places
        }
        finger->release(at);
        driver->frames(1);
        return events;
    }

    /// Plays the room up to the start of `stage` (its first hint is showing).
    void playUntil(int stage) {
        const int counts[] = {View1::kDusts, View1::kClothes, View1::kItems};
        for (int s = 0; s < stage && s < 3; ++s) followDragHints(counts[s]);
        ASSERT_TRUE(waitForHint());
        ASSERT_EQ(view->stage, stage);
    }

    float bar() const { return view->progressBar->getPercentage(); }

    std::unique_ptr<HeadlessDriver> driver;
    View1* view = nullptr;
    std::unique_ptr<LayerFinger> finger;
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(View1Test, OpensWithTheToolsOutOfSightAndTheRubbishOnTheFloor) {
    auto onScreen = [this](const pd::Node* node) {
        const pd::Rect box = node->getBoundingBox();
        const Vec2 low = view->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const Vec2 high = view->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return high.x > 0.0f && low.x < 1024.0f && high.y > 0.0f && low.y < 768.0f;
    };
    driver->advance(1.5);
    EXPECT_FALSE(onScreen(view->mop));
    EXPECT_FALSE(onScreen(view->basket));
    // The next button is centred beyond the right edge (its 110-unit picture still reaches
    // a few units in).
    EXPECT_GT(view->convertToWorldSpace(view->nextButton->getPosition()).x, 1024.0f + 30.0f);
    EXPECT_TRUE(onScreen(view->bin));
    EXPECT_TRUE(onScreen(view->progressHolder));
    EXPECT_EQ(view->bin->getPosition(), (Vec2{930, 175}));
    EXPECT_EQ(view->progressHolder->getPosition(), (Vec2{620, 600}));
    for (int i = 1; i <= View1::kDusts; ++i) EXPECT_TRUE(onScreen(view->dusts[i]) && view->dusts[i]->isVisible()) << i;
    for (int n = 1; n <= View1::kDirts; ++n) EXPECT_TRUE(onScreen(view->dirts[n])) << n;
    for (int j = 1; j <= View1::kClothes; ++j) {
        EXPECT_TRUE(onScreen(view->clothes[j])) << j;
        EXPECT_FALSE(view->basketClothes[j]->isVisible()) << j;
    }
    for (int k = 1; k <= View1::kItems; ++k) {
        EXPECT_TRUE(onScreen(view->roomItems[k])) << k;
        EXPECT_FALSE(view->itemPlaces[k]->isVisible()) << k;
    }
    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);
    EXPECT_EQ(view->getTag(), 1000);
    EXPECT_EQ(bar(), 0.0f);
}

TEST_F(View1Test, TheDropZoneIsUnseenButItsBoxCatchesRubbishOverTheBin) {
    EXPECT_FALSE(view->dropZone->isVisible());
    EXPECT_EQ(view->dropZone->getOpacity(), 0);
    const pd::Rect zone = view->dropZone->getBoundingBox();
    EXPECT_NEAR(zone.getMidX(), 930.0f, 1e-3);
    EXPECT_NEAR(zone.getMidY(), 260.0f, 1e-3);
    EXPECT_NEAR(zone.size.width, view->dropZone->getContentSize().width * 3.0f, 1e-3);
    EXPECT_EQ(view->mopSensor->getOpacity(), 0);
    EXPECT_TRUE(view->mopSensor->isVisible());
}

TEST_F(View1Test, RubbishCannotBePickedUpBeforeTheFirstHint) {
    driver->advance(1.0);
    finger->press(view->dusts[1]->getPosition());
    driver->frames(1);
    EXPECT_FALSE(view->draggingDust);
    EXPECT_TRUE(view->dusts[1]->isVisible());
    finger->release(view->dusts[1]->getPosition());
    driver->frames(1);
    ASSERT_TRUE(waitForHint());
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_NEAR(driver->time(), 1.5 + 2.0 / 60.0, 2.0 / 60.0);  // booted one frame before
}

TEST_F(View1Test, TheFirstHintDragsFromTheFirstBitToTheBin) {
    const Gesture g = readDragHint();
    EXPECT_EQ(g.from, view->dusts[1]->getPosition());
    EXPECT_EQ(g.to, view->dropZone->getPosition());
}

TEST_F(View1Test, ThePuppyIdlesCleanInItsCorner) {
    ASSERT_TRUE(view->puppy->isLoaded());
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Idle_EB");
    for (const char* slot : {"dirt1", "dirt5", "hair-ball", "hair-ball3", "dust", "leaf3", "teeth  dirt"}) {
        EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), 0.0f) << slot;
    }
}

// --- The whole room ------------------------------------------------------------------------

TEST_F(View1Test, AutoplayTidiesTheWholeRoomFollowingTheHints) {
    struct StageRun {
        int count;
        double step;
    };
    const StageRun stages[] = {{View1::kDusts, 11.12}, {View1::kClothes, 12.5}, {View1::kItems, 20.0}};
    for (int s = 0; s < 3; ++s) {
        for (int n = 1; n <= stages[s].count; ++n) {
            ASSERT_EQ(view->stage, s) << "success " << n;
            followDragHint();
            const double expected = n < stages[s].count ? stages[s].step * n : 100.0;
            EXPECT_NEAR(bar(), expected, 1e-3) << "stage " << s << " success " << n;
        }
    }
    EXPECT_EQ(view->dustCount, 9);
    EXPECT_EQ(view->clothCount, 8);
    EXPECT_EQ(view->itemCount, 5);
    driver->advance(0.5);  // the last thing shows in its place
    for (int j = 1; j <= View1::kClothes; ++j) EXPECT_TRUE(view->basketClothes[j]->isVisible()) << j;
    for (int k = 1; k <= View1::kItems; ++k) EXPECT_TRUE(view->itemPlaces[k]->isVisible()) << k;

    mopFollowingArrows();
    EXPECT_EQ(view->moppedCount, 4);
    for (int n = 1; n <= View1::kDirts; ++n) EXPECT_EQ(view->dirts[n]->getOpacity(), 0) << n;
    EXPECT_EQ(bar(), 100.0f);
    EXPECT_EQ(soundsOf("mopsound.mp3"), 0);

    // The next button slides in and is tapped.
    ASSERT_TRUE(waitUntil([this] { return std::abs(view->nextButton->getPositionX() - 1090.0f) < 0.5f; }, 4.0));
    finger->tap(view->nextButton->getPosition());
    EXPECT_EQ(LevelNo, 3);
    EXPECT_EQ(view->nextButton->getOpacity(), ActivityScene::kTapped);
#if __has_include("scenes/front/LoadingScreen.h")
    driver->advance(1.2);
    EXPECT_EQ(driver->runningSceneName(), "LoadingScreen");
#endif
}

}  // namespace
