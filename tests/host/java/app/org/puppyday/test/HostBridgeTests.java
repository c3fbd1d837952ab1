package org.puppyday.test;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.List;
import org.puppyday.ads.AdsBridge;
import org.puppyday.ads.RewardedVideo;
import org.puppyday.app.PuppyDayActivity;

/**
 * The game's host bridges against the real classes of the host's Java side, in a real JVM: every
 * call must arrive with its exact name, signature and arguments, every answer must convert as
 * the game expects, and whatever the host lacks or throws must leave the game running.
 */
public final class HostBridgeTests {
    private static final String ADS = "org/puppyday/ads/AdsBridge";
    private static final ScriptedAds ads = new ScriptedAds();

    private HostBridgeTests() {}

    public static int run(String variantDir) throws Exception {
        System.loadLibrary("puppyday_jni_test");
        AdsBridge.setBackend(ads);
        PuppyDayActivity.setBackend(new RecordingHost());
        GameSide.captureLog();
        Check.isTrue("JNI_OnLoad installed the JNI bridge", GameSide.jniBridgeInstalled());

        yesNoAnswers();
        bannerHeightAnswers();
        voidCallsArriveExactly();
        iconAdRectangle();
        hostActivityCalls();
        javaExceptionsAreContained();
        stringsCrossInUtf8();
        argumentsMustMatchTheSignature();
        nativeThreadFindsTheAppClasses();
        olderBridgeClass(variantDir);
        rewardedVideoCallbacks();
        return Check.summary();
    }

    private static String takeLog() {
        return new String(GameSide.takeLog(), StandardCharsets.UTF_8);
    }

    private static int count(String text, String part) {
        int n = 0;
        for (int at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
            n++;
        }
        return n;
    }

    private static void yesNoAnswers() {
        // Only the exact three letters mean ready.
        Object[][] cases = {
            {"YES", true}, {"YES ", false}, {" YES", false}, {"yes", false}, {"Yes", false},
            {"YESS", false}, {"NO", false}, {"", false}, {null, false},
        };
        for (Object[] c : cases) {
            ads.iconLoaded = (String) c[0];
            ads.interstitialLoaded = (String) c[0];
            Check.equal("isIconADLoaded for " + quoted(c[0]), c[1], GameSide.isIconADLoaded());
            Check.equal("isInterstitalADLoaded for " + quoted(c[0]), c[1], GameSide.isInterstitalADLoaded());
        }
        Check.equal("yes/no calls", repeat("isIconLoaded()Ljava/lang/String;; isLoadinterstitialAd()Ljava/lang/String;",
                cases.length), CallLog.take());
        ads.iconLoaded = "YES";
        ads.interstitialLoaded = "YES";
        takeLog();
    }

    private static void bannerHeightAnswers() {
        // Leading digits only; no sign, no blank; beyond a Java int the answer is garbage.
        Object[][] cases = {
            {"50", 50}, {"50px", 50}, {"007", 7}, {"0", 0}, {"", 0}, {null, 0}, {"px50", 0},
            {"-50", 0}, {"+50", 0}, {" 50", 0}, {"2147483647", 2147483647}, {"2147483648", 0},
            {"99999999999999999999", 0}, {"90\u00a0px", 90},
        };
        for (Object[] c : cases) {
            ads.bannerHeight = (String) c[0];
            Check.equal("getBannerHeight for " + quoted(c[0]), c[1], GameSide.getBannerHeight());
        }
        Check.equal("banner height calls", repeat("bannerHeight()Ljava/lang/String;", cases.length), CallLog.take());
        // Seen twice (50px, px50, ...) but reported once.
        Check.equal("garbled banner height logged once", 1, count(takeLog(), "not a plain number"));
        ads.bannerHeight = "0";
    }

    private static void voidCallsArriveExactly() {
        GameSide.showBannerAdsTop();
        GameSide.hideBannerAds();
        GameSide.showInterstitialAds();
        GameSide.showRectangleBanner(4);
        GameSide.hideRectangleBanner();
        GameSide.showRewardAds();
        GameSide.showMoreApps();
        Check.equal("void advert calls", "bannerAdTop()V; hideBanner()V; interstitialAd()V; showRectangleBanner(I)V 4; "
                + "rectangleBannerHide()V; RewardVideoAD()V; moreApps()V", CallLog.take());
        Check.equal("nothing logged for calls that worked", "", takeLog());
    }

