// SimulatedAdNetwork: the host services of the desktop and headless hosts, which have no
// advertising network and no host activity. A pd::JavaBridge that answers like an always-ready
// network: the interstitial and the rewarded video report loaded shortly after start, the icon
// advert is loaded, the banner is 0 pixels high, and a requested rewarded video grants its
// reward a moment later. Nothing is drawn; every call is logged (tag "host") and kept for the
// runner's dump, and the advert slots are recorded so a host can outline them on screen.
// The host owns it (normally installed with pd::JavaBridge::setInstance and kept as a raw
// pointer) and calls update() once per frame. Game thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/JavaBridge.h"

class SimulatedAdNetwork : public pd::JavaBridge {
public:
    /// Seconds after start until the interstitial and the rewarded video are loaded.
    static constexpr double kAdLoadDelay = 1.0;
    /// Seconds from asking for a rewarded video until its reward is granted.
    static constexpr double kRewardDelay = 2.0;

    /// One call the game made, as it would have reached Java.
    struct Call {
        std::string className;  // with slashes, as looked up
        std::string method;
        std::string signature;
        std::vector<pd::JavaArg> args;
    };

    /// What the adverts would cover on screen.
    struct AdSlots {
        bool topBanner = false;
        bool rectangleBanner = false;
        int rectangleBannerPosition = 0;  // the last position asked for
        bool iconAd = false;              // a non-empty icon rectangle is placed
        int iconLeft = 0, iconTop = 0, iconWidth = 0, iconHeight = 0;  // surface pixels, origin top-left
    };

    /// Starts the network's clock at the director's current time.
    SimulatedAdNetwork();

    /// Advances the network to `now` (seconds on the director's clock) and delivers the
    /// rewarded-video callbacks that are due: loaded once kAdLoadDelay after start, failed or
    /// earned after a request.
    void update(double now);

    /// Scripts the answer of a String method (any class): a value, or no value for a Java null.
    /// Overrides the network's own answer until clearScript().
    void setAnswer(const std::string& className, const std::string& method, std::optional<std::string> answer);
    /// Makes a method unavailable, as if the host app did not have it.
    void setMissing(const std::string& className, const std::string& method);
    void clearScript();

    /// Every call made so far, in order, unavailable ones included.
    const std::vector<Call>& getCalls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const AdSlots& getAdSlots() const { return slots_; }
    /// One readable line for a call: "AdsBridge.showIconAd(IIII)V 10, 20, 30, 40".
    static std::string describe(const Call& call);

    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<pd::JavaArg>& args) override;
    std::optional<std::string> callStaticString(const std::string& className, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<pd::JavaArg>& args) override;

private:
    enum class Reward { None, Earn, Fail };

    bool lookUp(const Call& call) const;
    std::optional<std::string> ownAnswer(const std::string& method) const;
    void perform(const Call& call);
    bool isLoaded() const { return now_ >= start_ + kAdLoadDelay; }

    double start_ = 0.0;
    double now_ = 0.0;
    bool loadedDelivered_ = false;
    Reward pendingReward_ = Reward::None;
    double rewardDue_ = 0.0;
    std::vector<Call> calls_;
    AdSlots slots_;
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> answers_;
    std::set<std::pair<std::string, std::string>> missing_;
};
