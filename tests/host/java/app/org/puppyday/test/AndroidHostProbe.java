package org.puppyday.test;

/** The test library's view into the game under the Android host (see AndroidHostProbe.cpp). */
final class AndroidHostProbe {
    private AndroidHostProbe() {}

    /** Makes a new headless GL context current on the calling thread; the old one dies. */
    static native boolean makeContext();

    /** A driver that hands the surface no usable context: none is current on the calling thread. */
    static native boolean makeNoContext();

    /** Game thread: every paused sound plays on, as when the leave-level popup is closed. */
    static native void resumeAllSounds();

    /**
     * Draws into an off-screen framebuffer that screenshots read (a pbuffer has no window), and
     * runs every frame for exactly 1/60 s: the test's frames do not wait for a display.
     */
    static native void drawOffscreen();

    /** The game's state as JSON: scene, stack, fit, globals, sounds, renderer. */
    static native String state();

    /**
     * Renderer thread only: writes the last frame as a PNG file and returns how many colours a
     * coarse grid of it holds (0 when nothing could be read).
     */
    static native int screenshot(String path);
}
