#include "scenes/activities/TowelView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/PuppySlots.h"
#include "scenes/activities/TowelViewLayout.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::depth;
using activity_test::hints;
using activity_test::LayerFinger;
using activity_test::soundsOf;
using activity_test::top;
using activity_test::voices;
using pd::Vec2;
using TowelViewLayout::kDropRows;

constexpr Vec2 kTowelPlace{932 + 115, 489 + 50};  // at ratio 1

class TowelViewTest : public activity_test::ActivityTest<TowelView> {
protected:
    /// Takes the towel once the hint shows; the finger stays down.
    void takeTowel() {
        ASSERT_TRUE(waitForHint());
        finger->press(view->towel->getPosition());
        driver->frames(1);
        ASSERT_TRUE(view->draggingTowel);
    }
    /// One move of the held towel to `p`, and a frame.
    void rubAt(Vec2 p) {
        finger->move(p);
        driver->frames(1);
    }
    /// Follows drop `n` with small scrubs for `seconds`, wherever it runs.
    void scrubDrop(int n, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            rubAt(view->waterDrops[n]->getPosition() + Vec2{(i % 2) ? 2.0f : -2.0f, 0.0f});
        }
    }
    int hiddenDrops() const {
        int n = 0;
        for (int d = 1; d <= TowelView::kDrops; ++d) n += view->waterDrops[d]->isVisible() ? 0 : 1;
        return n;
    }
    /// Wipes every drop, one after the other, with the towel held throughout.
    void wipeAll() {
        takeTowel();
        for (int n = 1; n <= TowelView::kDrops && view->draggingTowel; ++n) {
            if (view->waterDrops[n]->isVisible()) rubAt(view->waterDrops[n]->getPosition());
        }
        ASSERT_TRUE(view->isDry());
    }
    std::vector<pd::ParticleSystem*> sparkles() const {
        std::vector<pd::ParticleSystem*> out;
        for (const auto& child : view->getChildren()) {
            if (auto* p = dynamic_cast<pd::ParticleSystem*>(child.get())) out.push_back(p);
        }
        return out;
    }
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(TowelViewTest, OpensWithTheWetPuppyShiveringCleanInTheFullTub) {
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);
    EXPECT_FLOAT_EQ(view->background->getScaleX(), 1.3f);
    EXPECT_EQ(view->background->getPictureName(), "V3BG.png");
    // The home button waits in the middle of the bathroom, the next one beyond the right edge.
    EXPECT_EQ(view->homeButton->getPosition(), (Vec2{512, 384}));
    EXPECT_EQ(view->homeButton->getLocalZOrder(), 2);
    EXPECT_EQ(view->nextButton->getPosition(), (Vec2{1200, 580}));
    EXPECT_EQ(view->nextButton->getLocalZOrder(), 2);

    // Full: both waters at the tub's middle, full size; the front one behind the rim.
    for (pd::Sprite* water : {view->tubWaterBack, view->tubWaterFront}) {
        EXPECT_EQ(water->getScaleX(), 1.0f);
        EXPECT_EQ(water->getPosition(), (Vec2{340, 140}));
    }
    EXPECT_EQ(view->tubWaterFront->getLocalZOrder(), -1);
    EXPECT_EQ(view->tap->getParent(), view->tubBack);
    EXPECT_EQ(view->tap->getPosition(), (Vec2{625, 286}));

    ASSERT_TRUE(view->puppy->isLoaded());
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Cold");
    EXPECT_EQ(view->puppy->getPosition(), (Vec2{500, 20}));
    for (const char* slot : PuppySlots::kDirt) {
        EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), 0.0f) << slot;
    }
    EXPECT_EQ(view->towel->getPosition(), kTowelPlace);
    EXPECT_EQ(view->shower->getAnchorPoint(), (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(view->toolProbe->getOpacity(), 0);
    EXPECT_TRUE(view->toolProbe->isVisible());
    for (int n = 1; n <= TowelView::kDrops; ++n) {
        EXPECT_TRUE(view->waterDrops[n]->isVisible()) << n;
        EXPECT_LT(view->waterDrops[n]->getPosition().distance(kDropRows[n - 1].start), 0.5f) << n;
    }
    EXPECT_EQ(view->wipedCount, 0);
}

/// The toy the bath left in ToyNo, and the picture that swims.
struct ToyCase {
    const char* name;
    int toyNo;
    const char* picture;
};
void PrintTo(const ToyCase& c, std::ostream* os) { *os << c.name; }

class TowelViewToy : public TowelViewTest, public ::testing::WithParamInterface<ToyCase> {};

TEST_P(TowelViewToy, TheBathsToySwimsInTheTub) {
    ToyNo = GetParam().toyNo;
    reopen();
    EXPECT_EQ(view->floatingToy->getPictureName(), GetParam().picture);
    EXPECT_TRUE(view->floatingToy->isVisible());
    // It drifts 10 units right in 3 s while it rocks.
    const Vec2 start = view->floatingToy->getPosition();
    EXPECT_EQ(start, (Vec2{750, 300}));
    driver->advance(1.0);
    EXPECT_NEAR(view->floatingToy->getRotation(), 5.0f, 0.2f);
    driver->advance(2.0);
    EXPECT_NEAR(view->floatingToy->getPositionX(), 760.0f, 0.2f);
}

const ToyCase kToys[] = {
    {"AtItsInitialValueTheFirst", 1, "V3Toy_1.png"},
    {"TheFourth", 4, "V3Toy_4.png"},
    {"TheLast", 6, "V3Toy_6.png"},
    // A number the bath never writes is shown as it stands, not swapped for another toy.
    {"NoneChosenIsNotSwappedForTheFirst", 0, "V3Toy_0.png"},
    {"PastTheTrayIsNotSwappedForTheFirst", 7, "V3Toy_7.png"},
};
INSTANTIATE_TEST_SUITE_P(Toys, TowelViewToy, ::testing::ValuesIn(kToys),
                         [](const ::testing::TestParamInfo<ToyCase>& toy) { return std::string(toy.param.name); });

// --- The drops -----------------------------------------------------------------------------

class TowelViewDrop : public TowelViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(TowelViewDrop, FallsFadingThenRestsAndJumpsBackToItsResetPoint) {
    const int n = GetParam();
    const TowelViewLayout::DropRow& row = kDropRows[n - 1];
    pd::Sprite* drop = view->waterDrops[n];
    const double born = driver->time() - static_cast<double>(HeadlessDriver::kFrame);  // made one frame ago
    driver->advance(1.5 - (driver->time() - born) + 0.02);
    EXPECT_LT(drop->getPosition().distance(row.fallTo), 1e-3f);
    EXPECT_EQ(drop->getOpacity(), 0);
    EXPECT_TRUE(drop->isVisible());  // faded, not hidden
    driver->advance(static_cast<double>(row.wait) - 0.1);
    EXPECT_LT(drop->getPosition().distance(row.fallTo), 1e-3f);
    driver->advance(0.15);
    // Back at full opacity on its reset point, and already falling again from there.
    EXPECT_GT(drop->getOpacity(), 240);
    EXPECT_LT(drop->getPosition().distance(row.reset), 1.0f);
    driver->advance(1.5);
    EXPECT_LT(drop->getPosition().distance(row.fallTo), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drops, TowelViewDrop, ::testing::Values(1, 4, 10, 13),
                         [](const ::testing::TestParamInfo<int>& drop) { return "Drop" + std::to_string(drop.param); });

// --- Wiping --------------------------------------------------------------------------------

TEST_F(TowelViewTest, TheTowelCannotBeTakenBeforeTheFirstHint) {
    driver->advance(0.3);
    finger->press(view->towel->getPosition());
    driver->frames(1);
    EXPECT_FALSE(view->draggingTowel);
    for (int n = 1; n <= TowelView::kDrops; ++n) rubAt(view->waterDrops[n]->getPosition());
    finger->release(view->waterDrops[13]->getPosition());
    driver->frames(1);
    EXPECT_EQ(view->wipedCount, 0);
    EXPECT_EQ(hiddenDrops(), 0);
    EXPECT_TRUE(view->towel->isVisible());
    // 0.7 s after creation the hint drags from the towel to the puppy's back.
    ASSERT_TRUE(waitForHint());
    EXPECT_NEAR(driver->time(), 0.7 + 2.0 / 60.0, 2.0 / 60.0);  // booted one frame before
    EXPECT_FALSE(view->isTouchLocked);
    const auto shown = hints(view);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getPosition(), kTowelPlace);
    driver->advance(0.85);
    EXPECT_EQ(shown[0]->getPosition(), (Vec2{525, 185}));
}

TEST_F(TowelViewTest, TakingTheTowelSwapsItForTheTowelInUseAndClearsTheHint) {
    takeTowel();
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_FALSE(view->towel->isVisible());
    EXPECT_TRUE(hints(view).empty());
    EXPECT_EQ(view->dragSprite->getPictureName(), "V3TowelU.png");
    EXPECT_LT(view->dragSprite->getPosition().distance(kTowelPlace), 1e-3f);
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);  // no sound for taking it
    rubAt({300, 600});
    EXPECT_EQ(view->dragSprite->getPosition(), (Vec2{300, 600}));
    EXPECT_EQ(view->toolProbe->getPosition(), (Vec2{300, 600}));
}

