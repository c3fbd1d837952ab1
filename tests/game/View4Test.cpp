/*
 * Runs the dress-up scene on a headless game and checks it from outside: a test taps nodes at
 * their world position, advances simulated time, then reads scene members, globals and stored
 * settings. The fixture boots a game through open() before a test body starts and keeps a raw
 * pointer to the running scene. Timing is part of what is tested, because the scene ignores
 * touches at first and locks itself while pages turn or the popup is guarded. Choices live in
 * DecoItem and unlocks in the key-value store, both outside the scene, so tests can reopen it or
 * boot again on the same directory and see what survived. The later tests follow the reward from
 * the popup to the store, including when the scene is covered or destroyed meanwhile.
 */
#include "scenes/activities/View4.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/UiButton.h"
#include "engine/storage/KeyValueStore.h"
#include "host/ZentrovaCallbacks.h"
#include "kit/PuppySlots.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "scenes/activities/DressUpUnlocks.h"
#include "scenes/activities/View4Layout.h"
#include "state/Globals.h"
#include "tests/engine/TestSupport.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::soundsOf;
using pd::Vec2;

// Categories and items are numbered from 1, so the loops below run from 1 up to and including
// these values and index the scene's arrays directly.
constexpr int kCategories = View4::kCategories;
constexpr int kItems = View4::kItems;

// The dress-up scene on a booted game. By default a rewarded video has been reported loaded
// first (the simulated network does that 1 s after start), so locked items show their badges.
class View4Test : public ::testing::Test {
protected:
    // A fatal failure inside open() during SetUp makes GoogleTest skip the test body, so a failed
    // boot does not lead to tests using a null view.
    void SetUp() override { open(true); }

    /// Boots a fresh game and opens the dress-up scene, after the first video has loaded or before.
    void open(bool videoLoaded, const std::string& dataDir = "") {
        // Tests that need other conditions call this again in their body, which throws away the
        // game SetUp made. The ASSERT lines only leave this function; when called from a test
        // body, the body still goes on after a failure.
        HeadlessOptions options;
        options.quiet = true;
        options.seed = 1;
        options.dataDir = dataDir;
        // The old game must be gone before the next is built. With the make_unique assignment
        // alone, the new driver would be constructed while the old one still existed, and both
        // would work on the same process-wide globals and singletons.
        driver.reset();
        driver = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver->boot(error)) << error;
        driver->frames(1);
        // The extra 0.1 s carries the clock past the load report. Without this step only one frame
        // has run, so no video has been reported yet.
        if (videoLoaded) driver->advance(SimulatedAdNetwork::kAdLoadDelay + 0.1);
        // Guards the premise in both directions: a flag left set by an earlier game would break
        // the open(false) case just as a late report would break the default one.
        ASSERT_EQ(LockManage, videoLoaded);
        ASSERT_TRUE(driver->start("View4"));
        view = activity_test::runningLayer<View4>();
        ASSERT_NE(view, nullptr);
    }
    /// Opens the scene again on the same data directory (a later visit in the same run).
    void reopen() {
        // Keeps the driver, so globals and settings carry over from the first visit. The pointer
        // must be fetched again because starting the scene puts a new layer in place of the one
        // view pointed to.
        ASSERT_TRUE(driver->start("View4"));
        view = activity_test::runningLayer<View4>();
        ASSERT_NE(view, nullptr);
    }
    // The panels stop sliding at 1.2 s and touches are answered by then, so 1.25 s leaves a small
    // margin.
    void waitUntilPlayable() { driver->advance(1.25); }

    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must therefore have a parent; its own scale plays no part, which lets tests aim at
    // buttons shrunk to zero.
    static Vec2 worldOf(const pd::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void tapNode(const pd::Node* node) { driver->tap(worldOf(node)); }
    void tapItem(int category, int item) { tapNode(view->itemButtons[category][item]); }
    /// Picks `category` (paging there first when it is on the other page) and lets its items grow in.
    void showCategory(int category) {
        const bool secondPage = category > View4Layout::kPerPage;
        // Button 1 at scale zero means the second page is showing. From the first page, category 6
        // gives true against false and turns the page, while category 2 gives false against false
        // and does not. The exact comparison needs any earlier page animation to have finished.
        if (secondPage != (view->categoryButtons[1]->getScaleX() == 0.0f)) {
            tapNode(secondPage ? view->pageDownArrow : view->pageUpArrow);
            // A page turn locks touches for about a second; a shorter wait would lose the category
            // tap that follows.
            driver->advance(1.05);
        }
        tapNode(view->categoryButtons[category]);
        driver->advance(1.05);
    }
    /// Taps a locked item and waits until its popup is open.
    void openPopupFor(int category, int item) {
        showCategory(category);
        // Checked first because a free item would be chosen instead of opening the popup. A
        // failure here returns only from this helper, not from the calling test.
        ASSERT_TRUE(view->lockBadges[category][item]->isVisible());
        tapItem(category, item);
        driver->advance(0.6);
        ASSERT_EQ(view->videoPopup->getScaleX(), 1.0f);
    }
    float slotAlpha(const std::string& slot) const { return view->puppy->getSlotAlpha(view->puppy->findSlot(slot)); }
    // Returns the stored value as text, so integers are compared as "0" or "1". The word absent
    // keeps a key that was never written apart from one stored as zero.
    static std::string setting(const std::string& key) {
        const auto all = pd::KeyValueStore::instance().snapshot();
        const auto found = all.find(key);
        return found == all.end() ? "absent" : found->second;
    }
    // A fully locked category gives 6, since items 3 to 8 of the eight carry a badge. The count
    // does not say which items are locked.
    int badgesShown(int category) const {
        int shown = 0;
        for (int n = 1; n <= kItems; ++n) shown += view->lockBadges[category][n]->isVisible() ? 1 : 0;
        return shown;
    }

    std::unique_ptr<HeadlessDriver> driver;
    // Not owned: the pointer dies with its scene. After the driver is reset or the scene is
    // replaced it must not be read until open() or reopen() has set it again.
    View4* view = nullptr;
};

