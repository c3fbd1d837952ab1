package org.puppyday.test;

import org.puppyday.ads.AdsBackend;
import org.puppyday.ads.AdsBridge;

/** An advertising network whose answers the test scripts; every call is recorded. */
final class ScriptedAds implements AdsBackend {
    String iconLoaded = "YES";
    String interstitialLoaded = "YES";
    String bannerHeight = "0";
    /** When set, bannerHeight() throws instead of answering. */
    boolean bannerHeightThrows;

    @Override public String isIconLoaded() { CallLog.record(AdsBridge.class); return iconLoaded; }
    @Override public String isInterstitialLoaded() { CallLog.record(AdsBridge.class); return interstitialLoaded; }
    @Override public String bannerHeight() {
        CallLog.record(AdsBridge.class);
        if (bannerHeightThrows) {
            throw new IllegalStateException("banner view not attached");
        }
        return bannerHeight;
    }
    @Override public void showTopBanner() { CallLog.record(AdsBridge.class); }
    @Override public void hideBanner() { CallLog.record(AdsBridge.class); }
    @Override public void showInterstitial() { CallLog.record(AdsBridge.class); }
    @Override public void showRectangleBanner(int position) { CallLog.record(AdsBridge.class, position); }
    @Override public void hideRectangleBanner() { CallLog.record(AdsBridge.class); }
    @Override public void showRewardedVideo() { CallLog.record(AdsBridge.class); }
    @Override public void showMoreApps() { CallLog.record(AdsBridge.class); }
    @Override public void placeIconAd(int left, int top, int width, int height) {
        CallLog.record(AdsBridge.class, left, top, width, height);
    }
}