TEST_F(TowelViewTest, DropsInTheirFirstFallAreWipedWhereTheyAreNow) {
    // Right after the first hint every drop is still on its first way down from its start.
    takeTowel();
    pd::Sprite* drop = view->waterDrops[8];
    const Vec2 now = drop->getPosition();
    ASSERT_GT(now.distance(kDropRows[7].fallTo), 5.0f);
    rubAt(kDropRows[7].fallTo + Vec2{0, -60});  // below it, where it is going
    EXPECT_TRUE(drop->isVisible());
    rubAt(now);
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(view->wipedCount, 1);
}

TEST_F(TowelViewTest, ADropThatFadedOnItsWayDownIsStillWipedAndCounted) {
    takeTowel();
    pd::Sprite* drop = view->waterDrops[9];  // alone on the cheek: no neighbour goes with it
    ASSERT_TRUE(waitUntil([drop] { return drop->getOpacity() == 0; }, 2.0));
    rubAt(drop->getPosition());
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(view->wipedCount, 1);
}

TEST_F(TowelViewTest, AWipedDropIsNeverCountedAgainThroughItsLoops) {
    takeTowel();
    // Drop 8 runs down the forehead alone: the towel meets no other drop there.
    scrubDrop(8, 2 * (1.5 + 1.3) + 0.2);
    EXPECT_FALSE(view->waterDrops[8]->isVisible());
    EXPECT_EQ(view->wipedCount, 1);
    EXPECT_EQ(hiddenDrops(), 1);
}

