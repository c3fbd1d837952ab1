package org.puppyday.ads;

/**
 * The advertising network behind {@link AdsBridge}: the host app implements it over the SDK it
 * ships with and installs it with {@link AdsBridge#setBackend}. Every method has a neutral
 * default (nothing loaded, nothing shown); an app without adverts installs nothing and gets
 * {@link NoSdkBackend}.
 *
 * <p>Called on the game thread. Implementations that touch views post to the UI thread
 * themselves and must return at once.
 */
public interface AdsBackend {
    /** "YES" when an icon advert is ready to be placed; anything else means not ready. */
    default String isIconLoaded() { return "NO"; }

    /** "YES" when an interstitial is loaded; anything else means not ready. */
    default String isInterstitialLoaded() { return "NO"; }

    /** The top banner's height in screen pixels as decimal digits ("0" when none is shown). */
    default String bannerHeight() { return "0"; }

    /** Shows the banner at the top edge of the screen. */
    default void showTopBanner() {}

    default void hideBanner() {}

    /** Shows a loaded interstitial full screen; nothing when none is loaded. */
    default void showInterstitial() {}

    /**
     * Shows the rectangle banner at a position code: 0..8 read row by row from the top-left
     * (0 top-left, 4 centre, 8 bottom-right).
     */
    default void showRectangleBanner(int position) {}

    default void hideRectangleBanner() {}

    /**
     * Plays a rewarded video; its outcome comes back through {@link RewardedVideo}'s report
     * methods (loaded, failed to load, reward earned).
     */
    default void showRewardedVideo() {}

    /** Opens the publisher's other apps. */
    default void showMoreApps() {}

    /**
     * Places the icon advert over a screen rectangle in pixels, origin top-left. An empty
     * rectangle (width or height 0) hides it.
     */
    default void placeIconAd(int left, int top, int width, int height) {}
}
