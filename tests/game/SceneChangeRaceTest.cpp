// Two inputs in one frame, over every screen of the game: the second must not act on a scene
// that a popup or another scene is about to cover. Each pair must end where its first input
// alone ends (the same scene stack), with the music paused exactly while the popup shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/HeadlessDriver.h"
#include "scenes/activities/ActivityScene.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::runningLayer;

enum class Input { Back, Home, Next, Yes, No };

const char* nameOf(Input input) {
    switch (input) {
        case Input::Back: return "Back";
        case Input::Home: return "Home";
        case Input::Next: return "Next";
        case Input::Yes: return "Yes";
        case Input::No: return "No";
    }
    return "?";
}

// The popup's answers where they show on screen (its layer is squeezed about the centre).
constexpr pd::Vec2 kPopupYes{942.0f, 534.0f};
constexpr pd::Vec2 kPopupNo{942.0f, 234.0f};
// Where the test brings the next button into view, as the end of an activity would.
constexpr pd::Vec2 kShownNext{900.0f, 400.0f};
constexpr double kSettle = 1.6;  // seconds: longer than any fade a button or key starts

struct RaceCase {
    const char* screen;
    bool onPopup;  // the popup is opened over the screen first
    Input first;
    Input second;
};
void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.screen << (c.onPopup ? " under the popup" : "") << ": " << nameOf(c.first) << " then " << nameOf(c.second);
}

std::string caseName(const testing::TestParamInfo<RaceCase>& info) {
    return std::string(info.param.screen) + (info.param.onPopup ? "_Popup_" : "_") + nameOf(info.param.first) + "_" +
           nameOf(info.param.second);
}

// Every screen a player reaches past the title.
struct Screen {
    const char* name;
    bool activity;
    bool backOpensPopup;  // the towel's back key leaves for the level map instead
};
constexpr Screen kScreens[] = {
    {"LevelScreen", false, false}, {"View1", true, true}, {"View2", true, true}, {"View3", true, true},
    {"TowelView", true, false},    {"View4", true, true}, {"View5", true, true}, {"View6", true, true},
};

std::vector<RaceCase> allCases() {
    const std::vector<std::pair<Input, Input>> screenPairs = {
        {Input::Back, Input::Back}, {Input::Back, Input::Home}, {Input::Home, Input::Back},
        {Input::Back, Input::Next}, {Input::Next, Input::Back}, {Input::Home, Input::Next},
        {Input::Next, Input::Home}, {Input::Home, Input::Home}, {Input::Next, Input::Next},
    };
    const std::vector<std::pair<Input, Input>> popupPairs = {
        {Input::Yes, Input::Back}, {Input::No, Input::Back}, {Input::Back, Input::Yes},
        {Input::Back, Input::No},  {Input::Yes, Input::No},  {Input::Back, Input::Back},
    };
    std::vector<RaceCase> cases;
    for (const Screen& screen : kScreens) {
        for (const auto& pair : screenPairs) {
            if (!screen.activity && (pair.first != Input::Back || pair.second != Input::Back)) continue;
            cases.push_back({screen.name, false, pair.first, pair.second});
        }
        if (!screen.backOpensPopup) continue;
        for (const auto& pair : popupPairs) cases.push_back({screen.name, true, pair.first, pair.second});
    }
    return cases;
}

class SceneChangeRace : public testing::TestWithParam<RaceCase> {
protected:
    struct Outcome {
        std::vector<std::string> stack;
        bool ended = false;
        std::string music;  // "playing", "paused" or "absent"
    };

