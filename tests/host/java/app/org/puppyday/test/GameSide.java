package org.puppyday.test;

/** The game's side, reached through the test library's native methods (one game call each). */
final class GameSide {
    private GameSide() {}

    static native boolean isIconADLoaded();
    static native boolean isInterstitalADLoaded();
    static native int getBannerHeight();
    static native void showBannerAdsTop();
    static native void hideBannerAds();
    static native void showInterstitialAds();
    static native void showRectangleBanner(int position);
    static native void hideRectangleBanner();
    static native void showRewardAds();
    static native void showMoreApps();
    static native void showIconAd(float x, float y, float width, float height);
    static native void hideIconAd();

    static native void RateGame();
    static native void AppOpenMethod();
    static native void showVideoSponsorAds();
    /** The name as UTF-8, so the test controls every byte the game passes on. */
    static native void ShareImage(byte[] utf8FileName);

    static native void setSurfaceSize(float width, float height);
    /** 0 removes the listener, 1 installs listener A, 2 listener B. */
    static native void setListener(int which);
    /** "A:Loaded(lock=1),A:Failed,..." since the last call. */
    static native String takeListenerEvents();
    static native boolean lockManage();
    static native void resetGlobals();

    /** From now on the game's log lines are kept (and the once-only keys are forgotten). */
    static native void captureLog();
    static native byte[] takeLog();

    static native boolean useClassLoader(ClassLoader loader);
    static native boolean jniBridgeInstalled();
    static native boolean isIconADLoadedOnNativeThread();
    static native boolean rawVoid(String className, String method, String signature, int[] ints);
    static native byte[] rawString(String className, String method, String signature);
}