// --- Creation and lock badges ----------------------------------------------------------------

TEST_F(View4Test, AFreshStoreLocksItemsThreeToEightOfEveryCategory) {
    for (int k = 1; k <= kCategories; ++k) {
        for (int n = 1; n <= kItems; ++n) {
            EXPECT_EQ(view->lockBadges[k][n]->isVisible(), n > DressUpUnlocks::kFreeItems) << k << "," << n;
            EXPECT_EQ(setting(DressUpUnlocks::key(k, n)), n <= DressUpUnlocks::kFreeItems ? "1" : "0") << k << "," << n;
        }
    }
    // Six categories of eight items make 48 keys, so this also shows that a fresh store holds
    // nothing else.
    EXPECT_EQ(pd::KeyValueStore::instance().snapshot().size(), 48u);
}

TEST_F(View4Test, WithoutALoadedVideoEveryItemIsFreeAndTheStoreKeepsItsZeros) {
    // SetUp has already booted with a video, so this is a second boot and relies on the loaded
    // flag starting out false again.
    open(false);
    for (int k = 1; k <= kCategories; ++k) EXPECT_EQ(badgesShown(k), 0) << k;
    // The item shows no badge although its stored value says locked: being free for want of a
    // video is a matter of this visit and is not written down as an unlock.
    EXPECT_EQ(setting(DressUpUnlocks::key(4, 7)), "0");
    waitUntilPlayable();
    tapItem(1, 8);
    EXPECT_EQ(DecoItem[1], 8);
    EXPECT_EQ(view->videoPopup->getScaleX(), 0.0f);
}

TEST_F(View4Test, ACategoryUnlockedEarlierShowsNoBadgesAndTheOthersKeepTheirs) {
    DressUpUnlocks::unlockCategory(3);
    pd::KeyValueStore::instance().setIntegerForKey(DressUpUnlocks::key(5, 6), 1);  // one item alone
    pd::KeyValueStore::instance().setIntegerForKey(DressUpUnlocks::key(2, 4), 7);  // not ours: left alone
    // The unlocks were written straight to the store, so a new visit is needed for the badges to
    // be set from them.
    reopen();
    EXPECT_EQ(badgesShown(3), 0);
    EXPECT_FALSE(view->lockBadges[5][6]->isVisible());
    // One of the six locked items was unlocked by hand, which leaves five; its neighbours are not
    // pulled along with it.
    EXPECT_EQ(badgesShown(5), 5);
    EXPECT_TRUE(view->lockBadges[2][4]->isVisible()) << "only 1 reads as unlocked";
    EXPECT_EQ(setting(DressUpUnlocks::key(2, 4)), "7");
    EXPECT_EQ(badgesShown(1), 6);
}

