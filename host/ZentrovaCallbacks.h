// The game's side of the SDK's three rewarded-video callbacks. The JNI exports of the
// rewarded-video class (platform/android/) and the simulated network of the desktop and
// headless hosts call these; they must arrive on the game thread, because they write
// `LockManage` and call into the scene that installed `zentrovaRewardListener`.
#pragma once

/// A rewarded video is ready: sets `LockManage`, then tells the listener if there is one.
void ZentrovaOnRewardADLoaded();
/// No rewarded video could be loaded: tells the listener if there is one.
void ZentrovaOnRewardAdFailedToLoad();
/// The player earned the reward: tells the listener if there is one.
void ZentrovaOnUserEarnedReward();
