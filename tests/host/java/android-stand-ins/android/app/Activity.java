package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedDispatcher;
import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in: the lifecycle calls the test makes, the content view, the window, the back
 * dispatcher, the volume stream, activities started and finishing.
 */
public class Activity extends Context {
    private final Window window = new Window(new View(this));
    private final OnBackInvokedDispatcher backDispatcher = new OnBackInvokedDispatcher();
    private final List<Intent> started = new ArrayList<>();
    private View content;
    private volatile boolean finishing;
    private volatile boolean changingConfigurations;
    private int volumeStream = Integer.MIN_VALUE;

    protected void onCreate(Bundle savedInstanceState) {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onDestroy() {}
    public void onWindowFocusChanged(boolean hasFocus) {}

    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public boolean onKeyUp(int keyCode, KeyEvent event) { return false; }

    public void setContentView(View view) { content = view; }
    public Window getWindow() { return window; }
    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() { return backDispatcher; }
    public final void setVolumeControlStream(int streamType) { volumeStream = streamType; }
    public final int getVolumeControlStream() { return volumeStream; }

    /** Runs at once on the calling thread: the test has no separate UI loop. */
    public final void runOnUiThread(Runnable action) { action.run(); }

    @Override
    public void startActivity(Intent intent) {
        synchronized (started) {
            started.add(intent);
        }
    }

    public void finish() { finishing = true; }
    public boolean isFinishing() { return finishing; }
    public boolean isChangingConfigurations() { return changingConfigurations; }

    // --- Test handles -------------------------------------------------------------------

    /** The view set as content. */
    public View contentView() { return content; }

    /** Plays the platform's calls of the lifecycle. */
    public final void testCreate() { onCreate(null); }
    public final void testResume() { onResume(); }
    public final void testPause() { onPause(); }
    public final void testDestroy() { onDestroy(); }
    public final void testWindowFocus(boolean hasFocus) { onWindowFocusChanged(hasFocus); }

    /** The system is about to destroy this activity to make it again for a new configuration. */
    public final void testChangingConfigurations() { changingConfigurations = true; }

    /** The activities started so far, oldest first. */
    public final List<Intent> testStarted() {
        synchronized (started) {
            return new ArrayList<>(started);
        }
    }
}
