/*
 * Drives the studio scene without a window: it boots the scene, feeds touches, keys and simulated
 * time to it, then checks nodes, sounds, host calls, logs and saved pictures. The fixture helpers
 * follow the order of play: a right pick brings out the camera, the camera takes a photo, and
 * closing the photo starts the next request, so each helper relies on the state the one before it
 * left. The globals DecoItem, SNAP and LevelNo carry choices and counts in and out of the scene.
 * The picture tests boot with OpenGL ES instead and compare real pixels, or are skipped where it
 * cannot be had.
 */
#include "scenes/activities/View5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "host/HostClassNames.h"
#include "kit/PuppySlots.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "state/Globals.h"
#include "tests/engine/TestSupport.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::soundsOf;
using pd::Vec2;

// The dress-up choice the next studio is made with (createScene() takes no arguments, and the
// boot puts every global back first).
std::array<int, 7> nextDress = {};

// Runs inside the boot, after the globals are reset, so the choice has to wait in nextDress until
// now. Index 0 is left alone because categories count from 1.
pd::Scene* dressedStudio() {
    for (int k = 1; k <= 6; ++k) DecoItem[k] = nextDress[static_cast<size_t>(k)];
    return View5::createScene();
}

/// Where `node` shows on screen, in design units.
Vec2 onScreen(const pd::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The running scene owns `view`; the fixture only borrows it. A test that replaces the scene must
// fetch it again before using any helper.
class View5Test : public ::testing::Test {
protected:
    // Virtual, so a derived fixture can boot with other options or prepare globals before the
    // scene is made.
    void SetUp() override { boot({}); }
    // A failed assertion here is fatal inside SetUp, so googletest does not run the test body and
    // nothing goes on to use a null view.
    void boot(HeadlessOptions options) {
        driver = activity_test::bootInto(&dressedStudio, options);
        ASSERT_TRUE(driver);
        view = activity_test::runningLayer<View5>();
        ASSERT_NE(view, nullptr);
    }
    // nextDress outlives the fixture object. Without this reset a dressed case would leak its
    // clothes into the tests that run after it in the same process.
    void TearDown() override { nextDress = {}; }

    /// Runs frames until `done` holds (at most `seconds`); false if it never does.
    bool waitUntil(const std::function<bool()>& done, double seconds = 4.0) {
        // Time is counted in frames of a sixtieth of a second: the default 4.0 seconds allows 240
        // of them. The condition is tested before each frame, so one that already holds costs no
        // time.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            driver->frames(1);
        }
        // The last frame of the loop may be the one that makes the condition true, so it is tested
        // once more.
        return done();
    }
    /// A press and a release on what `node` shows, a frame apart, then one more frame.
    void tap(const pd::Node* node) { tapAt(onScreen(node)); }
    // Press and release use the same fixed point, even if the node moves in the frame between
    // them. The whole tap costs two frames of simulated time, which matters where a test looks at
    // a fade or a lock right afterwards.
    void tapAt(Vec2 screen) {
        driver->press(screen);
        driver->frames(1);
        driver->release(screen);
        driver->frames(1);
    }
    // A right pick moves requestIndex on, so this must be read before the tap to name the
    // background being tapped. Afterwards it already names the next one: after the first pick it
    // reads bgOrder[2].
    int requested() const { return view->bgOrder[view->requestIndex]; }
    /// Waits for touches, then taps the background the bubble asks for.
    void pickRight() {
        // A tap made during the lock or during photo mode would be ignored, and the test would
        // then fail later at some unrelated check.
        ASSERT_TRUE(waitUntil([this] { return !view->isTouchLocked && !view->isPhotoMode(); }));
        tap(view->bgButtons[requested()]);
    }
    /// Taps the camera (once it answers) and waits until the picture shows in its frame.
    void takePhoto() {
        // The camera stays hidden until a right pick, so calling this without pickRight() first
        // runs out the wait and fails.
        ASSERT_TRUE(waitUntil([this] { return view->cameraButton->isVisible() && !view->isPhotoMode(); }));
        tap(view->cameraButton);
        // Photo mode starts with the tap itself; isPhotoShown follows later, once the picture is
        // put in its frame. The two flags mark the start and the end of the capture.
        ASSERT_TRUE(view->isPhotoMode());
        ASSERT_TRUE(waitUntil([this] { return view->isPhotoShown; }));
        driver->advance(0.5);  // grown into its frame
    }
    /// Closes the picture and waits for the next request.
    void closePhoto() {
        // The close button is a child of the photo frame, so its place on screen depends on the
        // frame's scale and position. The frame must have finished growing, which the pause at the
        // end of takePhoto() sees to.
        tap(view->closeButton);
        ASSERT_FALSE(view->isPhotoShown);
        // Covers both stages after closing: the photo shrinks and the next request is set up
        // within 0.5 s, then the background buttons slide back in by about 1.1 s.
        driver->advance(1.1);
    }
    void onePicture() {
        pickRight();
        takePhoto();
        closePhoto();
    }
    // Counts over the whole recorded log, so a test that wants to show that nothing more was
    // called compares with the earlier total and not with zero.
    int callsOf(const std::string& method) const {
        int n = 0;
        for (const auto& c : driver->host().getCalls()) n += c.method == method ? 1 : 0;
        return n;
    }
    // Keeps the order of the calls and repeated names, so sharing one picture twice gives two
    // equal entries.
    std::vector<std::string> sharedNames() const {
        std::vector<std::string> names;
        for (const auto& c : driver->host().getCalls()) {
            if (c.method == "shareImage") names.push_back(c.args.at(0).stringValue);
        }
        return names;
    }
    // 1 is the studio alone; 2 means a popup has been pushed on top of it.
    size_t depth() const { return pd::Director::instance().getSceneStack().size(); }
    // The photo sprite and the texture cache know a picture by this full path, while sharing
    // passes the bare file name.
    std::string path(int n) const { return pd::FileSystem::instance().getWritablePath() + View5::pictureName(n); }

    std::unique_ptr<HeadlessDriver> driver;
    View5* view = nullptr;
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(View5Test, OpensWithTheStudioAndTheFirstRequestGrowing) {
    EXPECT_EQ(view->getTag(), 1000);
    EXPECT_EQ(view->backdrop->getPictureName(), "V5BG_0.png");
    EXPECT_FLOAT_EQ(view->backdrop->getScaleX(), 1.3f);
    EXPECT_EQ(view->homeButton->getPosition(), (Vec2{1090, 690}));
    EXPECT_EQ(view->homeButton->getLocalZOrder(), 2);
    EXPECT_EQ(view->nextButton->getPosition(), (Vec2{1200, 580}));
    EXPECT_EQ(view->cameraButton->getPosition(), (Vec2{-10, 690}));
    EXPECT_EQ(view->cameraButton->getLocalZOrder(), 8);
    EXPECT_FALSE(view->cameraButton->isVisible());
    EXPECT_FALSE(view->photoShade->isVisible());
    EXPECT_EQ(view->photoShade->getLocalZOrder(), 99);
    EXPECT_EQ(view->photoFrame->getPosition(), (Vec2{100000, 100000}));
    EXPECT_EQ(view->photoFrame->getLocalZOrder(), 101);
    EXPECT_EQ(view->closeButton->getParent(), view->photoFrame);
    EXPECT_EQ(view->shareButton->getPosition(), (Vec2{655, 15}));
    EXPECT_EQ(view->flash->getOpacity(), 0);
    EXPECT_EQ(view->flash->getLocalZOrder(), 150);
    EXPECT_EQ(view->photo, nullptr);
    for (int k = 1; k <= View5::kBackgrounds; ++k) {
        // The column starts at 70 and steps by 120, so the four buttons stand at 70, 190, 310 and
        // 430.
        EXPECT_EQ(view->bgButtons[k]->getPosition(), (Vec2{-40, 70.0f + 120.0f * static_cast<float>(k - 1)})) << k;
    }
    // The puppy and the buttons draw over the backdrop, the bubble over them.
    const auto order = view->getChildrenInDrawOrder();
    // Gives a node's place in the draw order; a smaller number is drawn earlier and so lies
    // underneath. A node that is not a child of the view would get the list's length, the largest
    // value.
    auto at = [&](const pd::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at(view->backdrop), at(view->puppy));
    EXPECT_LT(at(view->puppy), at(view->bgButtons[1]));
    EXPECT_LT(at(view->bgButtons[4]), at(view->requestBubble));

    EXPECT_EQ(view->requestIndex, 1);
    EXPECT_EQ(view->requestBubble->getPictureName(), "V5BGP_" + std::to_string(requested()) + ".png");
    // The bubble already holds its picture but has no size yet. It is seen only as it grows during
    // the steps below.
    EXPECT_EQ(view->requestBubble->getScaleX(), 0.0f);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Idle_EB");
    driver->advance(1.0);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Think");
    EXPECT_EQ(soundsOf("inout2.mp3"), 1);
    EXPECT_TRUE(view->isTouchLocked);
    // 1.7 s have now passed since the scene opened, and touches are accepted from here. Tests that
    // do not use pickRight() advance by that amount before their first tap.
    driver->advance(0.7);
    EXPECT_FLOAT_EQ(view->requestBubble->getScaleX(), 1.0f);
    EXPECT_FALSE(view->isTouchLocked);
}

// Each entry of `choice` is the item worn in that category, counted from 1, and 0 means none. {0,
// 3, 0, 5, ...} is item 3 of category 1 and item 5 of category 3.
struct DressCase {
    const char* name;
    std::array<int, 7> choice;  // DecoItem[1..6]
};
// googletest finds this by overload and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const DressCase& c, std::ostream* os) { *os << c.name; }
const DressCase kDresses[] = {
    {"Bare", {0, 0, 0, 0, 0, 0, 0}},
    {"DressThreeAndCapFive", {0, 3, 0, 5, 0, 0, 0}},
    {"EveryCategory", {0, 8, 1, 2, 7, 4, 6}},
};

class View5Dress : public View5Test, public ::testing::WithParamInterface<DressCase> {
protected:
    void SetUp() override {
        // Must come before the base SetUp(), which creates the scene and reads the choice while
        // doing so.
        nextDress = GetParam().choice;
        View5Test::SetUp();
    }
};

TEST_P(View5Dress, ThePuppyWearsTheLastChoiceOfEachCategoryAndNothingElse) {
    for (int k = 1; k <= PuppySlots::kCategories; ++k) {
        for (int n = 1; n <= PuppySlots::kItems; ++n) {
            const std::string slot = PuppySlots::kWardrobe[k] + std::to_string(n);
            // Items count from 1, so a choice of 0 matches none and every slot of that category is
            // expected to be clear. A choice of 3 expects slot 3 at full alpha and the other slots
            // of the category at 0.
            const float want = GetParam().choice[static_cast<size_t>(k)] == n ? 1.0f : 0.0f;
            EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), want) << slot;
        }
    }
}