TEST_F(View4Test, ACorruptSettingsFileGivesAFreshWardrobeAndIsSetAside) {
    pdtest::TempDir temp;
    const std::filesystem::path dir(temp / "data");
    std::filesystem::create_directories(dir);
    // The running game is ended before the damaged file is written, and the next boot is the first
    // to read that directory.
    driver.reset();
    const std::string garbage = "puppyday-settings 1\ndressupview_3_4\tint\t1\nend 7 0000";
    {
        // The inner block closes the stream, so the whole text is on disk before the boot. Binary
        // mode keeps line ends unchanged for the byte comparison further down.
        std::ofstream file(dir / pd::KeyValueStore::kFileName, std::ios::binary);
        file << garbage;
    }
    open(true, dir.string());
    EXPECT_EQ(badgesShown(3), 6);
    EXPECT_EQ(pd::KeyValueStore::instance().snapshot().size(), 48u);
    std::ifstream aside(dir / "settings.kv.corrupt-1", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
    // The driver belongs to the fixture and would outlive the local temp directory, so it is ended
    // here while its data directory still exists.
    driver.reset();
}

TEST_F(View4Test, OpensUndressedWithTheFirstPageAndTheDresses) {
    DecoItem[1] = 5;  // from an earlier visit: not shown again
    reopen();
    ASSERT_TRUE(view->puppy->isLoaded());
    for (int k = 1; k <= kCategories; ++k) {
        for (int n = 1; n <= kItems; ++n) {
            // Slot names are a category prefix followed by the item number, in the form of dress1.
            // Zero alpha throughout means that the 5 left in DecoItem was not put on the puppy.
            EXPECT_EQ(slotAlpha(PuppySlots::kWardrobe[k] + std::to_string(n)), 0.0f) << k << "," << n;
            EXPECT_EQ(view->itemButtons[k][n]->getScaleX(), k == 1 ? 1.0f : 0.0f);
        }
        EXPECT_EQ(view->categoryButtons[k]->getScaleX(), k <= 3 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Idle_EB");
    // An opacity of 255 marks the arrow that can turn the page and 150 the dimmed one.
    EXPECT_EQ(view->pageDownArrow->getOpacity(), 255);
    EXPECT_EQ(view->pageUpArrow->getOpacity(), 150);
    EXPECT_EQ(view->getTag(), 1000);
    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);
    // The panels slide in by 200 units between 0.7 s and 1.2 s.
    const float itemStart = view->itemPanel->getPositionX();
    waitUntilPlayable();
    EXPECT_FLOAT_EQ(view->itemPanel->getPositionX(), itemStart + 200.0f);
    // The fixed value pins the end point as well as the distance: 155 after a slide of 200 means a
    // start at -45.
    EXPECT_FLOAT_EQ(view->itemPanel->getPositionX(), 155.0f);
    EXPECT_FLOAT_EQ(view->categoryPanel->getPositionX(), -70.0f);
}

TEST_F(View4Test, TheGardenDrawsBackToFrontWithThePuppyStandingOnTheCarpet) {
    // Rows of equal z draw in the order they were built, later on top.
    struct Row {
        const char* name;
        int z;
    };
    constexpr Row kBackToFront[] = {
        {"sky", 0},      {"building", 0},  {"tree1", 0},         {"tree2", 0},  {"sun", 0},   {"cloud", 0},
        {"backdrop", 0}, {"itemPanel", 0}, {"categoryPanel", 0}, {"carpet", 0}, {"puppy", 0},
    };
    const pd::Node* previous = nullptr;
    for (const Row& row : kBackToFront) {
        const pd::Node* node = view->getChildByName(row.name);
        ASSERT_NE(node, nullptr) << row.name;
        EXPECT_EQ(node->getLocalZOrder(), row.z) << row.name;
        // Arrival order settles the drawing only between nodes of equal z. All eleven rows have z
        // 0 here, so ten neighbouring pairs are compared; the first row has no predecessor.
        if (previous && previous->getLocalZOrder() == node->getLocalZOrder()) {
            EXPECT_LT(previous->getOrderOfArrival(), node->getOrderOfArrival())
                << row.name << " over " << previous->getName();
        }
        previous = node;
    }
    // The higher z keeps both buttons above the z 0 rows regardless of when they were added.
    EXPECT_EQ(view->homeButton->getLocalZOrder(), 2);
    EXPECT_EQ(view->nextButton->getLocalZOrder(), 2);
}

// --- Touches ---------------------------------------------------------------------------------

TEST_F(View4Test, NothingAnswersInTheFirstMoments) {
    driver->advance(1.0);
    tapItem(1, 1);
    tapNode(view->categoryButtons[2]);
    EXPECT_EQ(DecoItem[1], 0);
    EXPECT_EQ(view->itemButtons[2][1]->getScaleX(), 0.0f);
    // This brings the clock to about 1.2 s, so the same tap that was lost above is now answered.
    // That proves the earlier failure came from timing and not from a missed target.
    driver->advance(0.2);
    tapItem(1, 1);
    EXPECT_EQ(DecoItem[1], 1);
}

TEST_F(View4Test, ItemsAndButtonsAtZeroSizeCannotBeHit) {
    waitUntilPlayable();
    // Where category 1's item 2 stands, five hidden items of other categories stand too.
    tapItem(1, 2);
    EXPECT_EQ(DecoItem[1], 2);
    for (int k = 2; k <= kCategories; ++k) EXPECT_EQ(DecoItem[k], 0) << k;
    driver->advance(1.05);
    // Category button 4 shares its place with button 1: only the shown one answers.
    tapNode(view->categoryButtons[4]);
    driver->advance(1.05);
    EXPECT_EQ(view->itemButtons[1][1]->getScaleX(), 1.0f);
    EXPECT_EQ(view->itemButtons[4][1]->getScaleX(), 0.0f);
    // A tap off every item (between the rows) chooses nothing.
    driver->tap(view->itemPanel->convertToWorldSpace({186, 290}));
    EXPECT_EQ(DecoItem[1], 2);
}

TEST_F(View4Test, PagingShowsTheOtherThreeCategoriesAndBack) {
    waitUntilPlayable();
    tapNode(view->pageUpArrow);  // dimmed: leads nowhere yet
    // The lock is set as soon as a page turn starts, so reading it right after the tap tells a
    // live arrow from a dead one without waiting for the animation.
    EXPECT_FALSE(view->isTouchLocked);
    tapNode(view->pageDownArrow);
    EXPECT_TRUE(view->isTouchLocked);
    // The arrows swap their dimming at once, before the category buttons have finished changing
    // size.
    EXPECT_EQ(view->pageDownArrow->getOpacity(), 150);
    EXPECT_EQ(view->pageUpArrow->getOpacity(), 255);
    driver->advance(1.05);
    EXPECT_FALSE(view->isTouchLocked);
    for (int k = 1; k <= kCategories; ++k) EXPECT_EQ(view->categoryButtons[k]->getScaleX(), k > 3 ? 1.0f : 0.0f) << k;
    tapNode(view->pageDownArrow);
    EXPECT_FALSE(view->isTouchLocked) << "the dimmed arrow does nothing";
    tapNode(view->pageUpArrow);
    driver->advance(1.05);
    for (int k = 1; k <= kCategories; ++k) EXPECT_EQ(view->categoryButtons[k]->getScaleX(), k <= 3 ? 1.0f : 0.0f) << k;
}

// A small finger needs a target of 88 design units each way: the page arrow answers a tap
// 40 units beside the arrow it shows (80 x 44 drawn, 64 x 44 on screen), below it and beside it.
TEST_F(View4Test, ThePageArrowAnswersAFingerWiderThanTheArrowItShows) {
    waitUntilPlayable();
    const pd::Rect box = view->pageDownArrow->getBoundingBox();
    // The bounding box is in the panel's space, so both corners are converted to world space; the
    // 88 units are then measured after the scaling of the panel and scene.
    const Vec2 corner = view->categoryPanel->convertToWorldSpace(box.origin);
    const Vec2 far = view->categoryPanel->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    EXPECT_GE(far.x - corner.x, 88.0f);
    EXPECT_GE(far.y - corner.y, 88.0f);
    const Vec2 centre = worldOf(view->pageDownArrow);
    // The point lies outside the visible arrow but inside the target: 40 is more than half of 64
    // and 38 more than half of 44, while both are less than half of 88.
    driver->tap(centre + Vec2{40.0f, -38.0f});
    EXPECT_TRUE(view->isTouchLocked) << "the tap beside the arrow turned no page";
    EXPECT_EQ(view->pageUpArrow->getOpacity(), 255);
}

TEST_F(View4Test, ChoicesDressThePuppyOnePerCategory) {
    waitUntilPlayable();
    tapItem(1, 2);
    driver->advance(1.05);
    tapItem(1, 1);
    EXPECT_EQ(DecoItem[1], 1);
    EXPECT_EQ(slotAlpha("dress1"), 1.0f);
    // The second choice in a category must hide the first, otherwise two dresses would be drawn on
    // top of each other.
    EXPECT_EQ(slotAlpha("dress2"), 0.0f);
    driver->advance(1.05);
    showCategory(6);
    tapItem(6, 2);
    EXPECT_EQ(DecoItem[6], 2);
    EXPECT_EQ(slotAlpha("shoes2"), 1.0f);
    EXPECT_EQ(slotAlpha("dress1"), 1.0f) << "other categories keep their items";
    // Three item choices, one page turn and one category tap together play this sound a single
    // time.
    EXPECT_EQ(soundsOf("selectlevel.mp3"), 1);
    const pd::ParticleSystem* sparkle = nullptr;
    for (const auto& child : view->getChildren()) {
        // Keeps the last particle system found, so one still present from an earlier choice does
        // not end the search too soon.
        if (auto* system = dynamic_cast<pd::ParticleSystem*>(child.get())) sparkle = system;
    }
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), (Vec2{745, 135})) << "the shoes' sparkle, at the feet";
    EXPECT_EQ(sparkle->getLocalZOrder(), 15);
    const std::string reaction = view->puppy->getCurrentAnimationName(0);
    // Four reactions are accepted, so the check does not depend on which of them this seeded run
    // happens to show.
    EXPECT_TRUE(reaction == "Happy_EB" || reaction == "Left" || reaction == "Right" || reaction == "Yeah") << reaction;
    driver->advance(1.6);
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Idle_EB");
}

