#include "host/ZentrovaCallbacks.h"

#include "host/ZentrovaRewardListener.h"
#include "state/Globals.h"

namespace {

ZentrovaRewardListener* unclaimedRewardKeeper = nullptr;

}  // namespace

void ZentrovaOnRewardADLoaded() {
    // Set before the listener runs: the dress-up scene reads it when it is created, and a
    // listener may well open that scene.
    LockManage = true;
    if (zentrovaRewardListener) zentrovaRewardListener->onRewardAdLoaded();
}

void ZentrovaOnRewardAdFailedToLoad() {
    if (zentrovaRewardListener) zentrovaRewardListener->onRewardAdFailedToLoad();
}

void ZentrovaOnUserEarnedReward() {
    if (zentrovaRewardListener) {
        zentrovaRewardListener->onUserEarnedReward();
    } else if (unclaimedRewardKeeper) {
        unclaimedRewardKeeper->onUserEarnedReward();
    }
}

void ZentrovaSetUnclaimedRewardKeeper(ZentrovaRewardListener* keeper) { unclaimedRewardKeeper = keeper; }