// The lambda makes each case's name the end of the test name, such as "/Bare". Names must be
// unique and hold only characters googletest accepts.
INSTANTIATE_TEST_SUITE_P(Choices, View5Dress, ::testing::ValuesIn(kDresses),
                         [](const ::testing::TestParamInfo<DressCase>& c) { return std::string(c.param.name); });

TEST_F(View5Test, EveryShuffleIsAnOrderOfTheFourBackgrounds) {
    std::array<int, 5> firsts = {};
    // With a fair shuffle each background comes first about 100 times in 400, with a spread of
    // about 9. The bound of 50 below is more than five spreads away, so chance alone will hardly
    // trip it, while a strongly biased shuffle will.
    for (int i = 0; i < 400; ++i) {
        view->GetRand();
        // Entries 1 to 4 hold the order; entry 0 is not part of it. Sorting a copy and comparing
        // it with 1, 2, 3, 4 catches both a repeated and a lost background.
        std::vector<int> order(view->bgOrder + 1, view->bgOrder + 5);
        std::sort(order.begin(), order.end());
        ASSERT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "shuffle " << i;
        ++firsts[static_cast<size_t>(view->bgOrder[1])];
    }
    for (int k = 1; k <= 4; ++k) EXPECT_GT(firsts[static_cast<size_t>(k)], 50) << "background " << k << " comes first";
}

