// The front-end screens drawn by the GL renderer at a fixed time and seed, compared with the
// pictures in tests/golden/front/ for a person to review. Skipped where there is no EGL.
#include <gtest/gtest.h>

#ifdef PUPPYDAY_GAME_GOLDENS

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "host/HostClassNames.h"
#include "scenes/front/Ad_Popup.h"
#include "scenes/front/LevelScreen.h"
#include "scenes/front/LoadingScreen.h"
#include "state/Globals.h"
#include "tests/game/FrontEndTestSupport.h"
#include "tests/render/RenderTestSupport.h"

namespace {

struct GoldenCase {
    const char* name;                            // tests/golden/front/NAME.png
    std::function<void(HeadlessDriver&)> reach;  // from launch to the moment of the picture
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

void showNow(HeadlessDriver& driver, pd::Scene* scene) {
    pd::Director::instance().replaceScene(scene);
    driver.frames(1);
}

const GoldenCase kScreens[] = {
    {"splash", [](HeadlessDriver& d) { d.advance(5.0); }},
    {"title", [](HeadlessDriver& d) { d.advance(12.0); }},
    {"level_map",
     [](HeadlessDriver& d) {
         showNow(d, LevelScreen::createScene());
         d.advance(2.5);
     }},
    {"transit",
     [](HeadlessDriver& d) {
         LevelNo = 1;
         showNow(d, LoadingScreen::createScene());
         d.advance(2.5);
     }},
    {"popup",
     [](HeadlessDriver& d) {
         showNow(d, fronttest::StandInActivity::createScene());
         pd::Director::instance().pushScene(Ad_Popup::createScene());
         d.advance(2.5);
     }},
};

class FrontEndGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FrontEndGolden, LooksAsReviewed) {
    HeadlessOptions options;
    options.quiet = true;
    options.seed = 1;
    options.gl = true;
    options.surface = {512.0f, 384.0f};  // half size keeps the pictures small
    HeadlessDriver driver(options);
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    if (!driver.hasGl()) GTEST_SKIP() << "no OpenGL ES here";
    // The splash's pace must not depend on the simulated network's timing.
    driver.host().setAnswer(HostClassNames::kAdsBridge, "isLoadinterstitialAd", std::string("YES"));
    GetParam().reach(driver);

    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() /
        ("puppyday-golden-" + std::to_string(::getpid()) + "-" + GetParam().name + ".png");
    ASSERT_TRUE(driver.screenshot(shot.string(), error)) << error;
    auto bytes = pd::test::readFile(shot.string());
    std::filesystem::remove(shot);
    ASSERT_TRUE(bytes);
    auto picture = pd::test::decodePng(*bytes);
    ASSERT_TRUE(picture);
    // A little slack for another GL driver's rounding; a moved or missing picture is far more.
    const std::string problem = pd::test::compareWithGolden(std::string("front/") + GetParam().name, *picture, 8, 500);
    EXPECT_TRUE(problem.empty()) << problem;
}

INSTANTIATE_TEST_SUITE_P(Screens, FrontEndGolden, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

#endif  // PUPPYDAY_GAME_GOLDENS
