// SimulatedAdNetwork: the host services of the desktop and headless hosts, which have no
// advertising network and no host activity. The engine's scripted Java bridge, answering like
// an always-ready network where the runner scripted nothing: the interstitial and the rewarded
// video report loaded shortly after start, the icon advert is loaded (unless the host says
// otherwise), the banner is 0 pixels
// high, and a requested rewarded video grants its reward a moment later (unless the runner
// scripts it to be closed early or to fail). Nothing is drawn;
// every call is logged (tag "host") and recorded for the runner's dump, and the advert slots
// are kept so a host can outline them on screen. Only the host app's own methods, with their
// declared signatures, are found. The host owns it (installed with
// pd::JavaBridge::setInstance, kept as a raw pointer) and calls update() once per frame.
// Game thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ScriptedJavaBridge.h"

class SimulatedAdNetwork : public pd::ScriptedJavaBridge {
public:
    /// Seconds after start until the interstitial and the rewarded video are loaded.
    static constexpr double kAdLoadDelay = 1.0;
    /// Seconds from asking for a rewarded video until its reward is granted.
    static constexpr double kRewardDelay = 2.0;

    /// What the adverts would cover on screen.
    struct AdSlots {
        bool topBanner = false;
        bool rectangleBanner = false;
        int rectangleBannerPosition = 0;                               // the last position asked for
        bool iconAd = false;                                           // a non-empty icon rectangle is placed
        int iconLeft = 0, iconTop = 0, iconWidth = 0, iconHeight = 0;  // surface pixels, origin top-left
        bool rewardedVideo = false;  // a requested rewarded video is playing (it covers the screen)
    };

    /// How a rewarded video goes, from now on (the runner's `host video` lines).
    enum class RewardedVideo {
        Earned,  // a request plays to the end and grants the reward (the default)
        Closed,  // a request plays, but the player closes it early: no callback at all
        Failed,  // none loads: the start-up load is never reported, a request reports a failure
    };

    /// Starts the network's clock at the director's current time. Scripting works as on the
    /// scripted bridge (setAnswer, setMissing, clearAnswer); its default answer belongs to the
    /// network and must not be replaced.
    SimulatedAdNetwork();

    /// Advances the network to `now` (seconds on the director's clock) and delivers the
    /// rewarded-video callbacks that are due: loaded once, kAdLoadDelay after start; failed or
    /// earned after a request. Never called back from inside a call.
    void update(double now);

    /// Whether the icon advert reports loaded (the default, as an always-ready network would).
    /// A host that draws no advert where the icon advert would go (desktop, web) reports it
    /// not loaded unless the person asked to see the advert slots, so the scenes show no empty
    /// advert frame.
    void setIconAdvertLoaded(bool loaded) { iconAdvertLoaded_ = loaded; }

    /// Sets how rewarded videos go from now on; a video already playing ends the new way.
    void scriptRewardedVideo(RewardedVideo outcome) { outcome_ = outcome; }
    /// Reports a rewarded video loaded on the next update (again, if it was already) and makes
    /// videos available at once, undoing Failed.
    void reportRewardedVideoLoaded();

    /// Receives the bare file name (in the writable directory) of a picture the game asks to
    /// share; a host that can hand pictures on sets it (the browser offers a download).
    using ShareHandler = std::function<void(const std::string& fileName)>;
    void setShareHandler(ShareHandler handler) { shareHandler_ = std::move(handler); }

    /// Every call made so far, in order, unavailable ones included (the runner's dump).
    const std::vector<Call>& getCalls() const { return calls(); }
    const AdSlots& getAdSlots() const { return slots_; }
    /// One readable line for a call: "AdsBridge.showIconAd(IIII)V 10, 20, 30, 40".
    static std::string describe(const Call& call);

    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<pd::JavaArg>& args) override;
    std::optional<std::string> callStaticString(const std::string& className, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<pd::JavaArg>& args) override;

private:
    enum class Reward { None, Play, Fail };

    std::string ownAnswer(const std::string& method) const;
    void perform(const Call& call);
    bool isLoaded() const { return now_ >= start_ + kAdLoadDelay; }
    bool isVideoAvailable() const { return outcome_ != RewardedVideo::Failed && (forcedLoaded_ || isLoaded()); }
    void endVideo();

    double start_ = 0.0;
    double now_ = 0.0;
    bool loadedDelivered_ = false;
    bool loadReportDue_ = false;  // reportRewardedVideoLoaded() asked for a report
    bool forcedLoaded_ = false;   // ... and made videos available before the start-up delay
    bool iconAdvertLoaded_ = true;
    RewardedVideo outcome_ = RewardedVideo::Earned;
    Reward pendingReward_ = Reward::None;
    double rewardDue_ = 0.0;
    AdSlots slots_;
    ShareHandler shareHandler_;
};
