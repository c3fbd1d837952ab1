/*
 * Plays through the title screen the way a person would: taps on named nodes, time moved on in
 * between, then checks on sounds, host calls and the running scene. Play grows in after a delay
 * and fades to the level map; the other buttons mute the game, open more games or show a sponsor
 * video. The tests depend on the screen's timeline, which starts when the fixture shows it, so
 * advances add up from there. MUSIC is shared between the tests and the screen, which reads it
 * when made and changes it on a toggle.
 */
#include "scenes/front/HelloWorld.h"

#include <gtest/gtest.h>

#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "host/HostClassNames.h"
#include "state/Globals.h"
#include "tests/game/FrontEndTestSupport.h"

namespace {

class HelloWorldTest : public fronttest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        show(HelloWorld::createScene());
    }
    // The title layer is the scene's first child. Once another screen is running the cast gives
    // null, so this is for use before the fade has finished.
    HelloWorld* title() {
        return dynamic_cast<HelloWorld*>(pd::Director::instance().getRunningScene()->getChildren().front().get());
    }
    std::string picture(const std::string& name) { return static_cast<pd::Sprite*>(node(name))->getPictureName(); }
};

TEST_F(HelloWorldTest, PlayIsUntouchableUntilItGrowsThenFadesToTheLevelMapOnce) {
    // Where play will be: at scale 0 its box is empty.
    const pd::Vec2 playAt = fronttest::middleOf(node("play"));
    driver->advance(1.2);
    driver->tap(playAt);
    // A fade takes about a second, so waiting 1.5 s would reveal the level map if the early tap
    // had been accepted.
    driver->advance(1.5);
    EXPECT_EQ(scene(), "HelloWorld");
    EXPECT_FALSE(title()->isTouchLockedNow());

    driver->advance(1.0);  // grown and bouncing
    // Forgets the calls made so far, so the hideBanner count at the end covers only what follows
    // the tap.
    host().clearCalls();
    tapNode("play");
    // An accepted tap locks the screen's touches, and this lock is what refuses the second tap
    // during the fade.
    EXPECT_TRUE(title()->isTouchLockedNow());
    EXPECT_EQ(node("play")->getOpacity(), 254);
    EXPECT_EQ(soundCount("button_tap.mp3"), 1);
    // A second tap while the fade runs reaches this screen again and is refused.
    driver->advance(0.3);
    tapNode("play");
    EXPECT_EQ(soundCount("button_tap.mp3"), 1);
    // 1.05 s after the first tap the level map is the running scene.
    driver->advance(0.75);
    EXPECT_EQ(scene(), "LevelScreen");
    // One level map was made: it hides the banner once at creation.
    driver->advance(2.0);
    EXPECT_EQ(scene(), "LevelScreen");
    // Two accepted taps would have built two level maps, each hiding the banner; one call shows
    // that a single map was made.
    EXPECT_EQ(calls("hideBanner"), 1);
}

TEST_F(HelloWorldTest, SponsorVideoAnswersEvenDuringTheFadeAndWhileMuted) {
    driver->advance(2.0);
    MUSIC = 0;
    tapNode("play");
    // 0.2 s into the fade this screen still receives touches. The video button answers although
    // play has locked the others.
    driver->advance(0.2);
    tapNode("sponsorVideo");
    EXPECT_EQ(calls("showVideoSponsorAdsMethod"), 1);
    EXPECT_EQ(soundCount("chat.mp3"), 1);  // plays whatever the sound switch says
    EXPECT_EQ(sounds("chat.mp3").front().volume, 1.0f);
}

TEST_F(HelloWorldTest, MutingStopsEverySoundAndUnmutingRestartsTheMusic) {
    // A second looping sound beside the music, so the check below proves that muting silences
    // everything and not just the track it started.
    pd::AudioEngine::instance().play2d("Shower.mp3", true);
    ASSERT_EQ(soundCount("BGFSSound.mp3"), 1);
    tapNode("soundToggle");
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(picture("soundToggle"), "mainscreen_mute.png");
    EXPECT_TRUE(pd::AudioEngine::instance().activeSounds().empty());

    driver->advance(0.5);  // the title lands: its sound is guarded
    tapNode("moreGames");
    EXPECT_TRUE(pd::AudioEngine::instance().activeSounds().empty());

    driver->advance(0.5);
    tapNode("soundToggle");
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(picture("soundToggle"), "mainscreen_sound.png");
    // Exactly one copy of the music, looping again: muting stopped the old one, so unmuting does
    // not layer a second over it.
    ASSERT_EQ(soundCount("BGFSSound.mp3"), 1);
    EXPECT_TRUE(sounds("BGFSSound.mp3").front().loop);
    EXPECT_EQ(soundCount("tapbutton.mp3"), 1);
}

