package javax.microedition.khronos.egl;

/** Stand-in: the display a config chooser is handed; the host never looks inside. */
public abstract class EGLDisplay {}
