/*
 * Answers the game's Java calls from memory and plays the part of the SDK that calls back. Each
 * call is recorded first, then checked against a table of known methods; a call that fails the
 * check is logged and changes nothing else. Void calls update the advert slots or queue a reward,
 * and string calls take a scripted answer before the built-in one. Results of a rewarded video
 * wait in `pendingReward_` until update() finds them due and hands them to the Zentrova callbacks.
 * The clock moves only in update(), so until that runs nothing loads and no reward arrives.
 */
#include "host/SimulatedAdNetwork.h"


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
// The return type in a row decides which entry point accepts it: ")V" goes through callStaticVoid,
// a string return through callStaticString. A void method added here without a branch in perform()
// succeeds and is merely logged.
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

// True when `args` are what `signature` takes: "I" for an int, "Ljava/lang/String;" for a string.
bool argsMatch(const std::string& signature, const std::vector<pd::JavaArg>& args) {
    // `at` walks the parameter list one argument at a time. For "(IIII)V" four ints move it from 1
    // to 5, where the ')' stands; a fifth int would be compared with ")" and fail.
    size_t at = 1;  // past '('
    for (const pd::JavaArg& arg : args) {
        if (arg.kind == pd::JavaArg::Kind::Int) {
            if (signature.compare(at, 1, "I") != 0) return false;
            at += 1;
        } else {
            static const std::string kString = "Ljava/lang/String;";
            if (signature.compare(at, kString.size(), kString) != 0) return false;
            at += kString.size();
        }
    }
    // Catches too few arguments: three ints against "(IIII)V" stop at 4, which is still an 'I'.
    return at < signature.size() && signature[at] == ')';
}

// "org/puppyday/ads/AdsBridge" becomes "AdsBridge"; a name without a slash is returned whole.
std::string shortClassName(const std::string& className) {
    const size_t slash = className.rfind('/');
    return slash == std::string::npos ? className : className.substr(slash + 1);
}

bool isAds(const std::string& className) { return className == HostClassNames::kAdsBridge; }

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork()
    : start_(pd::Director::instance().getTotalTime()), now_(start_) {}

void SimulatedAdNetwork::update(double now) {
    // An earlier time is ignored, so the clock cannot run back and make a loaded video unloaded
    // again.
    if (now > now_) now_ = now;
    // Tested before the reward, so when both fall due in one update the listener hears "loaded"
    // first. The flag limits this to one delivery per object.
    if (!loadedDelivered_ && isLoaded()) {
        loadedDelivered_ = true;
        pd::log(pd::LogLevel::Info, "host", "simulated rewarded video loaded");
        ZentrovaOnRewardADLoaded();
    }
    // At most one result is delivered per update. A request made from inside the callback is
    // queued and waits for a later update, even when it is due at once.
    if (pendingReward_ != Reward::None && now_ >= rewardDue_) {
        // Cleared before the callback: the listener may ask for the next video at once.
        const Reward reward = pendingReward_;
        pendingReward_ = Reward::None;
        if (reward == Reward::Earn) {
            pd::log(pd::LogLevel::Info, "host", "simulated rewarded video watched: reward granted");
            ZentrovaOnUserEarnedReward();
        } else {
            pd::log(pd::LogLevel::Info, "host", "simulated rewarded video not loaded yet");
            ZentrovaOnRewardAdFailedToLoad();
        }
    }
}

void SimulatedAdNetwork::setAnswer(const std::string& className, const std::string& method,
                                   std::optional<std::string> answer) {
    // Keyed without the signature, and a later answer replaces an earlier one. An empty optional
    // is stored as an entry too, which is how a scripted null differs from no script at all.
    answers_[{className, method}] = std::move(answer);
}

void SimulatedAdNetwork::setMissing(const std::string& className, const std::string& method) {
    missing_.insert({className, method});
}

// Resets the script alone: recorded calls, advert slots, the clock and a pending reward stay as
// they are.
void SimulatedAdNetwork::clearScript() {
    answers_.clear();
    missing_.clear();
}

std::string SimulatedAdNetwork::describe(const Call& call) {
    std::string line = shortClassName(call.className) + "." + call.method + call.signature;
    const char* separator = " ";
    for (const pd::JavaArg& arg : call.args) {
        line += separator;
        line += arg.kind == pd::JavaArg::Kind::Int ? std::to_string(arg.intValue) : "\"" + arg.stringValue + "\"";
        separator = ", ";
    }
    return line;
}

bool SimulatedAdNetwork::lookUp(const Call& call) const {
    // Tested before the table, so a method marked missing stays unavailable even if an answer is
    // scripted for it.
    if (missing_.count({call.className, call.method})) return false;
    for (const HostMethod& known : kHostMethods) {
        // All three must be equal: "showRectangleBanner" with "()V" is not found, because its row
        // says "(I)V".
        if (call.className == known.className && call.method == known.method && call.signature == known.signature) {
            return argsMatch(call.signature, call.args);
        }
    }
    return false;
}

