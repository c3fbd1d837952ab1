// The puppy answering a touch: on every screen that shows it, a tap on its body starts a
// reaction on its own track, beside the screen's, and changes nothing the screen keeps; a
// drumming finger gets one per cooldown, two in a row differ, muted means silent, the screen's
// own meaning of a touch wins, and a reaction ends when the screen leaves or the popup opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "app/GameApplication.h"
#include "engine/core/Director.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "engine/spine/SkeletonDataCache.h"
#include "kit/PuppyReactions.h"
#include "platform/headless/HeadlessDriver.h"
#include "scenes/activities/View2.h"
#include "scenes/front/LevelScreen.h"
#include "state/Globals.h"

namespace {

using activity_test::soundsOf;

struct Screen {
    const char* name;
    const char* puppy;  // the skeleton node's name
    float height;       // where the tap lands, up the body and head (clear of the buttons)
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const Screen& c, std::ostream* os) { *os << c.name; }

constexpr Screen kScreens[] = {
    {"HelloWorld", "puppy", 0.8f},  {"LoadingScreen", "loadingAnimation", 0.7f},
    {"View1", "puppy", 0.7f},       {"View2", "puppy", 0.7f},
    {"View3", "puppy", 0.5f},       // the bath's tools and toys lie round it
    {"TowelView", "puppy", 0.25f},  // its home button lies over the head
    {"View4", "puppy", 0.7f},       {"View5", "puppy", 0.7f},
    {"View6", "playerPuppy", 0.5f},
};

std::unique_ptr<HeadlessDriver> boot() {
    HeadlessOptions options;
    options.seed = 3;
    return activity_test::boot(options);
}

pd::SkeletonNode* findPuppy(pd::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (auto* skeleton = dynamic_cast<pd::SkeletonNode*>(node); skeleton && node->getName() == name) return skeleton;
    for (const auto& child : node->getChildren()) {
        if (pd::SkeletonNode* found = findPuppy(child.get(), name)) return found;
    }
    return nullptr;
}

/// A point of the puppy's body and head, `height` of the way up, in screen design units.
pd::Vec2 onBody(const pd::SkeletonNode* puppy, float height = 0.5f) {
    const pd::Rect box = puppy->getPartBoundingBox(PuppyReactions::bodySlots());
    return puppy->getParent()->convertToWorldSpace({box.getMidX(), box.getMinY() + height * box.size.height});
}

std::string reaction(const pd::SkeletonNode* puppy) { return puppy->getCurrentAnimationName(PuppyReactions::kTrack); }

bool isReaction(const std::string& animation) { return animation.rfind("React_", 0) == 0; }

int reactionSoundsPlaying() {
    int n = 0;
    for (const PuppyReactions::Reaction& r : PuppyReactions::kReactions) n += soundsOf(r.sound);
    return n;
}

std::string globalsNow() {
    std::string text;
    for (const auto& g : GameApplication::describeGlobals()) {
        text += g.name + "=";
        for (double v : g.values) text += std::to_string(v) + ",";
        text += " ";
    }
    return text;
}

class EveryScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(EveryScreen, ATapOnTheBodyStartsAReactionBesideTheScreensTrackAndChangesNothingElse) {
    auto driver = boot();
    ASSERT_TRUE(driver);
    ASSERT_TRUE(driver->start(GetParam().name));
    driver->advance(2.0);  // past every first hint: the screen is playing
    pd::SkeletonNode* puppy = findPuppy(pd::Director::instance().getRunningScene(), GetParam().puppy);
    ASSERT_NE(puppy, nullptr);
    const std::string ownTrack = puppy->getCurrentAnimationName(0);
    const std::string globals = globalsNow();
    const auto* activity = activity_test::runningLayer<ActivityScene>();
    const int stage = activity ? activity->stage : 0;
    const bool locked = activity ? activity->isTouchLocked : false;

    driver->tap(onBody(puppy, GetParam().height));
    EXPECT_TRUE(isReaction(reaction(puppy))) << "plays '" << reaction(puppy) << "'";
    EXPECT_EQ(puppy->getCurrentAnimationName(0), ownTrack);
    EXPECT_EQ(reactionSoundsPlaying(), 1);
    EXPECT_EQ(globalsNow(), globals);
    EXPECT_EQ(driver->runningSceneName(), GetParam().name);
    if (activity) {
        EXPECT_EQ(activity->stage, stage);
        EXPECT_EQ(activity->isTouchLocked, locked);
    }

    driver->advance(1.0);  // every reaction is over by then and lets go of its track
    EXPECT_EQ(reaction(puppy), "");
    EXPECT_EQ(puppy->getCurrentAnimationName(0), ownTrack);
}

INSTANTIATE_TEST_SUITE_P(PuppyReactions, EveryScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) { return std::string(screen.param.name); });

class PuppyReactionsTest : public activity_test::ActivityTest<View2> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        driver->advance(2.0);
    }
    pd::Vec2 body() const { return onBody(view->puppy, 0.7f); }
};

