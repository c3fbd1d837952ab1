package org.puppyday.app;

import java.io.File;

/**
 * The services of the host app behind {@link PuppyDayActivity}'s static entry points: the
 * store-rating prompt, the app-open advert, the sponsor video and the share sheet. The Android
 * app implements them over its activity and installs them with
 * {@link PuppyDayActivity#setBackend}; the defaults do nothing.
 *
 * <p>Called on the game thread; implementations post UI work to the UI thread and return.
 */
public interface HostBackend {
    default void showRatingPrompt() {}

    default void showAppOpenAd() {}

    default void showSponsorVideo() {}

    /** Offers the saved picture for sharing; {@code picture} lies in the app's writable directory. */
    default void sharePicture(File picture) {}

    /** The directory the game saves its pictures in (the app's files directory on Android). */
    default File writableDirectory() { return new File("."); }
}