// --- Picks ---------------------------------------------------------------------------------

TEST_F(View5Test, AWrongPickIsRefusedAndTheRequestStays) {
    driver->advance(1.7);
    // Takes the next background, wrapping from 4 to 1, so it can never equal the requested one: 2
    // gives 3, and 4 gives 1.
    const int wrong = requested() % 4 + 1;
    tap(view->bgButtons[wrong]);
    EXPECT_EQ(soundsOf("NoNo.mp3"), 1);
    EXPECT_EQ(soundsOf("Click1.mp3"), 1);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Tap");
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_EQ(view->backdrop->getPictureName(), "V5BG_0.png");
    EXPECT_EQ(view->requestIndex, 1);
    EXPECT_FALSE(view->cameraButton->isVisible());

    tap(view->bgButtons[requested()]);  // locked for a second: even the right one does nothing
    EXPECT_EQ(view->backdrop->getPictureName(), "V5BG_0.png");
    driver->advance(1.0);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Think");
    EXPECT_FALSE(view->isTouchLocked);
    // Kept before the tap, because the right pick moves the request on and requested() would then
    // name another background.
    const int k = requested();
    tap(view->bgButtons[k]);
    EXPECT_EQ(view->backdrop->getPictureName(), "V5BG_" + std::to_string(k) + ".png");
}