TEST_F(PuppyReactionsTest, ADrummingFingerGetsOneReactionPerCooldownNeverTheSameTwiceInARow) {
    std::vector<std::string> started;
    for (int frame = 0; frame < 180; ++frame) {  // a tap every frame for 3 s
        driver->press(body());
        driver->frames(1);
        driver->release(body());
        const std::string now = reaction(view->puppy);
        if (isReaction(now) && (started.empty() || started.back() != now)) started.push_back(now);
    }
    const PuppyReactions* reactions = PuppyReactions::of(view->puppy);
    ASSERT_NE(reactions, nullptr);
    EXPECT_EQ(reactions->started(), 4);  // at 0, 0.8, 1.6 and 2.4 s
    EXPECT_EQ(static_cast<int>(started.size()), reactions->started()) << "two in a row were the same";
    EXPECT_LE(reactionSoundsPlaying(), 1);
}

TEST_F(PuppyReactionsTest, MutedTheReactionPlaysInSilence) {
    MUSIC = 0;
    driver->tap(body());
    EXPECT_TRUE(isReaction(reaction(view->puppy)));
    EXPECT_EQ(reactionSoundsPlaying(), 0);
}

TEST_F(PuppyReactionsTest, AFoodPickedUpOnThePuppysBodyIsCarriedAndEatenWithoutAReaction) {
    // The wished food lies on the puppy's body: the touch is the food's.
    pd::Sprite* food = view->foods[view->wantedFood()];
    food->setPosition(view->convertToNodeSpace(body()));
    finger->drag(food->getPosition(), view->mouthZone->getPosition(), 20, false);
    EXPECT_TRUE(reaction(view->puppy).empty());
    EXPECT_EQ(view->wantIndex, 2) << "the food did not reach the mouth";
    EXPECT_EQ(PuppyReactions::of(view->puppy), nullptr);
    finger->release(view->mouthZone->getPosition());
}

TEST_F(PuppyReactionsTest, TheReactionEndsWhenThePopupOpensAndTapsAnswerAgainOnceItCloses) {
    driver->tap(body());
    ASSERT_TRUE(isReaction(reaction(view->puppy)));
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    ASSERT_EQ(driver->runningSceneName(), "Ad_Popup");
    EXPECT_EQ(reaction(view->puppy), "");
    EXPECT_EQ(reactionSoundsPlaying(), 0);

    driver->keyReleased(pd::KeyCode::kBack);  // no, stay
    driver->frames(2);
    ASSERT_EQ(driver->runningSceneName(), "View2");
    driver->advance(1.0);
    driver->tap(body());
    EXPECT_TRUE(isReaction(reaction(view->puppy)));
}

TEST_F(PuppyReactionsTest, TheReactionEndsWhenTheScreenStartsToLeaveAndNoneStartsDuringTheFade) {
    driver->tap(body());
    ASSERT_TRUE(isReaction(reaction(view->puppy)));
    pd::Director::instance().replaceScene(LevelScreen::createScene(), pd::Transition::fade(1.0f));
    driver->frames(1);
    EXPECT_EQ(reaction(view->puppy), "");
    EXPECT_EQ(reactionSoundsPlaying(), 0);
    driver->advance(0.9);
    driver->tap(body());  // the studio is still shown under the fade
    EXPECT_EQ(reaction(view->puppy), "");
}

// What lets the screen's own animation go on underneath: no reaction moves the body, the legs
// or the bones that carry the whole puppy.
TEST(PuppyReactionSkeletons, EveryPuppyHasEveryReactionAndNoneMovesItsBody) {
    const char* const skeletons[] = {"Puppy", "PuppyD", "Loading", "Side_puppy_1", "Side_puppy_2"};
    const std::vector<std::string> carried = {"root",   "stage",  "hop",    "body",   "leg-hl", "leg-hr", "leg-fl",
                                              "leg-fr", "leg-ff", "leg-hf", "leg-hn", "leg-fn", "head"};
    auto driver = boot();
    ASSERT_TRUE(driver);
    for (const char* file : skeletons) {
        SCOPED_TRACE(file);
        const auto loaded =
            pd::SkeletonDataCache::instance().load(std::string(file) + ".json", std::string(file) + ".atlas");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        for (const PuppyReactions::Reaction& r : PuppyReactions::kReactions) {
            const pd::Animation* animation = loaded.data->findAnimation(r.animation);
            ASSERT_NE(animation, nullptr) << r.animation;
            EXPECT_LE(animation->getDuration(), PuppyReactions::kCooldown + 0.1f) << r.animation;
            for (const pd::CurveTimeline& t : animation->curveTimelines()) {
                if (t.isSlotTimeline()) continue;
                const std::string bone = loaded.data->bones()[static_cast<size_t>(t.target)].name;
                for (const std::string& c : carried) EXPECT_NE(bone, c) << r.animation << " moves " << bone;
            }
        }
    }
}

}  // namespace
