package javax.microedition.khronos.egl;

/** Stand-in: the renderer callbacks receive it and never use it. */
public abstract class EGLConfig {}
