package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;

/** Stand-in: the lifecycle calls the test makes, the content view, and finishing. */
public class Activity extends Context {
    private View content;
    private volatile boolean finishing;

    protected void onCreate(Bundle savedInstanceState) {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onDestroy() {}

    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public boolean onKeyUp(int keyCode, KeyEvent event) { return false; }

    public void setContentView(View view) { content = view; }
    /** Test: the view set as content. */
    public View contentView() { return content; }

    /** Runs at once on the calling thread: the test has no separate UI loop. */
    public final void runOnUiThread(Runnable action) { action.run(); }

    public void finish() { finishing = true; }
    public boolean isFinishing() { return finishing; }

    /** Test: plays the platform's calls of the lifecycle. */
    public final void testCreate() { onCreate(null); }
    public final void testResume() { onResume(); }
    public final void testPause() { onPause(); }
    public final void testDestroy() { onDestroy(); }
}
