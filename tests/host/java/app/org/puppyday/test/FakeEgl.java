package org.puppyday.test;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;

/**
 * A device's EGL as a config chooser sees it: a table of configurations (red, green, blue,
 * alpha, depth, stencil bits), matched as EGL does (every size at least the one asked for)
 * and listed in table order.
 */
final class FakeEgl implements EGL10 {
    static final class Config extends EGLConfig {
        final int[] bits;

        Config(int... bits) { this.bits = bits; }
    }

    private static final int[] NAMES = {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE, EGL_DEPTH_SIZE,
                                        EGL_STENCIL_SIZE};
    static final EGLDisplay DISPLAY = new EGLDisplay() {};

    private final List<Config> configs = new ArrayList<>();

    FakeEgl(int[]... table) {
        for (int[] bits : table) {
            configs.add(new Config(bits));
        }
    }

    @Override
    public boolean eglChooseConfig(EGLDisplay display, int[] attribList, EGLConfig[] out, int size, int[] count) {
        List<Config> matching = new ArrayList<>();
        for (Config c : configs) {
            boolean ok = true;
            for (int i = 0; attribList[i] != EGL_NONE; i += 2) {
                int at = indexOf(attribList[i]);
                ok &= at < 0 || c.bits[at] >= attribList[i + 1];
            }
            if (ok) {
                matching.add(c);
            }
        }
        int n = out == null ? matching.size() : Math.min(size, matching.size());
        for (int i = 0; out != null && i < n; i++) {
            out[i] = matching.get(i);
        }
        count[0] = n;
        return true;
    }

    @Override
    public boolean eglGetConfigAttrib(EGLDisplay display, EGLConfig config, int attribute, int[] value) {
        int at = indexOf(attribute);
        if (at < 0) {
            return false;
        }
        value[0] = ((Config) config).bits[at];
        return true;
    }

    static String bitsOf(EGLConfig config) { return Arrays.toString(((Config) config).bits); }

    private static int indexOf(int name) {
        for (int i = 0; i < NAMES.length; i++) {
            if (NAMES[i] == name) {
                return i;
            }
        }
        return -1;
    }
}