TEST_F(View4Test, TheNextButtonComesOnceAndLeadsToThePhotoStudioOnce) {
    waitUntilPlayable();
    const float hiddenX = view->nextButton->getPositionX();
    driver->advance(2.0);
    EXPECT_EQ(view->nextButton->getPositionX(), hiddenX) << "not before the first choice";
    tapItem(1, 1);
    driver->advance(1.05);
    EXPECT_FLOAT_EQ(view->nextButton->getPositionX(), 1090.0f);
    EXPECT_EQ(view->nextShown, 1);
    // The count is taken before the second choice. A second reveal would start another action on
    // the button and raise it.
    const size_t running = view->nextButton->getNumberOfRunningActions();
    tapItem(1, 2);
    EXPECT_EQ(view->nextButton->getNumberOfRunningActions(), running) << "no second reveal";
    driver->advance(1.05);

    tapNode(view->nextButton);
    EXPECT_EQ(LevelNo, 6);
    EXPECT_EQ(view->nextButton->getOpacity(), ActivityScene::kTapped);
    // The second tap comes while the first is still being carried out. A stack of one scene at the
    // end shows that it did not push another.
    tapNode(view->nextButton);
    driver->advance(0.6);
    EXPECT_EQ(driver->runningSceneName(), "LoadingScreen");
    EXPECT_EQ(pd::Director::instance().getSceneStack().size(), 1u);
}