    private static void iconAdRectangle() {
        // surface w, h; design x, y, w, h; expected left, top, width, height (truncated toward zero)
        float[][] cases = {
            {1024, 768, 512, 384, 100, 50, 462, 359, 100, 50},
            {1024, 768, 100, 700, 120, 120, 40, 8, 120, 120},
            {1920, 1080, 100, 700, 120, 120, 75, 11, 225, 168},
            {1920, 1080, 0, 384, 120, 120, -112, 455, 225, 168},  // -112.5: toward zero, not down
            {1920, 1080, 1000, 30, 61, 33, 1817, 1014, 114, 46},
        };
        for (float[] c : cases) {
            GameSide.setSurfaceSize(c[0], c[1]);
            GameSide.showIconAd(c[2], c[3], c[4], c[5]);
            Check.equal("icon rectangle on " + (int) c[0] + "x" + (int) c[1] + " at " + c[2] + "," + c[3],
                    "showIconAd(IIII)V " + (int) c[6] + "," + (int) c[7] + "," + (int) c[8] + "," + (int) c[9],
                    CallLog.take());
        }
        GameSide.hideIconAd();
        Check.equal("hideIconAd sends the empty rectangle at the bottom-left", "showIconAd(IIII)V 0,1080,0,0",
                CallLog.take());
        GameSide.setSurfaceSize(1024, 768);
    }

    private static void hostActivityCalls() {
        GameSide.RateGame();
        GameSide.AppOpenMethod();
        GameSide.showVideoSponsorAds();
        GameSide.ShareImage(utf8("screenshot3.png"));
        String shared = new File(RecordingHost.WRITABLE, "screenshot3.png").getPath();
        Check.equal("host activity calls", "Review_Popup()V; AppOpenMethod()V; showVideoSponsorAdsMethod()V; "
                + "shareImage(Ljava/lang/String;)V " + shared, CallLog.take());

        for (String path : new String[] {"../settings.xml", "/sdcard/x.png", "a/b.png", "..", ""}) {
            GameSide.ShareImage(utf8(path));
            Check.equal("a path is never shared: " + quoted(path), "", CallLog.take());
        }
        Check.equal("each refused share is logged", 5, count(takeLog(), "not a bare file name"));
        // The host checks again on its side.
        PuppyDayActivity.shareImage("../settings.xml");
        PuppyDayActivity.shareImage(null);
        Check.equal("the activity refuses paths too", "", CallLog.take());
    }

    private static void javaExceptionsAreContained() {
        ads.bannerHeight = "50";
        ads.bannerHeightThrows = true;
        Check.equal("a throwing host answers 0", 0, GameSide.getBannerHeight());
        Check.equal("... again", 0, GameSide.getBannerHeight());
        String log = takeLog();
        Check.equal("the exception is logged once", 1, count(log, "threw java.lang.IllegalStateException: banner view not attached"));
        ads.bannerHeightThrows = false;
        // A pending exception would make this next call fail (or abort the VM under -Xcheck:jni).
        Check.equal("the next call works", 50, GameSide.getBannerHeight());
        CallLog.take();
        ads.bannerHeight = "0";
    }

