#include "scenes/front/LevelScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/base/SharedRandom.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "scenes/SceneRoutes.h"
#include "state/Globals.h"
#include "tests/game/FrontEndTestSupport.h"

namespace {

struct Activity {
    int number;  // 1..6, as the pictures are numbered
    int levelNo;
};
void PrintTo(const Activity& c, std::ostream* os) { *os << "View" << c.number; }
// A pick writes levelNo to LevelNo, and the same number keys the scene route. It is one more than
// the number in the node names: activityButton3 gives 4.
constexpr Activity kActivities[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};

class LevelScreenTest : public fronttest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Every activity opens a stand-in, so picks work before the activities are written.
        for (const Activity& a : kActivities) setSceneRouteStandIn(a.levelNo, &fronttest::StandInActivity::createScene);
        show(LevelScreen::createScene());
    }
    void TearDown() override {
        for (const Activity& a : kActivities) setSceneRouteStandIn(a.levelNo, nullptr);
    }
    // The map layer is the running scene's first child; the result is null when another kind of
    // layer runs there.
    LevelScreen* map() {
        return dynamic_cast<LevelScreen*>(pd::Director::instance().getRunningScene()->getChildren().front().get());
    }
    int bursts() {
        int count = 0;
        for (const auto& child : map()->getChildren()) count += child->getName() == "pickBurst" ? 1 : 0;
        return count;
    }
};

TEST_F(LevelScreenTest, CreationClearsWhatTheActivityLeftBehind) {
    fronttest::LeftoverRewardListener leftover;
    // The listener lives on this test's stack, so the global must be null again before the test
    // returns; creating the map is what clears it.
    zentrovaRewardListener = &leftover;
    host().clearCalls();
    pd::Scene* fresh = LevelScreen::createScene();
    const std::vector<std::string> adverts = callNames();
    // The range below reads three entries, so a shorter list must stop the test here.
    ASSERT_GE(adverts.size(), 3u);
    // The icon advert is hidden first, then the banners; an icon advert then comes back.
    EXPECT_EQ(std::vector<std::string>(adverts.begin(), adverts.begin() + 3),
              (std::vector<std::string>{"showIconAd", "hideBanner", "rectangleBannerHide"}));
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    EXPECT_TRUE(host().getAdSlots().iconAd);
    EXPECT_FALSE(host().getAdSlots().topBanner);
    EXPECT_FALSE(host().getAdSlots().rectangleBanner);
    show(fresh);
}

class LevelScreenPick : public LevelScreenTest,
                        public ::testing::WithParamInterface<std::tuple<Activity, const char*>> {};

TEST_P(LevelScreenPick, ButtonOrSignboardBurstsThenOpensTheActivityHalfASecondLater) {
    const Activity a = std::get<0>(GetParam());
    const std::string target = std::string(std::get<1>(GetParam())) + std::to_string(a.number);
    tapNode(target);
    EXPECT_EQ(LevelNo, a.levelNo);
    EXPECT_EQ(soundCount("selectlevel.mp3"), 1);
    EXPECT_EQ(calls("interstitialAd"), 1);
    EXPECT_TRUE(host().getAdSlots().topBanner);
    ASSERT_EQ(bursts(), 1);
    const pd::Node* burst = node("pickBurst");
    EXPECT_EQ(burst->getPosition(), node("activityButton" + std::to_string(a.number))->getPosition());
    EXPECT_EQ(burst->getLocalZOrder(), 15);
    EXPECT_EQ(static_cast<const pd::ParticleSystem*>(burst)->getFileName(), "SPar2.plist");

    // 0.45 s after the tap the map still runs and 0.55 s after it the activity does, which
    // brackets the half second.
    driver->advance(0.45);
    EXPECT_EQ(scene(), "LevelScreen");
    driver->advance(0.1);
    EXPECT_EQ(scene(), "StandInActivity");
}

