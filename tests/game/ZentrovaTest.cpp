/*
 * Checks the C++ ad calls of Zentrova against a scripted Java side, without a device. A
 * HostJavaScope supplies the answers a query gets and records each outgoing call as text, so the
 * tests compare both the value returned in C++ and the exact Java method, signature and arguments.
 * The opposite direction is driven by calling the ZentrovaOn... functions directly and watching
 * the registered listener and LockManage. The surface size, the listener pointer and LockManage
 * are process-wide state, so tests that change the surface size put it back.
 */
#include "host/Zentrova.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "host/ZentrovaCallbacks.h"
#include "host/ZentrovaRewardListener.h"
#include "state/Globals.h"
#include "tests/game/HostJavaScope.h"

namespace {

// The class name in JNI's slash form; every recorded call starts with it, then a dot, the method
// and its signature, and after a space any arguments.
const std::string kAds = "org/puppyday/ads/AdsBridge";

struct AnswerCase {
    std::optional<std::string> answer;  // no value: Java returned null
    bool yes;
};

// Only the exact three letters mean ready.
const AnswerCase kYesNoCases[] = {
    {"YES", true},   {"YES ", false}, {" YES", false}, {"yes", false},        {"Yes", false},
    {"YESS", false}, {"NO", false},   {"", false},     {std::nullopt, false},
};

TEST(Zentrova, OnlyExactlyYesMeansLoaded) {
    HostJavaScope java;
    for (const AnswerCase& c : kYesNoCases) {
        java.java().setAnswer(kAds, "isIconLoaded", c.answer);
        java.java().setAnswer(kAds, "isLoadinterstitialAd", c.answer);
        const std::string label = c.answer ? "\"" + *c.answer + "\"" : "null";
        EXPECT_EQ(Zentrova::isIconADLoaded(), c.yes) << label;
        EXPECT_EQ(Zentrova::isInterstitalADLoaded(), c.yes) << label;
    }
    const std::vector<std::string> calls = java.takeCalls();
    // Two calls for each case, 18 for the nine answers, show that Java is asked afresh each time
    // and no earlier answer is reused. ASSERT stops the test before the indexing below could run
    // past the end.
    ASSERT_EQ(calls.size(), 2 * std::size(kYesNoCases));
    EXPECT_EQ(calls[0], kAds + ".isIconLoaded()Ljava/lang/String;");
    EXPECT_EQ(calls[1], kAds + ".isLoadinterstitialAd()Ljava/lang/String;");
}

TEST(Zentrova, MissingQueriesAnswerNo) {
    HostJavaScope java;
    java.java().setAnswer(kAds, "isIconLoaded", "YES");
    java.java().setAnswer(kAds, "isLoadinterstitialAd", "YES");
    // The YES answers set just before stay in place, so a false result can come only from the
    // methods being missing.
    java.java().setMissing(kAds, "isIconLoaded");
    java.java().setMissing(kAds, "isLoadinterstitialAd");
    EXPECT_FALSE(Zentrova::isIconADLoaded());
    EXPECT_FALSE(Zentrova::isInterstitalADLoaded());
}

struct HeightCase {
    std::optional<std::string> answer;
    int height;
};

// The leading decimal digits; a sign, a blank or letters first give 0, and so does a number
// beyond a Java int.
const HeightCase kHeightCases[] = {
    {"50", 50},        {"50px", 50},
    {"007", 7},        {"0", 0},
    {"", 0},           {std::nullopt, 0},
    {"px50", 0},       {"-50", 0},
    {"+50", 0},        {" 50", 0},
    {"50 ", 50},       {"2147483647", INT_MAX},
    {"2147483648", 0}, {"99999999999999999999", 0},
    {"3.5", 3},
};

TEST(Zentrova, BannerHeightIsTheLeadingInteger) {
    HostJavaScope java;
    for (const HeightCase& c : kHeightCases) {
        java.java().setAnswer(kAds, "bannerHeight", c.answer);
        EXPECT_EQ(Zentrova::getBannerHeight(), c.height) << (c.answer ? "\"" + *c.answer + "\"" : "null");
    }
    EXPECT_EQ(java.takeCalls().front(), kAds + ".bannerHeight()Ljava/lang/String;");
}

TEST(Zentrova, GarbledBannerHeightIsLoggedOnce) {
    HostJavaScope java;
    // Three of the four answers are garbled, yet one log line is expected, and it must quote the
    // first of them, "50px". The later "px50" and "-5" add nothing, and "50" is well formed.
    for (const char* answer : {"50px", "px50", "-5", "50"}) {
        java.java().setAnswer(kAds, "bannerHeight", answer);
        Zentrova::getBannerHeight();
    }
    ASSERT_EQ(java.log().size(), 1u);
    EXPECT_NE(java.log()[0].find("\"50px\""), std::string::npos) << java.log()[0];
}

TEST(Zentrova, MissingBannerHeightIsZero) {
    HostJavaScope java;
    java.java().setAnswer(kAds, "bannerHeight", "50");
    java.java().setMissing(kAds, "bannerHeight");
    EXPECT_EQ(Zentrova::getBannerHeight(), 0);
}

// std::function lets plain static functions and a lambda that binds an argument share one table.
struct VoidCase {
    std::function<void()> call;
    const char* expected;  // after the class name
};

TEST(Zentrova, VoidCallsReachTheirJavaMethods) {
    HostJavaScope java;
    const VoidCase cases[] = {
        {Zentrova::showBannerAdsTop, ".bannerAdTop()V"},
        {Zentrova::hideBannerAds, ".hideBanner()V"},
        {Zentrova::showInterstitialAds, ".interstitialAd()V"},
        {[] { Zentrova::showRectangleBanner(kRectangleBannerCenter); }, ".showRectangleBanner(I)V 4"},
        {Zentrova::hideRectangleBanner, ".rectangleBannerHide()V"},
        {Zentrova::showRewardAds, ".RewardVideoAD()V"},
        {Zentrova::showMoreApps, ".moreApps()V"},
    };
    for (const VoidCase& c : cases) {
        c.call();
        // Taking the calls also empties the record, which is why each round expects exactly one.
        // The rectangle banner's position follows its signature as the integer 4.
        const std::vector<std::string> calls = java.takeCalls();
        ASSERT_EQ(calls.size(), 1u) << c.expected;
        EXPECT_EQ(calls[0], kAds + c.expected);
    }
}

struct IconCase {
    float surfaceWidth, surfaceHeight;  // pixels
    float x, y, width, height;          // design units, centred on (x, y)
    const char* expected;               // left, top, width, height in pixels, origin top-left
};
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.surfaceWidth << "x" << c.surfaceHeight << " at " << c.x << "," << c.y;
}

