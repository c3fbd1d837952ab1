package org.puppyday.ads;

/**
 * The network of a build that ships no advertising SDK: nothing is ever shown, but the
 * interstitial reports ready, as the desktop's simulated network does, so the splash screen
 * (which waits for one before it fills its bar quickly) ends at its shortest instead of
 * crawling for a minute. Everything else keeps the neutral answers.
 */
final class NoSdkBackend implements AdsBackend {
    @Override
    public String isInterstitialLoaded() { return "YES"; }
}
