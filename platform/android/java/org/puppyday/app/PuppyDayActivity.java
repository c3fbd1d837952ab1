package org.puppyday.app;

import android.app.Activity;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import java.io.File;

/**
 * The host app's activity: it shows the game's GL surface, hands the game its assets and files
 * directory, pauses and resumes it with the activity, and passes the back key on. The game's
 * native library also calls the static methods below by name and JNI signature (rating prompt,
 * app-open advert, sponsor video, sharing); they go to the installed {@link HostBackend}.
 */
public class PuppyDayActivity extends Activity {
    private static final String TAG = "PuppyDay";
    private static final HostBackend NEUTRAL = new HostBackend() {};
    private static volatile HostBackend backend = NEUTRAL;

    private GameSurfaceView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        final File files = getFilesDir();
        if (backend == NEUTRAL) {
            setBackend(new ActivityBackend(files));  // unless the product installed its own
        }
        SoundPlayer.attach(getAssets());
        GameNatives.init(getAssets(), files.getAbsolutePath() + File.separator);
        view = new GameSurfaceView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        // Posted before the view stops its thread, so the game goes to the background there.
        view.queueEvent(GameNatives::pause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(GameNatives::resume);
    }

    @Override
    protected void onDestroy() {
        SoundPlayer.release();
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        // The game answers the back key when it is released; pressing it alone does nothing.
        return keyCode == KeyEvent.KEYCODE_BACK || super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            GameNatives.backKey();
            return true;
        }
        return super.onKeyUp(keyCode, event);
    }

    /** Installs the services the calls go to; null restores the neutral ones. */
    public static void setBackend(HostBackend newBackend) {
        backend = newBackend != null ? newBackend : NEUTRAL;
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

    /**
     * The services of an app with no advertising or store integration yet: the game's pictures
     * live in the files directory; the other requests are logged. A product build installs its
     * own backend before the activity is created.
     */
    static final class ActivityBackend implements HostBackend {
        private final File files;

        ActivityBackend(File files) {
            this.files = files;
        }

        @Override
        public File writableDirectory() { return files; }

        @Override
        public void sharePicture(File picture) {
            Log.i(TAG, "share requested for " + picture.getName() + "; no share sheet is set up");
        }
    }
}
