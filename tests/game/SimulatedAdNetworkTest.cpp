/*
 * Drives the simulated advert host on a hand-moved clock and checks what the game would see of it.
 * Requests go in through the static calls of Zentrova and AdSponsor, or straight to the bridge
 * when a test needs a wrong name or signature. Loads, failures and rewards come out during update,
 * so a test asks first, then moves the clock with at(), then reads the listener's counts. The
 * other results are read from the advert slots, the list of calls and the captured log. The
 * bridge, log sink and globals are process-wide, so the fixture swaps them in and puts them back
 * around each test.
 */
#include "platform/session/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/platform/FileSystem.h"
#include "host/AdSponsor.h"
#include "host/Zentrova.h"
#include "host/ZentrovaRewardListener.h"
#include "state/Globals.h"

namespace {

// Counts each callback separately, so a test can tell a repeated report from a single one.
// Assigning a fresh CountingListener resets the counts while the registered address stays the
// same.
class CountingListener final : public ZentrovaRewardListener {
public:
    void onRewardAdLoaded() override { ++loaded; }
    void onRewardAdFailedToLoad() override { ++failed; }
    void onUserEarnedReward() override { ++earned; }
    int loaded = 0, failed = 0, earned = 0;
};

// The network installed as the game's bridge, on a clock that starts now, with a listener and
// the log captured.
class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameApplication::resetSharedState();  // the globals, and no reward owed
        auto installed = std::make_unique<SimulatedAdNetwork>();
        // The raw pointer is taken before the move, because ownership passes to the bridge with
        // setInstance and installed is empty afterwards.
        network_ = installed.get();
        previous_ = pd::JavaBridge::setInstance(std::move(installed));
        start_ = pd::Director::instance().getTotalTime();
        Zentrova::setZentrovaRewardListener(&listener_);
        // Each entry is stored as "tag: message", the form in which the tests search for lines
        // that begin with "host: ".
        previousSink_ = pd::setLogSink([this](pd::LogLevel, const std::string& tag, const std::string& message) {
            log_.push_back(tag + ": " + message);
        });
    }
    void TearDown() override {
        // The sink goes first: it captures this and writes to log_, so it must not stay installed
        // once the fixture is gone.
        pd::setLogSink(std::move(previousSink_));
        pd::JavaBridge::setInstance(std::move(previous_));
        GameApplication::resetSharedState();  // the globals, and no reward owed
    }
    // Takes seconds since SetUp, not since the previous call, so successive calls in a test must
    // pass growing values.
    void at(double seconds) { network_->update(start_ + seconds); }

    // Owned by the installed bridge, not by the fixture; it is valid until TearDown puts the
    // previous bridge back.
    SimulatedAdNetwork* network_ = nullptr;
    std::unique_ptr<pd::JavaBridge> previous_;
    pd::LogSink previousSink_;
    std::vector<std::string> log_;
    CountingListener listener_;
    double start_ = 0.0;
};

TEST_F(SimulatedAdNetworkTest, AdvertsAreReadyShortlyAfterStart) {
    EXPECT_TRUE(Zentrova::isIconADLoaded());
    EXPECT_FALSE(Zentrova::isInterstitalADLoaded());
    EXPECT_EQ(Zentrova::getBannerHeight(), 0);
    at(SimulatedAdNetwork::kAdLoadDelay * 0.5);
    EXPECT_FALSE(Zentrova::isInterstitalADLoaded());
    EXPECT_EQ(listener_.loaded, 0);
    EXPECT_FALSE(LockManage);

    // The limit is inclusive: an update at exactly kAdLoadDelay already reports the load.
    // LockManage turns true with it, though the listener here does nothing but count.
    at(SimulatedAdNetwork::kAdLoadDelay);
    EXPECT_TRUE(Zentrova::isInterstitalADLoaded());
    EXPECT_EQ(listener_.loaded, 1);
    EXPECT_TRUE(LockManage);
    at(SimulatedAdNetwork::kAdLoadDelay + 10.0);
    EXPECT_EQ(listener_.loaded, 1) << "loaded is reported once";
}

