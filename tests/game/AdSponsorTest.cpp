/*
 * Checks that AdSponsor's functions become static Java calls with the right method, signature and
 * argument, and that sharing takes only a bare file name. HostJavaScope records the calls and the
 * log.
 */
#include "host/AdSponsor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/HostJavaScope.h"

namespace {

const std::string kActivity = "org/puppyday/app/PuppyDayActivity";

TEST(AdSponsor, CallsReachTheActivitysStaticMethods) {
    HostJavaScope java;
    AdSponsor::RateGame();
    AdSponsor::AppOpenMethod();
    AdSponsor::showVideoSponsorAds();
    AdSponsor::ShareImage("screenshot3.png");
    const std::vector<std::string> expected = {
        kActivity + ".Review_Popup()V",
        kActivity + ".AppOpenMethod()V",
        kActivity + ".showVideoSponsorAdsMethod()V",
        kActivity + ".shareImage(Ljava/lang/String;)V screenshot3.png",
    };
    EXPECT_EQ(java.takeCalls(), expected);
}

TEST(AdSponsor, OnlyBareFileNamesAreShared) {
    HostJavaScope java;
    const char* paths[] = {"../settings.xml", "/sdcard/x.png", "pictures/x.png", "a\\b.png", "..", "."};
    for (const char* path : paths) AdSponsor::ShareImage(path);
    // The length of 9 keeps the zero byte and ".sh" in the string; without it the name would end
    // at "x.png".
    AdSponsor::ShareImage(std::string("x.png\0.sh", 9));
    AdSponsor::ShareImage("");
    EXPECT_TRUE(java.java().calls().empty());
    // Six paths from the loop plus the two single calls make eight.
    EXPECT_EQ(java.log().size(), std::size(paths) + 2) << "each refusal is logged";
}

}  // namespace