TEST_F(View5Test, ARightPickSetsTheBackdropAndBringsOutTheCamera) {
    pickRight();
    // The pick has already moved requestIndex to 2, so the background just chosen is read from the
    // first entry directly.
    const int k = view->bgOrder[1];
    EXPECT_EQ(view->backdrop->getPictureName(), "V5BG_" + std::to_string(k) + ".png");
    EXPECT_EQ(soundsOf("YeahYeah.mp3"), 1);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Yeah");
    EXPECT_TRUE(view->cameraButton->isVisible());
    EXPECT_EQ(view->requestIndex, 2);
    driver->advance(0.75);
    for (int b = 1; b <= View5::kBackgrounds; ++b) {
        EXPECT_EQ(view->bgButtons[b]->getPositionX(), -240.0f) << b;
        // Checks the button's right edge and not only its position, so no strip of it is left on
        // screen to be seen or touched.
        EXPECT_LT(view->convertToWorldSpace({view->bgButtons[b]->getBoundingBox().getMaxX(), 0}).x, 0.0f)
            << "out of view";
    }
    EXPECT_EQ(view->requestBubble->getScaleX(), 0.0f);
    driver->advance(0.3);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Happy_EB");
    // Out of view, the buttons cannot be hit: where they were, nothing happens.
    tapAt(onScreen(view->cameraButton) + Vec2{0, -300});
    EXPECT_EQ(view->requestIndex, 2);
    driver->advance(0.6);
    EXPECT_EQ(view->nextButton->getPosition(), (Vec2{1090, 580}));
}

TEST_F(View5Test, TheNextButtonComesInOnTheFirstRightPickOnly) {
    pickRight();
    driver->advance(1.6);
    // Both counts are taken 1.6 s after a right pick, so they compare the same moment. A further
    // slide still running after the second pick would raise the number.
    const size_t actions = pd::Director::instance().getActionManager().getActionsOfTarget(view->nextButton).size();
    EXPECT_EQ(view->nextButton->getTag(), 1);
    takePhoto();
    closePhoto();
    pickRight();
    driver->advance(1.6);
    EXPECT_EQ(pd::Director::instance().getActionManager().getActionsOfTarget(view->nextButton).size(), actions);
    EXPECT_EQ(view->nextButton->getPosition(), (Vec2{1090, 580}));
}

