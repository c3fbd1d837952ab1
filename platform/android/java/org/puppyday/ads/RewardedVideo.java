package org.puppyday.ads;

import java.util.concurrent.Executor;

/**
 * The SDK's rewarded-video class: reports a rewarded video's outcome to the game's native
 * library. The backend calls the report methods from any thread; the native callbacks always
 * run through the game-thread executor, because the game reads and writes its state on that
 * thread only.
 */
public final class RewardedVideo {
    private static volatile Executor gameThread = Runnable::run;

    private RewardedVideo() {}

    /**
     * Sets where the native callbacks run: in the app, the activity's hand-over to the game
     * thread ({@code PuppyDayActivity.runOnGameThread}, installed when the activity is
     * created). The default runs them inline, which is only right for a caller that is on the
     * game thread already.
     */
    public static void setGameThread(Executor executor) {
        gameThread = executor != null ? executor : Runnable::run;
    }

    /** A rewarded video is ready to be shown. */
    public static void reportLoaded() { gameThread.execute(RewardedVideo::ZentrovaOnRewardADLoaded); }

    /** No rewarded video could be loaded. */
    public static void reportFailedToLoad() { gameThread.execute(RewardedVideo::ZentrovaOnRewardAdFailedToLoad); }

    /** The player watched the video to the end. */
    public static void reportUserEarnedReward() { gameThread.execute(RewardedVideo::ZentrovaOnUserEarnedReward); }

    private static native void ZentrovaOnRewardADLoaded();

    private static native void ZentrovaOnRewardAdFailedToLoad();

    private static native void ZentrovaOnUserEarnedReward();
}