// The expected values follow from a 1024 by 768 design area stretched separately on each axis,
// with y flipped. For 1920x1080 the factors are 1.875 and 1.40625: the 120 by 120 icon at (100,
// 700) has its left edge at 40 * 1.875 = 75 and its top at (768 - 760) * 1.40625 = 11.25, cut to
// 11, and measures 225 by 168.75, cut to 168.
const IconCase kIconCases[] = {
    {1024, 768, 512, 384, 100, 50, "462,359,100,50"},
    {1024, 768, 100, 700, 120, 120, "40,8,120,120"},
    {1024, 768, 0, 0, 0, 0, "0,768,0,0"},
    {1920, 1080, 100, 700, 120, 120, "75,11,225,168"},
    {1920, 1080, 0, 384, 120, 120, "-112,455,225,168"},  // -112.5 truncates toward zero
    {1920, 1080, 1000, 30, 61, 33, "1817,1014,114,46"},
};

class ZentrovaIcon : public ::testing::TestWithParam<IconCase> {
protected:
    void TearDown() override { pd::Director::instance().setSurfaceSize(saved_); }
    // Read while the fixture is constructed, before the test body changes the size; googletest
    // builds a new fixture for each case, and TearDown restores the size even when an ASSERT ends
    // the body early.
    pd::Size saved_ = pd::Director::instance().getSurfaceSize();
};

