// ZentrovaRewardListener: told about rewarded-video events (loaded, failed to load, reward
// earned). The dress-up scene implements it; `zentrovaRewardListener` points at the current one
// without owning it, so a listener must remove itself before it is destroyed. Game thread only.
#pragma once

class ZentrovaRewardListener {
public:
    /// A rewarded video is ready to be shown.
    virtual void onRewardAdLoaded() = 0;
    /// The SDK could not load a rewarded video.
    virtual void onRewardAdFailedToLoad() = 0;
    /// The player watched the video to the end: grant the reward.
    virtual void onUserEarnedReward() = 0;

protected:
    // Not virtual: nobody deletes a listener through this interface (the bridge never owns it),
    // and keeping the table to the three operations above is what implementers rely on.
    ~ZentrovaRewardListener() = default;
};