TEST_F(View5Test, TheNextButtonLeadsToTheRaceThroughTheTransitScreen) {
    pickRight();
    driver->advance(1.6);
    tap(view->nextButton);
    // The level is set by the tap at once, while the scene changes only after a delay, so it can
    // be checked before time is advanced.
    EXPECT_EQ(LevelNo, 7);
    EXPECT_EQ(view->nextButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    driver->advance(1.1);
    EXPECT_EQ(driver->runningSceneName(), "LoadingScreen");
}

// --- The camera ----------------------------------------------------------------------------

TEST_F(View5Test, WithoutPixelsTheCameraStillTakesShowsSharesAndClosesAPicture) {
    // Must exist before the camera is tapped, since the message it counts is logged during the
    // capture.
    pdtest::LogCapture logs;
    pickRight();
    tap(view->cameraButton);
    EXPECT_TRUE(view->isPhotoMode());
    EXPECT_TRUE(view->areHeadUpButtonsHeld());
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    EXPECT_EQ(SNAP, 1);
    EXPECT_EQ(logs.count("no picture could be drawn"), 1u);
    EXPECT_FALSE(view->isPictureSaved());
    // A file here would mean an empty picture had been stored under a number that sharing uses.
    EXPECT_FALSE(pd::FileSystem::instance().writableExists("screenshot1.png")) << "no blank file written";
    EXPECT_FALSE(view->cameraButton->isVisible());
    EXPECT_TRUE(view->homeButton->isVisible());
    EXPECT_TRUE(view->nextButton->isVisible());
    EXPECT_EQ(view->flash->getOpacity(), 250);
    driver->advance(0.5);
    EXPECT_EQ(view->flash->getOpacity(), 0);

    ASSERT_TRUE(waitUntil([this] { return view->photo != nullptr; }));
    EXPECT_TRUE(view->photoShade->isVisible());
    EXPECT_EQ(soundsOf("CameraSound.mp3"), 1);
    EXPECT_EQ(view->photo->getLocalZOrder(), 100);
    // The sprite is named by the picture's path even though no file was written, so showing it
    // does not depend on the disk.
    EXPECT_EQ(view->photo->getPictureName(), path(1));
    EXPECT_FALSE(view->photo->getTexture()->isPlaceholder()) << "the picture as drawn, clear here";
    EXPECT_EQ(view->photo->getContentSize(), (pd::Size{1310, 768}));
    driver->advance(0.5);
    // The middle of the 1024 by 768 design area.
    EXPECT_EQ(view->photo->getPosition(), (Vec2{512, 384}));
    EXPECT_FLOAT_EQ(view->photoFrame->getScaleX(), 0.8f);

    // Shared as often as the child likes, always by the bare name; the picture stays open.
    tap(view->shareButton);
    tap(view->shareButton);
    EXPECT_EQ(sharedNames(), (std::vector<std::string>{"screenshot1.png", "screenshot1.png"}));
    EXPECT_TRUE(view->isPhotoShown);

    tap(view->closeButton);
    EXPECT_FALSE(view->photoShade->isVisible());
    EXPECT_EQ(soundsOf("closecamera.mp3"), 1);
    EXPECT_EQ(view->stage, 1);
    driver->advance(0.5);
    EXPECT_FALSE(view->isPhotoMode());
    EXPECT_FALSE(view->areHeadUpButtonsHeld());
    // The sprite is shrunk to nothing but not removed; the next picture uses it again.
    EXPECT_EQ(view->photo->getScaleX(), 0.0f);
    EXPECT_EQ(view->requestBubble->getPictureName(), "V5BGP_" + std::to_string(requested()) + ".png");
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Think");
    driver->advance(0.6);
    for (int b = 1; b <= View5::kBackgrounds; ++b) EXPECT_EQ(view->bgButtons[b]->getPositionX(), -40.0f) << b;
    EXPECT_FALSE(view->cameraButton->isVisible()) << "hidden until the next right pick";
}

TEST_F(View5Test, NoTouchActsBetweenTheCameraTapAndThePhoto) {
    // The second round differs from the first: the next button is already in and the photo sprite
    // already exists. The touches must be ignored in both.
    for (int picture = 1; picture <= 2; ++picture) {
        SCOPED_TRACE(picture);
        pickRight();
        driver->advance(1.6);  // the next button is in
        tap(view->cameraButton);
        const Vec2 share = onScreen(view->photoFrame) + Vec2{0, -295};  // where it will show
        const Vec2 close = Vec2{915, 677};
        // The six points are worked out before the first tap, so the taps do not follow any node
        // that moves meanwhile.
        for (const Vec2 at : {onScreen(view->homeButton), onScreen(view->nextButton), onScreen(view->cameraButton),
                              onScreen(view->bgButtons[1]), share, close}) {
            tapAt(at);
        }
        driver->frames(1);
        EXPECT_FALSE(view->isPhotoShown);
        EXPECT_EQ(depth(), 1u) << "no popup";
        EXPECT_FALSE(view->isLeaving());
        // The camera is among the points tapped again, so a second capture would show here as one
        // number too many.
        EXPECT_EQ(SNAP, picture);
        EXPECT_EQ(callsOf("shareImage"), 0);
        EXPECT_EQ(soundsOf("tapbutton.mp3"), 0);
        ASSERT_TRUE(waitUntil([this] { return view->isPhotoShown; }));
        driver->advance(0.5);
        // Shown, the photo still keeps the frame's buttons away.
        tap(view->homeButton);
        driver->frames(1);
        EXPECT_EQ(depth(), 1u);
        closePhoto();
    }
    // Closed, the home button answers again.
    driver->advance(0.1);
    // Shows that the hold has ended: the same tap that did nothing during the photo now opens the
    // popup.
    tap(view->homeButton);
    driver->frames(1);
    EXPECT_EQ(depth(), 2u);
}

TEST_F(View5Test, TheBackKeyStillAsksDuringAPhotoAndThePhotoGoesOnUnderThePopup) {
    // Between the camera tap and the capture, and again while the photo is shown: the popup
    // opens over the studio, and answering "no" finds the photo flow where it was.
    pickRight();
    driver->advance(1.6);
    tap(view->cameraButton);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    EXPECT_EQ(depth(), 2u) << "the back key asks, as in every scene";
    driver->keyReleased(pd::KeyCode::kBack);  // the popup's own back: no
    driver->frames(1);
    ASSERT_EQ(depth(), 1u);
    ASSERT_TRUE(waitUntil([this] { return view->isPhotoShown; }));
    // The popup interrupted the capture, yet the flow took one picture, not none and not two.
    EXPECT_EQ(SNAP, 1);
    driver->advance(0.5);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    EXPECT_EQ(depth(), 2u);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    ASSERT_EQ(depth(), 1u);
    EXPECT_TRUE(view->isPhotoShown);
    EXPECT_TRUE(view->areHeadUpButtonsHeld()) << "the buttons stay held until the photo is closed";
    closePhoto();
    EXPECT_FALSE(view->isPhotoMode());
    EXPECT_FALSE(view->areHeadUpButtonsHeld());
}

TEST_F(View5Test, ClosingTwiceWhileThePhotoShrinksBringsTheButtonsBackOnce) {
    pickRight();
    takePhoto();
    // Fixed before the first tap, because the button moves on screen with its shrinking frame and
    // a second tap() would aim at a new place.
    const Vec2 close = onScreen(view->closeButton);
    tapAt(close);
    tapAt(close);  // the frame is still large and under the finger
    EXPECT_EQ(soundsOf("closecamera.mp3"), 1);
    driver->advance(1.2);
    // -40 is where the buttons stood when the scene opened.
    for (int b = 1; b <= View5::kBackgrounds; ++b) EXPECT_EQ(view->bgButtons[b]->getPositionX(), -40.0f) << b;
}

TEST_F(View5Test, ThePhotoSpriteIsMadeOnceAndHoldsOnlyTheLatestPicture) {
    onePicture();
    pd::Sprite* first = view->photo;
    ASSERT_NE(first, nullptr);
    onePicture();
    onePicture();
    EXPECT_EQ(view->photo, first);
    int photos = 0;
    // Draw order 100 belongs to the photo, between the shade at 99 and the frame at 101, so
    // counting it finds any second photo sprite left among the children.
    for (const auto& child : view->getChildren()) photos += child->getLocalZOrder() == 100 ? 1 : 0;
    EXPECT_EQ(photos, 1);
    EXPECT_EQ(view->photo->getPictureName(), path(3));
    // Each picture is a full 1310 by 768 texture. Keeping the old ones in the cache would make
    // memory grow with every photo taken in a visit.
    EXPECT_FALSE(pd::TextureCache::instance().contains(path(1)));
    EXPECT_FALSE(pd::TextureCache::instance().contains(path(2)));
}

TEST_F(View5Test, PicturesAreNumberedOnAcrossVisitsAndSharedByThatNumber) {
    onePicture();
    onePicture();
    EXPECT_EQ(SNAP, 2);
    // Back to the studio later in the same run: the numbers go on.
    pd::Director::instance().replaceScene(View5::createScene());
    driver->frames(2);
    // The old layer went with its scene, so the pointer must be fetched again before any helper
    // touches it.
    view = activity_test::runningLayer<View5>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->photo, nullptr);
    pickRight();
    takePhoto();
    // The sprite belongs to the scene but the number is global, so the new visit starts without a
    // photo and still continues from 2 to 3.
    EXPECT_EQ(SNAP, 3);
    EXPECT_EQ(view->photo->getPictureName(), path(3));
    tap(view->shareButton);
    EXPECT_EQ(sharedNames(), (std::vector<std::string>{"screenshot3.png"}));
}

