/*
 * Stands in for the Java side of the game: it answers calls at once and reports on rewarded videos
 * later. Each call goes first through the scripted bridge, which records it and yields a scripted
 * answer, a failed lookup or a marker meaning that the network answers itself. Void calls that
 * were found go on to perform(), which changes the advert slots or notes a pending video request.
 * update() moves the clock and delivers the callbacks that are due, so it has to run every frame
 * for a request to finish.
 */
#include "platform/session/SimulatedAdNetwork.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileSystem.h"
#include "host/HostClassNames.h"
#include "host/ZentrovaCallbacks.h"

namespace {

// The static methods the host app offers, with the signatures its classes declare. A call with
// another name or signature fails its lookup, exactly as it would against the real classes.
struct HostMethod {
    const char* className;
    const char* method;
    const char* signature;
};
constexpr const char* kAds = HostClassNames::kAdsBridge;
constexpr const char* kActivity = HostClassNames::kHostActivity;
constexpr HostMethod kHostMethods[] = {
    {kAds, "isIconLoaded", "()Ljava/lang/String;"},
    {kAds, "isLoadinterstitialAd", "()Ljava/lang/String;"},
    {kAds, "bannerHeight", "()Ljava/lang/String;"},
    {kAds, "bannerAdTop", "()V"},
    {kAds, "hideBanner", "()V"},
    {kAds, "interstitialAd", "()V"},
    {kAds, "showRectangleBanner", "(I)V"},
    {kAds, "rectangleBannerHide", "()V"},
    {kAds, "RewardVideoAD", "()V"},
    {kAds, "moreApps", "()V"},
    {kAds, "showIconAd", "(IIII)V"},
    {kActivity, "Review_Popup", "()V"},
    {kActivity, "AppOpenMethod", "()V"},
    {kActivity, "showVideoSponsorAdsMethod", "()V"},
    {kActivity, "shareImage", "(Ljava/lang/String;)V"},
};

// Keeps what follows the last slash, so "a/b/Ads" gives "Ads"; a name without a slash comes back
// whole.
std::string shortClassName(const std::string& className) {
    const size_t slash = className.rfind('/');
    return slash == std::string::npos ? className : className.substr(slash + 1);
}

bool isAds(const std::string& className) { return className == HostClassNames::kAdsBridge; }

// Class, method and signature must all match: showRectangleBanner with "()V" is not declared, as
// the table has it with "(I)V".
bool isDeclared(const pd::ScriptedJavaBridge::Call& call) {
    for (const HostMethod& known : kHostMethods) {
        if (call.className == known.className && call.method == known.method && call.signature == known.signature) {
            return true;
        }
    }
    return false;
}

// The answer of every method the runner has not scripted: it stands for "ask the network".
// The NUL keeps it apart from anything a script or the game could produce.
const std::string kNetworksOwnAnswer("\0simulated network", 18);

}  // namespace

// start_ is declared before now_, so it is set first and now_ can copy it. A network made at
// director time 12 counts as loaded from 13 on.
SimulatedAdNetwork::SimulatedAdNetwork() : start_(pd::Director::instance().getTotalTime()), now_(start_) {
    setDefaultAnswer(Answer::of(kNetworksOwnAnswer));
    // A method the host app does not declare, or not with that signature, is never found: the
    // same call would fail its lookup on a device.
    setHook([](const Call& call) -> std::optional<Answer> {
        if (!isDeclared(call)) return Answer::missing();
        return std::nullopt;
    });
}

void SimulatedAdNetwork::update(double now) {
    // The clock only moves forward; an earlier time is ignored, so what has loaded stays loaded.
    if (now > now_) now_ = now;
    // While the outcome is Failed the start-up report is held back, not used up: it goes out on
    // the first update after the outcome changes. A forced report sets loadedDelivered_ too, so
    // one made in the first second replaces the start-up report. The flags change before the
    // callback, so a new report asked for inside it is kept for the next update.
    const bool startUpLoad = !loadedDelivered_ && isLoaded() && outcome_ != RewardedVideo::Failed;
    if (startUpLoad || loadReportDue_) {
        loadedDelivered_ = true;
        loadReportDue_ = false;
        pd::log(pd::LogLevel::Info, "host", "simulated rewarded video loaded");
        ZentrovaOnRewardADLoaded();
    }
    if (pendingReward_ != Reward::None && now_ >= rewardDue_) {
        // Cleared before the callback: the listener may ask for the next video at once.
        const Reward reward = pendingReward_;
        pendingReward_ = Reward::None;
        if (reward == Reward::Play) {
            endVideo();
        } else {
            pd::log(pd::LogLevel::Info, "host", "simulated rewarded video not loaded yet");
            ZentrovaOnRewardAdFailedToLoad();
        }
    }
}

void SimulatedAdNetwork::endVideo() {
    // Freed before the callback, so that a listener asking for the next video at once can set the
    // slot again without it being wiped here. The outcome is read now, not when the video was
    // asked for.
    slots_.rewardedVideo = false;
    switch (outcome_) {
        case RewardedVideo::Earned:
            pd::log(pd::LogLevel::Info, "host", "simulated rewarded video watched: reward granted");
            ZentrovaOnUserEarnedReward();
            break;
        case RewardedVideo::Closed:
            pd::log(pd::LogLevel::Info, "host", "simulated rewarded video closed early: no reward");
            break;
        case RewardedVideo::Failed:
            pd::log(pd::LogLevel::Info, "host", "simulated rewarded video failed to play");
            ZentrovaOnRewardAdFailedToLoad();
            break;
    }
}

