package org.puppyday.app;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The surface view's renderer: each call runs on the view's renderer thread, the game thread,
 * and goes straight to the game. When the game asks to end, the activity is finished on the UI
 * thread.
 */
final class GameRenderer implements GLSurfaceView.Renderer {
    private final Activity activity;
    private boolean finishing;

    GameRenderer(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        GameNatives.surfaceCreated();
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        GameNatives.surfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (!GameNatives.drawFrame() && !finishing) {
            finishing = true;
            activity.runOnUiThread(activity::finish);
        }
    }
}