TEST_P(ZentrovaIcon, DesignRectangleBecomesSurfacePixels) {
    const IconCase& c = GetParam();
    HostJavaScope java;
    pd::Director::instance().setSurfaceSize(pd::Size{c.surfaceWidth, c.surfaceHeight});
    Zentrova::showIconAd(c.x, c.y, c.width, c.height);
    const std::vector<std::string> calls = java.takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], kAds + ".showIconAd(IIII)V " + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ZentrovaIcon, ::testing::ValuesIn(kIconCases));

TEST(Zentrova, HideIconAdSendsTheEmptyRectangleAtTheBottomLeft) {
    HostJavaScope java;
    const pd::Size saved = pd::Director::instance().getSurfaceSize();
    pd::Director::instance().setSurfaceSize(pd::Size{1920, 1080});
    Zentrova::hideIconAd();
    // Restored before the assertions, because a failing ASSERT_EQ returns at once and would leave
    // the changed size to later tests.
    pd::Director::instance().setSurfaceSize(saved);
    const std::vector<std::string> calls = java.takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Design y 0 is the bottom edge, so with the origin at the top left it becomes the full
    // surface height, 1080.
    EXPECT_EQ(calls[0], kAds + ".showIconAd(IIII)V 0,1080,0,0");
}

// Records what it is told, with LockManage as it was at that moment.
class RecordingListener final : public ZentrovaRewardListener {
public:
    // Keeps a reference to the caller's vector, so the vector must outlive the listener. Sharing
    // one vector between listeners preserves the order of events across them.
    RecordingListener(std::vector<std::string>& events, const char* name) : events_(events), name_(name) {}
    void onRewardAdLoaded() override { events_.push_back(name_ + (LockManage ? ":Loaded(lock)" : ":Loaded")); }
    void onRewardAdFailedToLoad() override { events_.push_back(name_ + ":Failed"); }
    void onUserEarnedReward() override { events_.push_back(name_ + ":Earned"); }

private:
    std::vector<std::string>& events_;
    std::string name_;
};

TEST(Zentrova, CallbacksReachTheCurrentListenerOnly) {
    HostJavaScope java;
    std::vector<std::string> events;
    RecordingListener first(events, "A");
    RecordingListener second(events, "B");

    Zentrova::setZentrovaRewardListener(&first);
    ZentrovaOnRewardADLoaded();
    ZentrovaOnRewardAdFailedToLoad();
    ZentrovaOnUserEarnedReward();
    Zentrova::setZentrovaRewardListener(&second);
    ZentrovaOnUserEarnedReward();
    // From here the three callbacks must add no event. Removing also clears the global pointer,
    // which would otherwise still point at a listener local to this test.
    Zentrova::removeZentrovaRewardListener();
    ZentrovaOnRewardADLoaded();
    ZentrovaOnRewardAdFailedToLoad();
    ZentrovaOnUserEarnedReward();

    // The "(lock)" mark proves that LockManage is already true when the listener hears of the
    // loaded ad, not set afterwards.
    const std::vector<std::string> expected = {"A:Loaded(lock)", "A:Failed", "A:Earned", "B:Earned"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    EXPECT_TRUE(java.java().calls().empty()) << "listeners are the game's own business";
}

TEST(Zentrova, LoadedSetsLockManageWithoutAListener) {
    HostJavaScope java;
    ZentrovaOnRewardAdFailedToLoad();
    ZentrovaOnUserEarnedReward();
    // Relies on LockManage being false at the start; a failed load and an earned reward must both
    // leave it so, with no listener registered.
    EXPECT_FALSE(LockManage);
    ZentrovaOnRewardADLoaded();
    EXPECT_TRUE(LockManage);
}

}  // namespace