// --- The video popup and the reward ----------------------------------------------------------

TEST_F(View4Test, ALockedItemOpensThePopupAndNoClosesIt) {
    waitUntilPlayable();
    openPopupFor(1, 5);
    EXPECT_EQ(DecoItem[1], 0);
    EXPECT_EQ(view->rewardCategory, 1);
    EXPECT_EQ(view->popupBlocker->getOpacity(), 255);
    EXPECT_EQ(soundsOf("12_popup_open.mp3"), 1);
    // The shade takes the touches: an item under it is not chosen.
    tapItem(1, 1);
    EXPECT_EQ(DecoItem[1], 0);
    tapNode(view->popupNoButton);
    // The value 2 records the No answer; a popup whose tap was lost still reads 1.
    EXPECT_EQ(view->popupChoice, 2);
    driver->advance(0.4);
    EXPECT_EQ(view->videoPopup->getScaleX(), 0.0f);
    // The shade swallows touches wherever it stands, so it has to be moved away as well or the
    // items under it would stay dead.
    EXPECT_EQ(view->popupBlocker->getPosition(), View4Layout::kBlockerParked);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    EXPECT_TRUE(view->lockBadges[1][5]->isVisible());
    // Together with the 0.4 s above this makes 1.1 s since No, past the popup's 1 s guard, so the
    // next tap is heard.
    driver->advance(0.7);
    tapItem(1, 5);  // asks again
    driver->advance(0.6);
    EXPECT_EQ(view->videoPopup->getScaleX(), 1.0f);
}