INSTANTIATE_TEST_SUITE_P(Activities, LevelScreenPick,
                         ::testing::Combine(::testing::ValuesIn(kActivities),
                                            ::testing::Values("activityButton", "signboard")));

TEST_F(LevelScreenTest, APickRefusesLaterPicksAndHome) {
    tapNode("activityButton3");
    driver->advance(0.2);
    tapNode("activityButton1");
    tapNode("home");
    // 4 belongs to the third activity; had the later tap on the first been accepted, this would be
    // 2.
    EXPECT_EQ(LevelNo, 4);
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(soundCount("selectlevel.mp3"), 1);
    EXPECT_EQ(soundCount("nextClick.mp3"), 0);
    // Only the sponsor video still answers.
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 0);
    tapNode("sponsorVideo");
    EXPECT_EQ(calls("showVideoSponsorAdsMethod"), 1);
    driver->advance(0.5);
    EXPECT_EQ(scene(), "StandInActivity");
}

// Home and the back key both leave for the title; during the fade a pick would bring an
// interstitial and the top banner over it.
struct Leaving {
    const char* name;
    bool byBackKey;  // else by the home button
};
void PrintTo(const Leaving& c, std::ostream* os) { *os << c.name; }

class LevelScreenLeaving : public LevelScreenTest, public testing::WithParamInterface<Leaving> {};

TEST_P(LevelScreenLeaving, LeavesForTheTitleAndRefusesPicksWhileMoreGamesStillWorks) {
    if (GetParam().byBackKey) {
        driver->keyReleased(pd::KeyCode::kBack);
    } else {
        tapNode("home");
    }
    // 254 looks the same as the full 255, yet tells that the map is on its way out. A map given
    // back after a failed pick is checked for 255.
    EXPECT_EQ(node("home")->getOpacity(), 254);
    driver->advance(0.1);
    // Leaving by the back key makes a host call of its own; from here on only those of the taps
    // below count.
    host().clearCalls();
    tapNode("activityButton2");
    EXPECT_EQ(LevelNo, 0);
    EXPECT_EQ(bursts(), 0);
    EXPECT_EQ(calls("interstitialAd"), 0);
    EXPECT_EQ(calls("bannerAdTop"), 0);
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 1);
    driver->advance(0.5);
    EXPECT_EQ(scene(), "HelloWorld");
}

constexpr Leaving kLeavingWays[] = {{"Home", false}, {"BackKey", true}};
INSTANTIATE_TEST_SUITE_P(LevelScreen, LevelScreenLeaving, testing::ValuesIn(kLeavingWays),
                         [](const testing::TestParamInfo<Leaving>& c) { return std::string(c.param.name); });

TEST_F(LevelScreenTest, MoreGamesAnswersEveryTapAndStopsHopping) {
    ASSERT_EQ(node("moreGames")->getPosition(), (pd::Vec2{1090.0f, 690.0f}));
    tapNode("moreGames");
    tapNode("moreGames");
    // Both taps count with no wait between them, so the first does not lock the button.
    EXPECT_EQ(calls("moreApps"), 2);
    EXPECT_EQ(soundCount("nextClick.mp3"), 2);
    // The press pulse stopped the invitation hops for good; the button rests at its size.
    driver->advance(1.0);
    EXPECT_EQ(node("moreGames")->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node("moreGames")->getScaleX(), SCALE_RATIO);
}

TEST_F(LevelScreenTest, WithoutMoreGamesTheButtonIsOutOfReach) {
    // The flag is read while the map is made: it is true again before the checks, and the button
    // stays away all the same.
    IsMoreGames = false;
    show(LevelScreen::createScene());
    IsMoreGames = true;
    EXPECT_EQ(node("moreGames")->getPosition(), (pd::Vec2{100000.0f, 100000000.0f}));
    driver->tap({1090.0f, 690.0f});
    EXPECT_EQ(calls("moreApps"), 0);
}

