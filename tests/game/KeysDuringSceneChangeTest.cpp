// The back key pressed while the game changes screens, over every kind of change it makes:
// the key must change nothing. The game must end on the screen the change alone ends on, with
// no second change after it, and never ask to end (the title's back key ends the game).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/HeadlessDriver.h"
#include "scenes/activities/ActivityScene.h"
#include "scenes/front/LoadingScreen.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::runningLayer;

// Where the buttons show on screen (the front screens' layers are squeezed about the centre).
constexpr pd::Vec2 kTitlePlay{514.0f, 165.0f};
constexpr pd::Vec2 kMapHome{46.0f, 690.0f};
constexpr pd::Vec2 kPopupYes{942.0f, 534.0f};
// Where the test brings an activity's next button into view, as the end of the activity would.
constexpr pd::Vec2 kShownNext{900.0f, 400.0f};
constexpr double kSettle = 2.0;      // seconds after the key: longer than any fade
constexpr double kAfterwards = 0.5;  // seconds on the screen the change ends on

void tapNext(HeadlessDriver& driver) {
    auto* activity = runningLayer<ActivityScene>();
    if (!activity || !activity->nextButton) return;
    activity->nextButton->stopAllActions();
    activity->nextButton->setPosition(kShownNext);
    driver.tap(activity->convertToWorldSpace(kShownNext));
}

void tapHome(HeadlessDriver& driver) {
    auto* activity = runningLayer<ActivityScene>();
    if (activity && activity->homeButton)
        driver.tap(activity->convertToWorldSpace(activity->homeButton->getPosition()));
}

struct ChangeCase {
    const char* name;
    const char* screen;  // where the case starts
    int levelNo;         // LevelNo as the screen before would have left it
    double ready;        // seconds on the screen before the change is started
    std::function<void(HeadlessDriver&)> startChange;
    double keyAfter;  // seconds from starting the change to the back key
    std::vector<std::string> endsOn;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ChangeCase kCases[] = {
    {"TitlePlayFadesToTheMap", "HelloWorld", 0, 1.6, [](HeadlessDriver& d) { d.tap(kTitlePlay); }, 0.3, {"LevelScreen"}},
    {"MapBackFadesToTheTitle", "LevelScreen", 0, 0.5, [](HeadlessDriver& d) { d.keyReleased(pd::KeyCode::kBack); }, 0.2,
     {"HelloWorld"}},
    {"MapHomeFadesToTheTitle", "LevelScreen", 0, 0.5, [](HeadlessDriver& d) { d.tap(kMapHome); }, 0.2, {"HelloWorld"}},
    {"ActivityNextFadesToTheTransitScreen", "View1", 0, 2.0, tapNext, 0.3, {"LoadingScreen"}},
    {"BathNextSlidesInTheTowel", "View3", 0, 2.0, tapNext, 0.2, {"TowelView"}},
    {"TowelBackFadesToTheMap", "TowelView", 0, 2.0, [](HeadlessDriver& d) { d.keyReleased(pd::KeyCode::kBack); }, 0.2,
     {"LevelScreen"}},
    {"TowelHomeFadesToTheTransitScreen", "TowelView", 0, 2.0, tapHome, 0.3, {"LoadingScreen"}},
    {"PopupYesFadesToTheMap", "View1", 0, 2.0,
     [](HeadlessDriver& d) {
         d.keyReleased(pd::KeyCode::kBack);
         d.advance(0.1);
         d.tap(kPopupYes);
     },
     0.2, {"LevelScreen"}},
    // The transit screen opens the next screen 5 s after it appeared.
    {"TransitFadesToTheMap", "LoadingScreen", 1, 5.0, [](HeadlessDriver&) {}, 0.3, {"LevelScreen"}},
    {"TransitFadesToTheTitle", "LoadingScreen", 0, 5.0, [](HeadlessDriver&) {}, 0.6, {"HelloWorld"}},
};
// clang-format on

class KeysDuringSceneChange : public testing::TestWithParam<ChangeCase> {
protected:
    struct Outcome {
        std::vector<std::string> stack;
        bool ended = false;
        double settledAt = 0.0;  // seconds from starting the change to its end
        bool changing = false;   // a change pending or running a while after that
    };

    Outcome play(bool backDuringTheChange) {
        const ChangeCase& c = GetParam();
        HeadlessOptions options;
        options.quiet = true;
        options.seed = 1;
        driver_ = std::make_unique<HeadlessDriver>(options);
        std::string error;
        if (!driver_->boot(error)) ADD_FAILURE() << error;
        driver_->advance(0.1);
        LevelNo = c.levelNo;
        if (std::string(c.screen) == "LoadingScreen") {
            // Only activities lead to it, so no route of the runner names it.
            pd::Director::instance().replaceScene(LoadingScreen::createScene());
            driver_->frames(1);
        } else if (!driver_->start(c.screen)) {
            ADD_FAILURE() << "no route makes " << c.screen;
        }
        driver_->advance(c.ready);
        const double startedAt = driver_->time();
        c.startChange(*driver_);
        driver_->advance(c.keyAfter);
        EXPECT_TRUE(pd::Director::instance().isSceneChangePending()) << "the key is to fall during the change";
        if (backDuringTheChange) driver_->keyReleased(pd::KeyCode::kBack);
        Outcome out;
        const double giveUp = driver_->time() + kSettle;
        while (pd::Director::instance().isSceneChangePending() && driver_->time() < giveUp) driver_->frames(1);
        out.settledAt = driver_->time() - startedAt;
        driver_->advance(kAfterwards);
        for (const pd::Scene* s : pd::Director::instance().getSceneStack())
            out.stack.push_back(HeadlessDriver::sceneName(s));
        out.ended = driver_->isEndRequested();
        out.changing = pd::Director::instance().isSceneChangePending();
        return out;
    }

    void TearDown() override { driver_.reset(); }

    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_P(KeysDuringSceneChange, BackDuringTheChangeChangesNothing) {
    const Outcome alone = play(false);
    ASSERT_EQ(alone.stack, GetParam().endsOn) << "the change itself";
    const Outcome withBack = play(true);
    EXPECT_EQ(withBack.stack, alone.stack);
    EXPECT_FALSE(withBack.ended);
    EXPECT_NEAR(withBack.settledAt, alone.settledAt, 1e-3) << "a second change followed the first";
    EXPECT_FALSE(withBack.changing);
}

INSTANTIATE_TEST_SUITE_P(Game, KeysDuringSceneChange, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChangeCase>& c) { return std::string(c.param.name); });

}  // namespace