TEST_F(View4Test, APopupTapDuringTheGuardIsLost) {
    waitUntilPlayable();
    tapItem(1, 1);  // a choice: its 1.5 s timer runs on the backdrop
    driver->advance(1.05);
    tapItem(1, 4);
    // Now 1.05 + 0.3 = 1.35 s after the choice, still inside its 1.5 s timer, so the Yes tap is
    // lost. The next 0.3 s bring it to 1.65 s and the No tap counts.
    driver->advance(0.3);
    ASSERT_GT(view->videoPopup->getScaleX(), 0.0f);  // growing: its buttons can be hit
    tapNode(view->popupYesButton);                   // the choice's timer still runs
    EXPECT_EQ(view->popupChoice, 1);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    driver->advance(0.3);
    ASSERT_EQ(view->videoPopup->getScaleX(), 1.0f);
    tapNode(view->popupNoButton);  // now it acts, and guards the popup for 1 s
    driver->advance(0.05);
    tapNode(view->popupYesButton);  // still on screen while it shrinks: lost
    driver->advance(0.5);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    EXPECT_EQ(view->videoPopup->getScaleX(), 0.0f);
}

TEST_F(View4Test, AWatchedVideoUnlocksTheWholeCategoryForGood) {
    pdtest::TempDir temp;
    const std::string dir = temp / "data";
    open(true, dir);
    waitUntilPlayable();
    openPopupFor(3, 7);
    tapNode(view->popupYesButton);
    // The cast turns the scene pointer into the listener's own type, which also adjusts the
    // address if that base is not at the start of the object.
    EXPECT_EQ(zentrovaRewardListener, static_cast<ZentrovaRewardListener*>(view));
    // Agreeing to watch unlocks nothing by itself; the badges go when the reward arrives.
    EXPECT_EQ(badgesShown(3), 6);
    driver->advance(SimulatedAdNetwork::kRewardDelay + 0.1);
    EXPECT_EQ(badgesShown(3), 0);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    for (int n = 1; n <= kItems; ++n) EXPECT_EQ(setting(DressUpUnlocks::key(3, n)), "1") << n;
    EXPECT_EQ(DecoItem[3], 0) << "the item is not chosen for the player";
    EXPECT_EQ(badgesShown(2), 6);
    // A later run on the same data directory sees the category free.
    driver.reset();
    open(true, dir);
    EXPECT_EQ(badgesShown(3), 0);
    EXPECT_EQ(badgesShown(4), 6);
    // Ends the game before the local temp directory goes out of scope, since the fixture's driver
    // would otherwise outlast it.
    driver.reset();
}

struct FailedVideo {
    const char* name;
    SimulatedAdNetwork::RewardedVideo outcome;
};
// GoogleTest finds this by argument lookup in the same namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const FailedVideo& c, std::ostream* os) { *os << c.name; }
class View4FailedVideo : public View4Test, public ::testing::WithParamInterface<FailedVideo> {};

