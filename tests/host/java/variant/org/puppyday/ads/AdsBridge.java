package org.puppyday.ads;

import java.util.ArrayList;
import java.util.List;

/**
 * An older engine-bridge class, loaded by the test in a class loader of its own: bannerHeight is
 * missing, isIconLoaded and showRectangleBanner have other signatures, interstitialAd throws.
 * The native side must treat each as unavailable and carry on.
 */
public final class AdsBridge {
    public static final List<String> calls = new ArrayList<>();

    private AdsBridge() {}

    public static int isIconLoaded() {
        calls.add("isIconLoaded()I");
        return 1;
    }

    public static String isLoadinterstitialAd() {
        calls.add("isLoadinterstitialAd()Ljava/lang/String;");
        return "YES";
    }

    public static void showRectangleBanner(long position) {
        calls.add("showRectangleBanner(J)V " + position);
    }

    public static void interstitialAd() {
        calls.add("interstitialAd()V");
        throw new UnsupportedOperationException("no interstitial in this build");
    }

    public static void moreApps() {
        calls.add("moreApps()V");
    }
}