std::optional<std::string> SimulatedAdNetwork::ownAnswer(const std::string& method) const {
    if (method == "isIconLoaded") return std::string("YES");
    // Shares isLoaded() with the rewarded video, so both become ready at the same moment,
    // `kAdLoadDelay` after start.
    if (method == "isLoadinterstitialAd") return std::string(isLoaded() ? "YES" : "NO");
    if (method == "bannerHeight") return std::string("0");  // no banner is drawn, so it covers nothing
    return std::nullopt;
}

void SimulatedAdNetwork::perform(const Call& call) {
    // Runs after lookUp() has matched the arguments to the signature; the indexing of `args` below
    // depends on that.
    if (isAds(call.className)) {
        if (call.method == "bannerAdTop") {
            slots_.topBanner = true;
        } else if (call.method == "hideBanner") {
            slots_.topBanner = false;
        } else if (call.method == "showRectangleBanner") {
            slots_.rectangleBanner = true;
            slots_.rectangleBannerPosition = call.args[0].intValue;
        } else if (call.method == "rectangleBannerHide") {
            // The position is kept, so `rectangleBannerPosition` still holds the last one asked
            // for after the banner is hidden.
            slots_.rectangleBanner = false;
        } else if (call.method == "showIconAd") {
            slots_.iconLeft = call.args[0].intValue;
            slots_.iconTop = call.args[1].intValue;
            slots_.iconWidth = call.args[2].intValue;
            slots_.iconHeight = call.args[3].intValue;
            // Zentrova::hideIconAd() sends a width and height of 0, which turns the slot off here;
            // there is no separate hide method.
            slots_.iconAd = slots_.iconWidth > 0 && slots_.iconHeight > 0;
        } else if (call.method == "RewardVideoAD") {
            // One video at a time: a second request neither queues another reward nor restarts the
            // delay of the first.
            if (pendingReward_ != Reward::None) {
                pd::log(pd::LogLevel::Info, "host", "simulated rewarded video already playing; request ignored");
            } else if (isLoaded()) {
                pendingReward_ = Reward::Earn;
                // A video asked for at 5.0 seconds is due at 7.0.
                rewardDue_ = now_ + kRewardDelay;
            } else {
                pendingReward_ = Reward::Fail;
                rewardDue_ = now_;  // reported on the next update, never inside the call
            }
        }
        return;
    }
    if (call.method == "shareImage") {
        const std::string& name = call.args[0].stringValue;
        if (pd::isBareFileName(name)) {
            pd::log(pd::LogLevel::Info, "host", "share picture %s%s",
                    pd::FileSystem::instance().getWritablePath().c_str(), name.c_str());
        } else {
            pd::log(pd::LogLevel::Warning, "host", "share refused: \"%s\" is not a bare file name", name.c_str());
        }
    }
}

bool SimulatedAdNetwork::callStaticVoid(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::vector<pd::JavaArg>& args) {
    // Recorded before the lookup, so getCalls() also shows the calls that were refused.
    calls_.push_back(Call{className, method, signature, args});
    const Call& call = calls_.back();
    // A string method called through here is refused, as its signature does not end in ")V". The
    // length test comes first because `size() - 2` would wrap around on a shorter signature.
    const bool ok = lookUp(call) && signature.size() >= 2 && signature.compare(signature.size() - 2, 2, ")V") == 0;
    pd::log(pd::LogLevel::Info, "host", "%s%s", describe(call).c_str(), ok ? "" : " (not available)");
    if (!ok) return false;
    perform(calls_.back());
    return true;
}

std::optional<std::string> SimulatedAdNetwork::callStaticString(const std::string& className, const std::string& method,
                                                                const std::string& signature,
                                                                const std::vector<pd::JavaArg>& args) {
    calls_.push_back(Call{className, method, signature, args});
    const Call& call = calls_.back();
    static const std::string kReturnsString = ")Ljava/lang/String;";
    const bool ok = lookUp(call) && signature.size() > kReturnsString.size() &&
                    signature.compare(signature.size() - kReturnsString.size(), kReturnsString.size(),
                                      kReturnsString) == 0;
    if (!ok) {
        pd::log(pd::LogLevel::Info, "host", "%s (not available)", describe(call).c_str());
        return std::nullopt;
    }
    std::optional<std::string> answer;
    const auto scripted = answers_.find({className, method});
    // A scripted entry wins even when it holds no value; the built-in answer is used just when
    // there is no entry.
    answer = scripted != answers_.end() ? scripted->second : ownAnswer(method);
    pd::log(pd::LogLevel::Info, "host", "%s -> %s", describe(call).c_str(),
            answer ? ("\"" + *answer + "\"").c_str() : "null");
    // A Java null reaches the caller as an empty string. No value at all is kept for a method that
    // is not available, so the two cases stay distinct.
    return answer.value_or(std::string());
}