// Only leaves a note for update(), which makes the callback. Nothing clears forcedLoaded_ again,
// yet a later Failed still makes videos unavailable, because isVideoAvailable() checks the outcome
// too. Closed is kept as it is; only Failed gives way to Earned.
void SimulatedAdNetwork::reportRewardedVideoLoaded() {
    loadReportDue_ = true;
    forcedLoaded_ = true;
    if (outcome_ == RewardedVideo::Failed) outcome_ = RewardedVideo::Earned;
}

std::string SimulatedAdNetwork::describe(const Call& call) {
    std::string line = shortClassName(call.className) + "." + call.method + call.signature;
    // The first argument follows a space and later ones a comma, so a call without arguments ends
    // at its signature.
    const char* separator = " ";
    for (const pd::JavaArg& arg : call.args) {
        line += separator;
        line += arg.kind == pd::JavaArg::Kind::Int ? std::to_string(arg.intValue) : "\"" + arg.stringValue + "\"";
        separator = ", ";
    }
    return line;
}

std::string SimulatedAdNetwork::ownAnswer(const std::string& method) const {
    if (method == "isIconLoaded") return iconAdvertLoaded_ ? "YES" : "NO";
    // Only the start-up delay counts here; the scripted outcome and a forced load concern rewarded
    // videos alone.
    if (method == "isLoadinterstitialAd") return isLoaded() ? "YES" : "NO";
    if (method == "bannerHeight") return "0";  // no banner is drawn, so it covers nothing
    return std::string();
}

// Arguments are read by position without counting them, so the caller must pass as many as the
// signature names. Declared methods with no branch here are recorded and logged but have no other
// effect.
void SimulatedAdNetwork::perform(const Call& call) {
    if (isAds(call.className)) {
        if (call.method == "bannerAdTop") {
            slots_.topBanner = true;
        } else if (call.method == "hideBanner") {
            slots_.topBanner = false;
        } else if (call.method == "showRectangleBanner") {
            slots_.rectangleBanner = true;
            slots_.rectangleBannerPosition = call.args[0].intValue;
        } else if (call.method == "rectangleBannerHide") {
            slots_.rectangleBanner = false;
        } else if (call.method == "showIconAd") {
            slots_.iconLeft = call.args[0].intValue;
            slots_.iconTop = call.args[1].intValue;
            slots_.iconWidth = call.args[2].intValue;
            slots_.iconHeight = call.args[3].intValue;
            // A rectangle with no width or no height means no icon: 10, 20, 0, 0 takes it off the
            // screen.
            slots_.iconAd = slots_.iconWidth > 0 && slots_.iconHeight > 0;
        } else if (call.method == "RewardVideoAD") {
            // One request at a time: another is dropped, not queued, until update() has settled
            // the first, be it playing or about to fail.
            if (pendingReward_ != Reward::None) {
                pd::log(pd::LogLevel::Info, "host", "simulated rewarded video already playing; request ignored");
            } else if (isVideoAvailable()) {
                pendingReward_ = Reward::Play;
                // now_ is the time of the last update. Asked for at 10.0, the video ends on the
                // first update at 12.0 or later.
                rewardDue_ = now_ + kRewardDelay;
                slots_.rewardedVideo = true;
            } else {
                pendingReward_ = Reward::Fail;
                rewardDue_ = now_;  // reported on the next update, never inside the call
            }
        }
        return;
    }
    if (call.method == "shareImage") {
        const std::string& name = call.args[0].stringValue;
        // Only a bare file name reaches the handler, and only if a host has set one; other names
        // are logged and dropped.
        if (pd::isBareFileName(name)) {
            pd::log(pd::LogLevel::Info, "host", "share picture %s%s",
                    pd::FileSystem::instance().getWritablePath().c_str(), name.c_str());
            if (shareHandler_) shareHandler_(name);
        } else {
            pd::log(pd::LogLevel::Warning, "host", "share refused: \"%s\" is not a bare file name", name.c_str());
        }
    }
}

bool SimulatedAdNetwork::callStaticVoid(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::vector<pd::JavaArg>& args) {
    const bool found = ScriptedJavaBridge::callStaticVoid(className, method, signature, args);
    // The bridge has recorded the call by now, found or not, so the last entry is this one.
    const Call& call = calls().back();
    pd::log(pd::LogLevel::Debug, "host", "%s%s", describe(call).c_str(), found ? "" : " (not available)");
    if (found) perform(call);
    return found;
}

std::optional<std::string> SimulatedAdNetwork::callStaticString(const std::string& className, const std::string& method,
                                                                const std::string& signature,
                                                                const std::vector<pd::JavaArg>& args) {
    std::optional<std::string> answer = ScriptedJavaBridge::callStaticString(className, method, signature, args);
    const std::string line = describe(calls().back());
    if (!answer) {
        pd::log(pd::LogLevel::Debug, "host", "%s (not available)", line.c_str());
        return std::nullopt;
    }
    // Only the marker is replaced; an answer scripted by the runner passes through unchanged. The
    // record is corrected as well, so a dump shows "YES" or "NO" where the marker stood.
    if (*answer == kNetworksOwnAnswer) {
        answer = ownAnswer(method);
        setAnswerOfLastCall(Answer::of(*answer));
    }
    pd::log(pd::LogLevel::Debug, "host", "%s -> \"%s\"", line.c_str(), answer->c_str());
    return answer;
}
