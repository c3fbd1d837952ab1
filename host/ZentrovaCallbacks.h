// The game's side of the SDK's three rewarded-video callbacks. The JNI exports of the
// rewarded-video class (platform/android/) and the simulated network of the desktop and
// headless hosts call these; they must arrive on the game thread, because they write
// `LockManage` and call into the scene that installed `zentrovaRewardListener`.
#pragma once

class ZentrovaRewardListener;

/// A rewarded video is ready: sets `LockManage`, then tells the listener if there is one.
void ZentrovaOnRewardADLoaded();
/// No rewarded video could be loaded: tells the listener if there is one.
void ZentrovaOnRewardAdFailedToLoad();
/// The player earned the reward: tells the listener if there is one, else the keeper of
/// unclaimed rewards if there is one.
void ZentrovaOnUserEarnedReward();

/// Installs the object told of an earned reward that finds no listener: the screen that asked
/// for the video has gone, or a later screen removed it while the video played. The reward was
/// paid for with the player's time, so it must not be lost. Not owned; it must stay valid until
/// replaced or cleared (null drops such rewards).
void ZentrovaSetUnclaimedRewardKeeper(ZentrovaRewardListener* keeper);