TEST_P(View4FailedVideo, LeavesTheCategoryLockedAndThePopupCanComeBack) {
    waitUntilPlayable();
    // Scripted after the boot, because each open() makes a new host, and before the Yes tap that
    // asks for the video.
    driver->host().scriptRewardedVideo(GetParam().outcome);
    openPopupFor(2, 3);
    tapNode(view->popupYesButton);
    // Waits past the moment a reward would have come and about a second more, so that the popup's
    // guard is over before the item is tapped again.
    driver->advance(SimulatedAdNetwork::kRewardDelay + 1.1);
    EXPECT_EQ(badgesShown(2), 6);
    EXPECT_EQ(setting(DressUpUnlocks::key(2, 3)), "0");
    tapItem(2, 3);
    driver->advance(0.6);
    EXPECT_EQ(view->videoPopup->getScaleX(), 1.0f);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, View4FailedVideo,
                         ::testing::Values(FailedVideo{"FailsToLoad", SimulatedAdNetwork::RewardedVideo::Failed},
                                           FailedVideo{"ClosedEarly", SimulatedAdNetwork::RewardedVideo::Closed}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(View4Test, ARewardAfterTheSceneWasLeftIsStillStored) {
    waitUntilPlayable();
    openPopupFor(1, 6);
    tapNode(view->popupYesButton);
    driver->advance(0.5);
    // Off to the level map through the leave popup while the video plays.
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(2);
    ASSERT_EQ(driver->runningSceneName(), "Ad_Popup");
    EXPECT_EQ(zentrovaRewardListener, nullptr) << "the popup took the scene out";
    tapNode(activity_test::runningLayer<pd::Layer>()->getChildByName("yesButton"));
    // Half a second had already passed, so the reward falls due within this wait, after the player
    // has left. From here on view must not be read.
    driver->advance(SimulatedAdNetwork::kRewardDelay);
    EXPECT_EQ(driver->runningSceneName(), "LevelScreen");
    for (int n = 1; n <= kItems; ++n) EXPECT_EQ(setting(DressUpUnlocks::key(1, n)), "1") << n;
    // Zero means that no category is waiting for a reward, which is why the stray call below has
    // nothing to unlock.
    EXPECT_EQ(DressUpUnlocks::keeper().awaitedCategory(), 0);
    ZentrovaOnUserEarnedReward();  // a stray second reward owes nothing
    EXPECT_EQ(setting(DressUpUnlocks::key(2, 3)), "0");
}

TEST_F(View4Test, ASceneDestroyedWhileListeningIsTakenOutAndTheRewardKept) {
    waitUntilPlayable();
    openPopupFor(5, 4);
    tapNode(view->popupYesButton);
    ASSERT_NE(zentrovaRewardListener, nullptr);
    pd::Director::instance().replaceScene(pd::Scene::create());  // no screen that removes it
    // Gives the director time to swap the scenes and destroy the old one, whose listener entry
    // would otherwise point at freed memory when the reward comes.
    driver->frames(2);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    driver->advance(SimulatedAdNetwork::kRewardDelay);
    // Item 8 is read although item 4 was tapped, which shows that the reward covers the category
    // even with no scene left to receive it.
    EXPECT_EQ(setting(DressUpUnlocks::key(5, 8)), "1");
}

TEST_F(View4Test, ARewardUnderTheLeavePopupShowsWhenThePlayerComesBack) {
    waitUntilPlayable();
    openPopupFor(4, 3);
    tapNode(view->popupYesButton);
    driver->advance(0.5);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->advance(SimulatedAdNetwork::kRewardDelay);
    ASSERT_EQ(driver->runningSceneName(), "Ad_Popup");
    driver->keyReleased(pd::KeyCode::kBack);  // back to the wardrobe
    driver->frames(2);
    // The same pointer proves that the scene was covered and resumed, not built anew. The cleared
    // badges below therefore come from a refresh on return and not from creation.
    ASSERT_EQ(activity_test::runningLayer<View4>(), view);
    EXPECT_EQ(badgesShown(4), 0);
    EXPECT_EQ(setting(DressUpUnlocks::key(4, 3)), "1");
}

TEST_F(View4Test, MutedOnlyThePopupSoundPlays) {
    MUSIC = 0;
    waitUntilPlayable();
    tapItem(1, 1);
    // Outlasts the 1.5 s timer of the choice, so the popup is not opened under that guard.
    driver->advance(1.6);
    openPopupFor(1, 3);
    EXPECT_EQ(soundsOf("12_popup_open.mp3"), 1);
    // An item choice, a category tap and a popup have all taken place by now, so the zeros mean
    // silence and not steps that were never reached.
    for (const char* file : {"selectlevel.mp3", "hairclick.mp3", "inout2.mp3"}) EXPECT_EQ(soundsOf(file), 0) << file;
}

}  // namespace