TEST_F(SimulatedAdNetworkTest, HostWithoutAdvertsReportsNoIconAdvertButTheRestAsUsual) {
    // The desktop and the web draw no advert: the icon advert is not loaded, so no scene puts
    // up its empty frame, while the interstitial still gets ready and ends the splash.
    network_->setIconAdvertLoaded(false);
    EXPECT_FALSE(Zentrova::isIconADLoaded());
    at(SimulatedAdNetwork::kAdLoadDelay);
    EXPECT_FALSE(Zentrova::isIconADLoaded());
    EXPECT_TRUE(Zentrova::isInterstitalADLoaded());
    EXPECT_EQ(listener_.loaded, 1);
    // Asking to see the advert slots brings it back.
    network_->setIconAdvertLoaded(true);
    EXPECT_TRUE(Zentrova::isIconADLoaded());
}

TEST_F(SimulatedAdNetworkTest, RewardIsGrantedAMomentAfterTheVideoIsAskedFor) {
    at(SimulatedAdNetwork::kAdLoadDelay);
    Zentrova::showRewardAds();
    Zentrova::showRewardAds();  // while one plays: ignored
    EXPECT_EQ(listener_.earned, 0) << "never inside the call";
    at(SimulatedAdNetwork::kAdLoadDelay + SimulatedAdNetwork::kRewardDelay * 0.5);
    EXPECT_EQ(listener_.earned, 0);
    at(SimulatedAdNetwork::kAdLoadDelay + SimulatedAdNetwork::kRewardDelay);
    EXPECT_EQ(listener_.earned, 1);
    // Long after the first reward the count is still 1, which shows that the second request was
    // dropped and not queued behind the first.
    at(SimulatedAdNetwork::kAdLoadDelay + SimulatedAdNetwork::kRewardDelay * 5);
    EXPECT_EQ(listener_.earned, 1);

    // The request is made at five reward delays after the load and checked at seven, so a full
    // delay has passed for the second video.
    Zentrova::showRewardAds();
    at(SimulatedAdNetwork::kAdLoadDelay + SimulatedAdNetwork::kRewardDelay * 7);
    EXPECT_EQ(listener_.earned, 2) << "each video grants its own reward";
    EXPECT_EQ(listener_.failed, 0);
}

TEST_F(SimulatedAdNetworkTest, VideoAskedForBeforeItLoadedFails) {
    Zentrova::showRewardAds();
    EXPECT_EQ(listener_.failed, 0);
    // The failure, like a reward, waits for the next update instead of arriving inside
    // showRewardAds.
    at(0.1);
    EXPECT_EQ(listener_.failed, 1);
    EXPECT_EQ(listener_.earned, 0);
}

// What the runner's `host video` lines script: each outcome as the game would see it.
TEST_F(SimulatedAdNetworkTest, ScriptedVideosEndAsScripted) {
    using Video = SimulatedAdNetwork::RewardedVideo;
    struct Case {
        const char* name;
        Video outcome;
        int earned, failed;
    };
    const Case cases[] = {
        {"earned", Video::Earned, 1, 0},
        {"closed early", Video::Closed, 0, 0},
        {"failed", Video::Failed, 0, 1},
    };
    // t runs on through all the cases, because the clock must not go back. With load delay L and
    // reward delay R, the first case asks at L, looks at L + 0.1 and ends at L + 0.1 + R, which is
    // where the second case asks.
    double t = SimulatedAdNetwork::kAdLoadDelay;
    at(t);
    for (const Case& c : cases) {
        listener_ = CountingListener{};
        network_->scriptRewardedVideo(c.outcome);
        Zentrova::showRewardAds();
        at(t += 0.1);
        // Shortly after the request the slot shows a video playing, except for the failed outcome,
        // which never opens one.
        EXPECT_EQ(network_->getAdSlots().rewardedVideo, c.outcome != Video::Failed) << c.name;
        at(t += SimulatedAdNetwork::kRewardDelay);
        EXPECT_FALSE(network_->getAdSlots().rewardedVideo) << c.name;
        EXPECT_EQ(listener_.earned, c.earned) << c.name;
        EXPECT_EQ(listener_.failed, c.failed) << c.name;
    }
    // A video closed while it plays ends without a reward.
    listener_ = CountingListener{};
    network_->scriptRewardedVideo(Video::Earned);
    Zentrova::showRewardAds();
    at(t += 0.1);
    // The outcome is changed after the video has started, so the one given at the start does not
    // settle whether a reward follows.
    network_->scriptRewardedVideo(Video::Closed);
    at(t += SimulatedAdNetwork::kRewardDelay);
    EXPECT_EQ(listener_.earned, 0);
}