    private static void stringsCrossInUtf8() {
        // Beyond the basic plane, where modified UTF-8 and UTF-8 differ.
        String name = "Bild_\u00fc_\ud83d\udc36.png";
        GameSide.ShareImage(utf8(name));
        Check.equal("a UTF-8 name arrives as the same Java string",
                "shareImage(Ljava/lang/String;)V " + new File(RecordingHost.WRITABLE, name).getPath(), CallLog.take());
        ads.bannerHeight = "50 \u00fc\ud83d\udc36";
        Check.isTrue("a Java answer arrives as UTF-8", java.util.Arrays.equals(utf8("50 \u00fc\ud83d\udc36"),
                GameSide.rawString(ADS, "bannerHeight", "()Ljava/lang/String;")));
        ads.bannerHeight = "\ud83d";  // an unpaired surrogate
        Check.isTrue("an unpaired surrogate becomes U+FFFD", java.util.Arrays.equals(utf8("\ufffd"),
                GameSide.rawString(ADS, "bannerHeight", "()Ljava/lang/String;")));
        ads.bannerHeight = null;
        Check.isTrue("a null answer arrives as an empty string", java.util.Arrays.equals(new byte[0],
                GameSide.rawString(ADS, "bannerHeight", "()Ljava/lang/String;")));
        CallLog.take();
        // A bad lead byte, a sequence cut short, an overlong '/', an encoded surrogate.
        byte[] garbled = {'4', (byte) 0xff, (byte) 0xc3, '.', (byte) 0xc0, (byte) 0xaf,
            (byte) 0xed, (byte) 0xa0, (byte) 0x80, 'p', 'n', 'g'};
        GameSide.ShareImage(garbled);
        Check.equal("malformed UTF-8 is replaced, not passed to the VM", "shareImage(Ljava/lang/String;)V "
                + new File(RecordingHost.WRITABLE, "4\ufffd\ufffd.\ufffd\ufffd\ufffd\ufffd\ufffdpng").getPath(),
                CallLog.take());
        ads.bannerHeight = "0";
        CallLog.take();
        takeLog();
    }

    private static void argumentsMustMatchTheSignature() {
        Check.isTrue("a call that fits is made", GameSide.rawVoid(ADS, "showRectangleBanner", "(I)V", new int[] {7}));
        Check.equal("... and arrives", "showRectangleBanner(I)V 7", CallLog.take());
        Object[][] refused = {
            {"showRectangleBanner", "(I)V", new int[] {}},
            {"showRectangleBanner", "(I)V", new int[] {1, 2}},
            {"showRectangleBanner", "(J)V", new int[] {1}},
            {"showIconAd", "(IIII)V", new int[] {1, 2, 3}},
            {"bannerHeight", "()Ljava/lang/String;", new int[] {}},  // not a void method
            {"moreApps", "()V", new int[] {5}},
        };
        for (Object[] c : refused) {
            Check.isTrue("refused: " + c[0] + c[1] + " with " + ((int[]) c[2]).length + " int(s)",
                    !GameSide.rawVoid(ADS, (String) c[0], (String) c[1], (int[]) c[2]));
        }
        Check.equal("no refused call reaches Java", "", CallLog.take());
        Check.isTrue("a missing class is a skipped call", !GameSide.rawVoid("org/puppyday/ads/NoSuchBridge", "moreApps", "()V", null));
        Check.isTrue("a missing method is a skipped call", !GameSide.rawVoid(ADS, "noSuchMethod", "()V", null));
        Check.isTrue("a String method missing gives no value", GameSide.rawString(ADS, "noSuchAnswer", "()Ljava/lang/String;") == null);
        takeLog();
    }

    private static void nativeThreadFindsTheAppClasses() {
        ads.iconLoaded = "YES";
        Check.isTrue("the app's loader finds the bridge from a native thread", GameSide.isIconADLoadedOnNativeThread());
        Check.equal("... and calls it", "isIconLoaded()Ljava/lang/String;", CallLog.take());
        // Without it, FindClass on that thread sees only the system loader, which lacks the app.
        GameSide.useClassLoader(null);
        Check.isTrue("FindClass from a native thread misses the app's classes", !GameSide.isIconADLoadedOnNativeThread());
        Check.isTrue("FindClass from a Java thread still finds them", GameSide.isIconADLoaded());
        CallLog.take();
        GameSide.useClassLoader(HostBridgeTests.class.getClassLoader());
        takeLog();
    }