TEST_F(View5Test, WithABannerShownThePictureHidesItForTheRestOfTheVisit) {
    driver->host().setAnswer(HostClassNames::kAdsBridge, "bannerHeight", "50");
    driver->advance(1.1);
    const float fittedY = view->getScaleY();
    // The view is squeezed vertically to leave room for the banner. The value is kept to show that
    // taking a picture does not change it for good.
    EXPECT_LT(fittedY, 1.0f);
    pickRight();
    tap(view->cameraButton);
    EXPECT_EQ(callsOf("hideBanner"), 1);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.8f);
    driver->advance(3.0);
    EXPECT_FALSE(driver->host().getAdSlots().topBanner);
    // No new banner was asked for in the 3 seconds after the capture, so the hiding lasts beyond
    // the photo itself.
    EXPECT_EQ(callsOf("bannerAdTop"), 0);
    EXPECT_EQ(view->getScaleY(), fittedY);

    // Without a banner the camera asks nothing of the advertising network.
    driver->host().setAnswer(HostClassNames::kAdsBridge, "bannerHeight", "0");
    closePhoto();
    pickRight();
    takePhoto();
    // The count is still the 1 from the first picture, so the second added no call.
    EXPECT_EQ(callsOf("hideBanner"), 1);
}

// --- Pictures with pixels (skipped where there is no OpenGL ES) -----------------------------