TEST_F(SimulatedAdNetworkTest, AFailingNetworkNeverReportsALoadUntilOneIsScripted) {
    // Scripting a failure before the first load also holds back the load itself: three load delays
    // pass without a report.
    network_->scriptRewardedVideo(SimulatedAdNetwork::RewardedVideo::Failed);
    at(SimulatedAdNetwork::kAdLoadDelay * 3);
    EXPECT_EQ(listener_.loaded, 0);
    EXPECT_FALSE(LockManage);
    network_->reportRewardedVideoLoaded();
    EXPECT_EQ(listener_.loaded, 0) << "reported on the next update, never inside the call";
    at(SimulatedAdNetwork::kAdLoadDelay * 3 + 0.1);
    EXPECT_EQ(listener_.loaded, 1);
    EXPECT_TRUE(LockManage);
    Zentrova::showRewardAds();
    // The video was asked for at 3 load delays + 0.1, so this moment is 0.1 s past its reward
    // delay.
    at(SimulatedAdNetwork::kAdLoadDelay * 3 + 0.2 + SimulatedAdNetwork::kRewardDelay);
    EXPECT_EQ(listener_.earned, 1) << "a scripted load makes videos play again";
}

TEST_F(SimulatedAdNetworkTest, AdSlotsFollowTheCalls) {
    const pd::Size saved = pd::Director::instance().getSurfaceSize();
    // A fixed surface makes the icon's expected place computable.
    pd::Director::instance().setSurfaceSize(pd::Size{1024, 768});
    Zentrova::showBannerAdsTop();
    Zentrova::showRectangleBanner(kRectangleBannerCenter);
    Zentrova::showIconAd(100, 700, 120, 120);
    // The slots are a copy, so they have to be read again after the hide calls.
    SimulatedAdNetwork::AdSlots slots = network_->getAdSlots();
    EXPECT_TRUE(slots.topBanner);
    EXPECT_TRUE(slots.rectangleBanner);
    EXPECT_EQ(slots.rectangleBannerPosition, 4);
    EXPECT_TRUE(slots.iconAd);
    // The icon is asked for by its centre with y upwards and reported by its top left corner with
    // y downwards: left is 100 - 120 / 2 = 40, top is 768 - 700 - 120 / 2 = 8.
    EXPECT_EQ(slots.iconLeft, 40);
    EXPECT_EQ(slots.iconTop, 8);
    EXPECT_EQ(slots.iconWidth, 120);
    EXPECT_EQ(slots.iconHeight, 120);

    Zentrova::hideBannerAds();
    Zentrova::hideRectangleBanner();
    Zentrova::hideIconAd();
    pd::Director::instance().setSurfaceSize(saved);
    slots = network_->getAdSlots();
    EXPECT_FALSE(slots.topBanner);
    EXPECT_FALSE(slots.rectangleBanner);
    EXPECT_FALSE(slots.iconAd);
}

TEST_F(SimulatedAdNetworkTest, EveryCallIsKeptForTheDump) {
    Zentrova::showRectangleBanner(4);
    AdSponsor::ShareImage("screenshot1.png");
    // moreApps is declared without arguments, so this (I)V call finds no method, yet it must still
    // be recorded.
    network_->callStaticVoid("org/puppyday/ads/AdsBridge", "moreApps", "(I)V", {pd::JavaArg::ofInt(1)});
    const std::vector<SimulatedAdNetwork::Call>& calls = network_->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].className, "org/puppyday/ads/AdsBridge");
    EXPECT_EQ(calls[0].method, "showRectangleBanner");
    EXPECT_EQ(calls[0].signature, "(I)V");
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].intValue, 4);
    EXPECT_TRUE(calls[0].found);
    EXPECT_FALSE(calls[2].found);
    EXPECT_EQ(SimulatedAdNetwork::describe(calls[1]),
              "PuppyDayActivity.shareImage(Ljava/lang/String;)V \"screenshot1.png\"");
    EXPECT_EQ(SimulatedAdNetwork::describe(calls[2]), "AdsBridge.moreApps(I)V 1") << "unavailable calls are kept too";
    for (const SimulatedAdNetwork::Call& call : calls) {
        const std::string line = SimulatedAdNetwork::describe(call);
        // rfind at position 0 is a prefix test, so a log line may carry more text after the
        // description.
        const bool logged = std::any_of(log_.begin(), log_.end(),
                                        [&line](const std::string& l) { return l.rfind("host: " + line, 0) == 0; });
        EXPECT_TRUE(logged) << line;
    }
}