TEST_F(TowelViewTest, EachDropIsWipedExactlyOnce) {
    takeTowel();
    // Close drops go together under the towel; each is counted once however long it is rubbed.
    for (int n = 1; n <= TowelView::kDrops && view->draggingTowel; ++n) {
        scrubDrop(n, 0.5);
        EXPECT_FALSE(view->waterDrops[n]->isVisible()) << n;
        EXPECT_EQ(view->wipedCount, hiddenDrops()) << "after drop " << n;
    }
    ASSERT_TRUE(view->isDry());
    const double dry = driver->time();
    EXPECT_FALSE(view->draggingTowel);
    // The towel is put away: further moves of the same finger count nothing.
    for (int n = 1; n <= TowelView::kDrops; ++n) rubAt(view->waterDrops[n]->getPosition());
    EXPECT_EQ(view->wipedCount, TowelView::kDrops);
    driver->advance(dry + 0.55 - driver->time());
    EXPECT_EQ(sparkles().size(), 1u);  // one celebration
}

TEST_F(TowelViewTest, PuttingTheTowelBackKeepsTheWipedDropsAndFourMoreFinish) {
    takeTowel();
    for (int n = 1; view->wipedCount < 9; ++n) rubAt(view->waterDrops[n]->getPosition());
    ASSERT_EQ(view->wipedCount, 9);  // the towel took no neighbour on the way
    const Vec2 lift = view->dragSprite->getPosition();
    finger->release(lift);
    const double released = driver->time();
    driver->frames(1);
    EXPECT_FALSE(view->draggingTowel);
    EXPECT_EQ(view->stage, 0);
    EXPECT_TRUE(view->isTouchLocked);
    driver->advance(0.6);
    EXPECT_FALSE(view->towel->isVisible());
    ASSERT_TRUE(waitForHint());
    EXPECT_NEAR(driver->time() - released, 0.7, 1.5 / 60.0);
    EXPECT_TRUE(view->towel->isVisible());
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_EQ(view->wipedCount, 9);
    EXPECT_EQ(hiddenDrops(), 9);

    takeTowel();
    for (int n = 1; n <= TowelView::kDrops && view->draggingTowel; ++n) {
        if (view->waterDrops[n]->isVisible()) rubAt(view->waterDrops[n]->getPosition());
    }
    EXPECT_TRUE(view->isDry());
}

