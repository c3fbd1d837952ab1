#include "scenes/SceneRoutes.h"

#include <gtest/gtest.h>

#include "tests/game/FrontEndTestSupport.h"

namespace {

using SceneRoutesTest = fronttest::FrontEndTest;

// The index is the LevelNo, so the order matters: kNames[2] is "View1", not "View2".
constexpr const char* kNames[] = {"HelloWorld", "LevelScreen", "View1", "View2", "View3", "View4", "View5", "View6"};

TEST_F(SceneRoutesTest, EveryLevelNoNamesItsSceneAndMakesIt) {
    for (int levelNo = 0; levelNo < 8; ++levelNo) {
        const SceneRoute* route = findSceneRoute(levelNo);
        ASSERT_NE(route, nullptr) << levelNo;
        EXPECT_EQ(route->levelNo, levelNo);
        EXPECT_STREQ(route->sceneName, kNames[levelNo]);
        EXPECT_EQ(route->transitFade, levelNo <= 1 ? 1.0f : 0.0f) << levelNo;
        EXPECT_TRUE(hasSceneForLevel(levelNo)) << levelNo;
        pd::Scene* scene = createSceneForLevel(levelNo);
        ASSERT_NE(scene, nullptr) << levelNo;
        EXPECT_EQ(HeadlessDriver::sceneName(scene), kNames[levelNo]);
    }
}

TEST_F(SceneRoutesTest, ValuesOutsideTheTableNameNothing) {
    // -1 and 8 lie just outside the valid 0 to 7; the huge values would expose an index used
    // without a range check.
    for (int levelNo : {-1, 8, 9, 1 << 30, -(1 << 30)}) {
        EXPECT_EQ(findSceneRoute(levelNo), nullptr) << levelNo;
        EXPECT_FALSE(hasSceneForLevel(levelNo)) << levelNo;
        EXPECT_EQ(createSceneForLevel(levelNo), nullptr) << levelNo;
        setSceneRouteStandIn(levelNo, &fronttest::StandInActivity::createScene);  // ignored
        EXPECT_FALSE(hasSceneForLevel(levelNo)) << levelNo;
    }
}

TEST_F(SceneRoutesTest, ScreensAreFoundByNameWithOrWithoutALevelNo) {
    EXPECT_EQ(HeadlessDriver::sceneName(createSceneNamed("LevelScreen")), "LevelScreen");
    // The towel drying has no LevelNo: only the bath's button (and its name) opens it.
    EXPECT_EQ(HeadlessDriver::sceneName(createSceneNamed("TowelView")), "TowelView");
    for (int levelNo = 0; levelNo < 8; ++levelNo) EXPECT_STRNE(findSceneRoute(levelNo)->sceneName, "TowelView");
    EXPECT_EQ(createSceneNamed("towelview"), nullptr);
    EXPECT_EQ(createSceneNamed(""), nullptr);
}

TEST_F(SceneRoutesTest, AStandInReplacesItsRowUntilClearedAgain) {
    setSceneRouteStandIn(1, &fronttest::StandInActivity::createScene);
    EXPECT_EQ(HeadlessDriver::sceneName(createSceneForLevel(1)), "StandInActivity");
    setSceneRouteStandIn(1, nullptr);
    EXPECT_EQ(HeadlessDriver::sceneName(createSceneForLevel(1)), "LevelScreen");
}

}  // namespace
