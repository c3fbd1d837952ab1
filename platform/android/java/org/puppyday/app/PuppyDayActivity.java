package org.puppyday.app;

import java.io.File;

/**
 * The host app's main activity, as the game's native library sees it: the static methods it
 * calls by name and JNI signature. On Android this class is the app's launcher activity and
 * installs its {@link HostBackend} when it is created; the entry points below stay as they are,
 * so that they compile and are tested without the Android SDK.
 */
public final class PuppyDayActivity {
    private static volatile HostBackend backend = new HostBackend() {};

    private PuppyDayActivity() {}

    /** Installs the services the calls go to; null restores the neutral ones. */
    public static void setBackend(HostBackend newBackend) {
        backend = newBackend != null ? newBackend : new HostBackend() {};
    }

    public static void Review_Popup() { backend.showRatingPrompt(); }

    public static void AppOpenMethod() { backend.showAppOpenAd(); }

    public static void showVideoSponsorAdsMethod() { backend.showSponsorVideo(); }

    /**
     * Shares a picture the game saved in the writable directory. Only a bare file name is
     * accepted: the share sheet reads the file with the app's permissions, so a path from the
     * native side must never choose what it reads.
     */
    public static void shareImage(String fileName) {
        if (!isBareFileName(fileName)) {
            return;
        }
        HostBackend current = backend;
        current.sharePicture(new File(current.writableDirectory(), fileName));
    }

    static boolean isBareFileName(String name) {
        return name != null && !name.isEmpty() && !name.equals(".") && !name.equals("..")
                && name.indexOf('/') < 0 && name.indexOf('\\') < 0 && name.indexOf('\0') < 0;
    }
}