// --- The rubbing sound ---------------------------------------------------------------------

TEST_F(TowelViewTest, TheTowelRubsAudiblyOnlyOnThePuppy) {
    takeTowel();
    // Over the tub's right end, away from the puppy, the towel is silent...
    const Vec2 tub{900, 200};
    rubAt(tub);
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);
    EXPECT_FALSE(view->rubSound.isPlaying());
    // ...on the puppy's chest the rubbing loops...
    rubAt({512, 200});
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 1);
    EXPECT_TRUE(view->rubSound.isPlaying());
    rubAt({515, 205});
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 1);  // one loop, not one per move
    // ...stops off it, starts again on it, and stops when the towel is put back.
    rubAt(tub);
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);
    rubAt({512, 200});
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 1);
    finger->release({512, 200});
    driver->frames(1);
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);
    EXPECT_FALSE(view->rubSound.isPlaying());
}

TEST_F(TowelViewTest, MutedTheTowelRubsInSilence) {
    MUSIC = 0;
    takeTowel();
    rubAt({512, 200});
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);
    EXPECT_FALSE(view->rubSound.isPlaying());
}

TEST_F(TowelViewTest, TheRubbingStopsWhenTheBackKeyLeavesMidRub) {
    takeTowel();
    rubAt({512, 200});
    ASSERT_EQ(soundsOf("towel_rub.mp3"), 1);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->advance(0.7);
    EXPECT_EQ(top(), "LevelScreen");
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);
}

// --- Dry -----------------------------------------------------------------------------------

TEST_F(TowelViewTest, ThePuppyIsDryTheShiveringEndsAndTheSceneCelebrates) {
    takeTowel();
    rubAt({512, 200});  // the rubbing loop runs while the last drops go
    for (int n = 1; n <= TowelView::kDrops && view->draggingTowel; ++n) {
        if (view->waterDrops[n]->isVisible()) rubAt(view->waterDrops[n]->getPosition());
    }
    ASSERT_TRUE(view->isDry());
    const double dry = driver->time();
    EXPECT_EQ(soundsOf("towel_rub.mp3"), 0);
    EXPECT_FALSE(view->draggingTowel);
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Teeth_EB");
    EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot("teeth  dirt")), 0.0f);
    EXPECT_TRUE(sparkles().empty());
    const int voicesBefore = voices();

    driver->advance(dry + 0.55 - driver->time());
    const auto shown = sparkles();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getFileName(), "PSFullSPar.plist");
    EXPECT_EQ(shown[0]->getPosition(), (Vec2{512, 384}));
    EXPECT_EQ(shown[0]->getLocalZOrder(), 15);
    EXPECT_EQ(soundsOf("selectlevel.mp3"), 1);
    EXPECT_EQ(voices(), voicesBefore);
    driver->advance(0.3);
    EXPECT_EQ(voices(), voicesBefore + 1);

    // The towel is back on its place for good; the next button comes in 1 s after the last drop.
    EXPECT_TRUE(view->towel->isVisible());
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_EQ(view->nextButton->getPositionX(), 1200.0f);
    driver->advance(dry + 1.55 - driver->time());
    EXPECT_NEAR(view->nextButton->getPositionX(), 1090.0f, 0.5f);
    EXPECT_EQ(view->nextButton->getPositionY(), 580.0f);

    // The towel can no more be taken, and nothing re-arms it.
    finger->release(view->waterDrops[13]->getPosition());
    driver->frames(1);
    finger->drag(view->towel->getPosition(), {512, 200}, 10);
    EXPECT_FALSE(view->draggingTowel);
    EXPECT_TRUE(view->towel->isVisible());
    driver->advance(2.0);
    EXPECT_TRUE(hints(view).empty());
    EXPECT_TRUE(view->isTouchLocked);
}

