package org.puppyday.app;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The surface view's renderer: each call runs on the view's renderer thread, the game thread,
 * and goes straight to the game. When the game asks to end, the activity is finished on the UI
 * thread; when nothing can draw on the context, the activity shows why instead of a black
 * screen, and the game is not driven any further.
 */
final class GameRenderer implements GLSurfaceView.Renderer {
    private final PuppyDayActivity activity;
    private boolean finishing;
    private boolean failed;

    GameRenderer(PuppyDayActivity activity) {
        this.activity = activity;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        if (!GameNatives.surfaceCreated()) {
            failed = true;  // the library logged why
            activity.runOnUiThread(activity::showRendererFailure);
        }
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!failed) {
            GameNatives.surfaceChanged(width, height);
        }
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (failed) {
            return;
        }
        if (!GameNatives.drawFrame() && !finishing) {
            finishing = true;
            activity.runOnUiThread(activity::finish);
        }
    }
}