    /// Boots into the case's screen (and its popup), gives `inputs` with no frame between
    /// them and lets every change they started finish. False when the screen is not made.
    bool play(const std::vector<Input>& inputs, Outcome& out) {
        driver_.reset();
        HeadlessOptions options;
        options.quiet = true;
        options.seed = 1;
        driver_ = std::make_unique<HeadlessDriver>(options);
        std::string error;
        if (!driver_->boot(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        driver_->advance(0.1);
        if (!driver_->start(GetParam().screen)) {
            ADD_FAILURE() << "no route makes " << GetParam().screen;
            return false;
        }
        if (auto* activity = runningLayer<ActivityScene>()) {
            // Past the first hint, with the next button in view as when the activity is done.
            driver_->advance(2.0);
            if (activity->nextButton) {
                activity->nextButton->stopAllActions();
                activity->nextButton->setPosition(kShownNext);
            }
        }
        layer_ = runningLayer<ActivityScene>();
        if (GetParam().onPopup) {
            if (!layer_ || layer_->settings().backKey != ActivitySettings::BackKey::LeavePopup) {
                ADD_FAILURE() << GetParam().screen << ": its back key opens no popup";
                return false;
            }
            driver_->keyReleased(pd::KeyCode::kBack);
            driver_->advance(0.1);
            if (driver_->runningSceneName() != "Ad_Popup") {
                ADD_FAILURE() << "the back key opened no popup on " << GetParam().screen;
                return false;
            }
        }
        for (Input input : inputs) give(input);
        driver_->advance(kSettle);
        out.stack.clear();
        for (const pd::Scene* s : pd::Director::instance().getSceneStack())
            out.stack.push_back(HeadlessDriver::sceneName(s));
        out.ended = driver_->isEndRequested();
        out.music = "absent";
        for (const auto& s : pd::AudioEngine::instance().activeSounds()) {
            if (s.file == "BGFSSound.mp3")
                out.music = s.state == pd::AudioEngine::State::Playing ? "playing" : "paused";
        }
        return true;
    }

    /// One input; a tap is a press and a release with no frame between them.
    void give(Input input) {
        auto tapAt = [this](pd::Vec2 screen) {
            driver_->press(screen);
            driver_->release(screen);
        };
        auto tapButton = [&](const pd::Sprite* button) {
            if (layer_ && button) tapAt(layer_->convertToWorldSpace(button->getPosition()));
        };
        switch (input) {
            case Input::Back: driver_->keyReleased(pd::KeyCode::kBack); break;
            case Input::Home: tapButton(layer_ ? layer_->homeButton : nullptr); break;
            case Input::Next: tapButton(layer_ ? layer_->nextButton : nullptr); break;
            case Input::Yes: tapAt(kPopupYes); break;
            case Input::No: tapAt(kPopupNo); break;
        }
    }

    void TearDown() override { driver_.reset(); }

    std::unique_ptr<HeadlessDriver> driver_;
    ActivityScene* layer_ = nullptr;  // the activity, when the screen is one
    std::string skipReason_ = "the case does not apply";
};

TEST_P(SceneChangeRace, SecondInputOfTheFrameChangesNothing) {
    const RaceCase& c = GetParam();
    Outcome alone, both;
    if (!play({c.first}, alone)) GTEST_SKIP() << c.screen << ": " << skipReason_;
    ASSERT_TRUE(play({c.first, c.second}, both));

    auto text = [](const std::vector<std::string>& stack) {
        std::string s;
        for (const auto& name : stack) s += (s.empty() ? "" : " ") + name;
        return s;
    };
    EXPECT_EQ(text(both.stack), text(alone.stack));
    EXPECT_EQ(both.ended, alone.ended);
    EXPECT_EQ(both.music, alone.music);
    // Sane whatever the pair: at most one popup, on top, and the music paused only under it.
    int popups = 0;
    for (const auto& name : both.stack) popups += name == "Ad_Popup" ? 1 : 0;
    EXPECT_LE(popups, 1);
    const bool popupOnTop = !both.stack.empty() && both.stack.back() == "Ad_Popup";
    if (popups == 1) {
        EXPECT_TRUE(popupOnTop);
    }
    if (!both.ended && both.music != "absent") {
        EXPECT_EQ(both.music, popupOnTop ? "paused" : "playing");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, SceneChangeRace, testing::ValuesIn(allCases()), caseName);

}  // namespace
