package org.puppyday.ads;

/**
 * The advertising SDK's engine-bridge class: the static methods the game's native library calls
 * by name and JNI signature. Each one hands over to the installed {@link AdsBackend}; the answers
 * are strings because that is what the library reads ("YES", "50").
 *
 * <p>The method names and signatures are fixed by the native side: renaming one silently turns
 * the call into a no-op there.
 */
public final class AdsBridge {
    private static volatile AdsBackend backend = new NoSdkBackend();

    private AdsBridge() {}

    /**
     * Installs the network the calls go to (the product's SDK, before the activity starts);
     * null restores the answers of a build without one.
     */
    public static void setBackend(AdsBackend newBackend) {
        backend = newBackend != null ? newBackend : new NoSdkBackend();
    }

    public static String isIconLoaded() { return backend.isIconLoaded(); }

    public static String isLoadinterstitialAd() { return backend.isInterstitialLoaded(); }

    public static String bannerHeight() { return backend.bannerHeight(); }

    public static void bannerAdTop() { backend.showTopBanner(); }

    public static void hideBanner() { backend.hideBanner(); }

    public static void interstitialAd() { backend.showInterstitial(); }

    public static void showRectangleBanner(int position) { backend.showRectangleBanner(position); }

    public static void rectangleBannerHide() { backend.hideRectangleBanner(); }

    public static void RewardVideoAD() { backend.showRewardedVideo(); }

    public static void moreApps() { backend.showMoreApps(); }

    public static void showIconAd(int left, int top, int width, int height) {
        backend.placeIconAd(left, top, width, height);
    }
}
