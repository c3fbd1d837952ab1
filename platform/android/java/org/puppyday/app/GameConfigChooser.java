package org.puppyday.app;

import android.opengl.GLSurfaceView;
import android.util.Log;
import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;

/**
 * Picks the surface configuration: the one the game asks for (colour, depth and stencil bits)
 * where the device has it, else the closest a device is sure to have. The game's drawing uses
 * neither depth nor stencil, so a device without them still shows it; the platform's own
 * chooser would instead stop the renderer thread with an exception, and the app with it.
 * Runs on the renderer thread.
 */
final class GameConfigChooser implements GLSurfaceView.EGLConfigChooser {
    private static final String TAG = "PuppyDay";
    private static final int EGL_RENDERABLE_TYPE = 0x3040;  // EGL 1.2, absent from EGL10
    private static final int EGL_OPENGL_ES2_BIT = 4;

    /** Red, green, blue, alpha, depth and stencil bits, best first; the game's wish leads. */
    private final int[][] wishes;

    /** `wanted`: the game's red, green, blue, alpha, depth and stencil bits (6 or more values). */
    GameConfigChooser(int[] wanted) {
        int[] game = wanted != null && wanted.length >= 6 ? java.util.Arrays.copyOf(wanted, 6)
                                                          : new int[] {8, 8, 8, 8, 0, 0};
        wishes = new int[][] {game, {game[0], game[1], game[2], game[3], 0, 0}, {5, 6, 5, 0, 0, 0}};
    }

    @Override
    public EGLConfig chooseConfig(EGL10 egl, EGLDisplay display) {
        for (int[] wish : wishes) {
            EGLConfig found = find(egl, display, wish);
            if (found != null) {
                if (wish != wishes[0]) {
                    Log.w(TAG, "no surface of " + describe(wishes[0]) + " on this device: drawing on " + describe(wish));
                }
                return found;
            }
        }
        Log.e(TAG, "this device offers no OpenGL ES 2.0 surface at all");
        throw new IllegalArgumentException("no OpenGL ES 2.0 surface configuration");
    }

    /** The first configuration with exactly the wished colour bits and at least its depth and stencil. */
    private static EGLConfig find(EGL10 egl, EGLDisplay display, int[] wish) {
        int[] attributes = {
            EGL10.EGL_RED_SIZE, wish[0], EGL10.EGL_GREEN_SIZE, wish[1], EGL10.EGL_BLUE_SIZE, wish[2],
            EGL10.EGL_ALPHA_SIZE, wish[3], EGL10.EGL_DEPTH_SIZE, wish[4], EGL10.EGL_STENCIL_SIZE, wish[5],
            EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL10.EGL_NONE,
        };
        int[] count = new int[1];
        if (!egl.eglChooseConfig(display, attributes, null, 0, count) || count[0] <= 0) {
            return null;
        }
        EGLConfig[] configs = new EGLConfig[count[0]];
        if (!egl.eglChooseConfig(display, attributes, configs, configs.length, count)) {
            return null;
        }
        int[] colourNames = {EGL10.EGL_RED_SIZE, EGL10.EGL_GREEN_SIZE, EGL10.EGL_BLUE_SIZE, EGL10.EGL_ALPHA_SIZE};
        for (int i = 0; i < count[0] && i < configs.length; i++) {
            boolean exact = true;
            for (int c = 0; c < colourNames.length && exact; c++) {
                exact = attribute(egl, display, configs[i], colourNames[c]) == wish[c];
            }
            if (exact && attribute(egl, display, configs[i], EGL10.EGL_DEPTH_SIZE) >= wish[4]
                    && attribute(egl, display, configs[i], EGL10.EGL_STENCIL_SIZE) >= wish[5]) {
                return configs[i];
            }
        }
        return null;
    }

    private static int attribute(EGL10 egl, EGLDisplay display, EGLConfig config, int name) {
        int[] value = new int[1];
        return egl.eglGetConfigAttrib(display, config, name, value) ? value[0] : -1;
    }

    private static String describe(int[] wish) {
        return "RGBA " + wish[0] + wish[1] + wish[2] + wish[3] + ", depth " + wish[4] + ", stencil " + wish[5];
    }
}