TEST_F(LevelScreenTest, BackKeyHidesTheRectangleBannerAndFadesToTheTitle) {
    host().clearCalls();
    driver->keyReleased(pd::KeyCode::kBack);
    EXPECT_EQ(calls("rectangleBannerHide"), 1);
    // 0.4 s into the fade the map is still the running scene; at 0.6 s the title has taken over.
    driver->advance(0.4);
    EXPECT_EQ(scene(), "LevelScreen");
    driver->advance(0.2);
    EXPECT_EQ(scene(), "HelloWorld");
}

TEST_F(LevelScreenTest, BackKeyAfterAPickDoesNothing) {
    tapNode("activityButton1");
    host().clearCalls();
    driver->keyReleased(pd::KeyCode::kBack);
    EXPECT_EQ(calls("rectangleBannerHide"), 0);
    EXPECT_EQ(calls("isIconLoaded"), 0);  // no title screen was made
    driver->advance(1.0);
    EXPECT_EQ(scene(), "StandInActivity");
    // The icon advert hidden by the pick stays hidden over the activity.
    EXPECT_FALSE(host().getAdSlots().iconAd);
}

TEST_F(LevelScreenTest, AnActivityThatCannotBeMadeGivesTheMapBack) {
    setSceneRouteStandIn(2, [] { return static_cast<pd::Scene*>(nullptr); });
    tapNode("activityButton1");
    ASSERT_TRUE(map()->isTouchLockedNow());
    // Past the half second the route has given null, so the map must take touches again or the
    // player would be stuck on it.
    driver->advance(0.6);
    EXPECT_EQ(scene(), "LevelScreen");
    EXPECT_FALSE(map()->isTouchLockedNow());
    EXPECT_EQ(node("home")->getOpacity(), 255);
    tapNode("activityButton2");
    EXPECT_EQ(LevelNo, 3);
    driver->advance(0.6);
    EXPECT_EQ(scene(), "StandInActivity");
}

TEST_F(LevelScreenTest, PuppiesShowCleanAndTreesSwayAsTheSeedSays) {
    for (const char* name : {"puppyA", "puppyB"}) {
        auto* puppy = static_cast<pd::SkeletonNode*>(node(name));
        ASSERT_NE(puppy, nullptr) << name;
        // Without loaded skeleton data there is no animation or slot to check, so this puppy is
        // passed over.
        if (!puppy->isLoaded()) continue;
        EXPECT_EQ(puppy->getCurrentAnimationName(0), "Idle_EB");
        for (const char* slot : {"dirt1", "dirt5", "hair-ball", "hair-ball3", "dust", "leaf", "leaf3"}) {
            if (const pd::Slot* s = puppy->findSlot(slot)) {
                EXPECT_EQ(puppy->getSlotAlpha(s), 0.0f) << name << " " << slot;
            }
        }
    }
    // The same seed sways the trees the same way.
    auto rotations = [&] {
        std::vector<float> r;
        for (int i = 1; i <= 6; ++i)
            r.push_back(fronttest::findNode(node("tree" + std::to_string(i)), "crown")->getRotation());
        return r;
    };
    auto swayAfterThreeSeconds = [&](uint32_t seed) {
        // The seed goes in before the map is made, so that the random draws made during creation
        // follow from it too.
        pd::SharedRandom::instance().seed(seed);
        show(LevelScreen::createScene());
        driver->advance(3.0);
        return rotations();
    };
    const std::vector<float> first = swayAfterThreeSeconds(1);
    // Equal seeds and equal time steps must give equal floats, so no tolerance is needed; seed 2
    // then shows that the sway depends on the seed at all.
    EXPECT_EQ(swayAfterThreeSeconds(1), first);
    EXPECT_NE(swayAfterThreeSeconds(2), first);
    for (float degrees : first) EXPECT_LE(std::abs(degrees), 5.0f);
}

}  // namespace