    @SuppressWarnings("unchecked")
    private static void olderBridgeClass(String variantDir) throws Exception {
        GameSide.captureLog();  // forget what earlier sections logged once
        URL variant = new File(variantDir).toURI().toURL();
        try (URLClassLoader older = new URLClassLoader(new URL[] {variant}, ClassLoader.getPlatformClassLoader())) {
            List<String> calls = (List<String>) older.loadClass("org.puppyday.ads.AdsBridge").getField("calls").get(null);
            GameSide.useClassLoader(older);
            for (int round = 0; round < 2; round++) {
                Check.equal("missing bannerHeight gives 0", 0, GameSide.getBannerHeight());
                Check.equal("isIconLoaded returning int reads as not loaded", false, GameSide.isIconADLoaded());
                Check.equal("a method that fits still works", true, GameSide.isInterstitalADLoaded());
                GameSide.showRectangleBanner(4);   // declared with a long
                GameSide.showInterstitialAds();    // throws
                GameSide.showMoreApps();
                GameSide.RateGame();               // no activity class in this app
                GameSide.showIconAd(512, 384, 10, 10);  // missing
            }
            Check.equal("only the methods that fit were called",
                    "[isLoadinterstitialAd()Ljava/lang/String;, interstitialAd()V, moreApps()V, "
                    + "isLoadinterstitialAd()Ljava/lang/String;, interstitialAd()V, moreApps()V]", calls.toString());
            String log = takeLog();
            Check.equal("missing bannerHeight logged once", 1, count(log, "bannerHeight()Ljava/lang/String; unavailable"));
            Check.equal("wrong isIconLoaded logged once", 1, count(log, "isIconLoaded()Ljava/lang/String; unavailable"));
            Check.equal("wrong showRectangleBanner logged once", 1, count(log, "showRectangleBanner(I)V unavailable"));
            Check.equal("missing showIconAd logged once", 1, count(log, "showIconAd(IIII)V unavailable"));
            Check.equal("missing activity class logged once", 1, count(log, "class org/puppyday/app/PuppyDayActivity unavailable"));
            Check.equal("the throwing method logged once", 1, count(log, "threw java.lang.UnsupportedOperationException"));
        } finally {
            GameSide.useClassLoader(HostBridgeTests.class.getClassLoader());
        }
        Check.equal("nothing reached the app's classes meanwhile", "", CallLog.take());
        GameSide.showMoreApps();
        Check.equal("back on the app's classes", "moreApps()V", CallLog.take());
    }

    private static void rewardedVideoCallbacks() {
        GameSide.resetGlobals();
        GameSide.setListener(1);
        RewardedVideo.reportLoaded();
        RewardedVideo.reportFailedToLoad();
        RewardedVideo.reportUserEarnedReward();
        Check.equal("the listener hears all three, LockManage set before it is told",
                "A:Loaded(lock=1),A:Failed,A:Earned", GameSide.takeListenerEvents());

        GameSide.setListener(2);
        RewardedVideo.reportUserEarnedReward();
        Check.equal("a new listener replaces the old one", "B:Earned", GameSide.takeListenerEvents());

        GameSide.setListener(0);
        GameSide.resetGlobals();
        RewardedVideo.reportLoaded();
        RewardedVideo.reportFailedToLoad();
        RewardedVideo.reportUserEarnedReward();
        Check.equal("nothing is delivered after the listener is removed", "", GameSide.takeListenerEvents());
        Check.isTrue("loaded still sets LockManage without a listener", GameSide.lockManage());

        // The callbacks go through the game-thread executor, never straight from the SDK's thread.
        ArrayDeque<Runnable> gameThread = new ArrayDeque<>();
        RewardedVideo.setGameThread(gameThread::add);
        GameSide.setListener(1);
        RewardedVideo.reportUserEarnedReward();
        Check.equal("nothing runs before the game thread does", "", GameSide.takeListenerEvents());
        while (!gameThread.isEmpty()) {
            gameThread.poll().run();
        }
        Check.equal("... then it arrives", "A:Earned", GameSide.takeListenerEvents());
        RewardedVideo.setGameThread(null);
        GameSide.setListener(0);
    }

    private static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    private static String quoted(Object text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    private static String repeat(String line, int times) {
        StringBuilder all = new StringBuilder();
        for (int i = 0; i < times; i++) {
            all.append(i == 0 ? "" : "; ").append(line);
        }
        return all.toString();
    }
}