// --- Leaving -------------------------------------------------------------------------------

TEST_F(TowelViewTest, HomePulsesAndLeavesForTheMapThroughTheTransitScreenWithoutAsking) {
    ASSERT_TRUE(waitForHint());
    LevelNo = 4;
    finger->tap(view->homeButton->getPosition());
    EXPECT_EQ(LevelNo, 1);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    EXPECT_EQ(soundsOf("tapbutton.mp3"), 0);
    EXPECT_EQ(view->homeButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_TRUE(view->isLeaving());
    EXPECT_GT(view->homeButton->getScaleX(), SCALE_RATIO);  // pulsing
    // A second tap does nothing more, and no popup ever shows.
    finger->tap(view->homeButton->getPosition());
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    driver->advance(0.9);
    EXPECT_EQ(top(), "TowelView");
    EXPECT_EQ(depth(), 1u);
    driver->advance(0.2);
    EXPECT_EQ(top(), "LoadingScreen");
    EXPECT_EQ(depth(), 1u);
    EXPECT_TRUE(waitUntil([this] { return top() == "LevelScreen"; }, 7.0));
}

TEST_F(TowelViewTest, TheBackKeyGoesStraightToTheMap) {
    LevelNo = 4;
    driver->advance(1.0);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    EXPECT_EQ(depth(), 1u);  // no popup over the bathroom
    EXPECT_EQ(LevelNo, 4);   // and no transit screen to route
    driver->advance(0.5);
    EXPECT_EQ(top(), "LevelScreen");
    EXPECT_EQ(depth(), 1u);
}

TEST_F(TowelViewTest, TheNextButtonLeadsToTheDressUpSceneOnce) {
    wipeAll();
    finger->release(view->dragSprite->getPosition());
    ASSERT_TRUE(waitForNextButton(3.0));
    const Vec2 at = view->nextButton->getPosition();
    finger->tap(at);
    EXPECT_EQ(LevelNo, 5);
    EXPECT_EQ(view->nextButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    // The marker refuses a second tap, the home button and the back key while the fade runs.
    LevelNo = 2;
    finger->tap(at);
    finger->tap(view->homeButton->getPosition());
    driver->keyReleased(pd::KeyCode::kBack);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    EXPECT_EQ(LevelNo, 2);
    LevelNo = 5;
    driver->advance(0.5);
    EXPECT_EQ(top(), "LoadingScreen");
    EXPECT_EQ(depth(), 1u);
}

TEST_F(TowelViewTest, TheTappedNextButtonPulsesOnItsWayToItsMark) {
    wipeAll();
    finger->release(view->dragSprite->getPosition());
    ASSERT_TRUE(waitForNextButton(3.0));
    finger->press(view->nextButton->getPosition());
    driver->advance(0.1);
    EXPECT_LT(view->nextButton->getScaleX(), SCALE_RATIO);
    EXPECT_GT(view->nextButton->getScaleX(), 0.9f * SCALE_RATIO - 0.05f);
}

}  // namespace
