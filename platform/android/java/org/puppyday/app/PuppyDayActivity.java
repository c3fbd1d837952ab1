package org.puppyday.app;

import android.app.Activity;
import android.content.Context;
import android.graphics.Color;
import android.media.AudioManager;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import android.view.Gravity;
import android.view.KeyEvent;
import android.widget.FrameLayout;
import android.widget.TextView;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import org.puppyday.ads.RewardedVideo;

/**
 * The host app's activity: it shows the game's GL surface full screen, hands the game its
 * assets and files directory, pauses and resumes it with the activity, holds the audio focus
 * while in front, and passes the back gesture on (the platform's back callback from API 33,
 * the back key before). The game's native library also calls the static methods below by name
 * and JNI signature (rating prompt, app-open advert, sponsor video, sharing); they go to the
 * installed {@link HostBackend}.
 *
 * <p>The game outlives any one activity: a configuration change the manifest does not list
 * makes a new activity around the same game, and after the game ended itself the next launch
 * in the same process starts a new game. Whatever reaches the game from another thread goes
 * through {@link #runOnGameThread}.
 */
public class PuppyDayActivity extends Activity {
    private static final String TAG = "PuppyDay";
    private static final String RENDERER_FAILURE = "Puppy Day cannot draw on this device.";
    private static final HostBackend NEUTRAL = new HostBackend() {};
    private static volatile HostBackend backend = NEUTRAL;

    private static final Object GAME_THREAD_LOCK = new Object();
    private static GameSurfaceView gameView;                          // guarded by GAME_THREAD_LOCK
    private static final List<Runnable> waiting = new ArrayList<>();  // guarded by GAME_THREAD_LOCK
    private static volatile PuppyDayActivity front;                   // the newest activity, for sharing

    private GameSurfaceView view;
    private AudioFocus audioFocus;
    private OnBackInvokedCallback backCallback;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        front = this;
        final File files = getFilesDir();
        if (backend == NEUTRAL) {
            setBackend(new ActivityBackend(files));  // unless the product installed its own
        }
        // The volume keys change the game's sound, not the ringer.
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
        audioFocus = new AudioFocus((AudioManager) getSystemService(Context.AUDIO_SERVICE));
        SoundPlayer.attach(this, getAssets());
        GameNatives.init(getAssets(), files.getAbsolutePath() + File.separator);
        view = new GameSurfaceView(this);
        FrameLayout root = new FrameLayout(this);
        root.setBackgroundColor(Color.BLACK);
        root.addView(view);
        FullScreen.keepOutOfCutout(root);
        setContentView(root);
        FullScreen.hideSystemBars(getWindow());
        becomeGameThread(view);
        RewardedVideo.setGameThread(PuppyDayActivity::runOnGameThread);
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.TIRAMISU) {
            // From API 33 (and always when targeting 36) the back key reaches no activity: the
            // system hands the back gesture to the window's callbacks.
            backCallback = GameNatives::backKey;
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT,
                                                                       backCallback);
        }
    }

    @Override
    protected void onPause() {
        super.onPause();
        audioFocus.giveUp();
        // Posted before the view stops its thread, so the game goes to the background there.
        view.queueEvent(GameNatives::pause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(GameNatives::resume);
        audioFocus.claim();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) {
            FullScreen.hideSystemBars(getWindow());  // a dialog or the share sheet showed the bars
        }
    }

    @Override
    protected void onDestroy() {
        if (backCallback != null) {
            getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(backCallback);
        }
        // Only the game ending finishes this activity; any other destruction keeps the game.
        SoundPlayer.release(this, isFinishing() && !isChangingConfigurations());
        synchronized (GAME_THREAD_LOCK) {
            if (gameView == view) {
                gameView = null;
            }
        }
        if (front == this) {
            front = null;
        }
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        // The game answers the back key when it is released; pressing it alone does nothing.
        if (keyCode == KeyEvent.KEYCODE_BACK && backCallback == null) {
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK && backCallback == null) {
            GameNatives.backKey();
            return true;
        }
        return super.onKeyUp(keyCode, event);
    }

    /** UI thread: nothing can draw on this device's GL context, so say so rather than stay black. */
    void showRendererFailure() {
        Log.e(TAG, "the game's renderer could not be made on this device's OpenGL ES context (see the lines of tag \"android\")");
        TextView message = new TextView(this);
        message.setText(RENDERER_FAILURE);
        message.setTextColor(Color.WHITE);
        message.setTextSize(24f);
        message.setGravity(Gravity.CENTER);
        setContentView(message);  // the surface view leaves the window, and its thread ends
    }

    /**
     * Any thread: runs `work` on the game thread before its next frame. Work that arrives
     * between two activities waits for the next one's surface view.
     */
    public static void runOnGameThread(Runnable work) {
        synchronized (GAME_THREAD_LOCK) {
            if (gameView != null) {
                gameView.queueEvent(work);
            } else {
                waiting.add(work);
            }
        }
    }

    private static void becomeGameThread(GameSurfaceView newView) {
        synchronized (GAME_THREAD_LOCK) {
            gameView = newView;
            for (Runnable work : waiting) {
                newView.queueEvent(work);
            }
            waiting.clear();
        }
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
     * The services of an app with no advertising or store integration: the game's pictures
     * live in the files directory and are shared through the system's share sheet; the other
     * requests are logged. A product build installs its own backend before the activity is
     * created.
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
            PuppyDayActivity activity = front;
            if (activity == null || !picture.isFile()) {
                Log.w(TAG, "share of " + picture.getName() + " dropped: "
                        + (activity == null ? "no activity is showing" : "no such picture"));
                return;
            }
            ShareSheet.offer(activity, picture);
        }
    }
}
