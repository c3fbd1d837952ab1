package org.puppyday.app;

import android.content.res.AssetManager;

/**
 * The game's native library as the activity and its surface view see it. Loading this class
 * loads the library, whose load hook installs the Java bridge and creates the game.
 *
 * <p>Threads: {@link #init} and the input calls come from the UI thread (input is only queued
 * there); the surface, frame, pause and resume calls come from the surface view's renderer
 * thread, which is the game thread.
 */
final class GameNatives {
    /** Pointer steps of {@link #touch}. */
    static final int TOUCH_DOWN = 0;
    static final int TOUCH_MOVE = 1;
    static final int TOUCH_UP = 2;
    static final int TOUCH_CANCEL = 3;

    static {
        // The app ships "puppyday"; a test of this host names its own build of the same glue.
        System.loadLibrary(System.getProperty("org.puppyday.nativeLibrary", "puppyday"));
    }

    private GameNatives() {}

    /** Red, green, blue, alpha, depth and stencil bits, then the multisampling count. */
    static native int[] contextAttributes();

    /** Hands over the app's assets and its files directory (ending in '/'). */
    static native void init(AssetManager assets, String filesDir);

    /** A GL context is current: the first one, or a new one after the old was lost. */
    static native boolean surfaceCreated();

    static native void surfaceChanged(int width, int height);

    /** One frame; false once the game asked to end. */
    static native boolean drawFrame();

    /** One pointer's step, in surface pixels with y down. */
    static native void touch(int action, int pointerId, float x, float y);

    /** The back key was released. */
    static native void backKey();

    static native void pause();

    static native void resume();
}
