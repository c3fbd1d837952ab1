package javax.microedition.khronos.egl;

/** Stand-in: the two calls a config chooser makes, and their attribute names. */
public interface EGL10 {
    int EGL_ALPHA_SIZE = 0x3021;
    int EGL_BLUE_SIZE = 0x3022;
    int EGL_GREEN_SIZE = 0x3023;
    int EGL_RED_SIZE = 0x3024;
    int EGL_DEPTH_SIZE = 0x3025;
    int EGL_STENCIL_SIZE = 0x3026;
    int EGL_NONE = 0x3038;

    boolean eglChooseConfig(EGLDisplay display, int[] attribList, EGLConfig[] configs, int configSize, int[] numConfig);

    boolean eglGetConfigAttrib(EGLDisplay display, EGLConfig config, int attribute, int[] value);
}