TEST_F(HelloWorldTest, SoundToggleShowsTheSwitchWhenTheScreenIsMadeAgain) {
    // Set before the scene is made, since the toggle takes its picture from the switch at
    // creation.
    MUSIC = 0;
    show(HelloWorld::createScene());
    EXPECT_EQ(picture("soundToggle"), "mainscreen_mute.png");
    MUSIC = 1;
    show(HelloWorld::createScene());
    EXPECT_EQ(picture("soundToggle"), "mainscreen_sound.png");
}

TEST_F(HelloWorldTest, MoreGamesRefusesTapsOnlyWhileItPulses) {
    tapNode("moreGames");
    tapNode("moreGames");  // within its 0.3 s pulse
    EXPECT_EQ(calls("moreApps"), 1);
    // 0.4 s outlasts the 0.3 s pulse, so full opacity is back and the next tap counts.
    driver->advance(0.4);
    EXPECT_EQ(node("moreGames")->getOpacity(), 255);
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 2);
}

TEST_F(HelloWorldTest, TitleDropsInWithItsSoundsThenHops) {
    const pd::Node* titleNode = node("title");
    EXPECT_EQ(titleNode->getPosition(), (pd::Vec2{512.0f, 1000.0f}));
    // The checks bracket each sound in time: the first falls between 0.6 and 0.8 s, the landing
    // sound between 1.45 and 1.55 s.
    driver->advance(0.6);
    EXPECT_EQ(soundCount("inout2.mp3"), 0);
    driver->advance(0.2);
    EXPECT_EQ(soundCount("inout2.mp3"), 1);
    driver->advance(0.65);
    EXPECT_EQ(soundCount("TitleVac.mp3"), 0);
    driver->advance(0.1);  // landed at 1.5 s, and the idle hops begin
    EXPECT_EQ(soundCount("TitleVac.mp3"), 1);
    driver->advance(0.5);  // mid-hop
    // At 2.05 s the title is more than 5 units above its resting height of 550.
    EXPECT_GT(titleNode->getPositionY(), 555.0f);
    driver->advance(1.0);  // resting between hops, where it landed
    // At 3.05 s it is back at 550, so hops return to the landing height and do not creep away from
    // it.
    EXPECT_NEAR(titleNode->getPositionY(), 550.0f, 0.01f);
}

TEST_F(HelloWorldTest, PuppyWearsOnlyTheFirstItemOfEachCategory) {
    auto* puppy = static_cast<pd::SkeletonNode*>(node("puppy"));
    ASSERT_NE(puppy, nullptr);
    if (!puppy->isLoaded()) GTEST_SKIP() << "PuppyD skeleton not in the assets yet";
    EXPECT_EQ(puppy->getCurrentAnimationName(0), "Happy_EB");
    for (const char* category : {"dress", "belt", "cap", "gogle", "ribbon", "shoes"}) {
        // Items 2 to 8 must be transparent so that the outfits do not cover each other. A slot
        // name the skeleton lacks is skipped, since categories need not have the same number of
        // items.
        for (int item = 2; item <= 8; ++item) {
            const std::string slot = category + std::to_string(item);
            if (const pd::Slot* s = puppy->findSlot(slot)) {
                EXPECT_EQ(puppy->getSlotAlpha(s), 0.0f) << slot;
            }
        }
        const std::string first = std::string(category) + "1";
        if (const pd::Slot* s = puppy->findSlot(first)) {
            EXPECT_GT(puppy->getSlotAlpha(s), 0.0f) << first;
        }
    }
}

TEST_F(HelloWorldTest, IconAdvertFollowsTheSdk) {
    // Loaded (the simulated SDK's answer): the frame comes on screen and the advert sits under it.
    EXPECT_EQ(node("iconAdFrame")->getPosition(), (pd::Vec2{1022.0f, 100.0f}));
    EXPECT_TRUE(host().getAdSlots().iconAd);

    // The answer is changed before a new screen is made, because the frame's place is settled as
    // the screen is built.
    host().setAnswer(HostClassNames::kAdsBridge, "isIconLoaded", std::string("NO"));
    show(HelloWorld::createScene());
    EXPECT_EQ(node("iconAdFrame")->getPosition(), (pd::Vec2{2000.0f, 2000.0f}));
    EXPECT_FALSE(host().getAdSlots().iconAd);
}

TEST_F(HelloWorldTest, BackKeyEndsTheGameOtherKeysDoNothing) {
    // The unknown key goes first, while no end has been requested yet; after the back key the
    // check could no longer tell the two apart.
    driver->keyReleased(pd::KeyCode::kUnknown);
    EXPECT_FALSE(driver->isEndRequested());
    driver->keyReleased(pd::KeyCode::kBack);
    EXPECT_TRUE(driver->isEndRequested());
}

}  // namespace