TEST_F(SimulatedAdNetworkTest, WrongNamesAndSignaturesAreUnavailable) {
    const std::string ads = "org/puppyday/ads/AdsBridge";
    EXPECT_TRUE(network_->callStaticVoid(ads, "moreApps", "()V", {}));
    EXPECT_FALSE(network_->callStaticVoid(ads, "moreApp", "()V", {}));
    // The name and signature are right here, but the argument the signature calls for is absent.
    EXPECT_FALSE(network_->callStaticVoid(ads, "showRectangleBanner", "(I)V", {}));
    EXPECT_FALSE(network_->callStaticVoid(ads, "showRectangleBanner", "(J)V", {pd::JavaArg::ofInt(4)}));
    EXPECT_FALSE(network_->callStaticVoid("org/puppyday/app/PuppyDayActivity", "moreApps", "()V", {}));
    // The return kind has to match as well: a void method gives no string, and a string method
    // cannot be called as void.
    EXPECT_FALSE(network_->callStaticString(ads, "moreApps", "()V", {}));
    EXPECT_FALSE(network_->callStaticVoid(ads, "bannerHeight", "()Ljava/lang/String;", {}));
    // Five arguments agree with the five I's, so it is the signature alone that makes this call
    // fail.
    EXPECT_FALSE(network_->callStaticVoid(ads, "showIconAd", "(IIIII)V", std::vector<pd::JavaArg>(5)))
        << "found only with the declared signature";
    EXPECT_EQ(network_->callStaticString(ads, "bannerHeight", "()Ljava/lang/String;", {}), std::string("0"));
}

TEST_F(SimulatedAdNetworkTest, RunnerScriptsTheAnswers) {
    const std::string ads = "org/puppyday/ads/AdsBridge";
    network_->setAnswer(ads, "isIconLoaded", std::string("yes"));
    // The height is read from the leading number, so the unit after it does no harm: "50px" gives
    // 50.
    network_->setAnswer(ads, "bannerHeight", std::string("50px"));
    network_->setAnswer(ads, "isLoadinterstitialAd", std::nullopt);
    // By now the interstitial would be ready, so the false below comes from the scripted null and
    // not from the clock.
    at(SimulatedAdNetwork::kAdLoadDelay);
    EXPECT_FALSE(Zentrova::isIconADLoaded());
    EXPECT_EQ(Zentrova::getBannerHeight(), 50);
    EXPECT_FALSE(Zentrova::isInterstitalADLoaded()) << "a scripted null";

    network_->setMissing(ads, "RewardVideoAD");
    Zentrova::showRewardAds();
    at(SimulatedAdNetwork::kAdLoadDelay + SimulatedAdNetwork::kRewardDelay);
    EXPECT_EQ(listener_.earned, 0) << "an unavailable method does nothing";

    for (const char* method : {"isIconLoaded", "bannerHeight", "isLoadinterstitialAd", "RewardVideoAD"}) {
        // clearAnswer is used for the method marked missing too, not just for those with a
        // scripted answer.
        network_->clearAnswer(ads, method);
    }
    EXPECT_TRUE(Zentrova::isIconADLoaded());
    EXPECT_EQ(Zentrova::getBannerHeight(), 0);
}

TEST_F(SimulatedAdNetworkTest, ShareLogsThePicturesFullPath) {
    const std::string dir = ::testing::TempDir() + "simulated-ad-network/";
    auto previousFs = pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(dir, dir));
    const std::string writable = pd::FileSystem::instance().getWritablePath();
    AdSponsor::ShareImage("screenshot2.png");
    // Put back before the ASSERT below, which would leave the test early and skip the restoring.
    // The writable path was copied into a string beforehand, so it outlives the temporary file
    // system.
    pd::FileSystem::setInstance(std::move(previousFs));
    ASSERT_FALSE(log_.empty());
    EXPECT_NE(log_.back().find(writable + "screenshot2.png"), std::string::npos) << log_.back();
}

TEST_F(SimulatedAdNetworkTest, ShareHandlerGetsBareNamesOnly) {
    std::vector<std::string> shared;
    network_->setShareHandler([&shared](const std::string& fileName) { shared.push_back(fileName); });
    AdSponsor::ShareImage("screenshot3.png");
    AdSponsor::ShareImage("../settings.kv");
    AdSponsor::ShareImage("");
    // Comparing the whole list also proves that the name with a directory part and the empty name
    // never reached the handler.
    EXPECT_EQ(shared, std::vector<std::string>({"screenshot3.png"}));
}

}  // namespace