class View5PictureTest : public View5Test {
protected:
    // Does not call the base SetUp(), which would boot a first time without graphics. Skipping
    // here also keeps the test body from running.
    void SetUp() override {
        HeadlessOptions options;
        options.gl = true;
        boot(options);
        if (!driver->hasGl()) GTEST_SKIP() << "no OpenGL ES here";
    }
    /// The surface as last drawn, and one of its pixels at a design point.
    std::vector<uint8_t> surface() {
        // Reads what the last frame left on the surface, so a test must call it before the tap
        // that changes the scene.
        int w = 0, h = 0;
        std::vector<uint8_t> pixels = pd::Director::instance().getRenderer()->readSurfacePixels(w, h);
        EXPECT_EQ(w, 1024);
        EXPECT_EQ(h, 768);
        return pixels;
    }
    // Design y grows upwards while pixel rows run from the top, so y = 680 is row 87 and y = 0 is
    // row 767. Each pixel takes four bytes. There is no range check: the caller must keep the
    // point inside an image 768 rows high.
    static std::array<int, 4> pixel(const std::vector<uint8_t>& pixels, int width, Vec2 at, float originX) {
        const int x = static_cast<int>(at.x - originX);
        const int y = 767 - static_cast<int>(at.y);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // The sum of the three colour differences, from 0 for equal colours to 765 for black against
    // white. Alpha is left out.
    static int distance(const std::array<int, 4>& a, const std::array<int, 4>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }
    /// The saved picture, decoded.
    std::vector<uint8_t> saved(int n, int& width, int& height) {
        // Returns an empty list if the file is missing or cannot be decoded. Callers start width
        // and height at 0 and assert them first, so a missing file fails there before any pixel is
        // read.
        const auto bytes = pd::FileSystem::instance().readWritable(View5::pictureName(n));
        if (!bytes) return {};
        std::string error;
        auto pixels = pd::TextureCache::decode(*bytes, width, height, error);
        return pixels ? *pixels : std::vector<uint8_t>();
    }
};

TEST_F(View5PictureTest, TheSavedPictureIsTheSceneWithoutItsButtons) {
    pickRight();
    driver->advance(1.6);  // the next button in, the bubble gone
    // Taken before the camera tap, while the buttons are still drawn and the flash has not covered
    // the scene.
    const std::vector<uint8_t> screen = surface();
    tap(view->cameraButton);
    ASSERT_TRUE(view->isPictureSaved());
    int w = 0, h = 0;
    const std::vector<uint8_t> picture = saved(1, w, h);
    ASSERT_EQ(w, 1310);
    ASSERT_EQ(h, 768);
    // On this 4:3 surface the picture keeps the screen's proportions and is grown about the
    // middle until the backdrop (1.3 x 1024 design units, shown squeezed to 0.8) fills its width.
    constexpr float kGrow = 1310.0f / (1.3f * 1024.0f * 0.8f);
    // Maps a screen point into the picture by growing its distance from the middle. kGrow is about
    // 1.23, so (300, 600) lands near (394, 650) and (512, 680) near (655, 748).
    auto inPicture = [](Vec2 at) { return Vec2{655.0f + (at.x - 512.0f) * kGrow, 384.0f + (at.y - 384.0f) * kGrow}; };
    auto shows = [&](Vec2 p) { return p.x >= 0.0f && p.x < 1310.0f && p.y >= 0.0f && p.y < 768.0f; };
    // The backdrop's sky and the puppy are in it as the child saw them...
    for (const Vec2 at : {Vec2{512, 680}, Vec2{300, 600}, Vec2{512, 200}}) {
        ASSERT_TRUE(shows(inPicture(at)));
        // 24 is 8 for each colour channel, which leaves room for the blending that drawing at
        // another scale brings.
        EXPECT_LT(distance(pixel(picture, w, inPicture(at), 0.0f), pixel(screen, 1024, at, 0.0f)), 24)
            << at.x << "," << at.y;
    }
    // ...but where the camera, home and next buttons showed, the backdrop shows instead (or the
    // picture, cropped to the screen's shape, does not reach that far).
    for (const pd::Sprite* button : {view->cameraButton, view->homeButton, view->nextButton}) {
        const Vec2 at = onScreen(button);
        // A point outside the picture has no pixel to compare, and reading it would run past the
        // row or the buffer.
        if (!shows(inPicture(at))) continue;
        EXPECT_GT(distance(pixel(picture, w, inPicture(at), 0.0f), pixel(screen, 1024, at, 0.0f)), 60)
            << button->getName();
    }
    // Opposite corners, bottom left and top right: both opaque means the backdrop reaches the
    // edges and leaves no clear border.
    EXPECT_EQ(pixel(picture, w, {0, 0}, 0.0f)[3], 255);
    EXPECT_EQ(pixel(picture, w, {1309, 767}, 0.0f)[3], 255);
}

struct StorageCase {
    const char* name;
    bool fullDisk;  // else the writable directory is no longer a directory
};
void PrintTo(const StorageCase& c, std::ostream* os) { *os << c.name; }
const StorageCase kStorage[] = {{"DiskFull", true}, {"NotADirectory", false}};

// Takes its boot from the picture fixture, so these cases too are skipped without OpenGL ES. A
// picture with pixels is needed for saving to be tried at all.
class View5Storage : public View5PictureTest, public ::testing::WithParamInterface<StorageCase> {};

TEST_P(View5Storage, APictureThatCannotBeSavedIsStillShownAndPlayGoesOn) {
    pdtest::LogCapture logs;
    const std::string dir = driver->dataDir();
    if (GetParam().fullDisk) {
        // An older run's picture of the same number must not stand in for the new one.
        pdtest::writeFileBytes(dir + "/screenshot1.png",
                               pdtest::readFileBytes(std::string(PUPPYDAY_DEFAULT_ASSET_DIR) + "/V5BG_1.png"));
        // The write limit belongs to the disk implementation alone, so the test first makes sure
        // that this is the one in use.
        auto* disk = dynamic_cast<pd::DiskFileSystem*>(&pd::FileSystem::instance());
        ASSERT_NE(disk, nullptr);
        // 64 bytes is far less than a picture of this size needs, so the save breaks off partway.
        disk->simulateCrashAfterBytes(64);
    } else {
        std::filesystem::remove_all(dir);
        // The temporary stream closes at the end of the statement, so a plain file stands at the
        // directory's path before the photo is taken and nothing can be created beneath it.
        std::ofstream(dir) << "not a directory";
    }
    pickRight();
    takePhoto();
    EXPECT_FALSE(view->isPictureSaved());
    // Checked before the second picture, which goes through the same failing storage.
    EXPECT_EQ(logs.count("could not be saved"), 1u);
    EXPECT_EQ(view->photo->getContentSize(), (pd::Size{1310, 768})) << "the new picture, not an older file";
    EXPECT_FALSE(view->photo->getTexture()->isPlaceholder());
    tap(view->shareButton);
    EXPECT_EQ(sharedNames(), (std::vector<std::string>{"screenshot1.png"}));
    closePhoto();
    // A second full round shows that the failure left no lock or photo mode behind. SNAP reaches 2
    // because it counts pictures taken, saved or not.
    onePicture();
    EXPECT_EQ(SNAP, 2);
    EXPECT_EQ(driver->runningSceneName(), "View5");
}

INSTANTIATE_TEST_SUITE_P(Failures, View5Storage, ::testing::ValuesIn(kStorage),
                         [](const ::testing::TestParamInfo<StorageCase>& c) { return std::string(c.param.name); });

}  // namespace
